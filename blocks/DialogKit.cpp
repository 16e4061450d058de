#include "blocks/DialogKit.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

#include "shared/Globals.h"

void SetTrackPosition(QSlider* bar, int position) {
  position = std::clamp(position, bar->minimum(), bar->maximum());
  if (bar->value() == position)
    emit bar->valueChanged(position);
  else
    bar->setValue(position);
}

QString VarItemText(int code) { return QStringLiteral("%1 %2").arg(Msg(130), QChar('A' + code - 1)); }

void AddVarItems(QComboBox* list) {
  for (int code = 1; code <= 26; ++code) list->addItem(VarItemText(code));
}

void SelectItemOrFirst(QComboBox* list, int index) {
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
}

QToolButton* NewGlyphButton(QWidget* parent, const char* name, const QRect& geometry, QSize iconSize) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setIconSize(iconSize);
  button->setGeometry(geometry);
  return button;
}

QPushButton* NewStepButton(QWidget* parent, const char* caption, const QRect& geometry, std::function<void()> step) {
  auto* button = new QPushButton(QLatin1String(caption), parent);
  button->setAutoDefault(false);
  button->setGeometry(geometry);
  QObject::connect(button, &QPushButton::clicked, parent, std::move(step));
  return button;
}
