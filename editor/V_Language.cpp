/*
 * Edits the two message lists in a grid that works as a copy of MsgTbl. FormShow fills the grid
 * from the table, and closing the dialog copies both columns back, so edits stay in force for the
 * session even when no file was written. Save checks the lengths, asks before replacing other
 * lists, moves LangFile to the chosen folder and writes both files. Open moves LangFile too, then
 * loads both lists and refills the grid. A cell editor may still be open when a command runs, so
 * CommitEdit comes before the cells are read.
 */
#include "editor/V_Language.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/AppPaths.h"
#include "shared/FileBoxes.h"
#include "platform/Dialogs.h"
#include "platform/Cp932.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/MessageNo.h"

TfrmLanguage* frmLanguage = nullptr;

namespace {
constexpr int kGridRows = 160;  // title row + messages 1..159
constexpr int kGridCols = 3;

// Both list files keep their own names and move to the folder of `chosen`.
void MoveListFilesTo(const QString& chosen) { ListFilesIn(ExtractFilePath(chosen), LangFile); }
}  // namespace

// Makes only the menu and an empty grid; rows, columns and texts come with FormShow.
TfrmLanguage::TfrmLanguage(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmLanguage"));
  MainMenu1 = new QMenuBar(this);
  mmFile = MainMenu1->addMenu(QStringLiteral("&File"));
  mmOpen = mmFile->addAction(QStringLiteral("&Open"));
  mmSave = mmFile->addAction(QStringLiteral("&Save"));
  mmFile->addSeparator();
  mmQuit = mmFile->addAction(QStringLiteral("&Quit"));
  connect(mmOpen, &QAction::triggered, this, &TfrmLanguage::mmOpenClick);
  connect(mmSave, &QAction::triggered, this, &TfrmLanguage::mmSaveClick);
  connect(mmQuit, &QAction::triggered, this, &TfrmLanguage::mmQuitClick);

  sGrid = new QTableWidget(this);
  sGrid->setObjectName(QStringLiteral("sGrid"));
  sGrid->verticalHeader()->hide();
  sGrid->verticalHeader()->setMinimumSectionSize(1);
  sGrid->verticalHeader()->setDefaultSectionSize(18);
  sGrid->horizontalHeader()->setMinimumSectionSize(1);
  sGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  sGrid->setShowGrid(true);
  sGrid->setTextElideMode(Qt::ElideNone);
  sGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  sGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(MainMenu1);
  layout->addWidget(sGrid);
}

void TfrmLanguage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Every way of ending the dialog, the Quit command included, comes through here, so there is no
// cancel: FormClose takes the grid over whatever the result is.
void TfrmLanguage::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TfrmLanguage::FormShow() {
  setWindowTitle(QString::fromUtf8("二カ国語メッセージリスト"));
  resize(656, 500);
  // The title row is the grid's header and not a row of its own, so 160 - 1 = 159 rows remain.
  sGrid->setRowCount(kGridRows - 1);
  sGrid->setColumnCount(kGridCols);
  sGrid->setHorizontalHeaderLabels({QStringLiteral("No."), LangTitle(0), LangTitle(1)});
  sGrid->setColumnWidth(0, 24);
  sGrid->setColumnWidth(1, 300);
  sGrid->setColumnWidth(2, 300);
  FillLangGrid();
  if (QWidget* owner = parentWidget()) {
    const QRect frame = owner->frameGeometry();
    MoveOnScreen(this, frame.center() - QPoint(width() / 2, height() / 2));
  }
}

// Counts the header as row 0, so loops from 1 to below RowCount() cover messages 1 to 159.
int TfrmLanguage::RowCount() const { return sGrid->rowCount() + 1; }

// Message row r is grid row r - 1; a cell that has no item yet reads as an empty text.
QString TfrmLanguage::Cell(int col, int row) const {
  const QTableWidgetItem* item = sGrid->item(row - 1, col);
  return item ? item->text() : QString();
}

// Makes the item the first time a cell is written; later calls change only its text, so flags and
// font stay.
void TfrmLanguage::SetCell(int col, int row, const QString& text) {
  QTableWidgetItem* item = sGrid->item(row - 1, col);
  if (!item) {
    item = new QTableWidgetItem;
    if (col == 0) {
      // The number column is fixed, like the title row, and narrow: its
      // three digits take a smaller font to fit.
      item->setFlags(Qt::ItemIsEnabled);
      item->setBackground(palette().button());
      QFont small = font();
      small.setPixelSize(10);
      item->setFont(small);
      item->setTextAlignment(Qt::AlignCenter);
    }
    // The grid owns the item from here on.
    sGrid->setItem(row - 1, col, item);
  }
  item->setText(text);
}

