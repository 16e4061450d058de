/*
 * Runs one window in two roles, told apart by EdtStyle: a dialog that edits the C text and comment
 * held in EditBuf, or a library window that inserts into the page text of the main frame. The
 * constructor builds the widgets and fills the three grids from C-CodeLib.Txt. A show goes through
 * showEvent to FormShow, which sizes the window, loads or clears the boxes, shows what the role
 * needs and selects a matching row. InsertCode takes code out of the grids, and OK writes the
 * joined text back to EditBuf.
 */
#include "blocks/V_Code.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolButton>

#include "blocks/DialogKit.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"
#include "shared/MainFrame.h"

TfrmCode* frmCode = nullptr;

namespace {

constexpr int kInitialRows = 99;  // an empty grid shows 99 rows under its header
// Pixels held back before the rest of a grid's width is shared out: No. and Type take 32 + 120 =
// 152 of them, and 32 stay unassigned.
constexpr int kFixedColumns = 184;
// The values are column indexes, so their order must match the header labels in NewGrid; kColumns,
// being last, is the column count.
enum Column { kNo = 0, kType, kCodeColumn, kValue, kComment, kColumns };

QTableWidget* NewGrid(QWidget* tab, const char* name) {
  auto* grid = new QTableWidget(kInitialRows, kColumns, tab);
  grid->setObjectName(QLatin1String(name));
  grid->setHorizontalHeaderLabels(
      {QStringLiteral("No."), QStringLiteral("Type"), QStringLiteral("Code"), QStringLiteral("Value"),
       QStringLiteral("Comment")});
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(20);
  // No lower limit on a column's width, since AdjustGridColumns gives Value a width of 0 outside
  // the Defines grid.
  grid->horizontalHeader()->setMinimumSectionSize(0);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setWordWrap(false);
  return grid;
}

// A cell that was never filled has no item, so the blank rows of an unfilled grid read as an empty
// string.
QString Cell(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
  grid->setItem(row, column, new QTableWidgetItem(text));
}

bool IsConditionKind(int sno) { return sno == kIf || sno == kElseIf || sno == kWhile; }

}  // namespace

TfrmCode::TfrmCode(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmCode"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  setModal(false);  // the library window is not modal; the block dialog runs modally
  setWindowTitle(QStringLiteral("C-Code Library"));

  btnCode = NewGlyphButton(pnlBase, "btnCode", QRect());
  btnCode->setIcon(QIcon(GlyphFor(GlyphId::Code, kPaletteGlyphSize)));
  connect(btnCode, &QToolButton::clicked, this, &TfrmCode::InsertCode);

  edtCode = new QLineEdit(pnlBase);
  edtCode->setObjectName(QStringLiteral("edtCode"));
  QFont codeFont(QStringLiteral("DejaVu Sans Mono"));
  codeFont.setBold(true);
  codeFont.setPixelSize(16);
  edtCode->setFont(codeFont);
  edtCode->setAttribute(Qt::WA_InputMethodEnabled, false);
  EnterMovesToOk(edtCode);
  btnClear = new QPushButton(QStringLiteral("Clear"), pnlBase);
  btnClear->setObjectName(QStringLiteral("btnClear"));
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
  // Clear and lose the text.
  btnClear->setAutoDefault(false);
  connect(btnClear, &QPushButton::clicked, this, &TfrmCode::btnClearClick);

  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  lblCmt->setText(QString::fromUtf8("ｺﾒﾝﾄ："));

  pageCont = new QTabWidget(pnlBase);
  pageCont->setObjectName(QStringLiteral("pageCont"));
  // Pointers to members let one loop build the tabs and store each in its own fields; the order of
  // the rows is the order of the tabs.
  struct Tab {
    QWidget* TfrmCode::*tab;
    QTableWidget* TfrmCode::*grid;
    const char* tabName;
    const char* gridName;
    const char* caption;
  };
  const Tab tabs[] = {{&TfrmCode::tabFunc, &TfrmCode::sGridFunc, "tabFunc", "sGridFunc", "Function"},
                      {&TfrmCode::tabDef, &TfrmCode::sGridDef, "tabDef", "sGridDef", "Defines"},
                      {&TfrmCode::tabVar, &TfrmCode::sGridVar, "tabVar", "sGridVar", "Variable"}};
  for (const Tab& t : tabs) {
    QTableWidget* grid = NewGrid(nullptr, t.gridName);
    grid->setObjectName(QLatin1String(t.gridName));
    this->*t.tab = grid;  // the grid fills its tab
    this->*t.grid = grid;
    grid->installEventFilter(this);
    // The signal's row and column are dropped: InsertCode goes by the current row, which the click
    // has already set.
    connect(grid, &QTableWidget::cellDoubleClicked, this, &TfrmCode::InsertCode);
    pageCont->addTab(grid, QLatin1String(t.caption));
  }
  // Connected after the loop because the first addTab already changes the current page, at a time
  // when the later grids are still null.
  connect(pageCont, &QTabWidget::currentChanged, this, &TfrmCode::pageContChange);

  connect(btnOk, &QPushButton::clicked, this, &TfrmCode::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmCode::btnCancelClick);

  pnlBase->move(2, 2);
  resize(604, 304);
  LayoutBase();
  SetupGrids();
  LoadCodeLib(ProgramDir() + QStringLiteral("C-CodeLib.Txt"));
}

