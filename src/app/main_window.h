// The ids of the tool's main window and of the components the program uses, as its form
// description (main_window.form) gives them.
#ifndef QUILLAN_APP_MAIN_WINDOW_H_
#define QUILLAN_APP_MAIN_WINDOW_H_

#include <cstddef>
#include <cstdint>

namespace quillan::app {

inline constexpr std::uint32_t kMainWindow = 0x52010001;
inline constexpr std::uint32_t kAlgorithmList = 0x1601003A;  // 组合框算法
inline constexpr std::uint32_t kPasswordBox = 0x1601003D;    // 编辑框密码
inline constexpr std::uint32_t kResultBox = 0x1601003C;      // 编辑框密文
inline constexpr std::uint32_t kInputBox = 0x16010041;       // 编辑框原文
inline constexpr std::uint32_t kToolbar = 0x16010032;        // 工具条1

// The form resource made from main_window.form at build time.
extern const unsigned char kMainWindowForm[];
extern const std::size_t kMainWindowForm_size;

}  // namespace quillan::app

#endif  // QUILLAN_APP_MAIN_WINDOW_H_
