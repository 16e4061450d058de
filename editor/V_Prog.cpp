/*
 * Keeps the buttons of one program page in step with the block records in its document, and runs
 * the page's C text memo, scrolling, status texts and closing. Controls runs parallel to the
 * records, one entry per block, but its widgets are made only once the page is first shown. New
 * blocks enter the document first and the controls after; removal goes the other way, since
 * freeing the controls still reads the records. Each button carries its row in Tag, by which a
 * click finds its block. A busy count shared by the pages holds back closing while a long
 * operation lets events run.
 */
#include "editor/V_Prog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "editor/BlockButton.h"
#include "editor/PageWidgets.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/CodeGen.h"
#include "core/Globals.h"

namespace {
// A count and not a flag, because busy sections nest: ProcessPendingMessages opens one inside that
// of ShowLineNumbers, and only the end of the outer one brings it back to 0.
int g_busyDepth = 0;

// Buttons sit kButtonTop below the top of their row, so the last of kMaxBlocks blocks reaches 8
// pixels past its row; the extra row makes room for that.
constexpr int kLayoutHeight = (kMaxBlocks + 1) * kRowHeight;
constexpr int kStructLeft = 24;
constexpr int kStructWidth = 80;
constexpr int kCmdWidth = 240;
constexpr int kButtonTop = 8;
constexpr int kLabelLeft = 4;
constexpr int kLabelTop = 18;
constexpr int kCmdMargin = 8;
constexpr int kCloseRetryMs = 20;
}  // namespace

TPageBusy::TPageBusy() { ++g_busyDepth; }
TPageBusy::~TPageBusy() { --g_busyDepth; }
bool TfrmProg::Busy() { return g_busyDepth > 0; }

TfrmProg::TfrmProg(QWidget* owner) : QMdiSubWindow(owner) {
  // A close must not delete the page by itself; closeEvent leaves that to ClosePage.
  setAttribute(Qt::WA_DeleteOnClose, false);
  FormCreate();
}

TfrmProg::~TfrmProg() {
  // The hand-off must drop these records while they still exist; they go with the members after
  // this body.
  for (const QWEAVE* block : Blocks) TBlockHandOff::Forget(block);
}

