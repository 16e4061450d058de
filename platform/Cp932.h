#pragma once
// Text on disk is Shift-JIS with the Windows extensions (code page 932).
// In memory every text is a QString; these convert at the file boundary.
#include <QByteArray>
#include <QString>

// Bytes in CP932 -> text. Bytes that are not valid CP932 become U+FFFD, so a
// damaged file never stops a reader.
QString FromAnsi(const QByteArray& bytes);
QString FromAnsi(const char* bytes, int length);

// Bytes that may come from either side: as UTF-8 when they are valid UTF-8
// (what Linux tools write), else as CP932.
QString FromUtf8OrAnsi(const QByteArray& bytes);

// Text -> CP932 bytes. A character CP932 cannot hold becomes '?'.
QByteArray ToAnsi(const QString& text);

// Length of the text in CP932 bytes (what an 8-bit string would count).
int AnsiLength(const QString& text);
