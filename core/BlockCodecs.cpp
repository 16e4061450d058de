/*
 * Turns the packed decimal values of a block into named fields and back, mostly by integer
 * division and remainder. The functions keep no state and clamp no field, so one too wide for its
 * digit group carries into the next when encoded. Digits that belong to no field are dropped on
 * decoding and written as 0. The brace lists fill structs by position, so their order must follow
 * the member order in the header.
 */
#include "core/BlockCodecs.h"

// ---- servo --------------------------------------------------------------

TServoFields DecodeServo(const TBlockValues& v) { return {v.val1 / 10000, v.val1 % 1000}; }

// Connector 7 at position 50 packs to 70050. The decoder reads back three position digits only.
TBlockValues EncodeServo(const TServoFields& f) { return {f.connector * 10000 + f.position, 0, 0}; }

// ---- camera -------------------------------------------------------------

namespace {

constexpr int kCameraRows = 3;

// The cells of three row digits; a digit's bits above 4 name no cell.
int CellsOfDigits(int digits) {
  // The units digit fills the lowest three bits, each further digit the next three: 222 gives 2 +
  // 16 + 128 = 146, cells 2, 5 and 8.
  int cells = 0;
  for (int row = 0; row < kCameraRows; ++row, digits /= 10) cells |= (digits % 10 & 7) << (3 * row);
  return cells;
}

int DigitsOfCells(int cells) {
  // Starts with the bottom row so that the top row ends up in the units digit: cell 9 alone (256)
  // gives 400.
  int digits = 0;
  for (int row = kCameraRows - 1; row >= 0; --row) digits = digits * 10 + ((cells >> (3 * row)) & 7);
  return digits;
}

}  // namespace

TCameraFields DecodeCamera(const TBlockValues& v) {
  TCameraFields f;
  f.signature = v.val1 / 100000;
  const int digits = (v.val1 / 100) % 1000;
  // Tests the digits before their bits above 4 are masked off, so a row digit 8 alone counts as a
  // position test with no cell.
  f.position = digits > 0;
  f.cells = f.position ? CellsOfDigits(digits) : 0;
  f.sizeTest = v.val1 % 10;
  f.width = v.val2 / 1000;
  f.height = v.val2 % 1000;
  return f;
}

TBlockValues EncodeCamera(const TCameraFields& f) {
  if (f.signature <= 0) return {};
  // Nonzero digits are what the decoder takes for a position test, so cells are stored only with
  // one. A test with no cell chosen comes back as none.
  const int digits = f.position ? DigitsOfCells(f.cells) : 0;
  return {f.signature * 100000 + digits * 100 + f.sizeTest, f.width * 1000 + f.height, 0};
}

TCameraFields NewCameraFields() {
  TCameraFields f;
  f.signature = 1;
  f.position = true;
  f.cells = (1 << 1) | (1 << 4) | (1 << 7);  // cells 2, 5 and 8
  f.sizeTest = kCameraNoSize;
  f.width = 50;
  f.height = 50;
  return f;
}

int CameraCellMask(int cells) {
  // Each row moves from three bits to four, leaving the top bit of its nibble 0: 146 becomes
  // 0x222.
  int mask = 0;
  for (int row = 0; row < kCameraRows; ++row) mask |= ((cells >> (3 * row)) & 7) << (4 * row);
  return mask;
}

// ---- LCD ----------------------------------------------------------------

TLcdFields DecodeLcd(const TBlockValues& v) {
  TLcdFields f;
  f.line = v.val1 / 100000;
  f.format = (v.val1 / 10000) % 10;
  f.data[0] = (v.val1 / 100) % 100;
  f.data[1] = v.val1 % 100;
  f.data[2] = (v.val2 / 10000) % 100;
  f.data[3] = (v.val2 / 100) % 100;
  return f;
}

TBlockValues EncodeLcd(const TLcdFields& f) {
  return {f.line * 100000 + f.format * 10000 + f.data[0] * 100 + f.data[1], f.data[2] * 10000 + f.data[3] * 100, 0};
}

// ---- PWM ----------------------------------------------------------------

TPwmFields DecodePwm(const TBlockValues& v) {
  TPwmFields f;
  const int32_t packed[3] = {v.val1, v.val2, v.val3};
  // Even indexes sit in the upper group, odd ones in the lower: val2 = 999402 gives code[2] = 999
  // and code[3] = 402.
  for (int i = 0; i < kPwmOutputs; ++i) f.code[i] = i % 2 == 0 ? packed[i / 2] / 1000 : packed[i / 2] % 1000;
  return f;
}

