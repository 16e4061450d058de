#pragma once
// The report lines of the board's monitor firmware and what the monitor
// windows show of them. Fields sit at fixed 1-based character positions; a
// field that is missing or not a decimal number takes its default, and every
// value is bounded before it is used to look anything up.
#include <QString>
#include <QVector>

#include <array>
#include <optional>

#include "core/SetupData.h"

// The characters of `line` from 1-based `pos`, at most `len` of them (fewer
// when the line ends first), read as a decimal whole number: optional blanks,
// an optional sign, digits. `fallback` when there is no such number.
int LineField(const QString& line, int pos, int len, int fallback);

// --- Sensor monitor: "CN1=" lines --------------------------------------------------------------

constexpr int kSensorLineMin = 90;   // shorter lines are ignored
constexpr int kSensorLineRed2 = 98;  // from this length the line carries the second red LED

struct TSensorReading {
  std::array<QString, kConnCount> rawText;  // the four value characters as they stand
  std::array<int, kConnCount> raw{};        // as a number, 0 when not a number
  bool green = true, red1 = true;           // LED state: the character "0" is off
  std::optional<bool> red2;                 // only on lines of 98 characters or more
};
// Nothing for a line shorter than 90 characters.
std::optional<TSensorReading> ParseSensorReading(const QString& line);

// What one connector shows for a raw value in its mode.
struct TConnValue {
  QString text;             // the value panel
  std::optional<int> bar;   // the bar's new position; unchanged when empty
  bool clearRaw = false;    // the raw panel is emptied (thermistor out of range)
  std::optional<bool> high; // outputs: HIGH (raw >= 500) or LOW
};
TConnValue ConnValue(int mode, int raw);

// The group box caption and its text colour (0x00BBGGRR) of connector n (1..10).
struct TConnCaption {
  QString text;
  unsigned colour;
  bool windowText;  // the colour of normal window text rather than `colour`
};
TConnCaption ConnCaption(int mode, int n);
bool IsOutputMode(int mode);

// --- Sensor monitor: "CNio:" lines ---------------------------------------------------------------

constexpr int kConnConfigMin = 15;

struct TConnConfig {
  std::array<int, kConnCount> modes{};
  bool subIoOn = false;
  int subIoId = 0;
  // The option flags whose keywords the line holds (the others stay as they are).
  QVector<bool TSetupFlags::*> flagsSet;
};
std::optional<TConnConfig> ParseConnConfigLine(const QString& line);
// Puts a configuration into the program's I/O set-up.
void ApplyConnConfig(const TConnConfig& config);

// --- Compass: "D:" lines ----------------------------------------------------------------------

struct TCompassReading {
  int direction = 999;  // degrees; 999 when not a number
  int pitch = 90;
  int roll = 90;
};
// `pitchFallback`: 90 for the 6D compass, 360 for the 9D compass.
TCompassReading ParseCompassLine(const QString& line, int pitchFallback);

// Which of the nine bar panels (1..9) lights for a pitch or roll index, and
// whether it is the blue middle panel: 0..3 light 1..4, 5..8 light 6..9, any
// other index lights the middle panel 5 in blue.
struct TBarLight {
  int panel;
  bool level;
};
TBarLight BarLight(int index);

// --- Ultrasonic: "U:" lines -------------------------------------------------------------------

constexpr int kUssChannels = 4;
// The four distances in millimetres, 0 when missing or not a number.
std::array<int, kUssChannels> ParseUssDistances(const QString& line);

// --- Camera: "#Pixy:" lines -------------------------------------------------------------------

constexpr int kPixyBlocks = 7;
struct TPixyBlock {
  int signature, x, y, w, h;
};
// The blocks of a line, in order; the list ends at the line's end or at a
// signature of 0 or not a number. A block whose signature has no colour
// (above 7, or below 0) is left out.
QVector<TPixyBlock> ParsePixyBlocks(const QString& line);
// "[%d]x:%3d(w:%3d), y:%3d(h:%3d) " of one block.
QString PixyBlockText(const TPixyBlock& block);

// --- Motor balance: "B:" lines ----------------------------------------------------------------

constexpr int kBalanceMax = 240;
constexpr int kStepMax = 20;
struct TBalance {
  int left = 0, right = 0, step = 1;
};
TBalance ParseBalanceLine(const QString& line);
// "B:%03d,%03d,%03d" for a track-bar position and a step.
QString BalanceCommand(int position, int step);
