/*
 * Compares what a block drives or reads with what the board set-up provides, and words the
 * differences for a list. CollectMisfits walks a page's blocks, SetupMisses treats each as a
 * condition or a statement, and the matching function decodes its values and states the needs to a
 * Needs collector. The collector keeps only what the set-up lacks, so an empty result means that
 * the block fits.
 */
#include "core/SetupFit.h"

#include <QStringList>

#include <algorithm>

#include "core/BlockCodecs.h"

namespace {

// Operand codes of the variable blocks (see VarBlockText).
constexpr int kFirstBoardOperand = 1;   // A..Z, timers and connectors may come from another board
constexpr int kLastBoardOperand = 40;
constexpr int kFirstCompassOperand = 41;  // direction, pitch, roll
constexpr int kFirstUssOperand = 44;      // USS1..

// Gathers the unmet needs of one block. It holds the set-up by reference, so the set-up has to
// outlive it.
class Needs {
 public:
  explicit Needs(const TBoardSetup& setup) : setup_(setup) {}

  void Output(int cn) {
    const int mode = Mode(cn);
    if (mode != kModeOutL && mode != kModeOutH) Add({SetupNeed::Output, cn});
  }
  // The library drives servos on CN7 and CN8 only.
  void Servo(int cn) {
    if ((cn != 7 && cn != 8) || Mode(cn) != kModeServo) Add({SetupNeed::Servo, cn});
  }
  // Output and Servo do not belong here: they depend on a connector, and would fall to the default
  // and be recorded as missing with connector 0.
  void Device(SetupNeed need) {
    const TSetupFlags& f = setup_.SetupFlags;
    bool present = false;
    switch (need) {
      case SetupNeed::Lcd: present = f.useLcd; break;
      case SetupNeed::MotorBoard: present = f.useMcb; break;
      case SetupNeed::Ultrasonic: present = f.useUss; break;
      case SetupNeed::Compass: present = f.useDir || f.useHmc || f.useBno; break;
      case SetupNeed::Receiver: present = f.useVXK5830; break;
      case SetupNeed::Camera: present = f.usePixy; break;
      // Board number 0 marks the master, so a board with another number misses this need even with
      // sub-I/O on.
      case SetupNeed::SubIoMaster: present = setup_.subIoOn && setup_.subIoId == 0; break;
      default: break;
    }
    if (!present) Add({need, 0});
  }
  // A value source of a variable block.
  void Operand(int code) {
    // The higher range is tested first because its codes also pass the second test: 45 needs the
    // ultrasonic sensor, 42 a compass, and 40 or less no device.
    if (code >= kFirstUssOperand)
      Device(SetupNeed::Ultrasonic);
    else if (code >= kFirstCompassOperand)
      Device(SetupNeed::Compass);
  }

  std::vector<SetupMiss> Sorted() {
    std::stable_sort(misses_.begin(), misses_.end(),
                     [](const SetupMiss& a, const SetupMiss& b) { return a.need < b.need; });
    return misses_;
  }

 private:
  // Connector numbers count from 1. One outside 1..kConnCount gives -1 instead of reading past the
  // array, and so ends up as a miss.
  int Mode(int cn) const { return cn >= 1 && cn <= kConnCount ? setup_.ConnMode[cn - 1] : -1; }
  void Add(const SetupMiss& miss) {
    // Two misses are equal when need and connector both match, so a compass read twice is listed
    // once.
    if (std::find(misses_.begin(), misses_.end(), miss) == misses_.end()) misses_.push_back(miss);
  }

