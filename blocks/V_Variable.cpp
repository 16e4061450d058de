/*
 * Edits a variable statement or a condition on a variable and previews it as a line of text.
 * FormShow loads EditBuf into five lists and two board buttons. After that every change runs
 * UpdateExpression, which corrects combinations that are not allowed, writes the result back into
 * the lists and builds the preview. The flag updating_ keeps those writes from starting another
 * pass. Chosen reads the corrected controls, and btnOkClick encodes them into EditBuf, taking care
 * not to lose an operand that the present set-up does not list.
 */
#include "blocks/V_Variable.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

#include "blocks/DialogKit.h"
#include "core/BlockCodecs.h"
#include "core/Captions.h"
#include "core/LanguageLists.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"
#include "core/SetupData.h"

TfrmVar* frmVar = nullptr;

namespace {

constexpr int kTargets = 26;
constexpr int kMaxOperand = 47;
// In UpdateExpression an operand above this limit is tied to board 0 and cannot be joined by a
// named value that is also above it.
constexpr int kLastPlainOperand = 40;  // operands above are read over the I2C bus
constexpr int kDivide = 4;
constexpr int kModulo = 5;
constexpr int kMaxBoard = 8;

// The board buttons and board prefixes are used only when sub I/O is on and this unit has number
// 0.
bool SubIoMaster() { return subIoOn && subIoId == 0; }

QString BoardCaption(int board) { return QStringLiteral("I/O[%1]").arg(board); }

// A decimal integer, 0 when the text is not one.
int IntOf(const QString& text) {
  bool ok = false;
  // toInt also fails on a number too large for int, so such a text counts as 0 too.
  const int n = text.trimmed().toInt(&ok);
  return ok ? n : 0;
}

QComboBox* List(QWidget* parent, const char* name, int x, int width) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QLatin1String(name));
  list->setGeometry(x, 44, width, 26);
  list->setMaxVisibleItems(20);
  return list;
}

QLabel* Caption(QWidget* parent, const char* name, int x) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(x, 22, 110, 20);
  return label;
}

}  // namespace

// An item's position is the number stored in the block, so the order is fixed: 0 is the text given
// in none, 1..26 the letters, 27..30 the timers, and the CN entries start at 31. Both operand
// lists are built from it.
QStringList VarOperandItems(const QString& none) {
  QStringList items{none};
  for (int i = 1; i <= kTargets; ++i) items << VarLetter(i);
  for (int i = 1; i <= 4; ++i) items << QStringLiteral("Timer%1").arg(i);
  for (int i = 0; i < kConnCount; ++i)
    items << QStringLiteral("CN%1").arg(i + 1) + (ConnMode[i] == kModePing ? QStringLiteral(":PING") : QString());
  const TSetupFlags& f = SetupFlags;
  const QString filler = QStringLiteral("---");
  // The direction entries take three places before the Uss entries. When Uss is in use, fillers
  // stand in for absent ones so that Uss1 keeps its number whatever direction sensor is set.
  // Without Uss nothing follows, and no fillers are needed.
  if (f.useDir || f.useBno) {
    items << QStringLiteral("Dir") << QStringLiteral("Pitch") << QStringLiteral("Roll");
  } else if (f.useHmc) {
    items << QStringLiteral("Dir(HMC)");
    if (f.useUss) items << filler << filler;
  } else if (f.useUss) {
    items << filler << filler << filler;
  }
  if (f.useUss)
    for (int i = 1; i <= 4; ++i) items << QStringLiteral("Uss%1").arg(i);
  return items;
}

