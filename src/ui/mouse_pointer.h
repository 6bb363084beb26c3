// The mouse-pointer property of a component: a block whose first 32-bit word names a pointer
// shape (0 the default, 1 arrow, 2 cross, 3 text beam, 4 hourglass, 5 arrow with question
// mark, 6 arrow with hourglass, 7 no entry, 8 four-way arrow, 9 north-east/south-west,
// 10 north/south, 11 north-west/south-east, 12 west/east, 13 up arrow, 14 hand).
#ifndef QUILLAN_UI_MOUSE_POINTER_H_
#define QUILLAN_UI_MOUSE_POINTER_H_

#include <cstdint>
#include <span>

#include "platform/gdi.h"

namespace quillan::ui {

// The cursor the block asks for; kNullCursor (the class cursor) for the default pointer, an
// unknown shape or a block shorter than a word.
platform::HCursor CursorFromMousePointer(std::span<const std::uint8_t> block);
// The platform's cursor id for a pointer shape number, 0 for the default or an unknown one.
int CursorIdOfPointerShape(std::int32_t shape);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_MOUSE_POINTER_H_
