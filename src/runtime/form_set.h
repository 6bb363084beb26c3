// The form set as the runtime sees it: the windows loaded from the form resource. The
// window framework implements it and hands the runtime a reader through RuntimeState; the
// runtime owns the result for the process's life and releases it at shutdown.
#ifndef QUILLAN_RUNTIME_FORM_SET_H_
#define QUILLAN_RUNTIME_FORM_SET_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/types.h"
#include "runtime/program_record.h"

namespace quillan::runtime {

class FormSet {
 public:
  virtual ~FormSet() = default;

  // Turns every stored handler offset into a routine of the program (-1: no handler).
  virtual void ResolveHandlers(const ProgramRecord& program) = 0;
  // Creates the window with that id, not modal and without an owner; false when the id is
  // not in the set or creation fails.
  virtual bool LoadWindow(std::uint32_t window_id) = 0;
  // True while any loaded window has a created window object whose handle is a window.
  virtual bool AnyWindowOpen() const = 0;

  // Component property services (window id, unit id, property index, sub-index or -1).
  virtual std::uint64_t ReadProperty(std::uint32_t window_id, std::uint32_t unit_id,
                                     std::int32_t property, std::int32_t sub) = 0;
  virtual void WriteProperty(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t property,
                             std::int32_t sub, std::uint64_t value) = 0;
  // Property access on a component object given its data type.
  virtual std::uint64_t ReadObjectProperty(std::uint32_t tag, void* object,
                                           std::int32_t property) = 0;
  virtual void WriteObjectProperty(std::uint32_t tag, void* object, std::int32_t property,
                                   std::uint64_t value) = 0;

  // The component object of a reference (null when there is none).
  virtual void* WindowObject(std::uint32_t window_id, std::uint32_t unit_id) = 0;
  // The platform window of a component (kNullHwnd when it has none).
  virtual platform::Hwnd ComponentHandle(std::uint32_t window_id, std::uint32_t unit_id) = 0;

  // Runtime-callback requests that concern windows (window destroyed, raise event, typed
  // event, ...); 0 for requests the set does not serve.
  virtual std::intptr_t Request(std::int32_t code, std::intptr_t arg1, std::intptr_t arg2) = 0;

  // Called by the message loop before a message is translated and dispatched, so that the
  // window it belongs to can handle its keyboard (Tab, Enter, Escape, ...). True when the
  // message was handled and must not be dispatched.
  virtual bool PreTranslateMessage(const platform::Message& message) = 0;
};

// Reads a form set from form resource bytes (read in place: the bytes outlive the set);
// null when the resource is unreadable.
using FormSetReader = std::unique_ptr<FormSet> (*)(const std::uint8_t* bytes, std::size_t size);

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_FORM_SET_H_
