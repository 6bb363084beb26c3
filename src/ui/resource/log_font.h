// The font of a component as its data stores it: the 60 bytes of a Windows LOGFONTA.
// Shared by every component type that has a font; an empty font block means the default
// GUI font and is not a LogFont.
#ifndef QUILLAN_UI_RESOURCE_LOG_FONT_H_
#define QUILLAN_UI_RESOURCE_LOG_FONT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdi.h"

namespace quillan::ui {

inline constexpr std::size_t kLogFontSize = 60;

// The component data store the window layer's own font description, field by field.
using LogFont = platform::LogFont;

// A font block of exactly kLogFontSize bytes; nothing for any other length.
std::optional<LogFont> ReadLogFont(std::span<const std::uint8_t> block);
std::vector<std::uint8_t> WriteLogFont(const LogFont& font);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_RESOURCE_LOG_FONT_H_