  const TBoardSetup& setup_;
  std::vector<SetupMiss> misses_;
};

// A variable statement or condition: the operands its C text reads and the
// boards it reaches (as VarBlockText writes them).
void VariableNeeds(const QWEAVE& b, Needs& needs) {
  const TVarFields f = DecodeVar(ValuesOf(b));
  if (f.operand > 0) needs.Operand(f.operand);
  // Without an operand the value stands alone; with one it counts only when arith is at least 1.
  // Operand 44 with arith 0 therefore needs the ultrasonic sensor, whatever value holds.
  const bool valueUsed = f.operand <= 0 || f.arith >= 1;
  if (valueUsed && b.cno == kCondVarNamed) needs.Operand(f.value);
  const bool operandFromBoard =
      f.operandBoard != 0 && f.operand >= kFirstBoardOperand && f.operand <= kLastBoardOperand;
  if (f.targetBoard != 0 || operandFromBoard) needs.Device(SetupNeed::SubIoMaster);
}

// A connector sensor condition (as its condition text reads the boards).
void SensorNeeds(const QWEAVE& b, int page, Needs& needs) {
  const TSensorFields f = DecodeSensor(ValuesOf(b));
  const bool operandFromBoard = f.operandBoard != 0 && f.operand >= 1 && f.operand <= 36;
  // The condition's own board counts only on pages below kTimerPage, while a board given for the
  // operand counts on whichever page.
  if ((f.board >= 1 && page < kTimerPage) || operandFromBoard) needs.Device(SetupNeed::SubIoMaster);
}

void ConditionNeeds(const QWEAVE& b, int page, Needs& needs) {
  switch (b.cno) {
    case kCondSensor: SensorNeeds(b, page, needs); break;
    case kCondDirection: needs.Device(SetupNeed::Compass); break;
    case kVar:
    case kCondVarNamed: VariableNeeds(b, needs); break;
    // val1 counts connectors from 0, so 2 asks for CN3.
    case kOut: needs.Output(b.val1 + 1); break;
    case kReceiver: needs.Device(SetupNeed::Receiver); break;
    case kUss: needs.Device(SetupNeed::Ultrasonic); break;
    case kCondCamera: needs.Device(SetupNeed::Camera); break;
    default: break;
  }
}

void StatementNeeds(const QWEAVE& b, Needs& needs) {
  switch (b.sno) {
    case kVar: VariableNeeds(b, needs); break;
    case kPwm: needs.Device(SetupNeed::MotorBoard); break;
    case kServo: needs.Servo(DecodeServo(ValuesOf(b)).connector); break;
    case kOut: needs.Output(b.val1 + 1); break;
    case kLcd: needs.Device(SetupNeed::Lcd); break;
    case kUss: needs.Device(SetupNeed::Ultrasonic); break;
    default: break;
  }
}

QString PageName(int page) { return page == 0 ? QStringLiteral("Main") : QStringLiteral("Sub-%1").arg(page); }

}  // namespace

std::vector<SetupMiss> SetupMisses(const QWEAVE& b, int page, const TBoardSetup& setup) {
  Needs needs(setup);
  // These three kinds are judged by their cno, the rest by their sno.
  if (b.sno == kIf || b.sno == kElseIf || b.sno == kWhile)
    ConditionNeeds(b, page, needs);
  else
    StatementNeeds(b, needs);
  return needs.Sorted();
}

QString SetupNeedText(const SetupMiss& miss) {
  switch (miss.need) {
    case SetupNeed::Output: return QStringLiteral("CN%1 Out (L) / Out (H)").arg(miss.connector);
    case SetupNeed::Servo: return QStringLiteral("CN%1 Servo").arg(miss.connector);
    case SetupNeed::Lcd: return QStringLiteral("16x2:LCD");
    case SetupNeed::MotorBoard: return QStringLiteral("6chMCB");
    case SetupNeed::Ultrasonic: return QStringLiteral("4chUSS");
    case SetupNeed::Compass: return QStringLiteral("6D-Cmp / HMC6352 / 9D-Cmp");
    case SetupNeed::Receiver: return QStringLiteral("VXK5830");
    case SetupNeed::Camera: return QStringLiteral("Pixy Cam.");
    case SetupNeed::SubIoMaster: return QStringLiteral("I2C I/O ID Setup: I/O[0]:Master");
  }
  return QString();
}

void CollectMisfits(const QWEAVE* const* blocks, int count, int page, const TBoardSetup& setup,
                    std::vector<SetupMisfit>& out) {
  for (int i = 0; i < count; ++i) {
    // Empty slots are skipped but still counted, so the index stays the block's position on the
    // page.
    if (!blocks[i]) continue;
    std::vector<SetupMiss> misses = SetupMisses(*blocks[i], page, setup);
    if (!misses.empty()) out.push_back({page, i, std::move(misses)});
  }
}

QString SetupMisfitLine(const SetupMisfit& misfit) {
  QStringList needs;
  for (const SetupMiss& miss : misfit.misses) needs << SetupNeedText(miss);
  return PageName(misfit.page) + QString::asprintf("  %03d: ", misfit.index + 1) + needs.join(QStringLiteral(", "));
}
