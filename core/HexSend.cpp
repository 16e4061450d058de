/*
 * Splits a HEX file into lines and judges them before they are sent. CheckHexLines walks the list
 * from HexSendLines, puts each line through RecordFault and stops at the first one IsHexEndLine
 * accepts, so nothing behind that line is judged.
 */
#include "core/HexSend.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte at character `at` (two digits), or -1.
int HexByteAt(const QByteArray& line, int at) {
  if (at + 1 >= line.size()) return -1;
  const int high = HexDigit(line[at]), low = HexDigit(line[at + 1]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Why `line` is not a sound Intel HEX record ("" when it is one).
QString RecordFault(const QByteArray& line) {
  if (!line.startsWith(':')) return QStringLiteral("not a record");
  // The shortest record is the colon and five bytes (count, two offset bytes, type, checksum): 1 +
  // 10 = 11 characters. Whole digit pairs keep the size odd.
  if (line.size() < 11 || line.size() % 2 == 0) return QStringLiteral("bad length");
  int sum = 0;
  for (int at = 1; at < line.size(); at += 2) {
    const int byte = HexByteAt(line, at);
    if (byte < 0) return QStringLiteral("not hexadecimal");
    sum += byte;
  }
  // The count byte covers the data alone: a count of 3 needs 11 + 6 = 17 characters.
  if (line.size() != 11 + 2 * HexByteAt(line, 1)) return QStringLiteral("bad length");
  if ((sum & 0xFF) != 0) return QStringLiteral("bad checksum");
  if (HexByteAt(line, 7) > 5) return QStringLiteral("unknown record type");
  return QString();
}

}  // namespace

QList<THexLine> HexSendLines(const QByteArray& data) {
  QList<THexLine> lines;
  int at = 0;
  while (at < data.size()) {
    int end = at;
    while (end < data.size() && data[end] != '\r' && data[end] != '\n') ++end;
    if (end > at) lines.append({data.mid(at, end - at), end});
    at = end + 1;
  }
  return lines;
}

bool IsHexEndLine(const QByteArray& line) { return line.contains(":00"); }

int HexLoadOffset(const QByteArray& line) {
  const int high = HexByteAt(line, 3), low = HexByteAt(line, 5);
  return high < 0 || low < 0 ? -1 : high * 256 + low;
}

THexCheck CheckHexLines(const QList<THexLine>& lines) {
  for (int i = 0; i < lines.size(); ++i) {
    const QByteArray& line = lines[i].text;
    const QString fault = RecordFault(line);
    if (!fault.isEmpty()) return {false, i + 1, fault};
    if (IsHexEndLine(line)) {
      // After RecordFault, ":00" can only be the line's start, a count of zero. Such a record of
      // another type would end the transfer early.
      if (HexByteAt(line, 7) != 1) return {false, i + 1, QStringLiteral("empty record before the end")};
      return {};
    }
  }
  return {false, static_cast<int>(lines.size()) + 1, QStringLiteral("no end-of-file record")};
}