TfrmCode::~TfrmCode() {
  if (frmCode == this) frmCode = nullptr;
}

QTableWidget* TfrmCode::Grid(CodeLibTab tab) const {
  switch (tab) {
    case CodeLibTab::Function: return sGridFunc;
    case CodeLibTab::Define: return sGridDef;
    case CodeLibTab::Variable: return sGridVar;
  }
  // Reached only for a value outside the named tabs; the function grid stands in for it.
  return sGridFunc;
}

// Each page of pageCont is itself one of the grids, which is what makes the cast valid.
QTableWidget* TfrmCode::ActiveGrid() const { return static_cast<QTableWidget*>(pageCont->currentWidget()); }

bool TfrmCode::IsLibraryWindow() const { return EdtStyle; }

// --- Layout --------------------------------------------------------------------------

void TfrmCode::LayoutBase() {
  pnlBase->resize(width() - 4, height() - 4);
  const int w = pnlBase->width();
  const int h = pnlBase->height();
  // Two buttons of 84 with a gap of 6 end 8 before the right edge: a window 604 wide has w = 600,
  // so OK starts at 600 - 8 - 168 - 6 = 418 and Cancel at 508.
  const int buttonsLeft = w - 8 - 2 * 84 - 6;
  btnCode->setGeometry(8, 6, 62, 42);
  btnClear->setGeometry(w - 8 - 70, 10, 70, 28);
  // Fills the space up to Clear, so Clear has to be placed first: with w = 600 it stands at 522
  // and the box gets 522 - 6 - 76 = 440.
  edtCode->setGeometry(76, 10, btnClear->x() - 6 - 76, 28);
  lblCmt->move(78, 52);
  edtCmt->setGeometry(0, 48, 100, 26);
  btnOk->setGeometry(buttonsLeft, 46, 84, 30);
  btnCancel->setGeometry(buttonsLeft + 90, 46, 84, 30);
  // The comment box ends before the buttons.
  lblCmt->adjustSize();
  // QRect::right() is one less than left plus width, hence the + 1; the 4 is the gap before the
  // box.
  const int cmtLeft = lblCmt->geometry().right() + 1 + 4;
  edtCmt->setGeometry(cmtLeft, 48, buttonsLeft - 8 - cmtLeft, 26);
  const int gridTop = IsLibraryWindow() ? 50 : 84;
  pageCont->setGeometry(8, gridTop, w - 16, h - gridTop - 8);
}

// Starting widths: the shares 1/3, 1/6 and 1/2 use up the whole remainder. No. and Type are set
// only here; AdjustGridColumns resets the other three later.
void TfrmCode::SetupGrids() {
  const int w = sGridFunc->width();
  for (QTableWidget* grid : {sGridFunc, sGridDef, sGridVar}) {
    grid->setColumnWidth(kNo, 32);
    grid->setColumnWidth(kType, 120);
    grid->setColumnWidth(kCodeColumn, (w - kFixedColumns) / 3);
    grid->setColumnWidth(kValue, (w - kFixedColumns) / 6);
    grid->setColumnWidth(kComment, (w - kFixedColumns) / 2);
  }
}

void TfrmCode::AdjustColumns() { AdjustGridColumns(ActiveGrid()); }

