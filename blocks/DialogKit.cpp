#include "blocks/DialogKit.h"

#include <QComboBox>
#include <QSlider>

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
