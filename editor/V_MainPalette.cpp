// The block palette, the two edit styles, the set-up button and the C library
// button of the main window.
#include <QAction>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>

#include "editor/BlockHandOff.h"
#include "core/DefaultSetup.h"
#include "editor/PageWidgets.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/ScreenCursor.h"
#include "core/Globals.h"
#include "core/SetupData.h"

QPointer<TPaletteButton> ArmedButton;

namespace {

// Keeps the right-anchored buttons of the top bar at its right end.
class TTopBarWatcher : public QObject {
 public:
  explicit TTopBarWatcher(TfrmMain* main) : QObject(main), main_(main) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) main_->LayoutTopBar();
    return QObject::eventFilter(watched, event);
  }

 private:
  TfrmMain* main_;
};

// A checkable menu item turns its mark over before its handler runs; the
// handlers decide on the mark as it was, so it is turned back first.
void ConnectCheckedItem(TfrmMain* main, QAction* item, void (TfrmMain::*handler)()) {
  QObject::connect(item, &QAction::triggered, main, [main, item, handler](bool checked) {
    item->setChecked(!checked);
    (main->*handler)();
  });
}

// The style items show the style in force (none before the first switch).
void MarkStyleInForce(TfrmMain* main) {
  if (main->StyleInForce == 0) main->mmQWeave->setChecked(true);
  if (main->StyleInForce == 1) main->mmCode->setChecked(true);
}

void ConnectCommands(TfrmMain* main) {
  for (TPaletteButton* button : main->PaletteButtons()) {
    QObject::connect(button, &QAbstractButton::clicked, main, [main, button] { main->btnIfClick(button); });
    button->setEnabled(true);
  }
  for (QAction* item : {main->mmQWeave, main->mmCode}) {
    QObject::connect(item, &QAction::triggered, main,
                     [main, item] { item == main->mmQWeave ? main->mmQWeaveClick() : main->mmCodeClick(); });
    item->setEnabled(true);
  }
  ConnectCheckedItem(main, main->mmSetupButton, &TfrmMain::mmSetupButtonClick);
  main->mmSetupButton->setEnabled(true);
  QObject::connect(main->btnCLib, &QPushButton::clicked, main, &TfrmMain::btnCLibClick);
  QObject::connect(main->btnSetup, &QPushButton::clicked, main, &TfrmMain::btnSetupClick);
  main->btnCLib->setEnabled(true);
  main->btnSetup->setEnabled(true);
  main->pnlTop->installEventFilter(new TTopBarWatcher(main));
}

int RightEdge(const QWidget* w) { return w->x() + w->width(); }

}  // namespace

// --- Palette ------------------------------------------------------------------------

void TfrmMain::SetPaletteTags() {
  const std::pair<TPaletteButton*, int> tags[] = {
      {btnMotor, kMotorFwd}, {btnWait, kWait},     {btnLed, kLedGreenOff}, {btnOut, kOut},
      {btnIf, kIf},          {btnElseIf, kElseIf}, {btnElse, kElse},       {btnLcd, kLcd},
      {btnTimer, kTimer},    {btnVar, kVar},       {btnServo, kServo},     {btnWhile, kWhile},
      {btnFor, kFor},        {btnBreak, kBreak},   {btnMcb, kPwm},         {btnUss, kUss},
      {btnCode, kCode},      {btnContinue, kContinue}, {btnSubProg, kSubCall}, {btnReturn, kReturn}};
  for (const auto& [button, tag] : tags) button->Tag = tag;
  ArmedButton = btnEndIf;
  ConnectCommands(this);
}

void TfrmMain::btnIfClick(TPaletteButton* button) {
  // Copied blocks still stand on their page, but cut ones exist only in the
  // clipboard: a pending cut is kept until the next cut or copy.
  if (ClipCount > 0 && !ClipCutPending) ClipClear();
  if (ArmedButton != button && ArmedButton && ArmedButton->isChecked()) ArmedButton->setChecked(false);
  ArmedButton = button;
  SetScreenCursor(button->isChecked() ? crDrag : crDefault);
}