TfrmVar::TfrmVar(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmVar"));
  pnlBase->resize(652, 208);
  pnlVar = new QGroupBox(pnlBase);
  pnlVar->setObjectName(QStringLiteral("pnlVar"));
  pnlVar->setGeometry(8, 4, 544, 110);

  btnVar = NewGlyphButton(pnlVar, "btnVar", QRect(8, 34, 62, 42));
  btnVar->setIcon(QIcon(GlyphFor(GlyphId::Var, kPaletteGlyphSize)));

  lblVar1 = Caption(pnlVar, "lblVar1", 78);
  lblOpe1 = Caption(pnlVar, "lblOpe1", 142);
  lblOpe1->setText(QString::fromUtf8("＝"));
  lblVar2 = Caption(pnlVar, "lblVar2", 206);
  lblOpe2 = Caption(pnlVar, "lblOpe2", 324);
  lblValue = Caption(pnlVar, "lblValue", 402);
  lblValue->setToolTip(QString::fromUtf8("センサーと比較する場合は１０．２３倍して下さい。"));

  cmbVar1 = List(pnlVar, "cmbVar1", 78, 58);
  cmbOpe1 = List(pnlVar, "cmbOpe1", 142, 58);
  for (const QString& op : VarRelationText) cmbOpe1->addItem(op);
  cmbVar2 = List(pnlVar, "cmbVar2", 206, 112);
  cmbOpe2 = List(pnlVar, "cmbOpe2", 324, 72);
  for (const QString& op : VarArithText) cmbOpe2->addItem(op);
  cmbValue = List(pnlVar, "cmbValue", 402, 132);
  cmbValue->setEditable(true);
  // Enter in an editable list would otherwise add the typed text as a new item, and positions here
  // are stored numbers. The completer is removed so that typing a number does not get completed to
  // a list entry.
  cmbValue->setInsertPolicy(QComboBox::NoInsert);
  cmbValue->setCompleter(nullptr);
  EnterMovesToOk(cmbValue->lineEdit());

  btnID1 = new QPushButton(BoardCaption(0), pnlVar);
  btnID1->setObjectName(QStringLiteral("btnID1"));
  btnID1->setGeometry(78, 76, 58, 24);
  btnID2 = new QPushButton(BoardCaption(0), pnlVar);
  btnID2->setObjectName(QStringLiteral("btnID2"));
  btnID2->setGeometry(206, 76, 58, 24);
  for (QPushButton* b : {btnID1, btnID2}) b->setAutoDefault(false);
  connect(btnID1, &QPushButton::clicked, this, &TfrmVar::btnID1Click);
  connect(btnID2, &QPushButton::clicked, this, &TfrmVar::btnID2Click);

  ppIdMenu = new QMenu(this);
  ppIdMenu->setObjectName(QStringLiteral("ppIdMenu"));
  for (int n = 0; n <= kMaxBoard; ++n) {
    IO[n] = ppIdMenu->addAction(QStringLiteral("I/O [%1]").arg(n));
    IO[n]->setObjectName(n == 0 ? QStringLiteral("IO01") : QStringLiteral("IO%11").arg(n));
    // One handler serves all boards; n is captured by value, so each action keeps its own number.
    connect(IO[n], &QAction::triggered, this, [this, n] { IO01Click(n); });
  }
  ppIdMenu->addSeparator();
  ppIdCancel = ppIdMenu->addAction(QStringLiteral("Cancel"));

  pnlExpression = new QLabel(pnlBase);
  pnlExpression->setObjectName(QStringLiteral("pnlExpression"));
  pnlExpression->setAutoFillBackground(true);
  pnlExpression->setStyleSheet(QStringLiteral("QLabel { background: black; color: yellow; padding-left: 6px; }"));
  QFont bold = pnlExpression->font();
  bold.setBold(true);
  bold.setPixelSize(15);
  pnlExpression->setFont(bold);
  pnlExpression->setGeometry(8, 122, 544, 30);

  // currentIndexChanged also fires for changes made in code, which is why UpdateVarList, FormShow
  // and UpdateExpression raise updating_ while they fill or set the lists.
  for (QComboBox* list : {cmbVar1, cmbOpe1, cmbVar2, cmbOpe2, cmbValue})
    connect(list, &QComboBox::currentIndexChanged, this, &TfrmVar::UpdateExpression);
  // Typing in the value box leaves the list: the text is a number of its own.
  connect(cmbValue->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    const int caret = cmbValue->lineEdit()->cursorPosition();
    {
      // Setting index -1 clears the edit text and would signal a change halfway through. With
      // signals blocked, the typed text is put back first and UpdateExpression runs once, on the
      // finished state. The caret is restored because setEditText moves it to the end.
      const QSignalBlocker block(cmbValue);
      cmbValue->setCurrentIndex(-1);
      cmbValue->setEditText(text);
    }
    cmbValue->lineEdit()->setCursorPosition(caret);
    UpdateExpression();
  });

  btnOk->setGeometry(560, 12, 84, 30);
  btnCancel->setGeometry(560, 48, 84, 30);
  connect(btnOk, &QPushButton::clicked, this, &TfrmVar::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmVar::btnCancelClick);
  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  lblCmt->move(12, 172);
  edtCmt->setGeometry(0, 168, 100, 26);
  FitToBase();
  // Only later language switches are covered here; the first filling of the lists is done by
  // FormShow.
  AddLanguageListUpdate(this, [this] { UpdateVarList(); });
}

