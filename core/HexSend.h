#pragma once
// The HEX file as the download sends it: its lines, where the transfer stops,
// the load offset shown while sending, and the check that keeps a damaged
// file from reaching the board.
#include <QByteArray>
#include <QList>
#include <QString>

struct THexLine {
  QByteArray text;  // the line without its line end
  int end = 0;      // offset in the file reached after this line
};

// The lines to send, in file order. A line runs up to the next CR or LF (or
// the end of the data); line ends are not sent and empty lines are skipped.
QList<THexLine> HexSendLines(const QByteArray& data);

// The transfer stops after the line that holds the end-of-file record.
bool IsHexEndLine(const QByteArray& line);

// The record's 16-bit load offset (characters 4 to 7), or -1 when they are not
// four hexadecimal digits.
int HexLoadOffset(const QByteArray& line);

struct THexCheck {
  bool ok = true;
  int line = 0;  // 1-based number (among the lines sent) of the first bad line
  QString why;
};

// Checks the lines up to the one where the transfer stops: every one an Intel
// HEX record with a right length and checksum and a known type, and the last
// one the end-of-file record. Lines after it are never sent and not checked.
THexCheck CheckHexLines(const QList<THexLine>& lines);
