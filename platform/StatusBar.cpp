/*
 * Builds a row of sunken labels and gives access to them by index from 0. Each label stores its
 * whole text apart from the shortened one on display, so Text returns what was set, and a resize
 * can fit the text afresh. An index out of range is ignored by SetText and gives an empty string
 * or nullptr elsewhere.
 */
#include "platform/StatusBar.h"

#include <QLabel>
#include <QResizeEvent>

namespace {
// A panel that keeps its whole text and shows as much as its width allows.
class TPanelLabel : public QLabel {
 public:
  explicit TPanelLabel(QWidget* parent) : QLabel(parent) {}

  void SetWholeText(const QString& text, const QString& hint) {
    whole_ = text;
    hint_ = hint;
    Fit();
  }
  const QString& WholeText() const { return whole_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    Fit();
  }

 private:
  void Fit() {
    // Starts from whole_, not from the text on display, so a panel that grows again regains the
    // part it had lost.
    const QString shown = fontMetrics().elidedText(whole_, Qt::ElideLeft, contentsRect().width());
    setText(shown);
    QStringList tip;
    if (shown != whole_) tip << whole_;
    if (!hint_.isEmpty()) tip << hint_;
    setToolTip(tip.join(QLatin1Char('\n')));
  }

  QString whole_;
  QString hint_;
};
}  // namespace

TStatusPanels::TStatusPanels(std::initializer_list<int> widths, QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  int index = 0;
  const int last = static_cast<int>(widths.size()) - 1;
  for (int w : widths) {
    // The status bar is the parent and deletes the panels; panels_ only refers to them. SetText
    // and Text cast its entries back to TPanelLabel, so nothing else may be put in.
    auto* panel = new TPanelLabel(this);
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

void TStatusPanels::SetText(int panel, const QString& text, const QString& hint) {
  if (panel >= 0 && panel < PanelCount()) static_cast<TPanelLabel*>(panels_[panel])->SetWholeText(text, hint);
}

QString TStatusPanels::Text(int panel) const {
  return (panel >= 0 && panel < PanelCount()) ? static_cast<TPanelLabel*>(panels_[panel])->WholeText() : QString();
}

QLabel* TStatusPanels::Panel(int panel) const { return (panel >= 0 && panel < PanelCount()) ? panels_[panel] : nullptr; }
