/*
 * Edits the sub-program call or return held in the shared EditBuf, with cno deciding which of the
 * two is shown and what OK does. For a call, the file button checks the picked file and keeps it
 * in CallName, and OK writes that to EditBuf.cmt; for a return the same field takes the typed
 * comment. MainFrame supplies the page paths, the program folder and the Main page's blocks for
 * these checks. SetupFlags.userIntr outlives the dialog and records that the timer interrupt is
 * taken.
 */
#include "blocks/V_SubProg.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "blocks/DialogKit.h"
#include "core/FileNames.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"
#include "shared/MainFrame.h"
#include "core/SetupData.h"

TfrmSubProg* frmSubProg = nullptr;

namespace {

constexpr int kWarningOk = MB_OK | MB_ICONWARNING;

void Warn(const char* text) { AppMessageBox(QLatin1String(text), QStringLiteral("Warning"), kWarningOk); }

// The file path a page was loaded from or saved to ("" for none).
QString PagePath(int page) {
  return MainFrame ? MainFrame->PageSource(page).filePath : QString();
}

QString ProgramFolder() { return MainFrame ? MainFrame->ProgramFolder() : DatPath_; }

}  // namespace

TfrmSubProg::TfrmSubProg(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmSubProg"));
  pnlBase->resize(432, 140);
  gbProg = new QGroupBox(QStringLiteral("Sub-Program"), pnlBase);
  gbProg->setObjectName(QStringLiteral("gbProg"));
  gbProg->setGeometry(8, 4, 324, 128);

  btnProg = NewGlyphButton(gbProg, "btnProg", QRect(8, 30, 62, 42));
  connect(btnProg, &QToolButton::clicked, this, &TfrmSubProg::btnProgClick);

  lblCmt = new QLabel(gbProg);
  lblCmt->setObjectName(QStringLiteral("lblCmt"));
  lblCmt->setGeometry(78, 20, 236, 20);
  // QLabel has no double-click signal, so the dialog watches the label's events and eventFilter
  // calls lblCmtDblClick.
  lblCmt->installEventFilter(this);
  pnlFname = new QLabel(gbProg);
  pnlFname->setObjectName(QStringLiteral("pnlFname"));
  pnlFname->setAutoFillBackground(true);
  pnlFname->setStyleSheet(QStringLiteral("QLabel { background: black; color: yellow; padding-left: 4px; }"));
  QFont bold = pnlFname->font();
  bold.setBold(true);
  pnlFname->setFont(bold);
  pnlFname->setGeometry(78, 42, 236, 26);
  edtCmt = new QLineEdit(gbProg);
  edtCmt->setObjectName(QStringLiteral("edtCmt"));
  edtCmt->setAttribute(Qt::WA_InputMethodEnabled, true);
  // Both widgets take the same place; FormShow shows one and hides the other.
  edtCmt->setGeometry(pnlFname->geometry());
  EnterMovesToOk(edtCmt);

  ckEdit = new QCheckBox(gbProg);
  ckEdit->setObjectName(QStringLiteral("ckEdit"));
  ckEdit->setGeometry(78, 74, 240, 22);
  ckIntr = new QCheckBox(gbProg);
  ckIntr->setObjectName(QStringLiteral("ckIntr"));
  ckIntr->setGeometry(78, 98, 240, 22);
  ckIntr->hide();

  btnOk->setGeometry(340, 12, 84, 30);
  btnCancel->setGeometry(340, 48, 84, 30);
  connect(btnOk, &QPushButton::clicked, this, &TfrmSubProg::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmSubProg::btnCancelClick);
  FitToBase();
}

TfrmSubProg::~TfrmSubProg() {
  if (frmSubProg == this) frmSubProg = nullptr;
}

void TfrmSubProg::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  FormShow();
}

bool TfrmSubProg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblCmt && event->type() == QEvent::MouseButtonDblClick) {
    lblCmtDblClick();
    return true;
  }
  return TCommandDialog::eventFilter(watched, event);
}

// Any cno other than kSubCall is handled as a return.
bool TfrmSubProg::IsCall() const { return EditBuf.cno == kSubCall; }

