/*
 * Turns the board's report lines into values and display texts, and a balance setting into a
 * command line. LineField reads the numeric fields for the sensor, compass, distance, camera and
 * balance parsers, so a short or garbled line yields defaults instead of an access past its end.
 * The parsers only return structs; the connector set-up changes when ApplyConnConfig is called
 * with a parsed result. ConnValue and ConnCaption both pass the mode through KnownMode before
 * choosing a case.
 */
#include "core/MonitorLines.h"

#include <algorithm>
#include <utility>

namespace {

// Value positions (1-based) of CN1..CN10 in a "CN1=" line.
constexpr int kValuePos[kConnCount] = {5, 14, 23, 32, 41, 50, 59, 68, 77, 87};
// In order: the green LED, the first red one and the second red one.
constexpr int kLedPos[3] = {96, 97, 98};

// Blue is the high byte and red the low one, the reverse of the usual RRGGBB notation.
constexpr unsigned kBlue = 0xFF0000;
constexpr unsigned kGreen = 0x008000;
constexpr unsigned kRed = 0x0000FF;

// The LED character at `pos`: "0" is off, anything else (a missing one too) on.
bool LedOn(const QString& line, int pos) { return pos > line.size() || line.at(pos - 1) != QLatin1Char('0'); }

// A digit above `max` counts as invalid too: '9' with a maximum of 8 gives the fallback.
int DigitOr(QChar c, int max, int fallback) {
  const int d = c.digitValue();
  return c.isDigit() && d >= 0 && d <= max ? d : fallback;
}

// Each keyword is paired with the flag it sets. The line is searched for it as a plain substring,
// so a new keyword must not contain, or be contained in, another one.
const std::pair<const char*, bool TSetupFlags::*> kOptionKeywords[] = {
    {"USE_MCB", &TSetupFlags::useMcb},     {"USE_DIR", &TSetupFlags::useDir},
    {"USE_HMC", &TSetupFlags::useHmc},     {"USE_BNO", &TSetupFlags::useBno},
    {"USE_CLF", &TSetupFlags::useClf},     {"USE_CLS", &TSetupFlags::useCls},
    {"USE_USS", &TSetupFlags::useUss},     {"USE_LCD", &TSetupFlags::useLcd},
    {"USE_NB120", &TSetupFlags::useNB120}, {"USE_NB130", &TSetupFlags::useNB130},
    {"USE_NB190", &TSetupFlags::useNB190}, {"USE_VXK5830", &TSetupFlags::useVXK5830},
    {"USE_PIXY", &TSetupFlags::usePixy},
};

}  // namespace

int LineField(const QString& line, int pos, int len, int fallback) {
  if (pos < 1 || pos > line.size() || len <= 0) return fallback;
  // mid() stops at the line's end, so a four-character field with only "123" left still reads as
  // 123.
  const QString field = line.mid(pos - 1, len);
  int i = 0;
  while (i < field.size() && field.at(i) == QLatin1Char(' ')) ++i;
  bool negative = false;
  if (i < field.size() && (field.at(i) == QLatin1Char('-') || field.at(i) == QLatin1Char('+'))) {
    negative = field.at(i) == QLatin1Char('-');
    ++i;
  }
  // Nothing but blanks, or a sign without digits, is no number.
  if (i >= field.size()) return fallback;
  int value = 0;
  for (; i < field.size(); ++i) {
    const QChar c = field.at(i);
    // Blanks are accepted in front only: " -12" is -12, while "12 " gives the fallback.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return fallback;
    // Tested before the multiplication: the largest value let through becomes at most
    // 1,000,000,009, which fits an int.
    if (value > 100000000) return fallback;  // far beyond any field of the board
    value = value * 10 + (c.unicode() - '0');
  }
  return negative ? -value : value;
}

// --- Sensor lines --------------------------------------------------------------------------------

