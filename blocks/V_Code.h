#pragma once
// The C-code window. In the flow style it is the modal dialog of a C-code
// block (a statement or a condition written in C, with a comment); in the
// C-Code style it is the C library window, which stays on top and inserts
// library code into the current page's text. Both show the functions,
// defines and variables of the robot library, read once from C-CodeLib.Txt.
#include "core/CodeLib.h"
#include "blocks/CommandDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;

class TfrmCode : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmCode(QWidget* owner = nullptr);
  ~TfrmCode() override;

  QToolButton* btnCode = nullptr;
  QLineEdit* edtCode = nullptr;
  QPushButton* btnClear = nullptr;
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;
  QTabWidget* pageCont = nullptr;
  QWidget *tabFunc = nullptr, *tabDef = nullptr, *tabVar = nullptr;
  // Header "No.", "Type", "Code", "Value", "Comment"; row r is entry r + 1.
  QTableWidget *sGridFunc = nullptr, *sGridDef = nullptr, *sGridVar = nullptr;

  // The grid of a tab and the grid on the active tab.
  QTableWidget* Grid(CodeLibTab tab) const;
  QTableWidget* ActiveGrid() const;

  void SetupGrids();
  void LoadCodeLib(const QString& path);
  void InsertCode();
  void SelectLibraryRow();
  void AdjustColumns();
  void AdjustGridColumns(QTableWidget* grid);

  void FormShow();
  void FormResize();
  void btnOkClick();
  void btnCancelClick();
  void btnClearClick();
  void pageContChange();

 protected:
  void showEvent(QShowEvent* event) override;
  void setVisible(bool visible) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayoutBase();
  bool IsLibraryWindow() const;
  void PlaceLibraryWindow();
};

extern TfrmCode* frmCode;
