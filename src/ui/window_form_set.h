// The form set as the window framework keeps it: the windows of the form resource, each with
// its run-time unit array (the component objects and cursors of a created window), the
// event handlers resolved to compiled routines, and the services the runtime reaches it for:
// creating windows, component properties, raising events, and the windows' keyboard.
#ifndef QUILLAN_UI_WINDOW_FORM_SET_H_
#define QUILLAN_UI_WINDOW_FORM_SET_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gdi.h"
#include "platform/types.h"
#include "runtime/form_set.h"
#include "runtime/program_record.h"
#include "ui/component.h"
#include "ui/event_record.h"
#include "ui/resource/form_resource.h"

namespace quillan::ui {

struct Handler {
  std::uint32_t event = 0;
  runtime::EventRoutine routine = nullptr;  // null: none
};

// A unit of a window's run-time unit array.
struct UnitSlot {
  Unit unit;  // its values, as property writes change them
  std::unique_ptr<Component> object;
  platform::HCursor cursor = platform::kNullCursor;
};

struct FormWindow {
  WindowRecord* record = nullptr;
  // Per unit of the stored unit array (same order as `units`).
  std::vector<std::vector<Handler>> handlers;
  std::vector<UnitSlot> units;
  bool loaded = false;
  bool modal = false;
  // The window is being made anew: its old window's end is not the end of the program.
  bool replacing = false;
  std::vector<platform::Hwnd> disabled_for_modal;

  Component* WindowObject() const { return units.empty() ? nullptr : units[0].object.get(); }
  platform::Hwnd Handle() const;
  bool Alive() const;
};

class WindowFormSet final : public runtime::FormSet {
 public:
  explicit WindowFormSet(FormResource resource);
  ~WindowFormSet() override;

  // The form set reader that the program hands the runtime (runtime::FormSetReader).
  static std::unique_ptr<runtime::FormSet> Read(const std::uint8_t* bytes, std::size_t size);

  void ResolveHandlers(const runtime::ProgramRecord& program) override;
  bool LoadWindow(std::uint32_t window_id) override;
  bool AnyWindowOpen() const override;
  std::uint64_t ReadProperty(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t property,
                             std::int32_t sub) override;
  void WriteProperty(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t property,
                     std::int32_t sub, std::uint64_t value) override;
  std::uint64_t ReadObjectProperty(std::uint32_t tag, void* object, std::int32_t property) override;
  void WriteObjectProperty(std::uint32_t tag, void* object, std::int32_t property,
                           std::uint64_t value) override;
  void* WindowObject(std::uint32_t window_id, std::uint32_t unit_id) override;
  platform::Hwnd ComponentHandle(std::uint32_t window_id, std::uint32_t unit_id) override;
  std::intptr_t Request(std::int32_t code, std::intptr_t arg1, std::intptr_t arg2) override;
  bool PreTranslateMessage(const platform::Message& message) override;

  // Creates a window of the set (activation only: bring an existing one forward).
  bool CreateFormWindow(std::uint32_t window_id, bool activate_only, bool modal,
                        platform::Hwnd owner);

  FormWindow* FindWindow(std::uint32_t window_id);
  // The slot of a unit of a window (unit id 0: the window's own unit), or null.
  UnitSlot* FindUnit(FormWindow& window, std::uint32_t unit_id);
  std::size_t UnitIndex(const FormWindow& window, const UnitSlot& slot) const;

 private:
  bool Create(FormWindow& window, bool activate_only, bool modal, platform::Hwnd owner);
  void CreationFailed(FormWindow& window);
  void WindowDestroyed(std::uint32_t window_id);
  bool RaiseEvent(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t event,
                  runtime::EventCall* call);
  // Re-creates a component after a property write that needs it.
  void Recreate(FormWindow& window, UnitSlot& slot);
  // Deletes the retired components once none of them can be on the call stack.
  void ReleaseRetired();

  FormResource resource_;
  std::vector<FormWindow> windows_;
  // Components of windows that are gone; released at a point where none of them is on the
  // call stack (their last message may still be running when the window goes).
  std::vector<std::unique_ptr<Component>> retired_;
};

}  // namespace quillan::ui

#endif  // QUILLAN_UI_WINDOW_FORM_SET_H_
