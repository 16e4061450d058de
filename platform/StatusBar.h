#pragma once
// A status bar of fixed-width text panels, addressed by number.
#include <QStatusBar>

#include <vector>

class QLabel;

class TStatusPanels : public QStatusBar {
  Q_OBJECT
 public:
  TStatusPanels(std::initializer_list<int> widths, QWidget* parent = nullptr);
  void SetText(int panel, const QString& text);
  QString Text(int panel) const;
  int PanelCount() const { return static_cast<int>(panels_.size()); }

 private:
  std::vector<QLabel*> panels_;
};