// Rows from kMsgCount on have a number but no message, and stay blank instead of reading past the
// messages.
void TfrmLanguage::FillLangGrid() {
  for (int r = 1; r < RowCount(); ++r) {
    SetCell(0, r, QString::asprintf("%03d", r));
    SetCell(1, r, r < kMsgCount ? MsgTbl[0][r] : QString());
    SetCell(2, r, r < kMsgCount ? MsgTbl[1][r] : QString());
  }
}

// A cell still being edited counts with its new text.
void TfrmLanguage::CommitEdit() {
  // Leaving the current cell makes the view close its editor and store the text; the same cell is
  // then made current again.
  const QModelIndex current = sGrid->currentIndex();
  sGrid->setCurrentIndex(QModelIndex());
  sGrid->setCurrentIndex(current);
}

// Column lang + 1 holds the language, as column 0 is the number. Before the first FormShow
// RowCount() is 1, so nothing is copied and the table is not emptied. Message 0 is not in the grid
// and is left alone.
void TfrmLanguage::CopyGridToTable(int lang) {
  CommitEdit();
  for (int r = 1; r < kGridRows && r < RowCount(); ++r) MsgTbl[lang][r] = Cell(lang + 1, r);
}

void TfrmLanguage::FormClose() {
  CopyGridToTable(0);
  CopyGridToTable(1);
}

// Works from the grid, not from the table as it stood. The range check comes first because lang
// indexes the table and the file names.
bool TfrmLanguage::SaveLangList(int lang) {
  if (lang != 0 && lang != 1) return false;
  CopyGridToTable(lang);
  QString reason;
  if (WriteLangList(lang, &reason)) return true;
  ReportSaveError(LangFile[lang], reason);
  return false;
}

void TfrmLanguage::mmOpenClick() {
  FileDialogCall call;
  call.title = QStringLiteral("Open");
  call.folder = ExtractFilePath(LangFile[0]);
  call.fileName = LangFile[0];
  call.filter = QString::fromUtf8("ﾃｷｽﾄﾌｧｲﾙ (*.Txt *.txt);;全てのﾌｧｲﾙ (*)");
  const QString chosen = AppFileDialog(call);
  if (chosen.isEmpty()) return;
  CommitEdit();
  // Only the folder of the chosen file matters, and it must be set before the lists are loaded.
  MoveListFilesTo(chosen);
  LoadLangList(0);
  LoadLangList(1);
  // Overwrites every message cell, so edits that were not saved are gone from the grid.
  FillLangGrid();
}

// A text longer than a list line keeps would come back cut at the next
// Open: it is named, its cell selected, and nothing is saved.
bool TfrmLanguage::CheckMessageLengths() {
  // The text in an open editor must be measured too.
  CommitEdit();
  for (int r = 1; r < RowCount(); ++r) {
    for (int lang = 0; lang < 2; ++lang) {
      const QString text = Cell(lang + 1, r);
      if (MessageFitsLine(text)) continue;
      // Back to the grid's own numbering: message 12 in English is row 11, column 2.
      sGrid->setCurrentCell(r - 1, lang + 1);
      AppMessageBox(QStringLiteral("Message %1 (%2) is %3 bytes long; a message list keeps at most %4 bytes of a "
                                   "message.\r\nShorten it, then save again.")
                        .arg(QString::asprintf("%03d", r), LangTitle(lang))
                        .arg(AnsiLength(text))
                        .arg(kMaxMessageBytes),
                    Msg(kMsgAttention), MB_OK | MB_ICONWARNING);
      // Stops at the first text that is too long; the next Save finds the next one.
      return false;
    }
  }
  return true;
}

void TfrmLanguage::mmSaveClick() {
  // Checked before the file dialog, so that a list that cannot be saved whole does not ask for a
  // folder first.
  if (!CheckMessageLengths()) return;
  FileDialogCall call;
  call.save = true;
  call.title = QStringLiteral("Save As");
  call.folder = ExtractFilePath(LangFile[0]);
  call.fileName = LangFile[0];
  call.filter = QStringLiteral("Text Files (*.Txt *.txt);;All Files (*)");
  const QString chosen = AppFileDialog(call);
  if (chosen.isEmpty()) return;
  // Lists of another folder (another project's) are replaced only when the
  // user says so.
  const QStringList replaced = OtherListFilesIn(ExtractFilePath(chosen));
  if (!replaced.isEmpty() &&
      AppMessageBox(replaced.join(QStringLiteral("\r\n")) +
                        (replaced.size() == 1 ? QStringLiteral("\r\nalready exists. Replace it with the list being edited?")
                                              : QStringLiteral("\r\nalready exist. Replace them with the lists being edited?")),
                    Msg(kMsgConfirmation), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // Only now do the paths change; a cancelled dialog or any answer but Yes has left them as they
  // were.
  MoveListFilesTo(chosen);
  // The lists are saved one by one: if the first fails, SaveLangList reports it and the second is
  // still tried.
  SaveLangList(0);
  SaveLangList(1);
}

void TfrmLanguage::mmQuitClick() { close(); }