TBlockValues EncodePwm(const TPwmFields& f) {
  return {f.code[0] * 1000 + f.code[1], f.code[2] * 1000 + f.code[3], f.code[4] * 1000 + f.code[5]};
}

TPwmOutput DecodePwmOutput(int code) {
  // The ranges are tested from the top down, as each test relies on the higher ones having failed.
  // Code 503 is variable 3 reversed, 250 is duty 50 reversed.
  if (code >= kPwmFirstUnused) return {};
  if (code >= kPwmRevVarCode) return {kPwmVariable, true, code - kPwmRevVarCode};
  if (code >= kPwmVarCode) return {kPwmVariable, false, code - kPwmVarCode};
  if (code >= kPwmReverse) return {kPwmDuty, true, code - kPwmReverse};
  return {kPwmDuty, false, code};
}

int EncodePwmOutput(const TPwmOutput& o) {
  switch (o.source) {
    // A duty value must stay below 200 and a variable below 100, or the sum lands in the next code
    // range.
    case kPwmDuty: return (o.reversed ? kPwmReverse : 0) + o.value;
    case kPwmVariable: return (o.reversed ? kPwmRevVarCode : kPwmVarCode) + o.value;
    default: return kPwmNotModified;
  }
}

// ---- connector sensor condition ------------------------------------------

TSensorFields DecodeSensor(const TBlockValues& v) {
  TSensorFields f;
  f.value = v.val1;
  // For example, 270031 splits into operand 27, connector index 3 and comparison 1.
  f.operand = v.val2 / 10000;
  f.connector = (v.val2 / 10) % 10;
  f.comparison = v.val2 % 10;
  f.board = v.val3 / 100000;
  f.operandBoard = (v.val3 / 10000) % 10;
  return f;
}

TBlockValues EncodeSensor(const TSensorFields& f) {
  return {f.value, f.operand * 10000 + f.connector * 10 + f.comparison, f.board * 100000 + f.operandBoard * 10000};
}

// ---- direction sensor condition -------------------------------------------

TDirectionFields DecodeDirection(const TBlockValues& v) {
  return {v.val1 / 1000, v.val1 % 1000, v.val2 / 100000, (v.val2 / 1000) % 100, v.val2 % 100};
}

TBlockValues EncodeDirection(const TDirectionFields& f) {
  return {f.target * 1000 + f.tolerance, f.axis * 100000 + f.targetVar * 1000 + f.toleranceVar, 0};
}

// ---- ultrasonic ------------------------------------------------------------

TUssFields DecodeUss(const TBlockValues& v) { return {v.val1, v.val2 / 10000, (v.val2 / 100) % 100, v.val2 % 10}; }

TBlockValues EncodeUss(const TUssFields& f) {
  return {f.distance, f.channel * 10000 + f.variable * 100 + f.judge, 0};
}

// ---- timer ------------------------------------------------------------------

TTimerFields DecodeTimer(const TBlockValues& v) {
  return {v.val1, v.val2 / 10000, (v.val2 / 100) % 100, v.val2 % 10};
}

TBlockValues EncodeTimer(const TTimerFields& f) {
  return {f.time, f.timer * 10000 + f.variable * 100 + f.comparison, 0};
}

// ---- variable -------------------------------------------------------------

TVarFields DecodeVar(const TBlockValues& v) {
  return {v.val1 / 10000,  (v.val1 / 1000) % 10,   (v.val1 / 10) % 100,         v.val1 % 10,
          v.val2,          v.val3 / 100000,        (v.val3 / 10000) % 10};
}

TBlockValues EncodeVar(const TVarFields& f) {
  // Target 2, relation 1, operand 5 and operator 3 pack to 21053.
  return {f.target * 10000 + f.relation * 1000 + f.operand * 10 + f.arith, f.value,
          f.targetBoard * 100000 + f.operandBoard * 10000};
}

// ---- motor speed --------------------------------------------------------------

TMotorFields DecodeMotor(const TBlockValues& v) { return {v.val1, v.val2, (v.val3 / 1000) % 100, v.val3 % 100}; }

// Each speed has a value to itself, so a negative one keeps its sign.
TBlockValues EncodeMotor(const TMotorFields& f) { return {f.left, f.right, f.leftVar * 1000 + f.rightVar}; }

// ---- controller receiver ---------------------------------------------------------

TReceiverFields DecodeReceiver(const TBlockValues& v) { return {v.val1, v.val2}; }

TBlockValues EncodeReceiver(const TReceiverFields& f) { return {f.keys, f.direction, 0}; }
