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
