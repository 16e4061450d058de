#include "core/CodeGen.h"

#include <algorithm>

#include "core/BlockCodecs.h"
#include "core/Captions.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "core/CommonText.h"

namespace CodeGen {

namespace {

QString Fmt(const char* format) { return QString::fromLatin1(format); }

// A value clamped to 0..1 for the two-entry constant tables (LED state,
// output level); the block openers clamp the same way.
int OneBit(int value) { return value <= 0 ? 0 : 1; }

// A line whose last byte on disk, blanks aside, is a backslash (also the
// second byte of a double-byte character such as "ソ") would join the next
// line of the source to it: a comment ending so would swallow the statement
// after it. Such a line gets an empty comment at its end.
QString EndLineSafely(const QString& line) {
  QByteArray bytes = ToAnsi(line);
  while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\t')) bytes.chop(1);
  return bytes.endsWith('\\') ? line + QStringLiteral(" //") : line;
}

}  // namespace

const QString& RuleLine() {
  static const QString rule = QStringLiteral("//") + QString(80, QLatin1Char('-'));
  return rule;
}

// ---------------------------------------------------------------------------
// Listing

void Listing::AddCodeLine(int level, const QString& text) {
  if (!numbered_) {
    lines_.append(text);
    return;
  }
  AddNumbered(Indent(level) + text);
}

int ShownTabWidth(int width) { return std::clamp(width, 1, kMaxShownBlanks); }

QString IndentBlanks(int level, int width) {
  const qint64 blanks = qint64(std::max(0, level)) * std::max(0, width);
  return QString(static_cast<int>(std::min<qint64>(blanks, kMaxShownBlanks)), QLatin1Char(' '));
}

QString Listing::Indent(int level) const { return IndentBlanks(level, indentWidth_); }

void Listing::AddNumbered(const QString& text) {
  lines_.append(QString::asprintf("%03d|", Count() + 1) + text);
}

QChar Letter(int s) { return QChar(64 + s); }

QString CStringBody(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (int i = 0; i < text.size(); ++i) {
    // A surrogate pair travels as one character.
    const int width = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    const QString ch = text.mid(i, width);
    i += width - 1;
    if (ch == QLatin1String("\"")) {
      out += QLatin1String("\\\"");
      continue;
    }
    // The board's compiler reads trigraphs: "??/" would escape the closing
    // quote, "??!" become '|'. A '?' right after a '?' is written "\?".
    if (ch == QLatin1String("?") && i > 0 && text[i - 1] == QLatin1Char('?')) {
      out += QLatin1String("\\?");
      continue;
    }
    out += ch;
    // A backslash, or a double-byte character whose second byte is 0x5C,
    // which the board's compiler reads as a backslash: escape that byte.
    if (ToAnsi(ch).endsWith('\\')) out += QLatin1Char('\\');
  }
  return out;
}

// ---------------------------------------------------------------------------
// Conditions

namespace {

const QString& CmpOp(int index) { return CommonText::At(CommonText::CmpOpText, index); }

// Right side of a sensor comparison by operand choice s; `letterForm` names a
// variable by its letter (PING and sub-I/O forms), else by its index.
QString SensorOperand(int s, int b2, const QString& fixed, bool letterForm) {
  if (s == 0) return fixed;
  if (s >= 1 && s <= 26) {
    if (b2 != 0) {
      return letterForm ? QString::asprintf("sub_io_get_gV(%d, VAR_%c)", b2, 64 + s)
                        : QString::asprintf("sub_io_get_gV(%d, %d)", b2, s - 1);
    }
    return letterForm ? QString::asprintf("gV[VAR_%c]", 64 + s) : QString::asprintf("gV[%d]", s - 1);
  }
  if (s >= 27 && s <= 36) {
    return b2 != 0 ? QString::asprintf("sub_io_get_sensor(%d, CN%d)", b2, s - 26)
                   : QString::asprintf("gAD[CN%d]", s - 26);
  }
  return QString();
}

QString SensorCondition(const QWEAVE& b, int page, const TBoardSetup& setup) {
  const TSensorFields f = DecodeSensor(ValuesOf(b));
  const int c = f.connector;
  const QString& op = CmpOp(f.comparison);
  const int s = f.operand;
  const int b1 = f.board;
  const int b2 = f.operandBoard;
  const int cn = c + 1;
  const int mode = (c >= 0 && c < kConnCount) ? setup.ConnMode[c] : kModeInput;

  if (b1 >= 1 && page < kTimerPage) {
    // A sensor of a sub-I/O board; the right side names variables by letter.
    QString right;
    if (s == 0) right = QString::number(f.value * 1023 / 100);
    else if (s >= 1 && s <= 26)
      right = b2 == 0 ? QString::asprintf("gV[VAR_%c]", 64 + s) : QString::asprintf("sub_io_get_gV(%d, VAR_%c)", b2, 64 + s);
    else if (s >= 27 && s <= 36)
      right = b2 == 0 ? QString::asprintf("gAD[CN%d]", s - 26) : QString::asprintf("sub_io_get_sensor(%d, CN%d)", b2, s - 26);
    return QString::asprintf("sub_io_get_sensor(%d, CN%d) ", b1, cn) + op + QLatin1Char(' ') + right;
  }
  if (s > 36) return QString();

  QString left;
  QString fixed;
  bool letterForm = false;
  if (mode == kModePing && page < kTimerPage) {
    left = QString::asprintf("get_ping(CN%d)", cn);
    fixed = QString::number(f.value * 10);
    letterForm = true;
  } else if (mode == kModeThermistor) {
    left = QString::asprintf("get_temp(gAD[CN%d])", cn);
    fixed = QString::number(f.value * 10);
  } else {
    left = QString::asprintf("gAD[CN%d]", cn);
    fixed = QString::number(f.value * 1023 / 100);
  }
  return left + QLatin1Char(' ') + op + QLatin1Char(' ') + SensorOperand(s, b2, fixed, letterForm);
}

QString DirectionCondition(const QWEAVE& b, const TSetupFlags& f) {
  const TDirectionFields d = DecodeDirection(ValuesOf(b));
  QString text;
  if (f.useHmc) text = QStringLiteral("judge_hmc(");
  else if (f.useDir) text = QString::asprintf("judge_dir(%d, ", d.axis);
  else if (f.useBno) text = QString::asprintf("judge_bno(%d, ", d.axis);
  text += d.targetVar == 0 ? QString::number(d.target) : QString::asprintf("gV[VAR_%c]", 64 + d.targetVar);
  text += d.toleranceVar == 0 ? QString::asprintf(", %d)", d.tolerance)
                              : QString::asprintf(", gV[VAR_%c])", 64 + d.toleranceVar);
  return text;
}

QString TimerCondition(const QWEAVE& b) {
  const TTimerFields f = DecodeTimer(ValuesOf(b));
  const QString right =
      f.variable == 0 ? QString::asprintf("%dL", f.time) : QString::asprintf("gV[VAR_%c]", 64 + f.variable);
  return QString::asprintf("get_timer(T%d) ", f.timer + 1) + CmpOp(f.comparison) + QLatin1Char(' ') + right;
}

QString CodeCondition(const QWEAVE& b) {
  // The C-code dialog stores "code  \t// comment": cut before the blanks.
  const int at = b.cmt.indexOf(QLatin1String("//"));
  if (at < 0) return b.cmt;
  return b.cmt.left(std::max(0, at - 3));
}

QString UssCondition(const QWEAVE& b) {
  const TUssFields f = DecodeUss(ValuesOf(b));
  const QString& op = CmpOp(f.judge);
  const QString right =
      f.variable == 0 ? QString::number(f.distance) : QString::asprintf("gV[VAR_%c]", 64 + f.variable);
  return QString::asprintf("get_Uss(USS%d) ", f.channel + 1) + op + QLatin1Char(' ') + right;
}

QString ReceiverCondition(const QWEAVE& b) {
  static const char* const names[16] = {"PSx_R1", "PSx_R2", "PSx_L1", "PSx_L2", "PSx_LU", "PSx_LR",
                                        "PSx_LD", "PSx_LL", "PSx_RU", "PSx_RR", "PSx_RD", "PSx_RL",
                                        "PSx_RJ%d", "PSx_R3", "PSx_LJ%d", "PSx_L3"};
  const TReceiverFields f = DecodeReceiver(ValuesOf(b));
  QString name;
  for (int bit = 15; bit >= 0; --bit) {
    if (f.keys & (1 << bit)) {
      name = (bit == 12 || bit == 14) ? QString::asprintf(names[bit], f.direction) : Fmt(names[bit]);
      break;
    }
  }
  return QStringLiteral("chk_vxk5830(") + name + QLatin1Char(')');
}

}  // namespace

QString CameraCondition(const QWEAVE& b) {
  const TCameraFields f = DecodeCamera(ValuesOf(b));
  if (f.signature == 0) return QStringLiteral("i2c_get_pixy()");
  QString text;
  if (f.position) {
    text = QString::asprintf("chk_pixydat_p(%d, 0x%04X)", f.signature, CameraCellMask(f.cells));
    if (f.sizeTest > 0) text += QLatin1String(" && ");
  }
  if (f.sizeTest == kCameraSmaller || f.sizeTest == kCameraLarger)
    text += QString::asprintf("get_pixydat_s(%d) ", f.signature) + CmpOp(f.sizeTest - 1) +
            QString::asprintf(" ((UINT)%d * (UINT)%d)", f.width, f.height);
  return text;
}

QString BuildCondition(const QWEAVE& b, int page, const TBoardSetup& setup) {
  switch (b.cno) {
    case kCondNone: return QStringLiteral("TRUE");
    case kCondSensor: return SensorCondition(b, page, setup);
    case kCondDirection: return DirectionCondition(b, setup.SetupFlags);
    case 30: return TimerCondition(b);
    case kVar:
    case kCondVarNamed: return VarBlockText(b, true, setup);
    case 33: return CodeCondition(b);
    case 34:
    case 35:
    case 36:
    case 37:
      return QString::asprintf("get_Led(%d) == ", b.val1) + CommonText::LedConst[OneBit(b.val2)];
    case 40:
      return QString::asprintf("get_Lat(CN%d) == ", b.val1 + 1) + CommonText::LevelConst[OneBit(b.val2)];
    case 43: return ReceiverCondition(b);
    case 44: return UssCondition(b);
    case kCondCamera: return CameraCondition(b);
    default: return QString();
  }
}

// ---------------------------------------------------------------------------
// Statements

namespace {

QString MotorStatement(const QWEAVE& b) {
  const TMotorFields f = DecodeMotor(ValuesOf(b));
  if (b.val3 == 0) return QString::asprintf("motor(%d, %d);", f.left, f.right);  // no variable stored at all
  if (f.leftVar == 0) return QString::asprintf("motor(%d, gV[VAR_%c]);", f.left, 64 + f.rightVar);
  if (f.rightVar == 0) return QString::asprintf("motor(gV[VAR_%c], %d);", 64 + f.leftVar, f.right);
  return QString::asprintf("motor(gV[VAR_%c], gV[VAR_%c]);", 64 + f.leftVar, 64 + f.rightVar);
}

QString WaitStatement(const QWEAVE& b) {
  const TTimerFields f = DecodeTimer(ValuesOf(b));
  const QString arg = f.variable == 0 ? QString::number(f.time) : QString::asprintf("(UINT)gV[%d]", f.variable - 1);
  return QStringLiteral("wait_ms(") + arg + QStringLiteral(");");
}

void EmitPwm(const QWEAVE& b, int level, Listing& out) {
  const TPwmFields f = DecodePwm(ValuesOf(b));
  for (int i = 0; i < kPwmOutputs; ++i) {
    const TPwmOutput o = DecodePwmOutput(f.code[i]);
    if (o.source == kPwmUnchanged) continue;
    if (o.source == kPwmDuty) {
      const char* form = o.reversed ? "gPwm[%d] = 0x%02X | 0x80;" : "gPwm[%d] = 0x%02X;";
      out.AddCodeLine(level, QString::asprintf(form, i, o.value));
    } else {
      const char v = static_cast<char>('A' + o.value);
      const char* form = o.reversed ? "gPwm[%d] = gV[VAR_%c] < 0 ? gV[VAR_%c] * -1 : gV[VAR_%c] | 0x80;"
                                    : "gPwm[%d] = gV[VAR_%c] < 0 ? (gV[VAR_%c] * -1) | 0x80 : gV[VAR_%c];";
      out.AddCodeLine(level, QString::asprintf(form, i, v, v, v));
    }
  }
  out.AddCodeLine(level, QStringLiteral("pwm_out();"));
}

QString LcdStatement(const QWEAVE& b) {
  const TLcdFields f = DecodeLcd(ValuesOf(b));
  const int line = f.line + 1;
  const int d1 = f.data[0];
  const int d2 = f.data[1];
  const int d3 = f.data[2];
  const int d4 = f.data[3];
  switch (f.format) {
    case kLcdText:
      return QString::asprintf("lcd_putX(%d, (ROMC *)\"", line) + CStringBody(b.cmt) + QStringLiteral("\");");
    case 1:
      if (d1 >= 1) return QString::asprintf("lcd_puts_var1(%d, VAR_%c);", line, 64 + d1);
      break;
    case 2:
      if (d1 >= 1 && d2 >= 1) return QString::asprintf("lcd_puts_var2(%d, VAR_%c, VAR_%c);", line, 64 + d1, 64 + d2);
      break;
    case 3:
      if (d1 >= 1 && d2 >= 1 && d3 >= 1)
        return QString::asprintf("lcd_puts_var3(%d, VAR_%c, VAR_%c, VAR_%c);", line, 64 + d1, 64 + d2, 64 + d3);
      break;
    case 4:
      if (d1 >= 1 && d2 >= 1 && d3 >= 1 && d4 >= 1)
        return QString::asprintf("lcd_puts_var4(%d, VAR_%c, VAR_%c, VAR_%c, VAR_%c);", line, 64 + d1, 64 + d2,
                                 64 + d3, 64 + d4);
      break;
    case kLcdSensors:
      if (d1 >= 27 && d2 >= 27 && d3 >= 27 && d4 >= 27)
        return QString::asprintf("lcd_puts_sensor(%d, CN%d, CN%d, CN%d, CN%d);", line, d1 - 26, d2 - 26, d3 - 26,
                                 d4 - 26);
      break;
    default:
      break;
  }
  return QString();  // an empty statement
}

QString UssStatement(const QWEAVE& b) {
  switch (DecodeUss(ValuesOf(b)).judge) {
    case kUssStop: return QStringLiteral("set_Uss(I2C_WCMD_STOP);");
    case kUssStart: return QStringLiteral("set_Uss(I2C_WCMD_START);");
    case kUssRead: return QStringLiteral("get_Uss(USS1);");
    default: return QString();  // an empty statement
  }
}

}  // namespace

void EmitStatement(const QWEAVE& b, int forNumber, int page, const TBoardSetup& setup, Listing& out) {
  const int level = b.level + 1;
  switch (b.sno) {
    case kEnd: out.AddCodeLine(level, QStringLiteral("}")); break;
    case kIf:
      out.AddCodeLine(level, QStringLiteral("if (") + BuildCondition(b, page, setup) + QStringLiteral(") {"));
      break;
    case kElseIf:
      out.AddCodeLine(level, QStringLiteral("} else if (") + BuildCondition(b, page, setup) + QStringLiteral(") {"));
      break;
    case kElse: out.AddCodeLine(level, QStringLiteral("} else {")); break;
    case kWhile:
      out.AddCodeLine(level, QStringLiteral("while (") + BuildCondition(b, page, setup) + QStringLiteral(") {"));
      break;
    case kFor: {
      const int k = forNumber;
      out.AddCodeLine(level, QString::asprintf("for (n%d = 0; n%d < %d; n%d++) {", k, k, b.val1, k));
      break;
    }
    case kContinue: out.AddCodeLine(level, QStringLiteral("continue;")); break;
    case kBreak: out.AddCodeLine(level, QStringLiteral("break;")); break;
    case kSubCall: out.AddCodeLine(level, QString::asprintf("user_sub_%d();", b.val1)); break;
    case kReturn: out.AddCodeLine(level, QStringLiteral("return;")); break;
    case kMotorVar:
    case kMotorStop:
    case kMotorFwd:
    case kMotorBwd:
    case kSpinLeft:
    case kSpinRight:
    case kTurnFwdLeft:
    case kTurnFwdRight:
    case kTurnBwdLeft:
    case kTurnBwdRight: out.AddCodeLine(level, MotorStatement(b)); break;
    case kWait: out.AddCodeLine(level, WaitStatement(b)); break;
    case kTimer: out.AddCodeLine(level, QString::asprintf("clr_timer(%d);", DecodeTimer(ValuesOf(b)).timer)); break;
    case kVar: out.AddCodeLine(level, VarBlockText(b, true, setup)); break;
    case kCode: out.AddCodeLine(level, EndLineSafely(b.cmt)); break;
    case kLedGreenOff:
    case kLedGreenOn:
    case kLedRedOff:
    case kLedRedOn:
      out.AddCodeLine(level, QString::asprintf("set_Led(%d, ", b.val1) + CommonText::LedConst[OneBit(b.val2)] +
                                 QStringLiteral(");"));
      break;
    case kPwm: EmitPwm(b, level, out); break;
    case kServo: {
      const TServoFields f = DecodeServo(ValuesOf(b));
      out.AddCodeLine(level, QString::asprintf("cn%d_servo(%d);", f.connector, ServoPulse(f.position)));
      break;
    }
    case kOut:
      out.AddCodeLine(level, QString::asprintf("set_Lat(CN%d, ", b.val1 + 1) +
                                 CommonText::LevelConst[OneBit(b.val2)] + QStringLiteral(");"));
      break;
    case kLcd: out.AddCodeLine(level, LcdStatement(b)); break;
    case kUss: out.AddCodeLine(level, UssStatement(b)); break;
    default: break;  // the set-up record, the receiver statement: no line
  }
}

// ---------------------------------------------------------------------------
// Functions

void EmitLoopCounters(const QWEAVE* const* blocks, int count, Listing& out) {
  QStringList names;
  for (int i = 0; i < count; ++i)
    if (blocks[i] && blocks[i]->sno == kFor) names.append(QStringLiteral("n") + QString::number(names.size() + 1));
  if (names.isEmpty()) return;
  out.AddNumbered(out.Indent(1) + QStringLiteral("int ") + names.join(',') +
                  QLatin1Char(';'));
}

void EmitProgram(const FunctionSource& f, const TBoardSetup& setup, Listing& out) {
  out.AddCodeLine(0, QStringLiteral("// Program Name : ") + f.programName);
  out.AddCodeLine(0, RuleLine());
  out.AddCodeLine(0, (f.isTop && f.page == 0) ? QStringLiteral("void user_main(void)")
                                               : QString::asprintf("void user_sub_%d(void)", f.page));
  out.AddCodeLine(0, QStringLiteral("{"));
  EmitLoopCounters(f.blocks, f.count, out);
  if (setup.SetupFlags.useVXK5830) out.AddCodeLine(0, QStringLiteral("stt_vxk5830();"));
  int forNumber = 0;
  for (int i = 0; i < f.count; ++i) {
    const QWEAVE* b = f.blocks[i];
    if (!b) continue;
    if (b->sno == kFor) ++forNumber;
    EmitStatement(*b, forNumber, f.page, setup, out);
  }
  out.AddCodeLine(0, QStringLiteral("}"));
  out.AddCodeLine(0, RuleLine());
}

QString ProgramNameFromPath(const QString& path) {
  QString name = path.mid(std::max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
  const int dot = name.lastIndexOf('.');
  if (dot >= 0) name.truncate(dot);
  return name + QStringLiteral(".C");
}

QString ProgramNameFromCaption(const QString& caption) {
  const int open = caption.indexOf(QLatin1String("[ "));
  const int close = caption.indexOf(QLatin1String(" ]"));
  if (open < 0 || close < 0) return caption;
  return caption.mid(open + 2, close - open - 2) + QStringLiteral(".C");
}

SubProgramList CollectSubPrograms(const QWEAVE* const* blocks, int count) {
  SubProgramList subs;
  for (int i = 0; i < count; ++i) {
    const QWEAVE* b = blocks[i];
    if (!b || b->cno != kSubCall) continue;
    bool listed = false;
    for (const auto& s : subs) listed = listed || s.first == b->val1;
    if (!listed) subs.emplace_back(b->val1, b->cmt);
  }
  return subs;
}

bool CallsTimerInterrupt(const QWEAVE* const* blocks, int count) {
  for (int i = 0; i < count; ++i)
    if (blocks[i] && blocks[i]->cno == kSubCall && blocks[i]->val1 == kTimerPage) return true;
  return false;
}

void EmitPrototypes(const SubProgramList& subs, Listing& out) {
  if (subs.empty()) return;
  out.AddCodeLine(0, QStringLiteral("// Functions"));
  out.AddCodeLine(0, RuleLine());
  for (const auto& s : subs) out.AddCodeLine(0, QString::asprintf("void user_sub_%d(void);", s.first));
  out.AddCodeLine(0, QStringLiteral("void user_main(void);"));
  out.AddCodeLine(0, RuleLine());
}

// ---------------------------------------------------------------------------
// Headers

QStringList DefineHeaderLines(const TBoardSetup& setup, int productNo, bool powerOnRun) {
  const TSetupFlags& f = setup.SetupFlags;
  QStringList lines;
  auto add = [&lines](const char* text) { lines.append(QString::fromLatin1(text)); };

  add(setup.Mcu2620 != 0 ? "#define MCU_2620" : "#define MCU_2520");
  switch (productNo) {
    case 0: add("#define p_KNIT"); break;
    case 1:
    case 2: add("#define HX9P"); break;
    case 3:
    case 4: add("#define e_NIMBUS"); break;
    default: break;
  }
  if (productNo >= 0 && productNo <= 4 && f.useLcd) add("#define USE_LCD");
  if (productNo == 4) add("#define PRODUCT \"e-lumora\"");

  if (setup.subIoOn) {
    const int id = setup.subIoId;
    if (id == 0) {
      add("#define USE_SUBIO");
    } else if (id >= 1 && id <= 8) {
      add("#define I2C_SLV");
      lines.append(QString::asprintf("#define SUB_ADRS\t0x%02X", 0x2E + 2 * id));
    }
  }

  auto perConnector = [&](int mode, const char* format, int first, int last) {
    for (int i = first; i <= last; ++i)
      if (setup.ConnMode[i] == mode) lines.append(QString::asprintf(format, i + 1));
  };
  perConnector(kModeOutL, "#define CN%d_OUT", 0, 9);
  perConnector(kModeOutH, "#define CN%d_OUTH", 0, 9);
  perConnector(kMode2Wire, "#define CN%d_IN2", 0, 9);
  perConnector(kModeServo, "#define CN%d_SERVO", 6, 7);
  perConnector(kModePing, "#define PING_CN%d", 6, 9);
  perConnector(kModeThermistor, "#define CN%d_THM", 0, 9);

  if (powerOnRun) add("#define PWRON_RUN");
  const std::pair<bool, const char*> options[] = {
      {f.useMcb, "#define USE_MCB"},         {f.useDir, "#define USE_DIR"},     {f.useHmc, "#define USE_HMC"},
      {f.useBno, "#define USE_BNO"},         {f.useClf, "#define USE_CLF"},     {f.useCls, "#define USE_CLS"},
      {f.useUss, "#define USE_USS"},         {f.usePixy, "#define USE_PIXY"},   {f.useQMRX, "#define USE_QMRX"},
      {f.useNB120, "#define USE_NB120"},     {f.useNB130, "#define USE_NB130"}, {f.useNB190, "#define USE_NB190"},
      {f.useVXK5830, "#define USE_VXK5830"}, {f.userIntr, "#define USER_INTR"},
  };
  for (const auto& [set, text] : options)
    if (set) add(text);
  return lines;
}

QString BuildFolderTail(const QString& buildDir) {
  const int at = buildDir.indexOf(QLatin1String("Build_V"));
  if (at >= 0) return buildDir.mid(at, std::max(0, static_cast<int>(buildDir.size()) - 1 - at));
  if (buildDir.size() <= 20) return QStringLiteral(" ... ") + buildDir;
  return QStringLiteral(" ... ") + buildDir.mid(buildDir.size() - 21, 20);
}

void WriteSourceHeader(const SourceHeaderText& h, const TBoardSetup& setup, Listing& out) {
  out.Clear();
  if (!h.viewOnly) {
    out.AddCodeLine(0, RuleLine());
    out.AddCodeLine(0, QStringLiteral("// Title: ") + h.title);
    out.AddCodeLine(0, QStringLiteral("// Build:") + h.mainCaption + QStringLiteral(" - [ ") +
                           BuildFolderTail(h.buildDir) + QStringLiteral(" ]"));
    out.AddCodeLine(0, RuleLine());
    const TSetupRec& rec = setup.SetupRec;
    out.AddCodeLine(0, QString::asprintf("// SetupVal:%06d-%06d-%06d,cmt:", rec.val1, rec.val2, rec.val3) + rec.cmt);
    for (int n = 1; n <= kConnCount; ++n)
      out.AddCodeLine(0, QString::asprintf("// CN%02d:", n) + setup.ConnName[n - 1]);
  }
  out.AddCodeLine(0, RuleLine());
  out.AddCodeLine(0, QStringLiteral("#include \"V_Main.h\""));
  out.AddCodeLine(0, QStringLiteral("#include \"V_I2C.h\""));
  out.AddCodeLine(0, QStringLiteral("#include \"V_SIO.h\""));
  out.AddCodeLine(0, QStringLiteral("#include \"V_EIO.h\""));
  out.AddCodeLine(0, RuleLine());
}

QString StripLinePrefix(const QString& line) {
  // The number grows with the listing: "001|" .. "999|", "1000|", and on past
  // 99999 lines; any run of digits before the first '|' is the prefix.
  int digits = 0;
  while (digits < line.size() && line[digits] >= QLatin1Char('0') && line[digits] <= QLatin1Char('9')) ++digits;
  return (digits < line.size() && line[digits] == QLatin1Char('|')) ? line.mid(digits + 1) : line;
}

bool SaveCodeLines(const QStringList& lines, const QString& path, QString* error) {
  QByteArray bytes;
  for (const QString& line : lines) {
    bytes += ToAnsi(StripLinePrefix(line));
    bytes += "\r\n";
  }
  return SaveFileBytes(path, bytes, error);
}

}  // namespace CodeGen