std::optional<TSensorReading> ParseSensorReading(const QString& line) {
  // 90 characters just hold CN10's value at 87 to 90. The LED characters may still be missing;
  // green and the first red then read as on, while red2 stays empty.
  if (line.size() < kSensorLineMin) return std::nullopt;
  TSensorReading r;
  for (int i = 0; i < kConnCount; ++i) {
    r.rawText[i] = line.mid(kValuePos[i] - 1, 4);
    r.raw[i] = LineField(line, kValuePos[i], 4, 0);
  }
  r.green = LedOn(line, kLedPos[0]);
  r.red1 = LedOn(line, kLedPos[1]);
  if (line.size() >= kSensorLineRed2) r.red2 = LedOn(line, kLedPos[2]);
  return r;
}

bool IsOutputMode(int mode) { return mode == kModeOutL || mode == kModeOutH; }

TConnValue ConnValue(int mode, int raw) {
  TConnValue v;
  switch (KnownMode(mode)) {
    case kModeOutL:
    case kModeOutH:
      // Whole division puts the border at exactly 500: 499 / 10 is 49, LOW.
      v.high = raw / 10 >= 50;
      v.text = *v.high ? QStringLiteral("HIGH") : QStringLiteral("LOW");
      break;
    case kModePing:
      v.text = QString::asprintf("%3dcm", raw / 10);
      v.bar = raw / 10;
      break;
    case kModeServo: {
      // A raw value of 500 is 0%, 1500 is 1000 / 20 = 50% and 2500 is 100%. Zero and negative
      // values are shown unscaled.
      const int percent = raw > 0 ? (raw - 500) / 20 : raw;
      v.text = QString::asprintf("%3d%%", percent);
      v.bar = percent;
      break;
    }
    case kModeThermistor:
      // 1499 still shows 149; from 1500 on the panel shows "--" and the bar, left without a value,
      // keeps its position.
      if (raw / 10 < 150) {
        v.text = QString::asprintf("%3d", raw / 10) + QString::fromUtf8("℃");
        v.bar = raw / 10;
      } else {
        v.text = QStringLiteral("--");
        v.clearRaw = true;
      }
      break;
    default: {
      // Inputs: the 10-bit value as a rounded percentage. The product is
      // formed in 64 bits so that no field of the line can overflow it.
      const long long percent = (static_cast<long long>(raw) * 1000 / 1023 + 5) / 10;
      // For raw 512: 512000 / 1023 = 500, plus 5 is 505, over 10 is 50%. The 2-wire mode has no
      // case of its own and is shown this way too.
      v.text = QString::asprintf("%3lld%%", percent);
      v.bar = static_cast<int>(percent);
      break;
    }
  }
  return v;
}

TConnCaption ConnCaption(int mode, int n) {
  const QString cn = QStringLiteral("CN") + QString::number(n);
  switch (KnownMode(mode)) {
    case kModeOutL:
    case kModeOutH: return {cn + QStringLiteral(" Output"), kBlue, false};
    case kModePing: return {cn + QStringLiteral(" PING"), kGreen, false};
    case kModeServo: return {cn + QStringLiteral(" Servo"), kBlue, false};
    case kMode2Wire: return {cn + QStringLiteral(" Input  2-Wire"), kRed, false};
    case kModeThermistor: return {cn + QStringLiteral(" Thermistor"), 0, true};
    default: return {cn, 0, true};
  }
}

// --- Connector configuration -------------------------------------------------------------------

std::optional<TConnConfig> ParseConnConfigLine(const QString& line) {
  if (line.size() < kConnConfigMin) return std::nullopt;
  TConnConfig c;
  // The modes are the ten characters after the five of "CNio:", which is why 15 is the least
  // length: the last index read is 14.
  for (int i = 0; i < kConnCount; ++i) c.modes[i] = DigitOr(line.at(5 + i), kModeThermistor, kModeInput);
  const int id = line.indexOf(QLatin1String("ID:"));
  if (id >= 0) {
    c.subIoOn = true;
    // "ID:" at the very end of the line, or followed by anything but 0 to 8, switches the sub I/O
    // on with ID 0.
    c.subIoId = id + 3 < line.size() ? DigitOr(line.at(id + 3), 8, 0) : 0;
  }
  for (const auto& [keyword, flag] : kOptionKeywords)
    if (line.contains(QLatin1String(keyword))) c.flagsSet.push_back(flag);
  return c;
}

