// A toolbar built from component data of any bytes: refused, or created with its image lists,
// strings and buttons, laid out, asked for every button, text, rectangle and tip as a back end
// asks, serialized and visited, without a crash. What it serializes reads back as the data it was
// built from.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "platform/control_messages.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "platform/window_class.h"
#include "ui/component.h"
#include "ui/resource/toolbar_data.h"
#include "ui/toolbar_component.h"

namespace {

using namespace quillan;

// One parent window serves every run: the static is set up on the first call only, so the class is
// registered and the window created just once.
platform::Hwnd Parent() {
  static const platform::Hwnd parent = [] {
    platform::WindowClass parent_class;
    parent_class.class_name = "QuillanFuzzToolbarParent";
    parent_class.window_proc = platform::DefWindowProc;
    platform::RegisterClass(parent_class);
    return platform::CreateWindowEx(0, "QuillanFuzzToolbarParent", "", 0, 0, 0, 400, 200,
                                    platform::kNullHwnd, 0);
  }();
  return parent;
}

// Walks every index below the count the toolbar reports and aborts if a button at such an index
// cannot be fetched or its tip is longer than kToolbarTipLimit.
void AskAsABackEnd(platform::Hwnd hwnd) {
  auto count = platform::SendMessage(hwnd, platform::kTbButtonCount, 0, 0);
  for (platform::LResult i = 0; i < count; ++i) {
    platform::TbButton button;
    if (platform::SendMessage(hwnd, platform::kTbGetButton, static_cast<platform::WParam>(i),
                              reinterpret_cast<platform::LParam>(&button)) == 0) {
      std::abort();
    }
    // Only the command's low 32 bits are kept, then widened to WParam without sign extension.
    auto command = static_cast<platform::WParam>(static_cast<std::uint32_t>(button.command));
    platform::LResult length = platform::SendMessage(hwnd, platform::kTbGetButtonText, command, 0);
    // A negative reported length is treated as 0, and the buffer is one byte longer than the
    // length.
    std::string text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, '\0');
    platform::SendMessage(hwnd, platform::kTbGetButtonText, command,
                          reinterpret_cast<platform::LParam>(text.data()));
    char tip[platform::kToolTipTextSize];
    if (platform::SendMessage(hwnd, platform::kTbGetToolTipText, command,
                              reinterpret_cast<platform::LParam>(tip)) >
        static_cast<platform::LResult>(quillan::ui::kToolbarTipLimit)) {
      std::abort();
    }
    platform::Rect rect;
    platform::SendMessage(hwnd, platform::kTbGetItemRect, static_cast<platform::WParam>(i),
                          reinterpret_cast<platform::LParam>(&rect));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ui::CreateParams params;
  params.parent = Parent();
  params.data = std::span(data, size);
  params.width = 300;
  params.height = 30;
  params.control_id = 100;
  std::unique_ptr<ui::ToolbarComponent> toolbar(ui::ToolbarComponent::Create(params));
  if (toolbar == nullptr) return 0;
  platform::Hwnd hwnd = toolbar->hwnd();
  // The toolbar is laid out before any item rectangle is asked for.
  platform::SendMessage(hwnd, ui::kMsgResize, 0, 0);
  AskAsABackEnd(hwnd);

  const auto stored = ui::ReadToolbarData(params.data);
  const auto written = ui::ReadToolbarData(toolbar->GetData());
  // Any data that Create accepts must also parse here, and both it and the serialized form must
  // give equal results, or the run aborts.
  if (!stored || !written || !(*stored == *written)) std::abort();
  toolbar->VisitTexts([](std::string& text) { text += "~"; });
  // The loop covers one index below and one past the buttons. With 3 buttons it passes -1, 0, 1, 2
  // and 3.
  for (std::int32_t index = -1; index <= static_cast<std::int32_t>(stored->buttons.size());
       ++index) {
    toolbar->AddButtonState(index, 0x1F);
    toolbar->RemoveButtonState(index, 0x1F);
  }
  // The window is destroyed while the toolbar object still exists; the unique_ptr then deletes the
  // object at return.
  platform::DestroyWindow(hwnd);
  return 0;
}
