/*
 * Edits the repeat count and the comment of the block held in EditBuf. Each show runs FormShow,
 * which copies EditBuf into the two edits. The arrows change only the text of the count, and that
 * text is the sole store of the count while the dialog is open. OK parses it and writes count and
 * comment back before closing; Cancel closes without touching EditBuf.
 */
#include "blocks/V_Repeat.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

#include "blocks/DialogKit.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"

TfrmRepeat* frmRepeat = nullptr;

namespace {
constexpr int kMaxRepeat = 100;

// The count in the edit: 0 when it is not a number, within 0..100.
int CountOf(const QString& text) {
  bool ok = false;
  // toInt clears ok for empty text and for a number too large for an int as well, so "99999999999"
  // gives 0 while "250" is clamped to 100.
  const int n = text.trimmed().toInt(&ok);
  return ok ? std::clamp(n, 0, kMaxRepeat) : 0;
}
}  // namespace

TfrmRepeat::TfrmRepeat(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmRepeat"));
  pnlBase->resize(328, 132);
  pnlRepeat = new QGroupBox(pnlBase);
  pnlRepeat->setObjectName(QStringLiteral("pnlRepeat"));
  pnlRepeat->setGeometry(8, 4, 218, 84);

  btnIcon = NewGlyphButton(pnlRepeat, "btnIcon", QRect(8, 26, 62, 42));
  btnIcon->setIcon(QIcon(GlyphFor(GlyphId::For, kPaletteGlyphSize)));

  edtRepeat = new QLineEdit(pnlRepeat);
  edtRepeat->setObjectName(QStringLiteral("edtRepeat"));
  edtRepeat->setAlignment(Qt::AlignRight);
  edtRepeat->setGeometry(80, 34, 56, 26);
  EnterMovesToOk(edtRepeat);
  udRepeatUp = new QToolButton(pnlRepeat);
  udRepeatUp->setObjectName(QStringLiteral("udRepeatUp"));
  udRepeatUp->setArrowType(Qt::UpArrow);
  // Without focus of their own the arrows leave the keyboard where it was, for instance in the
  // edit.
  udRepeatUp->setFocusPolicy(Qt::NoFocus);
  udRepeatUp->setGeometry(136, 34, 18, 13);
  udRepeatDown = new QToolButton(pnlRepeat);
  udRepeatDown->setObjectName(QStringLiteral("udRepeatDown"));
  udRepeatDown->setArrowType(Qt::DownArrow);
  udRepeatDown->setFocusPolicy(Qt::NoFocus);
  udRepeatDown->setGeometry(136, 47, 18, 13);
  connect(udRepeatUp, &QToolButton::clicked, this, [this] { udRepeatClick(1); });
  connect(udRepeatDown, &QToolButton::clicked, this, [this] { udRepeatClick(-1); });
  lblRepeat = new QLabel(pnlRepeat);
  lblRepeat->setObjectName(QStringLiteral("lblRepeat"));
  lblRepeat->setGeometry(160, 38, 54, 20);

  btnOk->setGeometry(236, 12, 84, 30);
  btnCancel->setGeometry(236, 48, 84, 30);
  connect(btnOk, &QPushButton::clicked, this, &TfrmRepeat::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmRepeat::btnCancelClick);

  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  lblCmt->move(12, 100);
  edtCmt->setGeometry(0, 96, 100, 26);
  FitToBase();
}

TfrmRepeat::~TfrmRepeat() {
  // The global is cleared only when it points at this very dialog, so destroying another instance
  // leaves it valid.
  if (frmRepeat == this) frmRepeat = nullptr;
}

void TfrmRepeat::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  FormShow();
}

void TfrmRepeat::FormShow() {
  pnlRepeat->setTitle(Msg(kMsgRepeat));
  lblRepeat->setText(Msg(kMsgTimes));
  lblCmt->setText(Msg(kMsgComment));
  PlaceCommentBox(lblCmt, edtCmt);
  // A stored count outside 0..100 is shown as the nearer limit, and OK then stores that limit.
  edtRepeat->setText(QString::number(std::clamp(EditBuf.val1, 0, kMaxRepeat)));
  edtCmt->setText(EditBuf.cmt);
  btnOk->setFocus();
}

void TfrmRepeat::udRepeatClick(int step) {
  // The step starts from the text as typed: "7" becomes 8, text that is no number counts as 0 and
  // becomes 1, and 100 stays at 100 on a further step up.
  edtRepeat->setText(QString::number(std::clamp(CountOf(edtRepeat->text()) + step, 0, kMaxRepeat)));
}

void TfrmRepeat::btnOkClick() {
  EditBuf.val1 = CountOf(edtRepeat->text());
  EditBuf.cmt = edtCmt->text();
  done(mrOk);
}

void TfrmRepeat::btnCancelClick() { done(mrCancel); }