void TfrmMain::ShowPaletteOptions() {
  if (mmQWeave->isChecked()) {
    const bool setupOn = mmSetupButton->isChecked();
    mmEditStyle->menuAction()->setVisible(setupOn);
    btnSetup->setVisible(setupOn);
    if (!setupOn) ResetBoardOptions(BoardSetup, ProductNo);  // the simple set-up

    btnLcd->setVisible(SetupFlags.useLcd);
    btnMcb->setVisible(SetupFlags.useMcb);
    btnOut->setVisible(SetupFlags.anyOut);
    btnServo->setVisible(SetupFlags.anyServo);
    btnUss->setVisible(SetupFlags.useUss);
    btnCode->setVisible(SetupFlags.adv);

    // Without the advanced mode the third column lies outside the panel.
    pnlButton->resize(RightEdge(SetupFlags.adv ? btnCode : btnTimer) + 8, pnlButton->height());
    pnlFunction->setFixedWidth(pnlButton->width() + 16);
    const int logoWidth = pnlFunction->width() - 16;
    const QPixmap logo = QFile::exists(LogoImage) ? LoadPicture(LogoImage) : QPixmap();
    if (!logo.isNull()) {
      const int height = logo.height() * logoWidth / logo.width();
      imgLogo->setPixmap(logo);
      imgLogo->setGeometry(imgLogo->x(), pnlFunction->height() - height - 4, logoWidth, height);
      imgLogo->show();
    } else {
      imgLogo->clear();
      imgLogo->resize(logoWidth, imgLogo->height());
    }
  } else {
    mmSetupButton->setChecked(true);
    btnCLib->show();
    btnSetup->show();
  }
  LayoutTopBar();
}

void TfrmMain::LayoutTopBar() {
  btnSetup->move(pnlTop->width() - btnSetup->width() - 16, btnSetup->y());
  btnCLib->move(btnSetup->x() - btnCLib->width() - 4, btnCLib->y());
  pnlUserPath->setText(DatPath_);
  int right = pnlTop->width() - 8;
  if (!btnSetup->isHidden()) right = btnSetup->x();
  if (!btnCLib->isHidden()) right = btnCLib->x();
  const int width = btnSetup->isHidden() && btnCLib->isHidden() ? pnlTop->width() - pnlUserPath->x() - 16
                                                                 : right - pnlUserPath->x() - 8;
  pnlUserPath->resize(std::max(width, 0), pnlUserPath->height());
}

// --- Edit styles ------------------------------------------------------------------------

