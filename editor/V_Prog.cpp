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

#include <unordered_set>

#include "editor/BlockButton.h"
#include "editor/PageWidgets.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"

namespace {
int g_busyDepth = 0;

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
  setAttribute(Qt::WA_DeleteOnClose, false);
  FormCreate();
}

TfrmProg::~TfrmProg() {
  // A shift leaves one record in two entries until the free one is filled.
  std::unordered_set<QWEAVE*> records(std::begin(Blocks), std::end(Blocks));
  for (QWEAVE* block : records) {
    TBlockHandOff::Forget(block);
    delete block;
  }
}

void TfrmProg::FormCreate() {
  Tag = CurPage;

  auto* client = new QWidget(this);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  splCodeView = new QSplitter(Qt::Horizontal, client);
  splCodeView->setChildrenCollapsible(false);
  pnlBase = new TPageBase(splCodeView);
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

  // Size: a little smaller than the frame's work area.
  const int left = pos().x();
  const int top = pos().y();
  const int w = frmMain->ClientWidth() - frmMain->pnlFunction->width() - left;
  resize(w - w / 10, frmMain->ClientHeight() - frmMain->ClientHeight() / 8 - top);

  SetPageCaption(QStringLiteral("New"));

  memoCode->clear();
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
  scrVerBar->setRange(0, 990);
  scrHorBar->setRange(0, 50);
  DrawGrid();
  pmPaste->setEnabled(false);
  BlockCount = 0;
  Modified = false;

  connect(scrVerBar, &QScrollBar::valueChanged, this, &TfrmProg::scrVerBarChange);
  connect(scrHorBar, &QScrollBar::valueChanged, this, &TfrmProg::scrHorBarChange);
  connect(memoCode, &QPlainTextEdit::textChanged, this, &TfrmProg::memoCodeChange);
  connect(memoCode, &QPlainTextEdit::cursorPositionChanged, this, &TfrmProg::ShowCaretPos);
  connect(pnlLayout, &TLayoutPanel::Clicked, this, [this](const QPoint& p) { pnlLayoutClick(p); });
  connect(imgGrid, &TGridImage::Clicked, this,
          [this](const QPoint& p) { pnlLayoutClick(imgGrid->mapTo(pnlLayout, p)); });
  connect(this, &QMdiSubWindow::aboutToActivate, this, &TfrmProg::FormActivate);
  ConnectEditMenu();
}

// --- Blocks -----------------------------------------------------------------

int TfrmProg::FlowCount() const {
  if (!memoCode->isHidden()) return 0;  // a C-Code page counts lines, not blocks
  return std::clamp(BlockCount, 0, kMaxBlocks);
}

void TfrmProg::CreateBlock(int index, int kind, int endKind) {
  // A page holds at most 1000 blocks.
  if (index < 0 || index >= kMaxBlocks || FlowCount() >= kMaxBlocks || index > FlowCount()) return;
  auto* block = new QWEAVE;
  Blocks[index] = block;
  block->sno = kind;
  block->level = BlockLevel(Blocks, index, kind);
  if (kind == kEnd) block->cno = endKind;
  block->btnCount = HasCommandButton(kind) ? 2 : 1;
  ++BlockCount;
  Blocks[BlockCount] = nullptr;
  if (controlsLive_) {
    CreateBlockControls(index);
    ShowBlockPos(index);
    ProcessPendingMessages();
  }
}

void TfrmProg::CreateBlockControls(int index) {
  QWEAVE* block = Blocks[index];
  block->lblNo = new TLineLabel(pnlLayout);
  block->lblNo->setVisible(frmMain->mmLineNo->isChecked());

  block->btnStruct = new TBlockButton(pnlLayout);
  connect(block->btnStruct, &QAbstractButton::clicked, this, [this, b = block->btnStruct]() { btnStructClick(b->Tag); });
  block->btnStruct->show();
  if (HasCommandButton(block->sno)) {
    auto* cmd = new TBlockButton(pnlLayout);
    cmd->Margin = kCmdMargin;
    cmd->resize(kCmdWidth, kRowHeight);
    connect(cmd, &QAbstractButton::clicked, this, [this, cmd]() { btnCmdClick(cmd->Tag); });
    block->btnCmd = cmd;
    cmd->show();
  }
  PlaceBlock(index);
  SetBlockGlyph(index);
  if (block->btnCmd) RedrawBlock(index);
}

