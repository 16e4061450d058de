/*
 * Lets the user choose one connector configured as an output and a High or Low level, and stores
 * both in the shared EditBuf. Each show rebuilds the list from ConnMode, so an item's position in
 * the list is not its connector index; SelectedConnector recovers that index from the item text.
 * The icon and the list both end in cmbOutCnCloseUp, which refreshes the name label, and
 * btnOkClick alone writes EditBuf.
 */
#include "blocks/V_OutCn.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "blocks/DialogKit.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"
#include "core/SetupData.h"

TfrmOutCn* frmOutCn = nullptr;

namespace {
bool IsOutput(int mode) { return mode == kModeOutL || mode == kModeOutH; }
}  // namespace

TfrmOutCn::TfrmOutCn(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmOutCn"));
  pnlBase->resize(364, 148);
  pnlOutput = new QGroupBox(QStringLiteral("Output CN"), pnlBase);
  pnlOutput->setObjectName(QStringLiteral("pnlOutput"));
  pnlOutput->setGeometry(8, 4, 256, 100);

  btnIcon = NewGlyphButton(pnlOutput, "btnIcon", QRect(8, 26, 62, 42));
  btnIcon->setIcon(QIcon(GlyphFor(GlyphId::Out, kPaletteGlyphSize)));
  connect(btnIcon, &QToolButton::clicked, this, &TfrmOutCn::btnIconClick);

  cmbOutCn = new QComboBox(pnlOutput);
  cmbOutCn->setObjectName(QStringLiteral("cmbOutCn"));
  cmbOutCn->setGeometry(78, 28, 80, 26);
  connect(cmbOutCn, &QComboBox::activated, this, &TfrmOutCn::cmbOutCnCloseUp);
  lblOutSym = new TNameLabel(pnlOutput);
  lblOutSym->setObjectName(QStringLiteral("lblOutSym"));
  lblOutSym->setGeometry(78, 60, 90, 22);

  rbOn = new QRadioButton(QStringLiteral("High"), pnlOutput);
  rbOn->setObjectName(QStringLiteral("rbOn"));
  rbOn->setGeometry(174, 28, 74, 24);
  rbOff = new QRadioButton(QStringLiteral("Low"), pnlOutput);
  rbOff->setObjectName(QStringLiteral("rbOff"));
  rbOff->setGeometry(174, 56, 74, 24);

  btnOk->setGeometry(272, 12, 84, 30);
  btnCancel->setGeometry(272, 48, 84, 30);
  connect(btnOk, &QPushButton::clicked, this, &TfrmOutCn::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmOutCn::btnCancelClick);
  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  lblCmt->move(12, 116);
  edtCmt->setGeometry(0, 112, 100, 26);
  FitToBase();
}

TfrmOutCn::~TfrmOutCn() {
  if (frmOutCn == this) frmOutCn = nullptr;
}

void TfrmOutCn::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  FormShow();
}

// Reads the number after "CN": "CN7" gives 7 and so index 6. No selection, text that is not a
// number, or a number outside 1..kConnCount gives -1, so callers have to test for that before
// indexing ConnName.
int TfrmOutCn::SelectedConnector() const {
  if (cmbOutCn->currentIndex() < 0) return -1;
  bool ok = false;
  const int number = cmbOutCn->currentText().mid(2).toInt(&ok);
  return ok && number >= 1 && number <= kConnCount ? number - 1 : -1;
}

void TfrmOutCn::FormShow() {
  cmbOutCn->clear();
  for (int i = 0; i < kConnCount; ++i)
    if (IsOutput(ConnMode[i])) cmbOutCn->addItem(QStringLiteral("CN%1").arg(i + 1));
  // val1 counts from 0 and the item text from 1. If the stored connector is not an output, its
  // text is not found and the first item is chosen, or none in an empty list.
  const int item = cmbOutCn->findText(QStringLiteral("CN%1").arg(EditBuf.val1 + 1));
  cmbOutCn->setCurrentIndex(item >= 0 ? item : (cmbOutCn->count() > 0 ? 0 : -1));
  // setCurrentIndex does not emit activated, so the name label has to be refreshed by hand.
  cmbOutCnCloseUp();
  (EditBuf.val2 != 0 ? rbOn : rbOff)->setChecked(true);
  // Without an output connector there is nothing to set or test.
  btnOk->setEnabled(cmbOutCn->count() > 0);

  lblCmt->setText(Msg(kMsgComment));
  edtCmt->setText(EditBuf.cmt);
  PlaceCommentBox(lblCmt, edtCmt);
  (btnOk->isEnabled() ? btnOk : btnCancel)->setFocus();
}

void TfrmOutCn::cmbOutCnCloseUp() {
  const int cn = SelectedConnector();
  lblOutSym->SetName(cn >= 0 ? ConnName[cn] : QString());
}

void TfrmOutCn::btnIconClick() {
  // This return also keeps the modulo below from dividing by zero.
  if (cmbOutCn->count() == 0) return;
  cmbOutCn->setCurrentIndex((cmbOutCn->currentIndex() + 1) % cmbOutCn->count());
  cmbOutCnCloseUp();
}

void TfrmOutCn::btnOkClick() {
  const int cn = SelectedConnector();
  if (cn < 0) return;
  EditBuf.val1 = cn;
  EditBuf.val2 = rbOn->isChecked() ? 1 : 0;
  // An empty comment takes the text of the name label, so this has to run before cmt is stored.
  if (edtCmt->text().isEmpty()) edtCmt->setText(lblOutSym->text());
  EditBuf.cmt = edtCmt->text();
  done(mrOk);
}

void TfrmOutCn::btnCancelClick() { done(mrCancel); }