void ApplyConnConfig(const TConnConfig& config) {
  // Modes and sub I/O are overwritten, but option flags are only ever switched on here; applying a
  // line never clears one.
  for (int i = 0; i < kConnCount; ++i) ConnMode[i] = config.modes[i];
  subIoOn = config.subIoOn;
  subIoId = config.subIoId;
  for (bool TSetupFlags::*flag : config.flagsSet) SetupFlags.*flag = true;
}

// --- Compass -----------------------------------------------------------------------------------

TCompassReading ParseCompassLine(const QString& line, int pitchFallback) {
  TCompassReading r;
  // Three-character fields with one character between them: "D:045,090,088" gives direction 45,
  // pitch 90 and roll 88.
  r.direction = LineField(line, 3, 3, 999);
  r.pitch = LineField(line, 7, 3, pitchFallback);
  r.roll = LineField(line, 11, 3, 90);
  return r;
}

TBarLight BarLight(int index) {
  if (index >= 0 && index <= 3) return {index + 1, false};
  if (index >= 5 && index <= 8) return {index + 1, false};
  return {5, true};
}

// --- Ultrasonic --------------------------------------------------------------------------------

std::array<int, kUssChannels> ParseUssDistances(const QString& line) {
  std::array<int, kUssChannels> mm{};
  // Four characters and a separator per channel, so the fields start at 3, 8, 13 and 18.
  for (int n = 0; n < kUssChannels; ++n) mm[n] = LineField(line, 3 + 5 * n, 4, 0);
  return mm;
}

// --- Camera ------------------------------------------------------------------------------------

QVector<TPixyBlock> ParsePixyBlocks(const QString& line) {
  QVector<TPixyBlock> blocks;
  for (int b = 0; b < kPixyBlocks; ++b) {
    // Each block takes 20 characters, so blocks start at 7, 27, 47 and so on, with their five
    // fields four characters apart.
    const int p = 7 + 20 * b;
    if (p >= line.size()) break;
    const int signature = LineField(line, p, 3, 0);
    if (signature == 0) break;
    // An unusable signature skips just this block; those after it are still read. kPixyBlocks
    // serves here as the highest signature as well.
    if (signature < 1 || signature > kPixyBlocks) continue;  // no colour for it
    blocks.push_back({signature, LineField(line, p + 4, 3, 0), LineField(line, p + 8, 3, 0),
                      LineField(line, p + 12, 3, 0), LineField(line, p + 16, 3, 0)});
  }
  return blocks;
}

QString PixyBlockText(const TPixyBlock& b) {
  return QString::asprintf("[%d]x:%3d(w:%3d), y:%3d(h:%3d) ", b.signature, b.x, b.w, b.y, b.h);
}

// --- Motor balance -----------------------------------------------------------------------------

TBalance ParseBalanceLine(const QString& line) {
  TBalance b;
  b.left = LineField(line, 3, 3, 0);
  b.right = LineField(line, 7, 3, 0);
  // A step that is missing, zero or negative becomes 1.
  b.step = std::max(1, LineField(line, 11, 3, 1));
  return b;
}

QString BalanceCommand(int position, int step) {
  // The sign picks the side and the other side is 0: position -35 with step 5 gives
  // "B:035,000,005".
  const int left = position < 0 ? -position : 0;
  const int right = position > 0 ? position : 0;
  return QString::asprintf("B:%03d,%03d,%03d", left, right, step);
}