void TfrmProg::FormCreate() {
  // The page takes its number from CurPage, so CurPage must be set before a page is constructed.
  // The caption and the page's later behaviour hang on this number.
  Tag = CurPage;

  auto* client = new QWidget(this);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  splCodeView = new QSplitter(Qt::Horizontal, client);
  splCodeView->setChildrenCollapsible(false);
  pnlBase = new TPageBase(splCodeView);
  // The scroll bars belong to pnlBase; these are just shorter ways to them.
  scrVerBar = pnlBase->VerBar;
  scrHorBar = pnlBase->HorBar;
  pnlLayout = new TLayoutPanel(pnlBase);
  pnlLayout->lower();
  imgGrid = new TGridImage(pnlLayout);
  memoCodeView = new QPlainTextEdit(splCodeView);
  memoCodeView->setReadOnly(true);
  memoCodeView->setLineWrapMode(QPlainTextEdit::NoWrap);
  splCodeView->addWidget(pnlBase);
  splCodeView->addWidget(memoCodeView);
  column->addWidget(splCodeView, 1);

  memoCode = new QPlainTextEdit(client);
  memoCode->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoCode->setTabChangesFocus(false);
  // Keys arrive at the memo itself but mouse events at its viewport, so the filter has to sit on
  // both.
  memoCode->installEventFilter(this);
  memoCode->viewport()->installEventFilter(this);
  column->addWidget(memoCode, 1);

  QFont codeFont(QStringLiteral("IPAMincho"));
  codeFont.setStyleHint(QFont::TypeWriter);
  codeFont.setPixelSize(13);
  memoCode->setFont(codeFont);
  memoCodeView->setFont(codeFont);

  sBar = new TStatusPanels({80, 60, 50}, client);
  column->addWidget(sBar);
  setWidget(client);

  ppEditMenu = new QMenu(this);
  pmCnd = ppEditMenu->addAction(QString());
  pmCut = ppEditMenu->addAction(QString());
  pmCopy = ppEditMenu->addAction(QString());
  pmPaste = ppEditMenu->addAction(QString());
  pmDel = ppEditMenu->addAction(QString());
  ppEditMenu->addSeparator();
  pmErase = ppEditMenu->addAction(QString());
  pmCancel = ppEditMenu->addAction(QString());
  pmCut->setCheckable(true);
  pmCopy->setCheckable(true);

  SizeToFrame();

  SetPageCaption(QStringLiteral("New"));

  memoCode->clear();
  // The hidden memo is what marks a flow page: BlockCount and FlowCount test isHidden, which stays
  // false for a widget that merely has a hidden parent.
  memoCode->hide();
  memoCodeView->hide();
  const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect(0, 0, 1280, 1024);
  pnlLayout->setGeometry(0, 0, 2 * screen.width(), kLayoutHeight);
  // The block buttons take the top bar's font, bold, in blue.
  QPalette pal = pnlLayout->palette();
  pal.setColor(QPalette::Window, ColorFromValue(WsColor));
  pal.setColor(QPalette::ButtonText, QColor(0, 0, 0xFF));
  pnlLayout->setPalette(pal);
  QFont buttonFont = frmMain->btnNew->font();
  buttonFont.setBold(true);
  pnlLayout->setFont(buttonFont);
  // A vertical step is one block row, a horizontal step 80 pixels.
  scrVerBar->setRange(0, 990);
  scrHorBar->setRange(0, 50);
  DrawGrid();
  pmPaste->setEnabled(false);
  CodeLines = 0;
  // Set directly, because SetModified(false) on an empty page would also take a new file number
  // and rename the page.
  Modified = false;

  // The signals are connected last, so that the ranges and the cleared memo above do not run the
  // handlers on a half-made page.
  connect(scrVerBar, &QScrollBar::valueChanged, this, &TfrmProg::scrVerBarChange);
  connect(scrHorBar, &QScrollBar::valueChanged, this, &TfrmProg::scrHorBarChange);
  connect(memoCode, &QPlainTextEdit::textChanged, this, &TfrmProg::memoCodeChange);
  connect(memoCode, &QPlainTextEdit::cursorPositionChanged, this, &TfrmProg::ShowCaretPos);
  connect(pnlLayout, &TLayoutPanel::Clicked, this, [this](const QPoint& p) { pnlLayoutClick(p); });
  // A click on the grid comes in the grid's own coordinates and is turned into the panel's, so
  // both clicks mean the same place.
  connect(imgGrid, &TGridImage::Clicked, this,
          [this](const QPoint& p) { pnlLayoutClick(imgGrid->mapTo(pnlLayout, p)); });
  connect(this, &QMdiSubWindow::aboutToActivate, this, &TfrmProg::FormActivate);
  ConnectEditMenu();
}

// --- Blocks -----------------------------------------------------------------

int TfrmProg::BlockCount() const { return memoCode->isHidden() ? Doc.Count() : CodeLines; }

// This count, not BlockCount, bounds an index into Blocks: BlockCount may be a number of text
// lines.
int TfrmProg::FlowCount() const {
  if (!memoCode->isHidden()) return 0;  // a C-Code page counts lines, not blocks
  return Doc.Count();
}

// The pointer leads into a vector and is invalid after the next insertion or removal of blocks;
// null means no such entry.
TBlockControls* TfrmProg::ControlsOf(int index) {
  if (index < 0 || index >= static_cast<int>(Controls.size())) return nullptr;
  return &Controls[static_cast<size_t>(index)];
}