TfrmVar::~TfrmVar() {
  if (frmVar == this) frmVar = nullptr;
}

void TfrmVar::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  FormShow();
}

void TfrmVar::UpdateVarList() {
  // FormShow calls this with the flag already up, so the former value is restored instead of
  // false; otherwise its later selections would start UpdateExpression too early.
  const bool was = updating_;
  updating_ = true;
  cmbVar1->clear();
  for (int i = 1; i <= kTargets; ++i) cmbVar1->addItem(VarLetter(i));
  cmbVar2->clear();
  cmbVar2->addItems(VarOperandItems(Msg(kMsgNone)));
  // Only the first operator is a word that depends on the language, so the others are left in
  // place.
  cmbOpe2->setItemText(0, Msg(kMsgNone));
  cmbValue->clear();
  cmbValue->addItems(VarOperandItems(Msg(kMsgTypedNumber)));
  updating_ = was;
  pnlVar->setTitle(Msg(kMsgVariable));
  lblVar1->setText(Msg(kMsgVar));
  lblVar2->setText(Msg(kMsgVar));
  lblOpe2->setText(Msg(kMsgOperation));
  lblValue->setText(Msg(kMsgValue));
}

// Keeps the stored board number and the button's caption in step; which is 1 for the target and 2
// for the operand.
void TfrmVar::SetBoard(int which, int board) {
  QPushButton* button = which == 1 ? btnID1 : btnID2;
  (which == 1 ? btnID1Tag : btnID2Tag) = board;
  button->setText(BoardCaption(board));
}

void TfrmVar::FormShow() {
  const TVarFields f = DecodeVar(ValuesOf(EditBuf));
  const int target = f.target;
  const int relation = f.relation;
  const int operand = f.operand;
  const int arith = f.arith;
  const int targetBoard = std::clamp(f.targetBoard, 0, kMaxBoard);
  const int operandBoard = std::clamp(f.operandBoard, 0, kMaxBoard);

  updating_ = true;
  btnID1->hide();
  btnID2->hide();
  SetBoard(1, 0);
  SetBoard(2, 0);
  if (SubIoMaster()) {
    btnID1->show();
    btnID2->show();
    SetBoard(1, targetBoard);
    SetBoard(2, operandBoard);
    // Only one side may lie on another board: a target on board 3 locks the operand's button, and
    // the other way round.
    btnID1->setEnabled(operandBoard == 0);
    btnID2->setEnabled(targetBoard == 0);
  }
  // Rebuilt at each show because the items depend on the connector modes and the set-up flags. It
  // has to come before the selections below, since clearing a list drops its selection.
  UpdateVarList();
  SelectItemOrFirst(cmbVar1, target);
  SelectItemOrFirst(cmbOpe1, relation);
  SelectItemOrFirst(cmbVar2, operand);
  SelectItemOrFirst(cmbOpe2, arith);
  // cno tells how to read the value: with kVar it is a plain number, otherwise the position of a
  // named item. For a number the index goes to -1 first, as changing the index would overwrite the
  // text.
  if (EditBuf.cno != kVar) {
    SelectItemOrFirst(cmbValue, f.value);
  } else {
    cmbValue->setCurrentIndex(-1);
    cmbValue->setEditText(QString::number(f.value));
  }
  updating_ = false;
  UpdateExpression();
  // Taken after UpdateExpression has made its corrections, so that btnOkClick compares like with
  // like and sees only changes by the user.
  shown_ = Chosen();
  // True if the stored operand or named value lies past the end of its list, for example a Uss
  // entry while useUss is off.
  sourceNotListed_ = operand >= cmbVar2->count() || (EditBuf.cno != kVar && f.value >= cmbValue->count());

  lblCmt->setText(Msg(kMsgComment));
  edtCmt->setText(EditBuf.cmt);
  PlaceCommentBox(lblCmt, edtCmt);
  btnOk->setFocus();
}

