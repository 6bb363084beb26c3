// Making things anew: a window created again while it is open, and a component re-created
// after a property write, by the flags of its type (never re-created, a container whose
// children move along, a tabbed container that keeps its page, a parent that lays out again).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/message_queue.h"
#include "platform/messages.h"
#include "runtime/startup.h"
#include "ui/form_fixture.h"

namespace quillan::ui {
namespace {

using testing::FormTest;
using testing::kWindowId;
using testing::Log;
using testing::ProbeUnit;
using testing::WindowUnit;

using RecreationTest = FormTest;

// What the running loop does on each idle pass, counted.
struct IdleScript {
  RecreationTest* test = nullptr;
  WindowFormSet* forms = nullptr;
  int passes = 0;
  bool recreated = false;
};

TEST_F(RecreationTest, CreatingTheOnlyOpenWindowAgainKeepsTheLoopRunning) {
  Start({WindowUnit(testing::CaptionedWindow(), {{2, 1}}), ProbeUnit(0x16010001)});
  Load();
  // Inside the running loop: the first idle pass makes the window anew (as a program does
  // from an event handler), a later one closes the new window.
  IdleScript script{this, &Forms()};
  runtime::AddIdleCallback(
      state_.runtime_window,
      [](void* data) {
        auto* script = static_cast<IdleScript*>(data);
        ++script->passes;
        platform::Hwnd window = script->forms->ComponentHandle(kWindowId, 0);
        if (!script->recreated) {
          script->recreated = true;
          ASSERT_TRUE(script->forms->CreateFormWindow(kWindowId, false, false, platform::kNullHwnd));
          // Something for the loop to handle, so that it idles once more.
          platform::PostMessage(script->forms->ComponentHandle(kWindowId, 0), platform::kWmNull, 0,
                                0);
        } else if (platform::IsWindow(window)) {
          platform::PostMessage(window, platform::kWmClose, 0, 0);
        }
      },
      &script);
  runtime::RunMessageLoop();
  EXPECT_TRUE(script.recreated);
  EXPECT_FALSE(Forms().AnyWindowOpen()) << "the loop ended only when the new window closed";
  EXPECT_GE(script.passes, 2);
  // Event 2 of the old window and of the new one.
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "routine 1()"), 2);
}

TEST_F(RecreationTest, AWindowThatCannotBeMadeAnewEndsTheLoopItWasKeepingAlive) {
  Start({WindowUnit(testing::CaptionedWindow()), ProbeUnit(0x16010001)});
  Load();
  state_.loop_started = true;
  testing::Probe().fail_creation = true;
  EXPECT_FALSE(Forms().CreateFormWindow(kWindowId, false, false, platform::kNullHwnd));
  EXPECT_FALSE(Forms().AnyWindowOpen());
  platform::Message message;
  EXPECT_TRUE(platform::PeekMessage(&message, platform::kNullHwnd, platform::kWmQuit,
                                    platform::kWmQuit, platform::kPmRemove))
      << "no window is left, so the loop ends";
}

}  // namespace
}  // namespace quillan::ui