// An index equal to the count appends. When the document refuses the block nothing is shown, so
// records and controls stay equal in number.
void TfrmProg::CreateBlock(int index, int kind, int endKind) {
  if (index > FlowCount() || !Doc.CreateBlock(index, kind, endKind)) return;
  ShowNewBlocks(index, 1);
}

void TfrmProg::CreateBlockFrom(int index, const QWEAVE& record) {
  if (index > FlowCount() || !Doc.CreateBlockFrom(index, record)) return;
  ShowNewBlocks(index, 1);
}

// The records must already stand in the document at first and after. Empty entries go in at the
// same place, which keeps Controls parallel to them.
void TfrmProg::ShowNewBlocks(int first, int count) {
  if (count <= 0) return;
  Controls.insert(Controls.begin() + first, static_cast<size_t>(count), TBlockControls{});
  for (int i = first; i < first + count; ++i) {
    // Before the first show the entries stay empty; MaterializeControls fills them later.
    if (!controlsLive_) continue;
    CreateBlockControls(i);
    ShowBlockPos(i);
    ProcessPendingMessages();
  }
  // The blocks below step aside, unless ShiftBlocksDown has moved them already.
  for (int j = first + count; j < FlowCount(); ++j) {
    // A block that already carries its own index as Tag has been moved, and so have those below
    // it. After ShiftBlocksDown(2) and an insertion at 2, the old block 2 has index 3 and Tag 3,
    // and the loop ends at once.
    const TBlockControls* c = ControlsOf(j);
    if (c && c->btnStruct && c->btnStruct->Tag == j) break;
    PlaceBlock(j);
  }
}

void TfrmProg::CreateBlockControls(int index) {
  const QWEAVE* block = Blocks[index];
  TBlockControls& c = Controls[index];
  c.lblNo = new TLineLabel(pnlLayout);
  c.lblNo->setVisible(frmMain->mmLineNo->isChecked());

  c.btnStruct = new TBlockButton(pnlLayout);
  // The Tag is read at the click and not when connecting, so a block that has moved since still
  // reports its present row.
  connect(c.btnStruct, &QAbstractButton::clicked, this, [this, b = c.btnStruct]() { btnStructClick(b->Tag); });
  c.btnStruct->show();
  // Kinds without a command button keep btnCmd null, which the other methods test for.
  if (HasCommandButton(block->sno)) {
    auto* cmd = new TBlockButton(pnlLayout);
    cmd->Margin = kCmdMargin;
    cmd->resize(kCmdWidth, kRowHeight);
    connect(cmd, &QAbstractButton::clicked, this, [this, cmd]() { btnCmdClick(cmd->Tag); });
    c.btnCmd = cmd;
    cmd->show();
  }
  PlaceBlock(index);
  SetBlockGlyph(index);
  if (c.btnCmd) RedrawBlock(index);
}

void TfrmProg::PlaceBlock(int index) { PlaceBlockOnRow(index, index); }

// The index picks the record and its level, the row gives the place, the label and the Tags. Index
// 3 on row 4 shows 005 and answers clicks as 4, which is right only once a record has been
// inserted above it.
void TfrmProg::PlaceBlockOnRow(int index, int row) {
  const TBlockControls* c = ControlsOf(index);
  if (!c || !c->btnStruct || index >= FlowCount()) return;
  const int top = row * kRowHeight + kButtonTop;
  c->lblNo->setText(QString::asprintf("%03d", row + 1));
  c->lblNo->move(kLabelLeft, row * kRowHeight + kLabelTop);
  TBlockButton* structButton = c->btnStruct;
  structButton->Tag = row;
  structButton->setGeometry(Blocks[index]->level * kLevelWidth + kStructLeft, top, kStructWidth, kRowHeight);
  if (TBlockButton* cmd = c->btnCmd) {
    cmd->Tag = row;
    cmd->move(structButton->x() + kStructWidth, top);
  }
}