// A grid on a tab not yet shown still has Qt's default size: its columns are
// sized again whenever it takes its real size (shown, or the window resized).
void TfrmCode::AdjustGridColumns(QTableWidget* grid) {
  if (!grid) return;
  const int w = grid->width();
  if (grid == sGridDef) {
    // Defines shares the remainder equally: a grid 784 wide gives each of the three (784 - 184) /
    // 3 = 200.
    for (int c : {kCodeColumn, kValue, kComment}) grid->setColumnWidth(c, (w - kFixedColumns) / 3);
  } else {
    // The other grids close Value and halve the remainder: 784 wide gives 300, 0 and 300.
    grid->setColumnWidth(kCodeColumn, (w - kFixedColumns) / 2);
    grid->setColumnWidth(kValue, 0);
    grid->setColumnWidth(kComment, (w - kFixedColumns) / 2);
  }
}

// Layout comes first, because the columns are cut to the width it gives the tabs.
void TfrmCode::FormResize() {
  LayoutBase();
  AdjustColumns();
}

void TfrmCode::resizeEvent(QResizeEvent* event) {
  TCommandDialog::resizeEvent(event);
  FormResize();
}

void TfrmCode::pageContChange() { AdjustColumns(); }

// --- Library ----------------------------------------------------------------------------

void TfrmCode::LoadCodeLib(const QString& path) {
  std::vector<CodeLibEntry> entries;
  // After a failed read the message is all that happens: the grids keep their blank rows and the
  // window stays usable.
  if (!ReadCodeLib(path, entries)) {
    AppMessageBox(QStringLiteral("Can't Open C-CodeLib.Txt"), QStringLiteral("File Error"), MB_OKCANCEL);
    return;
  }
  // Next free row of each tab, indexed by the enum's number, so the CodeLibTab values must stay
  // within 0..2.
  int count[3] = {};
  for (const CodeLibEntry& e : entries) {
    QTableWidget* grid = Grid(e.tab);
    const int row = count[static_cast<int>(e.tab)]++;
    // The first entry of a tab cuts its 99 blank rows down to 1 and each later one adds a row; a
    // tab without entries keeps all 99.
    grid->setRowCount(row + 1);
    SetCell(grid, row, kNo, QString::asprintf("%3d", row + 1));
    SetCell(grid, row, kType, e.type);
    SetCell(grid, row, kCodeColumn, e.code);
    SetCell(grid, row, kValue, e.value);
    SetCell(grid, row, kComment, e.comment);
  }
}

// Looks through the grids in tab order and stops at the first Code cell that contains the key, so
// a match in Function hides a later one in Defines.
void TfrmCode::SelectLibraryRow() {
  const QString key = LibraryKey(edtCode->text());
  edtCode->end(false);
  for (QTableWidget* grid : {sGridFunc, sGridDef, sGridVar}) {
    for (int row = 0; row < grid->rowCount(); ++row) {
      if (Cell(grid, row, kCodeColumn).contains(key)) {
        pageCont->setCurrentWidget(grid);
        grid->selectRow(row);
        return;
      }
    }
  }
  // Without a match the first function is selected, so that InsertCode still has a current row to
  // work on.
  pageCont->setCurrentWidget(sGridFunc);
  sGridFunc->selectRow(0);
}

void TfrmCode::InsertCode() {
  QTableWidget* grid = ActiveGrid();
  if (!grid || grid->currentRow() < 0) return;
  QString text = Cell(grid, grid->currentRow(), kCodeColumn);
  // In an if, else-if or while block a function has to read as an expression, so its last
  // character goes: an entry such as "f(x);" becomes "f(x)".
  if (grid == sGridFunc && !IsLibraryWindow() && IsConditionKind(EditBuf.sno)) text.chop(1);
  text = BlankParameters(text);
  if (!IsLibraryWindow()) {
    // A selection is not replaced; the code goes in front of it. With "abcd", the caret at 2 and
    // "XY" to insert, the box holds "abXYcd" and the caret ends at 4.
    const int at = edtCode->hasSelectedText() ? edtCode->selectionStart() : edtCode->cursorPosition();
    const QString old = edtCode->text();
    edtCode->setText(old.left(at) + text + old.mid(at));
    edtCode->setFocus();
    edtCode->setCursorPosition(at + text.size());
    return;
  }
  QPlainTextEdit* memo = MainFrame ? MainFrame->PageCodeMemo(CurPage) : nullptr;
  if (!memo) return;
  QTextCursor caret = memo->textCursor();
  const int position = caret.position();
  // A separate cursor inserts the code, then the saved position is restored. The user's caret
  // therefore stays in front of the new code, loses any selection, and a second insert lands
  // before the first.
  QTextCursor insert(memo->document());
  insert.setPosition(position);
  insert.insertText(text);
  caret.setPosition(position);
  memo->setTextCursor(caret);
}

