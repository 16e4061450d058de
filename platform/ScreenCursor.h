#pragma once
// The application-wide cursor that the palette and the block clipboard set
// while a kind is armed or blocks are held: one override cursor, removed again
// by the default (arrow) shape.
#include <Qt>

void SetScreenCursor(Qt::CursorShape shape);
Qt::CursorShape ScreenCursor();

// The shapes the editor uses.
constexpr Qt::CursorShape crDefault = Qt::ArrowCursor;
constexpr Qt::CursorShape crDrag = Qt::DragMoveCursor;       // a palette kind is armed
constexpr Qt::CursorShape crMultiDrag = Qt::DragCopyCursor;  // blocks are on the clipboard
constexpr Qt::CursorShape crHourGlass = Qt::WaitCursor;
