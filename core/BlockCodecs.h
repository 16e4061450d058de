#pragma once
// The packed values of a block, decoded into named fields and encoded back:
// one codec per block kind. Each of val1..val3 is a decimal number whose
// digits or digit groups are separate settings. A decoder takes the digits
// as they stand, also from a damaged file; what a field out of its range
// means is for its reader (dialog, caption, generator) to decide.
#include <cstdint>

// The three packed values of a block record, the edit buffer or a clipboard
// entry.
struct TBlockValues {
  int32_t val1 = 0;
  int32_t val2 = 0;
  int32_t val3 = 0;
  friend bool operator==(const TBlockValues&, const TBlockValues&) = default;
};

template <class Block>
TBlockValues ValuesOf(const Block& b) {
  return {b.val1, b.val2, b.val3};
}

template <class Block>
void StoreValues(Block& b, const TBlockValues& v) {
  b.val1 = v.val1;
  b.val2 = v.val2;
  b.val3 = v.val3;
}

// For the kinds that leave val3 as it was.
template <class Block>
void StoreFirstValues(Block& b, const TBlockValues& v) {
  b.val1 = v.val1;
  b.val2 = v.val2;
}

// Condition numbers (the cno of an IF, ELSE-IF or WHILE) that name no
// statement kind of their own.
enum ConditionNo : int {
  kCondNone = 1,         // unconditional loop
  kCondSensorOld = 13,   // connector sensor, the older number, edited as 14
  kCondSensor = 14,      // connector sensor compared with a value
  kCondDirection = 15,   // direction sensor
  kCondVarNamed = 32,    // variable compared with a named value
  kCondCamera = 45,      // camera block
};

// ---- servo --------------------------------------------------------------
// val1 = connector number * 10000 + position; val2, val3 unused.
struct TServoFields {
  int connector = 0;  // CN number as stored (7 or 8 on a valid block)
  int position = 0;   // 0..100 %
  friend bool operator==(const TServoFields&, const TServoFields&) = default;
};
TServoFields DecodeServo(const TBlockValues& v);
TBlockValues EncodeServo(const TServoFields& f);
// The board's pulse width in microseconds for a position.
inline int ServoPulse(int position) { return position * 20 + 500; }

// ---- camera -------------------------------------------------------------
// val1 = signature * 100000 + cells * 100 + size test; val2 = width * 1000 +
// height; val3 = 0. The cells are three decimal digits, one per row (the
// units digit the top row), each holding the row's three columns as bits
// 1, 2 and 4.
enum CameraSizeTest : int { kCameraNoSize = 0, kCameraSmaller = 1, kCameraLarger = 2 };
constexpr int kCameraCells = 9;
struct TCameraFields {
  int signature = 0;  // 0 "Get Pixy", 1..7
  bool position = false;  // a position test (cells digits above 0)
  int cells = 0;      // bit i: cell i + 1 (1..9, row by row)
  int sizeTest = 0;   // CameraSizeTest as stored (0..9 from a file)
  int width = 0;
  int height = 0;
  friend bool operator==(const TCameraFields&, const TCameraFields&) = default;
};
TCameraFields DecodeCamera(const TBlockValues& v);
// Signature 0 ("Get Pixy") encodes as all values 0.
TBlockValues EncodeCamera(const TCameraFields& f);
// A camera condition before its first edit: signature 1, the middle column,
// no size test, 50 x 50.
TCameraFields NewCameraFields();
// The cells as the board's mask: one nibble per row, top row lowest.
int CameraCellMask(int cells);

// ---- LCD ----------------------------------------------------------------
// val1 = line * 100000 + format * 10000 + data1 * 100 + data2;
// val2 = data3 * 10000 + data4 * 100; val3 unused. A data code is 0 none,
// 1..26 a variable A..Z, 27..36 a connector CN1..CN10.
enum LcdFormat : int { kLcdText = 0, kLcdSensors = 5 };  // 1..4: that many variables
constexpr int kLcdData = 4;
struct TLcdFields {
  int line = 0;    // 0 the first line, 1 the second
  int format = 0;  // LcdFormat, or 1..4 variables
  int data[kLcdData] = {};
  friend bool operator==(const TLcdFields&, const TLcdFields&) = default;
};
TLcdFields DecodeLcd(const TBlockValues& v);
TBlockValues EncodeLcd(const TLcdFields& f);

// ---- PWM ----------------------------------------------------------------
// Six output codes, two to a value: val1 = c1 * 1000 + c2, val2 = c3 * 1000 +
// c4, val3 = c5 * 1000 + c6. A code is 0..200 a duty value (200 brake),
// 201..399 reverse with a duty value, 400.. a variable, 500.. a variable
// reversed, 999 unchanged.
constexpr int kPwmOutputs = 6;
constexpr int kPwmReverse = 200;
constexpr int kPwmVarCode = 400;
constexpr int kPwmRevVarCode = 500;
constexpr int kPwmFirstUnused = 600;
constexpr int kPwmNotModified = 999;
struct TPwmFields {
  int code[kPwmOutputs] = {};
  friend bool operator==(const TPwmFields&, const TPwmFields&) = default;
};
TPwmFields DecodePwm(const TBlockValues& v);
TBlockValues EncodePwm(const TPwmFields& f);
// One output's code: left unchanged, a duty value or a variable, forwards or
// reversed. A duty value of 0 reversed (code 200) is the brake.
enum PwmSource : int { kPwmUnchanged = 0, kPwmDuty = 1, kPwmVariable = 2 };
struct TPwmOutput {
  int source = kPwmUnchanged;
  bool reversed = false;
  int value = 0;  // the duty value, or the variable (0 = A)
  friend bool operator==(const TPwmOutput&, const TPwmOutput&) = default;
};
TPwmOutput DecodePwmOutput(int code);
// An unchanged output encodes as kPwmNotModified.
int EncodePwmOutput(const TPwmOutput& o);

