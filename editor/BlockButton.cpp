/*
 * Paints the structure and command buttons and the line numbers of blocks. A button draws the
 * style's panel, then its glyph, then its caption, each following the pressed or checked state;
 * the setters only store a value and ask for a repaint.
 */
#include "editor/BlockButton.h"

#include <QPainter>
#include <QStyleOptionButton>

TBlockButton::TBlockButton(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  // Clicking a button does not take the keyboard focus from the widget that has it.
  setFocusPolicy(Qt::NoFocus);
}

void TBlockButton::SetGlyph(const QPixmap& glyph) {
  glyph_ = glyph;
  update();
}

void TBlockButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton option;
  option.initFrom(this);
  const bool down = isDown() || isChecked();
  option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
  if (down) option.state |= QStyle::State_On;
  style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

  const int shift = down ? 1 : 0;
  if (!glyph_.isNull()) {
    const QSize area = size() - QSize(6, 6);
    QSize s = glyph_.deviceIndependentSize().toSize();
    // A large glyph is shrunk to leave 3 pixels on each side; a small one is not enlarged.
    if (s.width() > area.width() || s.height() > area.height()) s.scale(area, Qt::KeepAspectRatio);
    const QRect target((width() - s.width()) / 2 + shift, (height() - s.height()) / 2 + shift, s.width(), s.height());
    painter.drawPixmap(target, glyph_);
  }
  if (!text().isEmpty()) {
    painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Disabled, QPalette::ButtonText));
    // With Margin 4 the caption starts 4 pixels in, or 5 when down; a negative Margin centres it.
    const QRect r = rect().adjusted(Margin >= 0 ? Margin + shift : shift, shift, shift - 2, shift);
    // A caption carries each "&" that must show as "&&".
    painter.drawText(r, Qt::AlignVCenter | (Margin >= 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
  }
}

namespace {
const QFont& LineNumberFont() {
  // Small enough that "000" fits between the label's left edge and the
  // structure buttons of level 0.
  static const QFont font = [] {
    QFont f;
    f.setBold(false);
    f.setPixelSize(11);
    return f;
  }();
  return font;
}
}  // namespace

TLineLabel::TLineLabel(QWidget* parent) : QWidget(parent) {
  // Clicks pass through the number to the widget beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  const QFontMetrics metrics(LineNumberFont());
  // The size is set once, one digit wider than a three-digit number, so setText need not resize.
  resize(metrics.horizontalAdvance(QStringLiteral("0000")), metrics.height());
}

void TLineLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

void TLineLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(LineNumberFont());
  painter.setPen(Qt::black);
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text_);
}
