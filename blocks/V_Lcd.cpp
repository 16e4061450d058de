/*
 * Edits an LCD block: the display line, one of six formats, up to four data sources and a text
 * kept in the comment field. FormShow decodes EditBuf into the lists; cmbFormCloseUp then decides
 * from the format which data lists show, replaces choices the format cannot use and has FitWidth
 * adapt the dialog. cmbDatCloseUp applies the same rule after a pick in a data list. OK refuses a
 * double quote and otherwise encodes the lists back into EditBuf.
 */
#include "blocks/V_Lcd.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "blocks/DialogKit.h"
#include "core/BlockCodecs.h"
#include "core/Captions.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"

TfrmLcd* frmLcd = nullptr;

namespace {

// Index layout of a data list: 0 is "---", 1..26 are the variables and 27..36 are CN1..CN10. These
// indexes are also what EditBuf stores.
constexpr int kLastVariable = 26;
constexpr int kLastData = 36;  // CN10
constexpr int kListWidth = 64;
constexpr int kOkColumn = 84;
constexpr int kMaxText = 16;

// The position is the format number, so the order must not change. For the variable formats it is
// also the number of data lists shown: "nnnn nnnn nnnn" is number 3 and uses three.
const char* const kFormats[] = {"Text", "A:nnnnnn", "A:nnnnn B:nnnnn", "nnnn nnnn nnnn", "nnn nnn nnn nnn",
                                "CNx CNx CNx CNx"};

int DefaultVariable(int k) { return k + 1; }         // A, B, C, D
int DefaultConnector(int k) { return kLastVariable + 1 + k; }  // CN1..CN4

// An index the list holds, 0 ("---") otherwise.
int DataIndex(int stored) { return (stored >= 0 && stored <= kLastData) ? stored : 0; }

}  // namespace

TfrmLcd::TfrmLcd(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmLcd"));
  pnlBase->resize(712, 136);
  gbPause = new QGroupBox(QStringLiteral("LCD Setting"), pnlBase);
  gbPause->setObjectName(QStringLiteral("gbPause"));
  gbPause->setGeometry(8, 4, 600, 84);

  btnLcd = NewGlyphButton(gbPause, "btnLcd", QRect(8, 28, 62, 42));
  btnLcd->setIcon(QIcon(GlyphFor(GlyphId::Lcd, kPaletteGlyphSize)));

  auto label = [this](const QString& text, int x) {
    auto* l = new QLabel(text, gbPause);
    l->setGeometry(x, 22, 80, 18);
    return l;
  };
  auto list = [this](const char* name, int x, int width) {
    auto* c = new QComboBox(gbPause);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(x, 42, width, 26);
    c->setMaxVisibleItems(20);
    return c;
  };
  lblLineNo = label(QStringLiteral("LineNo"), 78);
  cmbLineNo = list("cmbLineNo", 78, 54);
  cmbLineNo->addItems({QStringLiteral("1"), QStringLiteral("2")});
  lblForm = label(QStringLiteral("Format"), 138);
  cmbForm = list("cmbForm", 138, 152);
  for (const char* f : kFormats) cmbForm->addItem(QLatin1String(f));
  // activated reports only picks by the user, so the setCurrentIndex calls inside the handlers do
  // not start them again.
  connect(cmbForm, &QComboBox::activated, this, &TfrmLcd::cmbFormCloseUp);
  for (int k = 0; k < 4; ++k) {
    const int x = 296 + k * (kListWidth + 6);
    lblDat[k] = label(QStringLiteral("Data%1").arg(k + 1), x);
    // The temporary byte array lives until the call ends, long enough for the name to be copied.
    cmbDat[k] = list(QStringLiteral("cmbDat%1").arg(k + 1).toLatin1().constData(), x, kListWidth);
    cmbDat[k]->addItem(QStringLiteral("---"));
    for (int v = 1; v <= kLastVariable; ++v) cmbDat[k]->addItem(VarLetter(v));
    for (int c = 1; c <= 10; ++c) cmbDat[k]->addItem(QStringLiteral("CN%1").arg(c));
    connect(cmbDat[k], &QComboBox::activated, this, [this, k] { cmbDatCloseUp(k); });
  }
  for (QComboBox* c : {cmbLineNo, cmbForm, cmbDat[0], cmbDat[1], cmbDat[2], cmbDat[3]}) c->setCurrentIndex(0);

  connect(btnOk, &QPushButton::clicked, this, &TfrmLcd::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmLcd::btnCancelClick);
  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  edtCmt->setAttribute(Qt::WA_InputMethodEnabled, true);
  lblCmt->move(12, 104);
  edtCmt->setGeometry(0, 100, 100, 26);
  FitToBase();
}

