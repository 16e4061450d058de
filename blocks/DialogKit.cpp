/*
 * Small helpers for building and filling the dialogs' controls: sliders, variable lists, glyph and
 * step buttons, and a label that shortens a long name when painted. The factories give each widget
 * a Qt parent, which owns it, and return it for the caller to finish.
 */
#include "blocks/DialogKit.h"

#include <QComboBox>
#include <QPainter>
#include <QStyle>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

#include "core/Globals.h"

// Makes valueChanged fire even when the position stays the same, since setValue is silent then and
// listeners would not refresh. Clamping comes first: 120 on a 0..100 bar already at 100 must
// compare as equal, or setValue would clamp it and emit nothing.
void SetTrackPosition(QSlider* bar, int position) {
  position = std::clamp(position, bar->minimum(), bar->maximum());
  if (bar->value() == position)
    emit bar->valueChanged(position);
  else
    bar->setValue(position);
}

QSlider* NewValueTrackBar(QWidget* parent, const QString& name, int minimum, int maximum, int pageStep,
                          int tickInterval) {
  auto* bar = new QSlider(Qt::Vertical, parent);
  bar->setObjectName(name);
  bar->setRange(minimum, maximum);
  bar->setPageStep(pageStep);
  bar->setSingleStep(1);
  bar->setTickInterval(tickInterval);
  bar->setTickPosition(QSlider::TicksBothSides);
  // Starts at 0, or at the nearest end when the range excludes it: 5..50 starts at 5.
  bar->setValue(std::clamp(0, minimum, maximum));
  return bar;
}

// Codes count from 1: 1 gives 'A', 26 gives 'Z'.
QString VarItemText(int code) { return QStringLiteral("%1 %2").arg(Msg(kMsgVar), QChar('A' + code - 1)); }

void AddVarItems(QComboBox* list) {
  for (int code = 1; code <= 26; ++code) list->addItem(VarItemText(code));
}

// An index of -1 or past the end selects the first item; an empty list stays without a selection.
void SelectItemOrFirst(QComboBox* list, int index) {
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
}

QToolButton* NewGlyphButton(QWidget* parent, const char* name, const QRect& geometry, QSize iconSize) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoRaise(true);
  // A click leaves the keyboard focus where it was.
  button->setFocusPolicy(Qt::NoFocus);
  button->setIconSize(iconSize);
  button->setGeometry(geometry);
  return button;
}

// The tool tip keeps the full name readable when the painted text is cut.
void TNameLabel::SetName(const QString& name) {
  setText(name);
  setToolTip(name);
}

// Measured against the current width at each call, so a resized label shortens anew while text()
// stays whole.
QString TNameLabel::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void TNameLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), ShownText(), foregroundRole());
}

QPushButton* NewStepButton(QWidget* parent, const char* caption, const QRect& geometry, std::function<void()> step) {
  auto* button = new QPushButton(QLatin1String(caption), parent);
  button->setAutoDefault(false);
  button->setGeometry(geometry);
  // With the parent as context, the connection ends when the parent is destroyed, so step can't
  // run after that.
  QObject::connect(button, &QPushButton::clicked, parent, std::move(step));
  return button;
}
