/*
 * Turns a block record into the one line of text its button shows and, for variable blocks, into C
 * text as well. BlockCaption lets CommandCaption choose a helper by `cno`; the helper decodes the
 * packed values, and BlockCaption then adds the comment and doubles the ampersands last.
 * VarBlockText unpacks a variable block once into VarFields and joins it either as caption or as
 * C. Nothing is stored between calls; the set-up is only read, for units, sensor names and the
 * choice of read function. Values outside the known ranges mostly give "?" or an empty text,
 * because records may come from a file.
 */
#include "core/Captions.h"

#include <QStringList>

#include <algorithm>

#include "core/BlockCodecs.h"
#include "core/CommonText.h"
#include "core/SetupCodec.h"

// The position is the relation code of a variable block, so reordering entries changes what
// existing blocks mean. Entry 0 is the assignment, the other six are comparisons.
const QString VarRelationText[kVarRelationCount] = {
    QStringLiteral("="), QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<"),
    QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">=")};
// Entry 0 is empty and stands for no arithmetic; JoinVarText uses the table only from index 1 on.
const QString VarArithText[kVarArithCount] = {QString(), QStringLiteral("+"), QStringLiteral("-"),
                                              QStringLiteral("*"), QStringLiteral("/"), QStringLiteral("%")};

