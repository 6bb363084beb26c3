// Message boxes: a modal box with a text, a caption, an icon and a set of buttons, shown by
// the back end. Returns the id of the button that closed it.
#ifndef QUILLAN_PLATFORM_MESSAGE_BOX_H_
#define QUILLAN_PLATFORM_MESSAGE_BOX_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace quillan::platform {

// Button sets (the low four bits of the flags).
inline constexpr std::uint32_t kMbOk = 0x0;
inline constexpr std::uint32_t kMbOkCancel = 0x1;
inline constexpr std::uint32_t kMbAbortRetryIgnore = 0x2;
inline constexpr std::uint32_t kMbYesNoCancel = 0x3;
inline constexpr std::uint32_t kMbYesNo = 0x4;
inline constexpr std::uint32_t kMbRetryCancel = 0x5;
inline constexpr std::uint32_t kMbCancelTryContinue = 0x6;
inline constexpr std::uint32_t kMbTypeMask = 0xF;
// Icons.
inline constexpr std::uint32_t kMbIconHand = 0x10;
inline constexpr std::uint32_t kMbIconQuestion = 0x20;
inline constexpr std::uint32_t kMbIconExclamation = 0x30;
inline constexpr std::uint32_t kMbIconAsterisk = 0x40;
inline constexpr std::uint32_t kMbIconMask = 0xF0;
// Default button (the n-th of the set; beyond the set: the first).
inline constexpr std::uint32_t kMbDefButton1 = 0x000;
inline constexpr std::uint32_t kMbDefButton2 = 0x100;
inline constexpr std::uint32_t kMbDefButton3 = 0x200;
inline constexpr std::uint32_t kMbDefButton4 = 0x300;
inline constexpr std::uint32_t kMbDefMask = 0xF00;
// Modality.
inline constexpr std::uint32_t kMbApplModal = 0x0000;
inline constexpr std::uint32_t kMbSystemModal = 0x1000;
inline constexpr std::uint32_t kMbTaskModal = 0x2000;

// Button ids.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
inline constexpr int kIdTryAgain = 10;
inline constexpr int kIdContinue = 11;

// Shows the box (text and caption are GBK bytes) and returns the button id pressed.
// Returns 0 when an owner is given that is not a window.
int MessageBox(Hwnd owner, std::string_view text, std::string_view caption, std::uint32_t flags);

// The button ids of a box with these flags, in display order (an unknown button set shows
// OK), and the id of its default button.
std::vector<int> MessageBoxButtons(std::uint32_t flags);
int MessageBoxDefaultButton(std::uint32_t flags);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_MESSAGE_BOX_H_