// Runs its loop once, at the first show; from then on ShowNewBlocks makes the controls straight
// away.
void TfrmProg::MaterializeControls() {
  if (controlsLive_) return;
  controlsLive_ = true;
  for (int i = 0; i < FlowCount(); ++i)
    if (TBlockControls* c = ControlsOf(i); c && !c->btnStruct) CreateBlockControls(i);
}

// Opens a gap on screen before the new record is in the document. Going from the bottom up, no
// block is put on a row that another still holds.
void TfrmProg::ShiftBlocksDown(int index) {
  for (int j = FlowCount() - 1; j >= index && j >= 0; --j) PlaceBlockOnRow(j, j + 1);
}

// Wider buttons grow in whole level widths, so their right ends stay on the level raster. A text
// of 227 gives 239 and keeps 240; a text of 228 gives 240 and already takes one level more.
int TfrmProg::CommandButtonWidth(int textWidth) {
  const int w = kCmdMargin + textWidth + 4;
  if (w < kCmdWidth) return kCmdWidth;
  return kCmdWidth + kLevelWidth * ((w - kCmdWidth) / kLevelWidth + 1);
}

// A block without a command button, or not yet materialized, is passed over; CreateBlockControls
// draws the caption when it makes the button.
void TfrmProg::RedrawBlock(int index) {
  const TBlockControls* c = ControlsOf(index);
  if (index >= FlowCount() || !c || !c->btnCmd) return;
  TBlockButton* cmd = c->btnCmd;
  const QString text = frmMain->BlockCaption(Tag, index);
  cmd->resize(CommandButtonWidth(QFontMetrics(cmd->font()).horizontalAdvance(text)), kRowHeight);
  cmd->setText(text);
}

void TfrmProg::SetBlockGlyph(int index) {
  const TBlockControls* c = ControlsOf(index);
  if (index >= FlowCount() || !c || !c->btnStruct) return;
  c->btnStruct->SetGlyph(frmMain->KindGlyph(Blocks[index]->sno, Blocks[index]->cno));
  c->btnStruct->setText(QString());
}

// Frees widgets and hand-off references for first to last, both included. The records stay, so the
// caller must remove them from the document right after. With closeCalled, a deleted call block
// may take the sub page it calls with it.
void TfrmProg::FreeBlocks(int first, int last, bool closeCalled) {
  for (int i = last; i >= first; --i) {
    const QWEAVE* block = Blocks[i];
    if (closeCalled && block->cno == kSubCall && ClosesCalledPage(block->val1)) frmMain->ClosePage(block->val1);
    TBlockHandOff::Forget(block);
    if (TBlockControls* c = ControlsOf(i)) {
      delete c->lblNo;
      delete c->btnStruct;
      delete c->btnCmd;
    }
  }
  // The entries go in one piece after the loop, so the indexes hold while it runs. An empty page
  // comes with last = -1, which makes end 0 and erases nothing.
  const int end = std::min(last + 1, static_cast<int>(Controls.size()));
  if (first < end) Controls.erase(Controls.begin() + first, Controls.begin() + end);
}

void TfrmProg::DeleteOneBlock(int index) {
  if (index < 0 || index >= FlowCount()) return;
  // Must come before RemoveBlock, as it reads the record. The blocks below are not placed anew
  // here.
  FreeBlocks(index, index, true);
  Doc.RemoveBlock(index);
  ShowBlockPos(index);
}

void TfrmProg::ClearPage() {
  // Doc.Count is used because FlowCount is 0 while the memo is shown, and the records would then
  // lose their controls' clean-up. Called sub pages stay open.
  FreeBlocks(0, Doc.Count() - 1, false);
  Doc.Clear();
  CodeLines = 0;
  ShowBlockPos(0);
}