namespace {

// Must outlive every call, since Pick returns a reference to it and callers such as SensorCaption
// hold on to that reference.
const QString kUnknown = QStringLiteral("?");

// Entry `index` of a table, or "?" when the index (maybe from a file) is
// outside it.
template <int N>
const QString& Pick(const QString (&table)[N], int index) {
  return (index >= 0 && index < N) ? table[index] : kUnknown;
}

QString Num(int v) { return QString::number(v); }

// printf "%<width>d".
QString Pad(int v, int width) { return QString::number(v).rightJustified(width, u' '); }

// printf "%0<width>d", also for a negative number.
QString ZeroPad(int v, int width) {
  if (v >= 0) return QString::number(v).rightJustified(width, u'0');
  // The sign takes one place of the width, so -5 at width 3 gives "-05". The value is widened
  // before it is negated, because the lowest int has no positive counterpart.
  return u'-' + QString::number(-static_cast<long long>(v)).rightJustified(width - 1, u'0');
}

int ConnModeOf(const TBoardSetup& setup, int connIndex) {
  // -1 equals no connector mode, so a connector outside 0..9 ends in the callers' default case and
  // the array is never read out of bounds.
  return (connIndex >= 0 && connIndex < kConnCount) ? setup.ConnMode[connIndex] : -1;
}

// ---- wait and timer -------------------------------------------------------

// The time of a wait or a timer condition: a variable, or the milliseconds
// of val1 shown as seconds ("%4.1f " and the unit), always with a point.
QString TimeText(const TTimerFields& f, bool forWait, const QString& unit) {
  // The wait caption puts nothing between its colon and this text, hence the blank here; the timer
  // caption has one in its pattern. A time of 1500 becomes " 1.5", which brings its own blank up
  // to 9.9 seconds.
  if (f.variable != 0) return (forWait ? QStringLiteral(" ") : QString()) + VarLetter(f.variable);
  const QString seconds = QString::number(f.time * 0.001, 'f', 1).rightJustified(4, u' ');
  return seconds + u' ' + unit;
}

QString TimerCaption(const QWEAVE& b, const QString& unit) {
  const TTimerFields f = DecodeTimer(ValuesOf(b));
  const int timer = f.timer + 1;
  // Start blocks and timer conditions share cno 30, so only `sno` tells them apart. The decoded
  // timer counts from 0, the shown one from 1.
  if (b.sno == kTimer) return QStringLiteral("Timer%1: Start").arg(timer);
  return QStringLiteral("Timer%1 %2 %3")
      .arg(timer)
      .arg(Pick(CommonText::CmpOpText, f.comparison), TimeText(f, false, unit));
}

// ---- set-up ---------------------------------------------------------------

bool IsStandardSetup(const QWEAVE& b) { return HasDefaultModes(b.val1, b.val2); }

// A group's flag shows only when it is the group's one flag.
QString SetupSuffixes(const QWEAVE& b) {
  QString s;
  if (SetupFlagGroup(b.val3, 0) == 1) s += QStringLiteral(" Use Dir.");
  if (SetupFlagGroup(b.val3, 1) == 1) s += QStringLiteral(" Use VXK-3090");
  return s;
}

QString SetupCaption(const QWEAVE& b) {
  return (IsStandardSetup(b) ? QStringLiteral("I/O STD.") : QStringLiteral("I/O Custom")) + SetupSuffixes(b);
}

QString SubIoSetupCaption(const QWEAVE& b) {
  // val2 serves twice: it yields the board number here and also goes into the default-modes test
  // of IsStandardSetup.
  const int board = SetupSubIoId(b.val2);
  QString s = board != 0 ? QStringLiteral("SUB I/O[%1]").arg(board) : QStringLiteral("Master I/O");
  s += IsStandardSetup(b) ? QStringLiteral(" STD.") : QStringLiteral(" Custom");
  return s + SetupSuffixes(b);
}

// ---- motor ----------------------------------------------------------------

QString MotorCaption(const QWEAVE& b) {
  const TMotorFields f = DecodeMotor(ValuesOf(b));
  const int a = f.leftVar;
  const int v = f.rightVar;
  const QString left = a != 0 ? QStringLiteral("L: %1%").arg(VarLetter(a)) : QStringLiteral("L:%1%").arg(Pad(f.left, 4));
  // The wider gap after a variable keeps the right side in one column: "L:  50%" has seven
  // characters and takes two blanks, "L: A%" has five and takes four. With 50 and -30 the caption
  // is "L:  50%  R: -30%".
  if (v == 0) return left + (a != 0 ? QStringLiteral("    ") : QStringLiteral("  ")) + QStringLiteral("R:%1%").arg(Pad(f.right, 4));
  return left + (a != 0 ? QStringLiteral("    ") : QStringLiteral("  ")) + QStringLiteral("R: %1%").arg(VarLetter(v));
}

// ---- conditions on connectors, direction, ultrasonic ------------------------

QString SensorValueText(const TSensorFields& f, const CaptionContext& ctx) {
  const int x = f.operand;
  if (x == 0) {
    // A typed value takes its unit from the connector on the left of the comparison. A ping value
    // of 30 reads "30cm", but "30%" on pages from kTimerPage up.
    switch (ConnModeOf(ctx.setup, f.connector)) {
      case kModePing:
        return ctx.curPage >= kTimerPage ? QStringLiteral("%1%").arg(f.value) : QStringLiteral("%1cm").arg(f.value);
      case kModeThermistor:
        return QStringLiteral("%1℃").arg(f.value);
      default:
        return QStringLiteral("%1%").arg(f.value);
    }
  }
  // The operand code is a variable for 1..26 and a connector for 27..36, so 3 gives C and 28 gives
  // CN2. Other codes leave the right side empty.
  if (x >= 1 && x <= 26) return VarLetter(x);
  if (x >= 27 && x <= 36) return QStringLiteral("CN%1").arg(x - 26);
  return QString();
}

QString SensorCaption(const QWEAVE& b, const CaptionContext& ctx) {
  const TSensorFields f = DecodeSensor(ValuesOf(b));
  const QString& op = Pick(CommonText::CmpOpText, f.comparison);
  const QString left =
      (f.board != 0 ? QStringLiteral("I/O[%1]:").arg(f.board) : QString()) + QStringLiteral("CN%1").arg(f.connector + 1);
  const QString right =
      (f.operandBoard != 0 ? QStringLiteral("I/O[%1]:").arg(f.operandBoard) : QString()) + SensorValueText(f, ctx);
  return left + u' ' + op + u' ' + right;
}

QString DirectionCaption(const QWEAVE& b, const TSetupFlags& flags) {
  const TDirectionFields f = DecodeDirection(ValuesOf(b));
  // The unit belongs to the typed angle only; a variable shows as its bare letter. A typed 90 with
  // tolerance 5 reads " ==  90 Deg (+/-)  5" after the sensor name.
  const QString target = f.targetVar != 0 ? VarLetter(f.targetVar) : Pad(f.target, 3) + QStringLiteral(" Deg");
  // With useHmc set the axis is left out, matching OperandText, whose get_hmc() takes no axis
  // argument.
  const QString sensor = flags.useHmc ? QStringLiteral("Dir(HMC)") : Pick(CommonText::AxisText, f.axis);
  const QString tolerance = f.toleranceVar != 0 ? VarLetter(f.toleranceVar) : Pad(f.tolerance, 3);
  return sensor + QStringLiteral(" == ") + target + QStringLiteral(" (+/-)") + tolerance;
}

QString UssCaption(const QWEAVE& b) {
  const TUssFields f = DecodeUss(ValuesOf(b));
  // `judge` has two meanings: for a kUss block it is an index into the stop/start texts, for a
  // condition an index into the comparison operators. This test must therefore come before the
  // lookup below.
  if (b.sno == kUss) return QStringLiteral("4chUSS: ") + Pick(CommonText::StopStartText, f.judge);
  const QString& op = Pick(CommonText::CmpOpText, f.judge);
  // Whole division drops the remainder, so a stored distance of 255 shows as "25cm".
  const QString value = f.variable != 0 ? VarLetter(f.variable) : QStringLiteral("%1cm").arg(f.distance / 10);
  // `op` and `value` go in with one arg call, so neither is searched for place markers after it
  // has been inserted.
  return QStringLiteral("USS%1 %2 %3").arg(f.channel + 1).arg(op, value);
}

// ---- PWM, servo, output, LED ----------------------------------------------

// One PWM channel code: 0..200 a duty value (200 brake), 201..399 reverse
// with a duty value, 400.. a variable, 500.. a variable reversed, 999 (and,
// as the dialog reads them, 600 and above) unchanged.
QString PwmChannelText(int v) {
  const TPwmOutput o = DecodePwmOutput(v);
  if (o.source == kPwmUnchanged) return QStringLiteral("   ***");
  if (o.source == kPwmVariable) return (o.reversed ? QStringLiteral("  r%1  ") : QStringLiteral("   %1  ")).arg(VarLetter(o.value + 1));
  if (!o.reversed) return QStringLiteral("   ") + ZeroPad(o.value, 3);
  // The brake arrives as a reversed output with value 0. Without this test it would show as
  // "r000", like a reverse drive without duty.
  if (o.value == 0) return QStringLiteral("  BRK");
  return QStringLiteral("  r") + ZeroPad(o.value, 3);
}

QString PwmCaption(const QWEAVE& b) {
  QString s;
  for (int code : DecodePwm(ValuesOf(b)).code) s += PwmChannelText(code);
  return s;
}

QString ServoCaption(const QWEAVE& b) {
  const TServoFields f = DecodeServo(ValuesOf(b));
  // The decoded connector is shown as it is, whereas the sensor and output captions add 1 to
  // theirs.
  return QStringLiteral("CN%1: %2%").arg(f.connector).arg(Pad(f.position, 3));
}

QString OutCaption(const QWEAVE& b) {
  const QString& level = Pick(CommonText::LowHighText, b.val2);
  // val1 is widened first because it is used undecoded, and adding 1 to the largest int would
  // overflow.
  const qint64 conn = qint64(b.val1) + 1;
  // One "=" marks the block that sets the output; the condition on an output below uses "==".
  if (b.sno == kOut) return QStringLiteral("OUT CN%1 = %2").arg(conn).arg(level);
  return QStringLiteral("OUT CN%1 == %2").arg(conn).arg(level);
}

QString LedCaption(const QWEAVE& b) {
  return Pick(CommonText::LedName, b.val1) + QStringLiteral(": ") + Pick(CommonText::OnOffText, b.val2);
}

// ---- LCD --------------------------------------------------------------------

// One variable position of an LCD number layout.
QString LcdVar(int code, bool last) {
  // An unused position keeps its place as dashes, while a code outside 0..26 adds nothing. `last`
  // drops the trailing blank.
  if (code == 0) return last ? QStringLiteral("--") : QStringLiteral("-- ");
  if (code >= 1 && code <= 26) return u'[' + VarLetter(code) + (last ? QStringLiteral("]") : QStringLiteral("] "));
  return QString();
}

QString LcdText(const TLcdFields& f, const QString& text) {
  const int mode = f.format;
  switch (mode) {
    case kLcdText:
      return u'"' + text + u'"';
    case 1:
    case 2:
    case 3:
    case 4: {
      QString s;
      // For layouts 1 to 4 the format number is also the number of positions. Format 2 with codes
      // 1 and 0 gives "[A] --"; a single position is not treated as last and keeps its trailing
      // blank.
      for (int k = 0; k < mode; ++k) s += LcdVar(f.data[k], mode > 1 && k == mode - 1);
      return s;
    }
    case kLcdSensors: {
      QStringList cells;
      // Both ways of numbering a connector are accepted: 27 and 1 each show as CN1.
      for (int code : f.data) cells << QStringLiteral("[CN%1]").arg(code > 26 ? code - 26 : code);
      return cells.join(u' ');
    }
    default:
      return QString();
  }
}

QString LcdCaption(const QWEAVE& b) {
  const TLcdFields f = DecodeLcd(ValuesOf(b));
  return QStringLiteral("Line%1: ").arg(f.line + 1) + LcdText(f, b.cmt);
}

// ---- controller receiver ----------------------------------------------------

QString ReceiverCaption(const QWEAVE& b) {
  static const QString kKeyName[16] = {
      QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("L1"), QStringLiteral("L2"),
      QStringLiteral("↑"),  QStringLiteral("→"),  QStringLiteral("↓"),  QStringLiteral("←"),
      QStringLiteral("△"),  QStringLiteral("○"),  QStringLiteral("×"),  QStringLiteral("□"),
      QStringLiteral("RJ:"), QStringLiteral("RJ:Push"), QStringLiteral("LJ:"), QStringLiteral("LJ:Push")};
  const TReceiverFields f = DecodeReceiver(ValuesOf(b));
  QString key = QStringLiteral("None");
  // Each set bit overwrites the name found before it, so with several keys set the highest bit
  // decides: bits 4 and 9 together show "○". With no bit set the name stays "None".
  for (int bit = 0; bit < 16; ++bit)
    if (f.keys & (1 << bit)) key = kKeyName[bit];
  // The stick names end in a colon to take this number: bit 12 with direction 3 reads "RJ:3".
  if (f.direction > 0) key += Num(f.direction);
  return QStringLiteral("VXK5830 : [ ") + key + QStringLiteral(" ]");
}

// ---- sub-program call, C code ----------------------------------------------

QString FileNamePart(const QString& path) {
  // Paths with either separator are accepted. With neither, both searches give -1 and mid(0)
  // returns the whole text.
  const int cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  return path.mid(cut + 1);
}

QString CameraText(const QWEAVE& b) {
  const TCameraFields f = DecodeCamera(ValuesOf(b));
  if (f.signature == 0) return QStringLiteral("Get Pixy");
  QString s = QStringLiteral("PixySig%1: ").arg(f.signature);
  if (f.position) {
    s += QStringLiteral("Pos:");
    // Bit i stands for cell i + 1, so a mask of 5 shows "[1][3]".
    for (int i = 0; i < kCameraCells; ++i)
      if (f.cells & (1 << i)) s += QStringLiteral("[%1]").arg(i + 1);
    if (f.sizeTest > 0) s += QStringLiteral(" && ");
  }
  // The operator table is indexed here without Pick, so the test for the two known values has to
  // stay in front of it.
  if (f.sizeTest == kCameraSmaller || f.sizeTest == kCameraLarger)
    s += QStringLiteral("Size %1 (w:%2 x h:%3)")
             .arg(CommonText::CmpOpText[f.sizeTest - 1], Pad(f.width, 3), Pad(f.height, 3));
  return s;
}

// A button takes "&" as the mark of its shortcut letter; every "&" of a
// caption is doubled so that the button shows the text as it is.
QString ButtonText(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

// Chooses by `cno` alone; helpers look at `sno` where a statement and a condition share a kind.
// The result is raw text, without the appended comment and with single ampersands, and a kind that
// is not handled gives an empty text.
QString CommandCaption(const QWEAVE& b, const CaptionContext& ctx) {
  switch (b.cno) {
    case kCondNone:
      return ctx.langNo == 0 ? QStringLiteral("無条件ループ") : QStringLiteral("Infinite Loop");
    case 5:
      return QStringLiteral("[ x %1 ]").arg(b.val1);
    case 7:
      return SetupCaption(b);
    case 8:
      return SubIoSetupCaption(b);
    case 9:
      // Ends in a blank because BlockCaption adds the file name taken from the block's comment.
      return QStringLiteral("Sub-%1: ").arg(b.val1);
    case 10:
      return QStringLiteral("Return");
    case kCondSensor:
      return SensorCaption(b, ctx);
    case kCondDirection:
      return DirectionCaption(b, ctx.setup.SetupFlags);
    case 29:
      return QStringLiteral("Wait:") + TimeText(DecodeTimer(ValuesOf(b)), true, ctx.secondsUnit);
    case 30:
      return TimerCaption(b, ctx.secondsUnit);
    case kVar:
    case kCondVarNamed:
      return VarBlockText(b, false, ctx.setup);
    case 33:
      return b.cmt;
    case 38:
      return PwmCaption(b);
    case 39:
      return ServoCaption(b);
    case 40:
      return OutCaption(b);
    case 41:
      return LcdCaption(b);
    case 43:
      return ReceiverCaption(b);
    case 44:
      return UssCaption(b);
    case kCondCamera:
      return CameraText(b);
    default:
      // Motor and LED blocks span ranges of kinds, so they are tested here after the single cases.
      // A new case label inside 19..28 or 34..37 would take its kind away from them.
      if (b.cno >= 19 && b.cno <= 28) return MotorCaption(b);
      if (b.cno >= 34 && b.cno <= 37) return LedCaption(b);
      return QString();
  }
}

// ---- variable blocks --------------------------------------------------------

struct VarFields {
  int lv;    // target variable 0..25
  int rel;   // index in VarRelationText
  int ro;    // operand code of the first right-hand operand, 0 none
  int arith; // index in VarArithText, 0 none
  int w;     // typed number or operand code
  int io1;   // sub-I/O board of the target, 0 this board
  int io2;   // sub-I/O board of the operand
  // Says how to read `w`: true for a plain number, false for an operand code. It comes from `cno`,
  // independently of `statement`.
  bool typed;
  // True for an assignment, false for a condition. It decides the closing semicolon and how a
  // target on another board is reached.
  bool statement;
};

VarFields VarTextFields(const QWEAVE& b) {
  const TVarFields d = DecodeVar(ValuesOf(b));
  VarFields f;
  f.lv = d.target;
  f.rel = d.relation;
  // A negative operand or operator code counts as none, which the later tests for 0 rely on. The
  // relation is not clamped, so a bad one shows as "?" through Pick.
  f.ro = std::max(0, d.operand);
  f.arith = std::max(0, d.arith);
  f.w = d.value;
  f.io1 = d.targetBoard;
  f.io2 = d.operandBoard;
  f.typed = b.cno == kVar;
  f.statement = b.sno == kVar;
  return f;
}

// How an operand is shown in a caption.
QString OperandDisplay(int code, const TBoardSetup& setup) {
  if (code >= 1 && code <= 26) return VarLetter(code);
  if (code >= 27 && code <= 30) return QStringLiteral("Timer%1").arg(code - 26);
  // Codes 31..40 are CN1..CN10: 33 reads "CN3", or "CN3:PING" when that connector is in ping mode.
  // Timers before it start at 27, and the ultrasonic channels after it at 44.
  if (code >= 31 && code <= 40)
    return QStringLiteral("CN%1").arg(code - 30) +
           (ConnModeOf(setup, code - 31) == kModePing ? QStringLiteral(":PING") : QString());
  if (code == 41) return setup.SetupFlags.useHmc ? QStringLiteral("Dir(HMC)") : QStringLiteral("Dir");
  if (code == 42) return QStringLiteral("Pitch");
  if (code == 43) return QStringLiteral("Roll");
  if (code >= 44) return QStringLiteral("Uss%1").arg(code - 43);
  return QString();
}

// Joins target, relation, operand, arithmetic operator and value as both the
// caption and the C text do.
QString JoinVarText(QString r, const VarFields& f, const QString& operand, const QString& value) {
  r += u' ' + Pick(VarRelationText, f.rel);
  if (f.ro > 0) r += u' ' + operand;
  if (f.arith > 0) r += u' ' + Pick(VarArithText, f.arith);
  // The value is left out only when an operand stands alone. In a statement on A, no operand and 5
  // give "A = 5", operand B gives "A = B", and B with "+" and 5 gives "A = B + 5".
  if (f.ro == 0 || f.arith >= 1) r += u' ' + value;
  return r;
}

QString VarCaption(const VarFields& f, const TBoardSetup& setup) {
  const QString target = (f.io1 != 0 ? QStringLiteral("I/O[%1]:").arg(f.io1) : QString()) + VarLetter(f.lv + 1);
  QString operand = OperandDisplay(f.ro, setup);
  // The board prefix stops below 41, since OperandC has no call that reads direction or ultrasonic
  // codes from another board. With no operand the prefix is harmless, because JoinVarText then
  // ignores the text.
  if (f.io2 >= 1 && f.ro < 41) operand = QStringLiteral("I/O[%1]:").arg(f.io2) + operand;
  const QString value = f.typed ? Num(f.w) : OperandDisplay(f.w, setup);
  return JoinVarText(target, f, operand, value);
}

// C text of the first right-hand operand, read from board io2 when it is not 0.
QString OperandC(int ro, int io2, const TBoardSetup& setup) {
  if (io2 == 0) return OperandText(ro, setup);
  // The same code ranges as in OperandText, each with its own remote call: code 28 on board 3
  // gives "sub_io_get_gT(3, T2)".
  if (ro >= 1 && ro <= 26) return QStringLiteral("sub_io_get_gV(%1, VAR_%2)").arg(io2).arg(VarLetter(ro));
  if (ro >= 27 && ro <= 30) return QStringLiteral("sub_io_get_gT(%1, T%2)").arg(io2).arg(ro - 26);
  if (ro >= 31 && ro <= 40) return QStringLiteral("sub_io_get_sensor(%1, CN%2)").arg(io2).arg(ro - 30);
  return QString();
}

// A statement that sets a variable of sub-I/O board io1. An operand read over
// the I2C bus (direction and ultrasonic codes from 41) is first fetched into
// gTmpUint.
QString SubIoStatementC(const VarFields& f, const TBoardSetup& setup) {
  const QString letter = VarLetter(f.lv + 1);
  const QString value = f.typed ? Num(f.w) : OperandText(f.w, setup);
  auto direct = [&](const QString& e) {
    // The board number is made a string so that one arg call fills all markers. The inserted
    // expression, which may hold a "%" operator, is then not searched again.
    return QStringLiteral("sub_io_set_gV(%1, VAR_%2, %3);").arg(Num(f.io1), letter, e);
  };
  auto viaTmp = [&](const QString& e) {
    return QStringLiteral("gTmpUint = %1; sub_io_set_gV(%2, VAR_%3, gTmpUint);").arg(e, Num(f.io1), letter);
  };
  // The value needs the temporary when it is a bus reading; a typed number
  // above 43 is a plain number.
  const bool valueOnBus = (f.w >= 41 && f.w <= 43) || (f.w > 43 && !f.typed);
  if (f.ro == 0) {
    // Tested before `valueOnBus`, which is also true for typed 41 to 43: a plain 42 is passed
    // directly.
    if (f.typed) return direct(Num(f.w));
    return valueOnBus ? viaTmp(value) : direct(value);
  }
  const QString operand = OperandText(f.ro, setup);
  const QString expr = f.arith == 0 ? operand : operand + u' ' + Pick(VarArithText, f.arith) + u' ' + value;
  // Comes before the arithmetic test, so a bare bus reading is fetched first as well. For A on
  // board 2, the HMC reading plus 5 gives "gTmpUint = get_hmc() + 5; sub_io_set_gV(2, VAR_A,
  // gTmpUint);".
  if (f.ro >= 41) return viaTmp(expr);
  if (f.arith == 0) return direct(operand);
  return valueOnBus ? viaTmp(expr) : direct(expr);
}

QString VarC(const VarFields& f, const TBoardSetup& setup) {
  // A variable of another board is set by a function call, which cannot stand left of "=", so such
  // a statement leaves here. A condition only reads the variable and fits the common form:
  // "sub_io_get_gV(2, VAR_A) < 10".
  if (f.statement && f.io1 != 0) return SubIoStatementC(f, setup);
  const QString letter = VarLetter(f.lv + 1);
  const QString target = (!f.statement && f.io1 != 0) ? QStringLiteral("sub_io_get_gV(%1, VAR_%2)").arg(f.io1).arg(letter)
                                                      : QStringLiteral("gV[VAR_%1]").arg(letter);
  // The test for 0 is needed because OperandText treats 0 like 1 and would return variable A.
  const QString operand = f.ro != 0 ? OperandC(f.ro, f.io2, setup) : QString();
  const QString value = f.typed ? Num(f.w) : OperandText(f.w, setup);
  QString r = JoinVarText(target, f, operand, value);
  if (f.statement) r += u';';
  return r;
}

}  // namespace

QString VarLetter(int code) {
  // Codes count from 1, so callers holding an index from 0 add 1 first. Code 0 gives "?", not A.
  if (code >= 1 && code <= 26) return QString(QChar(u'A' + code - 1));
  return kUnknown;
}

QString BlockCaption(const QWEAVE& b, const CaptionContext& context) {
  QString text = CommandCaption(b, context);
  if (HasCommandButton(b.sno) && !b.cmt.isEmpty()) {
    switch (b.cno) {
      case 9:
        // Only the last part of the stored path is shown: "robot/turn.txt" for sub-program 3 reads
        // "Sub-3: turn.txt".
        text += FileNamePart(b.cmt);
        break;
      case 33:
      case 41:
        break;  // the comment is the payload
      default:
        text += QStringLiteral("  //") + b.cmt;
    }
  }
  // Done once, on the finished text, so that the user's comment is covered too. The " && " of a
  // camera condition becomes " &&&& " and shows as two ampersands.
  return ButtonText(text);
}

QString CameraCaption(const QWEAVE& b) { return ButtonText(CameraText(b)); }

QString VarBlockText(const QWEAVE& b, bool asC, const TBoardSetup& setup) {
  const VarFields f = VarTextFields(b);
  return asC ? VarC(f, setup) : VarCaption(f, setup);
}

QString OperandText(int code, const TBoardSetup& setup) {
  // From here on ranges are tested on a code lowered by 1, and codes below 1 count as variable A.
  // Code 27 gives i = 26 and timer T1, code 44 gives i = 43 and USS1.
  const int i = code >= 1 ? code - 1 : 0;
  if (i <= 25) return QStringLiteral("gV[VAR_%1]").arg(QChar(u'A' + i));
  if (i <= 29) return QStringLiteral("get_timer(T%1)").arg(i - 25);
  if (i <= 39) {
    const int n = i - 29;
    // n is 1..10 at this point, so the array can be read without ConnModeOf. Code 33 gives n = 3,
    // which reads "gAD[CN3]" unless the connector is a ping or thermistor input.
    switch (setup.ConnMode[n - 1]) {
      case kModePing:
        return QStringLiteral("get_ping(CN%1)").arg(n);
      case kModeThermistor:
        return QStringLiteral("get_temp(gAD[CN%1])").arg(n);
      default:
        return QStringLiteral("gAD[CN%1]").arg(n);
    }
  }
  if (i <= 42) {
    const TSetupFlags& f = setup.SetupFlags;
    // The first attached sensor in this order supplies the reading, so the HMC wins over the other
    // two. Code 42 gives get_dir(1) with useDir; with none of the three set the text is empty.
    if (f.useHmc) return QStringLiteral("get_hmc()");
    if (f.useDir) return QStringLiteral("get_dir(%1)").arg(i - 40);
    if (f.useBno) return QStringLiteral("get_bno(%1)").arg(i - 40);
    return QString();
  }
  return QStringLiteral("get_Uss(USS%1)").arg(i - 42);
}