void TfrmVar::UpdateExpression() {
  // The selections in step 7 signal changes of their own; without this test they would call the
  // method again from within itself.
  if (updating_) return;
  updating_ = true;
  const bool master = SubIoMaster();
  // An index of -1, meaning no selection, counts as the first item. cmbValue is left out because
  // -1 there stands for a typed number.
  const int target = std::max(cmbVar1->currentIndex(), 0);
  int relation = std::max(cmbOpe1->currentIndex(), 0);
  const int operand = std::max(cmbVar2->currentIndex(), 0);
  int arith = std::max(cmbOpe2->currentIndex(), 0);
  int item = cmbValue->currentIndex();

  // 1. The second board button.
  if (operand == 0) {
    // Without an operand there is no second board, so the target is free to use any board.
    SetBoard(2, 0);
    btnID1->setEnabled(true);
  } else if (operand <= kLastPlainOperand) {
    // The operand's board can be picked only while the target is on board 0.
    if (btnID1Tag == 0) btnID2->setEnabled(true);
  } else {
    SetBoard(2, 0);
    btnID2->setEnabled(false);
    // Two entries above the limit cannot meet in one expression, so the value falls back to a
    // typed number.
    if (item > kLastPlainOperand) item = 0;
  }
  // 2. The typed number.
  int number = item > 0 ? 0 : IntOf(cmbValue->currentText());
  // 3. A statement assigns, a condition compares.
  if (EditBuf.sno == kVar)
    relation = 0;
  else if (relation == 0)
    relation = 1;
  // 4. Target and operator.
  QString preview = (master ? btnID1->text() + u':' : QString()) + cmbVar1->itemText(target) + u' ' +
                    cmbOpe1->itemText(relation) + u' ';
  // 5. The right-hand side.
  QString valueText;
  // Adds the operand to the preview, with its board in front when this unit is the master.
  auto appendOperand = [&] {
    if (master) {
      btnID2->show();
      preview += btnID2->text() + u':';
    }
    preview += cmbVar2->itemText(operand);
  };
  // Division and modulo by a typed 0 become 1: operator 4 with the text 0 shows 1. A named value
  // also arrives with number 0, but step 8 then does not use the corrected text.
  auto divisorNotZero = [&] {
    if ((arith == kDivide || arith == kModulo) && number == 0) number = 1;
  };
  if (operand == 0) {
    if (relation == 0) {
      SetBoard(2, 0);
      btnID2->hide();
    }
    // With no operand to its left, only operator 2 may stand before the value; any other choice is
    // set back to none.
    if (arith != 2) arith = 0;
    valueText = QString::number(number);
  } else {
    appendOperand();
    if (arith == 0) {
      // An operand without an operator takes no value. Item 0 with the still empty valueText lets
      // step 8 clear the box.
      item = 0;
    } else {
      divisorNotZero();
      valueText = QString::number(number);
    }
  }
  // 6. The arithmetic operator.
  if (arith > 0) preview += u' ' + cmbOpe2->itemText(arith) + u' ';
  // 7. The lists show the corrected values.
  cmbVar1->setCurrentIndex(target);
  cmbVar2->setCurrentIndex(operand);
  cmbOpe1->setCurrentIndex(relation);
  cmbOpe2->setCurrentIndex(arith);
  // A typed number normally has index -1, which is left alone here; setting an index would replace
  // the text in the box.
  if (item != cmbValue->currentIndex()) cmbValue->setCurrentIndex(item);
  // 8. A typed number shows the value (a negative number stays as typed).
  if (item < 1 && !cmbValue->currentText().startsWith(u'-')) cmbValue->setEditText(valueText);
  // 9. The preview.
  pnlExpression->setText(preview + cmbValue->currentText());
  updating_ = false;
}

