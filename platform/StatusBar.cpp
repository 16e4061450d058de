#include "platform/StatusBar.h"

#include <QLabel>

TStatusPanels::TStatusPanels(std::initializer_list<int> widths, QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  int index = 0;
  const int last = static_cast<int>(widths.size()) - 1;
  for (int w : widths) {
    auto* panel = new QLabel(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setContentsMargins(2, 0, 2, 0);
    if (index == last) {
      panel->setMinimumWidth(w);
      addWidget(panel, 1);  // the last panel takes the rest, as a status bar's last panel does
    } else {
      panel->setFixedWidth(w);
      addWidget(panel);
    }
    panels_.push_back(panel);
    ++index;
  }
}

void TStatusPanels::SetText(int panel, const QString& text) {
  if (panel >= 0 && panel < PanelCount()) panels_[panel]->setText(text);
}

QString TStatusPanels::Text(int panel) const {
  return (panel >= 0 && panel < PanelCount()) ? panels_[panel]->text() : QString();
}
