/*
 * Builds a checkable 56 x 36 button that looks up its glyph by its own object name and stays
 * without an icon when none is found.
 */
#include "editor/PaletteButton.h"

#include "shared/Glyphs.h"

TPaletteButton::TPaletteButton(QWidget* parent, const QString& name, int x, int y, int tag)
    : QToolButton(parent), Tag(tag) {
  setObjectName(name);
  setCheckable(true);
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(false);
  setGeometry(x, y, 56, 36);
  setIconSize(QSize(52, 32));
  const QPixmap glyph = GlyphFor(GlyphByButtonName(name), iconSize());
  if (!glyph.isNull()) setIcon(glyph);
}