void TfrmProg::PlaceBlock(int index) {
  QWEAVE* block = Blocks[index];
  if (!block || !block->btnStruct) return;
  const int top = index * kRowHeight + kButtonTop;
  block->lblNo->setText(QString::asprintf("%03d", index + 1));
  block->lblNo->move(kLabelLeft, index * kRowHeight + kLabelTop);
  TBlockButton* structButton = block->btnStruct;
  structButton->Tag = index;
  structButton->setGeometry(block->level * kLevelWidth + kStructLeft, top, kStructWidth, kRowHeight);
  if (TBlockButton* cmd = block->btnCmd) {
    cmd->Tag = index;
    cmd->move(structButton->x() + kStructWidth, top);
  }
}

void TfrmProg::MaterializeControls() {
  if (controlsLive_) return;
  controlsLive_ = true;
  for (int i = 0; i < FlowCount(); ++i)
    if (Blocks[i] && !Blocks[i]->btnStruct) CreateBlockControls(i);
}

void TfrmProg::ShiftBlocksDown(int index) {
  for (int j = FlowCount() - 1; j >= index && j >= 0; --j) {
    Blocks[j + 1] = Blocks[j];
    PlaceBlock(j + 1);
  }
}

int TfrmProg::CommandButtonWidth(int textWidth) {
  const int w = kCmdMargin + textWidth + 4;
  if (w < kCmdWidth) return kCmdWidth;
  return kCmdWidth + kLevelWidth * ((w - kCmdWidth) / kLevelWidth + 1);
}

void TfrmProg::RedrawBlock(int index) {
  if (index < 0 || index >= FlowCount() || !Blocks[index] || !Blocks[index]->btnCmd) return;
  TBlockButton* cmd = Blocks[index]->btnCmd;
  const QString text = frmMain->BlockCaption(Tag, index);
  cmd->resize(CommandButtonWidth(QFontMetrics(cmd->font()).horizontalAdvance(text)), kRowHeight);
  cmd->setText(text);
}

void TfrmProg::SetBlockGlyph(int index) {
  if (index < 0 || index >= FlowCount() || !Blocks[index] || !Blocks[index]->btnStruct) return;
  TBlockButton* button = Blocks[index]->btnStruct;
  button->SetGlyph(frmMain->KindGlyph(Blocks[index]->sno, Blocks[index]->cno));
  button->setText(QString());
}

void TfrmProg::DeleteOneBlock(int index) {
  if (index < 0 || index >= FlowCount() || !Blocks[index]) return;
  QWEAVE* block = Blocks[index];
  if (block->cno == kSubCall) frmMain->ClosePage(block->val1);
  TBlockHandOff::Forget(block);
  delete block->lblNo;
  delete block->btnStruct;
  delete block->btnCmd;
  delete block;
  Blocks[index] = nullptr;
  --BlockCount;
  ShowBlockPos(index);
}

void TfrmProg::ClearPage() {
  const int n = FlowCount();
  for (int i = 0; i < n; ++i) {
    QWEAVE* block = Blocks[i];
    if (!block) continue;
    TBlockHandOff::Forget(block);
    delete block->lblNo;
    delete block->btnStruct;
    delete block->btnCmd;
    delete block;
    Blocks[i] = nullptr;
  }
  BlockCount = 0;
  ShowBlockPos(0);
}

// Long page operations let the window breathe between blocks. Painting a page
// of a thousand buttons after every block would cost more than the blocks, so
// pending events run at most every few milliseconds.
void TfrmProg::ProcessPendingMessages() {
  static QElapsedTimer sinceLast;
  if (sinceLast.isValid() && sinceLast.elapsed() < 25) return;
  TPageBusy busy;
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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
  const int shown = BlockCount == 0 ? 0 : std::min(index, BlockCount - 1) + 1;
  sBar->SetText(0, QStringLiteral("P:%1/%2").arg(shown).arg(BlockCount));
}

void TfrmProg::ShowCaretPos() {
  const QTextCursor cursor = memoCode->textCursor();
  sBar->SetText(0, QString::asprintf("%6d:%3d", cursor.blockNumber() + 1, cursor.positionInBlock() + 1));
}

QString TfrmProg::StatusText(int panel) const { return sBar->Text(panel); }

void TfrmProg::SetModified(bool flag) {
  Modified = flag;
  if (flag) {
    sBar->SetText(1, Msg(kMsgChanged));
    frmMain->FlowSourceChanged(this);
  } else if (BlockCount > 0) {
    sBar->SetText(1, Msg(kMsgSaved));
  } else {
    sBar->SetText(0, QString());
    sBar->SetText(1, QString());
    sBar->SetText(2, QString());
    if (Tag == 0) {
      NewFileNo = frmMain->NextNewFileNo();
      SetPageCaption(QString::asprintf("NewFile-%02d", NewFileNo));
    } else {
      SetPageCaption(QString::asprintf("SubFile-%02d", Tag));
    }
  }
  UpdateSaveButton();
}

