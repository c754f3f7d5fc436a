// The cursors of the designer's screens by number: the palette's widget cursors 100 to 127 are
// pictures of their own, other numbers are the platform's cursor shapes.
#pragma once

#include <QCursor>
#include <cstdint>

namespace vel::designer {

inline constexpr int32_t FirstWidgetCursor = 100;
inline constexpr int32_t LastWidgetCursor = 127;

// A widget cursor's picture; a null pixmap for any other number.
QPixmap WidgetCursorPixmap(int32_t number);
// The widget cursor of the number, its hot spot at the arrow's tip; for another number the
// platform's cursor shape of that number, the arrow when there is none.
QCursor ScreenCursor(int32_t number);

}  // namespace vel::designer