// --- Showing -----------------------------------------------------------------------------

void TfrmCode::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  // Spontaneous shows come from the window system, such as a restore after minimising; running
  // FormShow then would overwrite what the user has typed.
  if (!event->spontaneous()) FormShow();
}

// Showing a dialog selects the text of its focused box; the code box keeps
// its caret at the end instead.
void TfrmCode::setVisible(bool visible) {
  TCommandDialog::setVisible(visible);
  if (visible) edtCode->end(false);
}

void TfrmCode::PlaceLibraryWindow() {
  if (!MainFrame) return;
  const QRect screen = MainFrame->Window()->screen()->geometry();
  const QPoint corner = MainFrame->CodeLibraryCorner();
  // height() covers only the client area, so the title bar and borders are measured separately.
  const int chrome = frameGeometry().height() - height();
  int top = corner.y();
  // Moves the window up when it would run off the bottom: with a screen 1080 high, height 720,
  // chrome 30 and a corner at 400, the sum is 1150, so top becomes 1080 - 720 - 30 - 50 = 280.
  if (top + height() + chrome > screen.height()) top = screen.height() - height() - chrome - 50;
  int left = corner.x();
  const int frameWidth = frameGeometry().width();
  if (left + frameWidth > screen.width()) left = screen.width() - frameWidth - 8;
  MoveOnScreen(this, QPoint(left, top));
}

void TfrmCode::FormShow() {
  const bool library = IsLibraryWindow();
  if (library) {
    const QScreen* screen = MainFrame ? MainFrame->Window()->screen() : QApplication::primaryScreen();
    // The size is set before PlaceLibraryWindow, which reads it to decide whether the window fits.
    resize(604, screen->geometry().height() * 2 / 3);
    PlaceLibraryWindow();
    edtCode->clear();
  } else {
    resize(604, 304);
    // EditBuf.cmt carries code and comment in one string; it is split here and joined again in
    // btnOkClick.
    const CodeText text = SplitCodeText(EditBuf.cmt);
    edtCode->setText(text.code);
    edtCmt->setText(text.comment);
  }
  // The casts give the braced list one element type. Cancel is not in it, since the library window
  // keeps that button as Close.
  for (QWidget* w : {static_cast<QWidget*>(edtCode), static_cast<QWidget*>(btnClear), static_cast<QWidget*>(lblCmt),
                     static_cast<QWidget*>(edtCmt), static_cast<QWidget*>(btnOk)})
    w->setVisible(!library);
  btnCancel->setText(library ? QStringLiteral("Close") : QStringLiteral("Cancel"));
  // Needed even after resize: the top of the tabs depends on the role, and an unchanged size sends
  // no resize event.
  LayoutBase();
  if (!library) edtCode->setFocus();
  // Comes last because it searches by the text just put into edtCode.
  SelectLibraryRow();
}

void TfrmCode::btnOkClick() {
  if (IsLibraryWindow()) return;
  EditBuf.cmt = JoinCodeText(edtCode->text(), edtCmt->text());
  done(mrOk);
}

void TfrmCode::btnCancelClick() {
  if (IsLibraryWindow())
    close();
  else
    done(mrCancel);
}

void TfrmCode::btnClearClick() { edtCode->clear(); }

bool TfrmCode::eventFilter(QObject* watched, QEvent* event) {
  const bool grid = watched == sGridFunc || watched == sGridDef || watched == sGridVar;
  // The event is not consumed here, so the grid still handles its own resize.
  if (grid && event->type() == QEvent::Resize) AdjustGridColumns(static_cast<QTableWidget*>(watched));
  if (grid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      InsertCode();
      // Consumes Enter, which could otherwise reach the dialog and press its default button.
      return true;
    }
  }
  return TCommandDialog::eventFilter(watched, event);
}