// ---- connector sensor condition (cno 14) ---------------------------------
// val1 = the fixed value; val2 = operand * 10000 + connector index * 10 +
// comparison; val3 = board * 100000 + operand's board * 10000. The operand
// is 0 the fixed value, 1..26 a variable A..Z, 27..36 a connector CN1..CN10;
// a board 0 is this board, 1.. a sub-I/O board.
struct TSensorFields {
  int value = 0;
  int operand = 0;
  int connector = 0;  // CN index 0..9
  int comparison = 0;  // index of the comparison texts
  int board = 0;
  int operandBoard = 0;
  friend bool operator==(const TSensorFields&, const TSensorFields&) = default;
};
TSensorFields DecodeSensor(const TBlockValues& v);
TBlockValues EncodeSensor(const TSensorFields& f);

// ---- direction sensor condition (cno 15) ---------------------------------
// val1 = target angle * 1000 + tolerance; val2 = axis * 100000 + target's
// variable * 1000 + tolerance's variable (0 the fixed number); val3 unused.
struct TDirectionFields {
  int target = 0;
  int tolerance = 0;
  int axis = 0;  // 0 direction, 1 pitch, 2 roll
  int targetVar = 0;
  int toleranceVar = 0;
  friend bool operator==(const TDirectionFields&, const TDirectionFields&) = default;
};
TDirectionFields DecodeDirection(const TBlockValues& v);
TBlockValues EncodeDirection(const TDirectionFields& f);

// ---- ultrasonic statement and condition ----------------------------------
// Condition: val1 = distance in mm; val2 = channel * 10000 + variable * 100 +
// comparison (the variable 0 the fixed distance). Statement: val1 = 0,
// val2 = the action.
enum UssAction : int { kUssStop = 0, kUssStart = 1, kUssRead = 2 };
struct TUssFields {
  int distance = 0;  // mm
  int channel = 0;   // USS1.. as 0..
  int variable = 0;
  int judge = 0;     // the comparison of a condition, the action of a statement
  friend bool operator==(const TUssFields&, const TUssFields&) = default;
};
TUssFields DecodeUss(const TBlockValues& v);
TBlockValues EncodeUss(const TUssFields& f);

// ---- wait, timer statement and timer condition ---------------------------
// val1 = the time in ms; val2 = timer * 10000 + variable * 100 + comparison
// (the variable 0 the fixed time); val3 unused.
constexpr int kNewTimeMs = 1000;  // a new wait or timer condition
struct TTimerFields {
  int time = 0;  // ms
  int timer = 0;  // T1.. as 0..
  int variable = 0;
  int comparison = 0;
  friend bool operator==(const TTimerFields&, const TTimerFields&) = default;
};
TTimerFields DecodeTimer(const TBlockValues& v);
TBlockValues EncodeTimer(const TTimerFields& f);

// ---- variable statement and comparison (cno 31, 32) ------------------------
// val1 = target * 10000 + relation * 1000 + operand * 10 + arithmetic;
// val2 = the typed number (cno 31) or the operand code of the value (cno 32);
// val3 = target's board * 100000 + operand's board * 10000.
struct TVarFields {
  int target = 0;    // variable 0..25
  int relation = 0;
  int operand = 0;   // operand code, 0 none
  int arith = 0;     // arithmetic operator, 0 none
  int value = 0;
  int targetBoard = 0;
  int operandBoard = 0;
  friend bool operator==(const TVarFields&, const TVarFields&) = default;
};
TVarFields DecodeVar(const TBlockValues& v);
TBlockValues EncodeVar(const TVarFields& f);

// ---- motor speed ------------------------------------------------------------
// val1 = left speed, val2 = right speed (-100..100); val3 = left variable *
// 1000 + right variable (0 the speed itself).
struct TMotorFields {
  int left = 0;
  int right = 0;
  int leftVar = 0;
  int rightVar = 0;
  friend bool operator==(const TMotorFields&, const TMotorFields&) = default;
};
TMotorFields DecodeMotor(const TBlockValues& v);
TBlockValues EncodeMotor(const TMotorFields& f);
// A new forward block before its first edit.
inline TMotorFields NewMotorFields() { return {50, 50, 0, 0}; }

// ---- controller receiver (cno 43) ------------------------------------------
// val1 = one key bit (1..0x4000), to which a pressed stick adds its press bit;
// val2 = the direction 1..8 of a tilted stick (0 none); val3 = 0.
constexpr int kReceiverRightStick = 0x1000;
constexpr int kReceiverRightPressed = 0x2000;
constexpr int kReceiverLeftStick = 0x4000;
constexpr int kReceiverLeftPressed = 0x8000;
struct TReceiverFields {
  int keys = 0;
  int direction = 0;
  friend bool operator==(const TReceiverFields&, const TReceiverFields&) = default;
};
TReceiverFields DecodeReceiver(const TBlockValues& v);
TBlockValues EncodeReceiver(const TReceiverFields& f);