void TfrmMain::mmQWeaveClick() {
  MarkStyleInForce(this);
  if (HandOffRefuses()) return;
  if (StyleInForce == 0) return;  // already in force: the Main page keeps its blocks
  CurPage = 0;
  TfrmProg* main = Page(0);
  if (!main) return;
  if (main->Modified && AppMessageBox(Msg(kMsgDiscardChanges), Msg(kMsgAttention), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  EdtStyle = false;

  main->memoCode->clear();
  main->CodeLines = 0;
  main->SetModified(false);

  mmQWeave->setChecked(true);
  for (QAction* item : {mmGrid, mmDelQuery, mmCodeView, mmSetupButton}) item->setEnabled(true);
  pnlFunction->show();
  btnCLib->hide();
  if (QWidget* library = CodeLibraryWindow(); library && library->isVisible()) library->close();

  main->memoCode->hide();
  main->splCodeView->show();
  main->pnlBase->show();
  main->pmPaste->setEnabled(false);
  StyleInForce = 0;

  DefaultSetup(SetupDef != 0);
}

void TfrmMain::mmCodeClick() {
  MarkStyleInForce(this);
  if (HandOffRefuses()) return;
  for (int page = 0; page < kMaxPages; ++page)
    if (TfrmProg* form = Page(page)) form->memoCodeView->hide();
  CurPage = 0;
  TfrmProg* main = Page(0);
  if (!main) return;
  ShowPage(main);
  // Every page is emptied and the sub pages closed: the same question as New
  // on the Main page, about each modified page that holds blocks.
  if (!ConfirmDiscard(0, kMaxPages - 1, kMsgDiscardChanges, false)) return;
  EdtStyle = true;
  ResetPages();

  mmCode->setChecked(true);
  for (QAction* item : {mmGrid, mmDelQuery, mmCodeView, mmSetupButton}) item->setEnabled(false);
  mmSetupButton->setChecked(true);
  pnlFunction->hide();

  main->memoCodeView->hide();
  main->pnlBase->hide();
  main->splCodeView->hide();
  QPalette white = main->memoCode->palette();
  white.setColor(QPalette::Base, Qt::white);
  main->memoCode->setPalette(white);
  main->memoCode->show();
  StyleInForce = 1;

  DefaultSetup(SetupDef != 0);
  WriteCodeTemplate();
  btnCLib->show();
  btnSetup->show();
  LayoutTopBar();
}

// --- Set-up and C library buttons ---------------------------------------------------------

void TfrmMain::btnCLibClick() {
  QWidget* library = CodeLibraryWindow();
  if (!library) return;
  if (library->isVisible())
    library->close();
  else
    ShowInFront(library);
}

void TfrmMain::mmSetupButtonClick() {
  if (!mmSetupButton->isChecked()) {
    mmSetupButton->setChecked(true);
    btnSetup->show();
    ShowPaletteOptions();
    btnSetupClick();
  } else {
    mmSetupButton->setChecked(false);
    btnSetup->hide();
    ShowPaletteOptions();
  }
}

void TfrmMain::btnSetupClick() {
  const TBoardSetup before = BoardSetup;
  // A Cancel puts the set-up back, unless the default set-up was put in place.
  if (RunSetupDialog() != mrOk && BoardSetup == before) return;
  SetupChanged();
}

// The set-up belongs to the Main program: whatever page is current, the Main
// page is marked modified, so that the next build saves it with the set-up it
// is built for. The captions and C views of every open page are made again,
// as they read the set-up.
void TfrmMain::SetupChanged() {
  if (!mmQWeave->isChecked()) {
    RewriteCodeHeader();
    return;
  }
  ShowPaletteOptions();
  const int current = CurPage;
  for (int p = 0; p < kMaxPages; ++p) {
    TfrmProg* page = Page(p);
    if (!page) continue;
    CurPage = p;  // a caption is read as on its own page
    for (int i = 0; i < page->FlowCount(); ++i) page->RedrawBlock(i);
    CurPage = current;
    if (p > 0) FlowSourceChanged(page);
  }
  if (TfrmProg* main = Page(0)) main->SetModified(true);
}

QPoint TfrmMain::SetupDialogPlace(QRect mainFrame, int clientHeight, int topBarHeight, int setupLeft, QSize dialog,
                                  QSize base, QSize screen) {
  int top = mainFrame.top() + (mainFrame.height() - clientHeight) + topBarHeight;
  if (screen.height() < top + dialog.height()) top = screen.height() - base.height() - 50;
  int left = mainFrame.left() + setupLeft - dialog.width();
  if (screen.width() < left + dialog.width())
    left = screen.width() - base.width() - 100;
  else if (left < 0)
    left = 100;
  return {left, top};
}

QPoint TfrmMain::SetupDialogPos(QSize dialog, QSize base) const {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QSize screenSize = screen ? screen->size() : QSize(1280, 1024);
  return SetupDialogPlace(frameGeometry(), ClientHeight(), pnlTop->height(), btnSetup->x(), dialog, base, screenSize);
}
