/*
 * Gives the application its light blue look: ApplySkyStyle installs the Fusion style and then the
 * palette, while SkyFrameColor is for code that paints its own background.
 */
#include "setupmenu/SkyStyle.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace setupmenu {

QPalette SkyPalette() {
  const QColor face(198, 226, 250);
  const QColor window(222, 239, 255);
  const QColor text(16, 48, 86);
  QPalette pal(face, window);
  pal.setColor(QPalette::WindowText, text);
  pal.setColor(QPalette::Text, text);
  pal.setColor(QPalette::ButtonText, text);
  pal.setColor(QPalette::Base, QColor(255, 255, 255));
  pal.setColor(QPalette::AlternateBase, QColor(234, 245, 255));
  pal.setColor(QPalette::Highlight, QColor(46, 132, 222));
  pal.setColor(QPalette::HighlightedText, Qt::white);
  pal.setColor(QPalette::ToolTipBase, QColor(250, 252, 255));
  pal.setColor(QPalette::ToolTipText, text);
  pal.setColor(QPalette::Link, QColor(20, 90, 190));
  const QColor grey(128, 146, 166);
  // Must follow the calls without a group, which set a colour for all groups and would overwrite
  // the grey.
  pal.setColor(QPalette::Disabled, QPalette::WindowText, grey);
  pal.setColor(QPalette::Disabled, QPalette::Text, grey);
  pal.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
  return pal;
}

QColor SkyFrameColor() { return QColor(30, 100, 200); }

bool ApplySkyStyle() {
  QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
  if (!style) return false;
  // The application takes ownership of the style. On failure above, neither style nor palette has
  // been changed.
  QApplication::setStyle(style);
  QApplication::setPalette(SkyPalette());
  return true;
}

}  // namespace setupmenu