// Long page operations let the window breathe between blocks. Painting a page
// of a thousand buttons after every block would cost more than the blocks, so
// pending events run at most every few milliseconds.
void TfrmProg::ProcessPendingMessages() {
  // One timer serves every page. It is not valid before the first call, so that call runs the
  // events at once.
  static QElapsedTimer sinceLast;
  if (sinceLast.isValid() && sinceLast.elapsed() < 25) return;
  // A close request that arrives during the events finds the page busy and is turned away.
  TPageBusy busy;
  // Keys and clicks are not lost: they wait in the queue until events are next processed without
  // this limit.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Started after the events, so that slow painting does not use up the 25 ms meant for the page's
  // own work.
  sinceLast.start();
}

// --- Status texts -------------------------------------------------------------

void TfrmProg::SetPageCaption(const QString& name) {
  if (Tag == 0)
    setWindowTitle(QStringLiteral("Main - [ %1 ]").arg(name));
  else
    setWindowTitle(QStringLiteral("Sub-%1 [ %2 ]").arg(Tag).arg(name));
}

void TfrmProg::ShowBlockPos(int index) {
  const int count = BlockCount();
  // The index is held to the last block: after the last of six blocks is deleted, index 5 of 5
  // blocks shows P:5/5. An empty page shows P:0/0.
  const int shown = count == 0 ? 0 : std::min(index, count - 1) + 1;
  sBar->SetText(0, QStringLiteral("P:%1/%2").arg(shown).arg(count));
}

void TfrmProg::ShowCaretPos() {
  const QTextCursor cursor = memoCode->textCursor();
  sBar->SetText(0, QString::asprintf("%6d:%3d", cursor.blockNumber() + 1, cursor.positionInBlock() + 1));
}

QString TfrmProg::StatusText(int panel) const { return sBar->Text(panel); }

// This also stores the path in the document, so it must not be called for display alone.
void TfrmProg::ShowPath(const QString& path) {
  Doc.Path = path;
  sBar->SetText(2, path);
}

// A cleared flag has two meanings. With content the page counts as saved; without, it counts as
// new and loses its path and name. The content must therefore be emptied before the call, as
// BlockCount decides between the two.
void TfrmProg::SetModified(bool flag) {
  Modified = flag;
  if (flag) {
    sBar->SetText(1, Msg(kMsgChanged));
    frmMain->FlowSourceChanged(this);
  } else if (BlockCount() > 0) {
    sBar->SetText(1, Msg(kMsgSaved));
  } else {
    sBar->SetText(0, QString());
    sBar->SetText(1, QString());
    ShowPath(QString());
    if (Tag == 0) {
      // The Main page draws a running number, shown as NewFile-07 for 7, while a sub page is named
      // after its own page number.
      NewFileNo = frmMain->NextNewFileNo();
      SetPageCaption(QString::asprintf("NewFile-%02d", NewFileNo));
    } else {
      SetPageCaption(QString::asprintf("SubFile-%02d", Tag));
    }
  }
  UpdateSaveButton();
}

void TfrmProg::UpdateSaveButton() {
  // The panel and the button speak of the current page, also when another
  // page (the Main page whose call block opened a sub page) changes.
  if (Tag != CurPage && CurPage >= 0 && CurPage < kMaxPages && PageOpen[CurPage] && ProgPages[CurPage]) {
    // The current page carries the number CurPage, so it does not pass the call on again.
    ProgPages[CurPage]->UpdateSaveButton();
    return;
  }
  if (Tag != 0) {
    frmMain->sBar->SetText(1, QStringLiteral("Sub-%1").arg(Tag));
    frmMain->btnSave->setEnabled(Modified);
    return;
  }
  frmMain->sBar->SetText(1, QStringLiteral("Main"));
  // On the Main page the button also stands for the sub pages: one modified sub page is enough to
  // enable it.
  bool anySub = false;
  for (int page = 1; page < kMaxPages; ++page)
    if (PageOpen[page] && ProgPages[page] && ProgPages[page]->Modified) anySub = true;
  frmMain->btnSave->setEnabled(anySub || Modified);
}

// --- Grid, line numbers, scrolling -------------------------------------------

