#pragma once
#include <QToolButton>

// A speed button of the palette or the glyph holders: it stays down once
// pressed, any button of the group may be up, and it never takes the focus.
class TPaletteButton : public QToolButton {
  Q_OBJECT
 public:
  TPaletteButton(QWidget* parent, const QString& name, int x, int y, int tag = 0);
  int Tag = 0;
};