void TfrmProg::UpdateSaveButton() {
  if (Tag != 0) {
    frmMain->sBar->SetText(1, QStringLiteral("Sub-%1").arg(Tag));
    frmMain->btnSave->setEnabled(Modified);
    return;
  }
  frmMain->sBar->SetText(1, QStringLiteral("Main"));
  bool anySub = false;
  for (int page = 1; page < kMaxPages; ++page)
    if (PageOpen[page] && ProgPages[page] && ProgPages[page]->Modified) anySub = true;
  frmMain->btnSave->setEnabled(anySub || Modified);
}

// --- Grid, line numbers, scrolling -------------------------------------------

void TfrmProg::DrawGrid() {
  if (frmMain->mmGrid->isChecked()) {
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
    if (Blocks[i] && Blocks[i]->lblNo) Blocks[i]->lblNo->setVisible(visible);
    if (controlsLive_) ProcessPendingMessages();
  }
}

void TfrmProg::scrVerBarChange() {
  pnlLayout->move(pnlLayout->x(), -kRowHeight * scrVerBar->value());
  imgGrid->move(imgGrid->x(), 1 - pnlLayout->y());
}

void TfrmProg::scrHorBarChange() {
  pnlLayout->move(-80 * scrHorBar->value(), pnlLayout->y());
  imgGrid->move(kStructLeft - pnlLayout->x(), imgGrid->y());
}

void TfrmProg::ScrollToBlock(int index) {
  scrVerBar->setValue(index - (pnlBase->height() / kRowHeight) / 2);
  scrVerBarChange();
}

void TfrmProg::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  const int step = delta < 0 ? 1 : -1;  // wheel down moves on by one step
  QScrollBar* bar = scrVerBar->hasFocus() ? scrVerBar : scrHorBar->hasFocus() ? scrHorBar : nullptr;
  if (bar) bar->setValue(bar->value() + step);
  event->accept();
}

// --- Activation and closing ------------------------------------------------------

void TfrmProg::FormActivate() {
  CurPage = Tag;
  const bool sub = Tag != 0;
  frmMain->btnSubProg->setEnabled(!sub);
  frmMain->btnReturn->setEnabled(sub);
  const bool devices = Tag < kTimerPage;
  for (TPaletteButton* button : {frmMain->btnMotor, frmMain->btnLcd, frmMain->btnMcb, frmMain->btnUss,
                                 frmMain->btnRS232C, frmMain->btnServo})
    button->setEnabled(devices);
  UpdateSaveButton();
}

void TfrmProg::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (Busy()) return;  // never closed underneath a running page operation
  if (Tag != 0 && frmMain->HandOffRefuses(this)) return;
  if (Tag == 0) {
    showMinimized();
    return;
  }
  // The window goes only after its own closing has finished.
  QTimer::singleShot(0, frmMain, [page = Tag] { ClosePageWhenFree(page); });
}

// A page operation that lets events run, or a hand-off on the page, may be
// under way when the close comes through: the page goes once it has ended.
void TfrmProg::ClosePageWhenFree(int page) {
  if (!frmMain) return;
  if (Busy() || TBlockHandOff::Running(frmMain->Page(page))) {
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
  if (!EdtStyle) return;
  BlockCount = MemoLineCount(memoCode);
  SetModified(true);
}

void TfrmProg::memoCodeClick() { ShowCaretPos(); }

int TfrmProg::TabSpaces(int column, int tabWidth) {
  if (tabWidth < 1) tabWidth = 1;
  return tabWidth - ((column + 1) % tabWidth) + 1;
}

bool TfrmProg::memoCodeKeyPress(QChar key) {
  if (key != QChar(9)) return false;
  const int column = memoCode->textCursor().positionInBlock();
  memoCode->insertPlainText(QString(TabSpaces(column, TAB_Spc_), QLatin1Char(' ')));
  return true;
}

void TfrmProg::memoCodeKeyUp(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    QTextCursor cursor = memoCode->textCursor();
    const QTextBlock above = cursor.block().previous();
    if (above.isValid()) {
      const QString text = above.text();
      int spaces = 0;
      while (spaces < text.size() && text[spaces] == QLatin1Char(' ')) ++spaces;
      if (spaces > 0) {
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
    if (key->key() == Qt::Key_Tab && memoCodeKeyPress(QChar(9))) return true;
  } else if (watched == memoCode && event->type() == QEvent::KeyRelease) {
    memoCodeKeyUp(static_cast<QKeyEvent*>(event)->key());
  } else if (watched == memoCode->viewport() && event->type() == QEvent::MouseButtonRelease) {
    memoCodeClick();
  }
  return QMdiSubWindow::eventFilter(watched, event);
}