void TfrmProg::DrawGrid() {
  if (frmMain->mmGrid->isChecked()) {
    // The grid is a child of the panel and would scroll away with it, so the panel's offset is
    // taken off again. With the panel at x = -160 the grid goes to 184, which is 24 as seen from
    // pnlBase.
    imgGrid->setGeometry(kStructLeft - pnlLayout->x(), 1 - pnlLayout->y(), pnlLayout->width(), pnlLayout->height());
    imgGrid->lower();
    imgGrid->show();
  } else {
    imgGrid->hide();
  }
}

void TfrmProg::ShowLineNumbers() {
  TPageBusy busy;
  const bool visible = frmMain->mmLineNo->isChecked();
  for (int i = 0; i < FlowCount(); ++i) {
    // Blocks without widgets are passed over; their labels read the menu mark when they are made.
    if (const TBlockControls* c = ControlsOf(i); c && c->lblNo) c->lblNo->setVisible(visible);
    if (controlsLive_) ProcessPendingMessages();
  }
}

void TfrmProg::scrVerBarChange() {
  pnlLayout->move(pnlLayout->x(), -kRowHeight * scrVerBar->value());
  // Moved back by what the panel moved, so the grid stays in place behind the scrolling blocks.
  imgGrid->move(imgGrid->x(), 1 - pnlLayout->y());
}

void TfrmProg::scrHorBarChange() {
  pnlLayout->move(-80 * scrHorBar->value(), pnlLayout->y());
  imgGrid->move(kStructLeft - pnlLayout->x(), imgGrid->y());
}

void TfrmProg::ScrollToBlock(int index) {
  // Puts the block in the middle: with 20 rows in view, block 30 gives 20. Block 3 gives -7, which
  // the scroll bar holds at its minimum of 0.
  scrVerBar->setValue(index - (pnlBase->height() / kRowHeight) / 2);
  // An unchanged value sends no signal, so the panel is placed here in any case.
  scrVerBarChange();
}

void TfrmProg::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  const int step = delta < 0 ? 1 : -1;  // wheel down moves on by one step
  // The wheel moves whichever bar has the focus, one step per event however large the turn;
  // without focus on either, nothing scrolls.
  QScrollBar* bar = scrVerBar->hasFocus() ? scrVerBar : scrHorBar->hasFocus() ? scrHorBar : nullptr;
  if (bar) bar->setValue(bar->value() + step);
  event->accept();
}

// --- Activation and closing ------------------------------------------------------

// A little smaller than the frame's work area, from the page's own place.
void TfrmProg::SizeToFrame() {
  // With a client width of 1200, a palette of 200 and the page at x = 0, 1000 is left and the page
  // becomes 900 wide.
  const int w = frmMain->ClientWidth() - frmMain->pnlFunction->width() - x();
  resize(w - w / 10, frmMain->ClientHeight() - frmMain->ClientHeight() / 8 - y());
}

void TfrmProg::PlaceNewPage(int openBefore) {
  // The move comes first because SizeToFrame reckons from the page's own x and y.
  move(frmMain->CascadePlace(openBefore, this).topLeft());
  SizeToFrame();
}

void TfrmProg::FormActivate() {
  // Set before UpdateSaveButton, which would otherwise hand over to the page that was current
  // until now.
  CurPage = Tag;
  const bool sub = Tag != 0;
  // Calls are placed on the Main page only and returns on sub pages only.
  frmMain->btnSubProg->setEnabled(!sub);
  frmMain->btnReturn->setEnabled(sub);
  const bool devices = Tag < kTimerPage;
  for (TPaletteButton* button : {frmMain->btnMotor, frmMain->btnLcd, frmMain->btnMcb, frmMain->btnUss,
                                 frmMain->btnRS232C, frmMain->btnServo})
    button->setEnabled(devices);
  UpdateSaveButton();
}

