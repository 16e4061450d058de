#include "core/CodePage.h"

#include <QFile>
#include <QFileInfo>

#include "core/SetupCodec.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/IniFile.h"

namespace {

constexpr int kMaxTextBytes = 255;

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// At most `limit` bytes from `from` on, never ending inside a double-byte
// character.
QString AnsiTail(const QByteArray& bytes, int from, int limit) {
  if (from >= bytes.size()) return {};
  const QByteArray tail = bytes.mid(from);
  int end = 0;
  while (end < tail.size()) {
    const int step = IsLeadByte(static_cast<unsigned char>(tail[end])) && end + 1 < tail.size() ? 2 : 1;
    if (end + step > limit) break;
    end += step;
  }
  return FromAnsi(tail.left(end));
}

// Bytes `from`..`from + count - 1` (0-based) as text.
QByteArray Field(const QByteArray& bytes, int from, int count) { return bytes.mid(from, count); }

// A number as the profile rules read it, else the default.
int NumberOr(const QByteArray& field, int fallback) {
  int value = 0;
  return ParseIniInteger(QString::fromLatin1(field), value) ? value : fallback;
}

}  // namespace

CodeHeaderValues ReadCodeHeader(const QStringList& lines) {
  CodeHeaderValues out;
  for (const QString& line : lines) {
    const QByteArray bytes = ToAnsi(line);
    if (Field(bytes, 3, 9) == "SetupVal:") {
      out.hasSetup = true;
      out.val[0] = NumberOr(Field(bytes, 12, 6), kDefaultSetupVal[0]);
      out.val[1] = NumberOr(Field(bytes, 19, 6), kDefaultSetupVal[1]);
      out.val[2] = NumberOr(Field(bytes, 26, 6), kDefaultSetupVal[2]);
      out.cmt = AnsiTail(bytes, 37, kMaxTextBytes);
    } else if (Field(bytes, 3, 2) == "CN") {
      const int n = NumberOr(Field(bytes, 5, 2), 1);
      if (n < 1 || n > kConnCount) continue;
      out.nameSet[n - 1] = true;
      out.name[n - 1] = AnsiTail(bytes, 8, kMaxTextBytes);
    } else if (bytes.startsWith("#include")) {
      break;
    }
  }
  return out;
}

TSetupRec SetupRecFromHeader(const CodeHeaderValues& header) {
  TSetupRec rec;
  rec.val1 = header.val[0];
  rec.val2 = header.val[1];
  rec.val3 = header.val[2];
  rec.cmt = header.cmt;
  rec.cno = SetupCnoOf(rec.val2);
  return rec;
}

QStringList WithoutCodeHeader(const QStringList& lines) {
  const auto isInclude = [](const QString& line) { return line.startsWith(QLatin1String("#include")); };
  int firstInclude = 0;
  while (firstInclude < lines.size() && !isInclude(lines[firstInclude])) ++firstInclude;
  // No header here: the text is the user's and stays whole.
  if (firstInclude == lines.size()) return lines;
  int includesEnd = firstInclude;
  while (includesEnd < lines.size() && isInclude(lines[includesEnd])) ++includesEnd;
  for (int i = includesEnd; i < lines.size(); ++i)
    if (lines[i].startsWith(QLatin1String("//--------"))) return lines.mid(i + 1);
  // The includes without their closing rule: only the header's lines go.
  return lines.mid(includesEnd);
}

bool TextHasInterruptSub(const QString& text) { return text.contains(QLatin1String("void user_sub_30(void)")); }

QStringList TextLines(const QString& text) {
  if (text.isEmpty()) return {};
  QStringList lines = text.split(QLatin1Char('\n'));
  if (text.endsWith(QLatin1Char('\n'))) lines.removeLast();
  return lines;
}

bool ReadCodeFile(const QString& path, QString& text, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return false;
  }
  bytes.replace("\r\n", "\n");
  bytes.replace('\r', '\n');
  text = FromAnsi(bytes);
  return true;
}

bool WriteCodeFile(const QString& path, const QStringList& lines, QString* error) {
  QByteArray bytes;
  for (const QString& line : lines) {
    bytes += ToAnsi(line);
    bytes += "\r\n";
  }
  return SaveFileBytes(path, bytes, error);
}

QDateTime FileAge(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() ? info.lastModified() : QDateTime();
}

bool FileChangedSince(const QString& path, const QDateTime& stamp) {
  if (!stamp.isValid()) return false;
  const QDateTime age = FileAge(path);
  return age.isValid() && age > stamp;
}