// The dialog can be shown again for the other kind of block, so each branch sets the visibility of
// every widget the two do not share.
void TfrmSubProg::FormShow() {
  if (!IsCall()) {
    btnProg->setIcon(QIcon(GlyphFor(GlyphId::Return, kPaletteGlyphSize)));
    edtCmt->setGeometry(pnlFname->geometry());
    edtCmt->setText(EditBuf.cmt);
    edtCmt->show();
    ckIntr->hide();
    ckEdit->hide();
    pnlFname->hide();
    lblCmt->setText(Msg(kMsgComment));
  } else {
    btnProg->setIcon(QIcon(GlyphFor(GlyphId::SubProg, kPaletteGlyphSize)));
    // val1 equal to kTimerPage marks the call that holds the interrupt. For other calls the box is
    // hidden and also unticked, because btnOkClick reads its state even when it is hidden.
    const bool interrupt = EditBuf.val1 == kTimerPage;
    ckIntr->setChecked(interrupt);
    ckIntr->setVisible(interrupt);
    ckEdit->setChecked(interrupt);
    ckEdit->show();
    edtCmt->hide();
    CallName = EditBuf.cmt;
    pnlFname->setText(BaseFileName(CallName));
    pnlFname->show();
    lblCmt->setText(QStringLiteral("File Name"));
    if (EditBuf.cmt.isEmpty()) ckEdit->setChecked(true);  // a new call opens its new page
    ckEdit->setText(Msg(kMsgOpenSubProgram));
    ckIntr->setText(Msg(kMsgTimerInterrupt));
  }
  btnOk->setFocus();
}

bool TfrmSubProg::IsMainSub() const {
  const CodeGen::PageRef main = MainFrame && !CallName.isEmpty() ? MainFrame->PageSource(0) : CodeGen::PageRef{};
  const QString folder = ProgramFolder();
  for (int i = 0; i < main.count; ++i) {
    // Entries of the block list may be null and are skipped. The folder goes along because a call
    // may keep either a bare name or a whole path.
    const QWEAVE* b = main.blocks[i];
    if (b && b->cno == kSubCall && SameCalledFile(b->cmt, CallName, folder)) return true;
  }
  return false;
}

void TfrmSubProg::btnProgClick() {
  if (!IsCall()) return;
  FileDialogCall call;
  call.folder = DatPath_;
  call.filter = MainFrame ? MainFrame->FileFilter() : PageFileFilter(false);
  call.fileName = pnlFname->text();
  const QString chosen = AppFileDialog(call);
  if (chosen.isEmpty()) return;
  // Tested before CallName changes, so a refused Main file leaves the earlier choice in place.
  if (SameFlowFile(chosen, PagePath(0))) {
    Warn("Can't Open MAIN as SUB");
    return;
  }
  CallName = CallNameFor(chosen, ProgramFolder());
  pnlFname->setText(BaseFileName(chosen));
  // Only base names are compared here, and a page without a file path skips the test. CallName is
  // already replaced at this point, so a refusal clears the choice instead of restoring the
  // earlier one.
  const QString own = BaseFileName(PagePath(CurPage));
  if (!own.isEmpty() && pnlFname->text() == own) {
    Warn("Can't Open Sub Inside Itself");
    CallName.clear();
    pnlFname->clear();
  }
}

void TfrmSubProg::btnOkClick() {
  if (!IsCall()) {
    EditBuf.cmt = edtCmt->text();
    done(mrOk);
    return;
  }
  // Page 0 may call a new file, while a call on another page must name one that Main already
  // calls. The test comes before EditBuf is written, so a refusal keeps the dialog open with the
  // block unchanged.
  if (CurPage > 0 && !IsMainSub()) {
    Warn("Can't Open Undefined Sub-Program");
    return;
  }
  EditBuf.cmt = CallName;
  if (ckIntr->isChecked()) {
    // Once set, the flag makes lblCmtDblClick return early.
    SetupFlags.userIntr = true;  // no second call is offered the interrupt
  } else if (EditBuf.val1 == kTimerPage) {
    EditBuf.val1 = 0;
    SetupFlags.userIntr = false;
  }
  done(mrOk);
}

void TfrmSubProg::btnCancelClick() { done(mrCancel); }

// Reveals the interrupt box that FormShow hides for ordinary calls, but leaves ticking it to the
// user.
void TfrmSubProg::lblCmtDblClick() {
  if (SetupFlags.userIntr) return;
  ckIntr->show();
  ckEdit->setChecked(true);
}