void TfrmProg::closeEvent(QCloseEvent* event) {
  // The close is refused in every case; a sub page that may go is removed later through ClosePage,
  // and the Main page is just minimized.
  event->ignore();
  if (Busy()) return;  // never closed underneath a running page operation
  if (Tag != 0 && frmMain->HandOffRefuses(this)) return;
  if (Tag == 0) {
    showMinimized();
    return;
  }
  // A modified page that holds blocks asks first, as at exit: Yes saves it
  // (a cancelled or failed save keeps it open), No lets it go, Cancel keeps it.
  const int page = Tag;
  if (!frmMain->QuerySavePage(page)) return;
  // The window goes only after its own closing has finished.
  QTimer::singleShot(0, frmMain, [page] { ClosePageWhenFree(page); });
}

// A page operation that lets events run, or a hand-off on the page, may be
// under way when the close comes through: the page goes once it has ended.
void TfrmProg::ClosePageWhenFree(int page) {
  if (!frmMain) return;
  if (Busy() || TBlockHandOff::Running(frmMain->Page(page))) {
    // Tries again every 20 ms, looking the page up anew each time.
    QTimer::singleShot(kCloseRetryMs, frmMain, [page] { ClosePageWhenFree(page); });
    return;
  }
  frmMain->ClosePage(page);
}

void TfrmProg::showEvent(QShowEvent* event) {
  QMdiSubWindow::showEvent(event);
  MaterializeControls();
}

// --- C-Code memo -------------------------------------------------------------------

void TfrmProg::memoCodeChange() {
  // In the flow style the memo is emptied by code, as mmQWeaveClick does after clearing EdtStyle;
  // that must not mark the page modified.
  if (!EdtStyle) return;
  CodeLines = MemoLineCount(memoCode);
  SetModified(true);
}

void TfrmProg::memoCodeClick() { ShowCaretPos(); }

// Fills up to a tab stop, but never with a single space. With a shown width of 4, columns 0, 1 and
// 2 get 4, 3 and 2 spaces and end at column 4; column 3 gets 5 and ends at 8.
int TfrmProg::TabSpaces(int column, int tabWidth) {
  tabWidth = CodeGen::ShownTabWidth(tabWidth);
  return tabWidth - ((column + 1) % tabWidth) + 1;
}

bool TfrmProg::memoCodeKeyPress(QChar key) {
  // True means that the key has been dealt with and must not reach the memo.
  if (key != QChar(9)) return false;
  const int column = memoCode->textCursor().positionInBlock();
  memoCode->insertPlainText(QString(TabSpaces(column, TAB_Spc_), QLatin1Char(' ')));
  return true;
}

// By the time Return is released the memo has already split the line, so the caret's line is the
// new one. It gets the leading spaces of the line above; tab characters are not counted.
void TfrmProg::memoCodeKeyUp(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    QTextCursor cursor = memoCode->textCursor();
    const QTextBlock above = cursor.block().previous();
    if (above.isValid()) {
      const QString text = above.text();
      int spaces = 0;
      while (spaces < text.size() && text[spaces] == QLatin1Char(' ')) ++spaces;
      if (spaces > 0) {
        // The indent goes to the line's start, in front of any text that the split carried down.
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.insertText(QString(spaces, QLatin1Char(' ')));
        QTextCursor caret = memoCode->textCursor();
        memoCode->setTextCursor(caret);
      }
    }
  }
  ShowCaretPos();
}

bool TfrmProg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memoCode && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Swallowing the key keeps the memo from adding a tab character to the spaces; the other
    // events handled here still go on to the memo.
    if (key->key() == Qt::Key_Tab && memoCodeKeyPress(QChar(9))) return true;
  } else if (watched == memoCode && event->type() == QEvent::KeyRelease) {
    memoCodeKeyUp(static_cast<QKeyEvent*>(event)->key());
  } else if (watched == memoCode->viewport() && event->type() == QEvent::MouseButtonRelease) {
    memoCodeClick();
  }
  return QMdiSubWindow::eventFilter(watched, event);
}