TfrmVar::Choice TfrmVar::Chosen() const {
  Choice c;
  TVarFields& f = c.fields;
  // The target list has no none entry, so its positions start at 0 for the first letter, while the
  // same letter is 1 in the operand lists.
  f.target = std::max(cmbVar1->currentIndex(), 0);
  f.relation = std::max(cmbOpe1->currentIndex(), 0);
  f.operand = std::clamp(cmbVar2->currentIndex(), 0, kMaxOperand);
  f.arith = std::max(cmbOpe2->currentIndex(), 0);
  const int item = std::min(cmbValue->currentIndex(), kMaxOperand);
  // Item 27 and a typed 27 both give the value 27; the command number alone tells them apart,
  // kCondVarNamed for the item and kVar for the number.
  const bool named = item >= 1;
  c.cno = named ? int{kCondVarNamed} : int{kVar};
  f.value = named ? item : IntOf(cmbValue->currentText());
  f.targetBoard = btnID1Tag;
  f.operandBoard = btnID2Tag;
  return c;
}

void TfrmVar::btnOkClick() {
  Choice chosen = Chosen();
  // A block whose operand or value the set-up no longer offers is shown
  // without it; confirmed unchanged, it keeps what it reads.
  if (sourceNotListed_ && chosen == shown_) {
    // The operand, operator, value and operand board come from the block again, undoing what the
    // shortened lists forced on them. EditBuf still holds them because nothing is written before
    // this point.
    const TVarFields stored = DecodeVar(ValuesOf(EditBuf));
    chosen.cno = EditBuf.cno;
    chosen.fields.operand = stored.operand;
    chosen.fields.arith = stored.arith;
    chosen.fields.value = stored.value;
    chosen.fields.operandBoard = stored.operandBoard;
  }
  EditBuf.cno = chosen.cno;
  const TBlockValues v = EncodeVar(chosen.fields);
  // Only the master writes all the values. On another unit the stored val3 survives the edit.
  if (SubIoMaster()) StoreValues(EditBuf, v);
  else StoreFirstValues(EditBuf, v);  // val3 stays
  EditBuf.cmt = edtCmt->text();
  done(mrOk);
}

void TfrmVar::btnCancelClick() { done(mrCancel); }

void TfrmVar::PopupIdMenu(QPushButton* button, int which) {
  // popup returns at once, so the side being edited is remembered for IO01Click, which runs when a
  // board is picked.
  ppIdMenuTag = which;
  ppIdMenu->popup(button->mapToGlobal(QPoint(16, button->height() + 16)));
}

void TfrmVar::btnID1Click() { PopupIdMenu(btnID1, 1); }
void TfrmVar::btnID2Click() { PopupIdMenu(btnID2, 2); }

void TfrmVar::IO01Click(int board) {
  const int which = ppIdMenuTag == 2 ? 2 : 1;
  // Choosing a board other than 0 locks the other side's button, and choosing 0 frees it.
  // UpdateExpression has the last word: with no operand selected, a board picked for it goes back
  // to 0.
  SetBoard(which, board);
  (which == 2 ? btnID1 : btnID2)->setEnabled(board == 0);
  UpdateExpression();
}
