#pragma once
// Short texts every unit shares. One table, built once, never changed.
#include <QString>

namespace CommonText {
extern const QString UserDir[5];       // user folder of each edition, with a trailing '\'
extern const QString LedName[4];       // board LEDs by number
extern const QString OnOffText[2];     // LED state
extern const QString LowHighText[2];   // output level
extern const QString AxisText[3];      // direction sensor axes
extern const QString StopStartText[2]; // ultrasonic stop/start
extern const QString CmpOpText[3];     // comparison operators
extern const QString LedConst[2];      // C constants of LED states
extern const QString LevelConst[2];    // C constants of output levels
extern const QString LangFileName[2];  // default message-list files

// Bounded lookup for an index that may come from a file or a board: an index
// outside the table gives an empty text.
template <int N>
const QString& At(const QString (&table)[N], int index) {
  static const QString empty;
  return (index >= 0 && index < N) ? table[index] : empty;
}
}  // namespace CommonText
