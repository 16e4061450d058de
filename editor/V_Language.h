#pragma once
// The language editor: both message lists side by side in a grid, with
// commands to load them from and save them to another folder.
#include <QDialog>

#include "core/LangList.h"

class QAction;
class QMenu;
class QMenuBar;
class QTableWidget;

class TfrmLanguage : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmLanguage(QWidget* owner = nullptr);

  QMenuBar* MainMenu1 = nullptr;
  QMenu* mmFile = nullptr;
  QAction *mmOpen = nullptr, *mmSave = nullptr, *mmQuit = nullptr;
  // Row r (1..159) of the list is message r; columns: number, Japanese, English.
  QTableWidget* sGrid = nullptr;

  void FormShow();
  void FormClose();
  void mmOpenClick();
  void mmSaveClick();
  void mmQuitClick();

  // Takes the grid's column of the language into the table and writes its
  // file anew; false when the file cannot be written.
  bool SaveLangList(int lang);
  void FillLangGrid();

  // Text of a grid cell by the grid's own numbering (row 0 is the title row).
  QString Cell(int col, int row) const;
  void SetCell(int col, int row, const QString& text);
  int RowCount() const;  // including the title row

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void CopyGridToTable(int lang);
  void CommitEdit();
  // False, after saying which, when a text is longer than a list line keeps.
  bool CheckMessageLengths();
};

extern TfrmLanguage* frmLanguage;