TfrmLcd::~TfrmLcd() {
  if (frmLcd == this) frmLcd = nullptr;
}

void TfrmLcd::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  FormShow();
}

void TfrmLcd::FormShow() {
  const TLcdFields f = DecodeLcd(ValuesOf(EditBuf));
  cmbLineNo->setCurrentIndex(f.line == 1 ? 1 : 0);
  cmbForm->setCurrentIndex(f.format >= kLcdText && f.format <= kLcdSensors ? f.format : kLcdText);
  for (int k = 0; k < kLcdData; ++k) cmbDat[k]->setCurrentIndex(DataIndex(f.data[k]));
  // Setting indexes from code emits no activated signal, so the format rule is applied by hand,
  // after the data lists hold their stored values.
  cmbFormCloseUp();
  lblCmt->setText(QStringLiteral("Text"));
  edtCmt->setMaxLength(kMaxText);
  edtCmt->setText(EditBuf.cmt);
  PlaceCommentBox(lblCmt, edtCmt);
  btnOk->setFocus();
}

void TfrmLcd::cmbFormCloseUp() {
  const int fmt = cmbForm->currentIndex();
  int shown = 0;
  for (int k = 0; k < 4; ++k) {
    QComboBox* list = cmbDat[k];
    const int d = list->currentIndex();
    bool show = false;
    if (fmt == kLcdSensors) {
      show = true;
      // A variable or "---" cannot stay in the connector format: the third list gets 26 + 1 + 2 =
      // 29, which is CN3.
      if (d <= kLastVariable) list->setCurrentIndex(DefaultConnector(k));
    } else if (k < fmt) {
      show = true;
      // In format 2 the first two lists show, and "---" or a connector in them becomes A and B.
      if (d == 0 || d > kLastVariable) list->setCurrentIndex(DefaultVariable(k));
    } else {
      // A hidden list goes back to "---", so OK stores 0 for data the format does not use.
      list->setCurrentIndex(0);
    }
    list->setVisible(show);
    lblDat[k]->setVisible(show);
    if (show) ++shown;
  }
  FitWidth(shown);
}

void TfrmLcd::FitWidth(int listsShown) {
  const int formRight = cmbForm->mapTo(pnlBase, QPoint(cmbForm->width(), 0)).x();
  // The form list ends at 8 + 138 + 152 = 298 in the panel, so the width is 298 + 84 + 40 = 422
  // without data lists and 422 + 4 * 70 = 702 with four.
  const int width = formRight + kOkColumn + 40 + listsShown * (kListWidth + 6);
  pnlBase->resize(width, pnlBase->height());
  gbPause->resize(width - gbPause->x() - kOkColumn - 16, gbPause->height());
  btnOk->setGeometry(width - kOkColumn - 8, 12, kOkColumn, 30);
  btnCancel->setGeometry(width - kOkColumn - 8, 48, kOkColumn, 30);
  // Repeated here because the panel's width has just changed.
  PlaceCommentBox(lblCmt, edtCmt);
  FitToBase();
}

void TfrmLcd::cmbDatCloseUp(int k) {
  QComboBox* list = cmbDat[k];
  const int d = list->currentIndex();
  if (cmbForm->currentIndex() == kLcdSensors) {
    if (d <= kLastVariable) list->setCurrentIndex(DefaultConnector(k));
  } else if (d == 0 || d > kLastVariable) {
    // Puts back the default of this position: picking "---" in the second list gives B.
    list->setCurrentIndex(DefaultVariable(k));
  }
}

void TfrmLcd::btnOkClick() {
  // A double quote would end the text's string in the generated C.
  if (edtCmt->text().contains(u'"')) {
    AppMessageBox(QStringLiteral("Can't use [ \" ]"), QStringLiteral("Warning"), MB_OK | MB_ICONQUESTION);
    // The dialog stays open and EditBuf is still untouched, so the user can correct the text.
    return;
  }
  EditBuf.cno = kLcd;
  TLcdFields f;
  f.line = cmbLineNo->currentIndex();
  f.format = cmbForm->currentIndex();
  for (int k = 0; k < kLcdData; ++k) f.data[k] = cmbDat[k]->currentIndex();
  StoreFirstValues(EditBuf, EncodeLcd(f));
  EditBuf.cmt = edtCmt->text();
  done(mrOk);
}

void TfrmLcd::btnCancelClick() { done(mrCancel); }
