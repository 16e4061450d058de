#pragma once
// A status bar of fixed-width text panels, addressed by number. A text wider
// than its panel is shortened from the left ("…B0:OK") and shown whole in the
// panel's tooltip.
#include <QStatusBar>

#include <vector>

class QLabel;

class TStatusPanels : public QStatusBar {
  Q_OBJECT
 public:
  TStatusPanels(std::initializer_list<int> widths, QWidget* parent = nullptr);
  // `hint`, when given, is added to the panel's tooltip.
  void SetText(int panel, const QString& text, const QString& hint = QString());
  // The whole text, as set.
  QString Text(int panel) const;
  // The panel's label: the text it shows and its tooltip.
  QLabel* Panel(int panel) const;
  int PanelCount() const { return static_cast<int>(panels_.size()); }

 private:
  std::vector<QLabel*> panels_;
};
