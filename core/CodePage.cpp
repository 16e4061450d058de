/*
 * Reads the I/O set-up out of a page's comment header, merges a new header into an existing text,
 * and loads and saves C files. ReadCodeHeader collects the values that SetupRecFromHeader turns
 * into a record, while WithNewCodeHeader matches old and new header lines by kind. ReadCodeFile
 * fills a CodeFileForm with the encoding and the raw bytes of the lines; WriteCodeFile takes bytes
 * from it and renews it after a save, so the same form has to go from the read to each later
 * write.
 */
#include "core/CodePage.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

#include "core/CodeGen.h"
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
  // Goes forward by whole characters, since a cut at a fixed byte could split one. With a limit of
  // 255, a two-byte character that starts at offset 254 would end at 256 and is left out. A lead
  // byte with nothing after it counts as one byte.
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
      // Offsets are 0-based: in "// SetupVal:111111-110000-000000,cmt:" the numbers start at 12,
      // 19 and 26, one dash apart, and the comment follows "cmt:" at 37.
      out.val[0] = NumberOr(Field(bytes, 12, 6), kDefaultSetupVal[0]);
      out.val[1] = NumberOr(Field(bytes, 19, 6), kDefaultSetupVal[1]);
      out.val[2] = NumberOr(Field(bytes, 26, 6), kDefaultSetupVal[2]);
      out.cmt = AnsiTail(bytes, 37, kMaxTextBytes);
    } else if (Field(bytes, 3, 2) == "CN") {
      const int n = NumberOr(Field(bytes, 5, 2), 1);
      // The number becomes an array index below, so a line such as "// CN11:" must be passed over
      // before that.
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

namespace {

// What a line of the header writer's is ("" for any other line): lines of one
// kind replace each other. An include is its own kind.
QString HeaderLineKind(const QString& line) {
  if (line == CodeGen::RuleLine()) return QStringLiteral("rule");
  if (line.startsWith(QLatin1String("// Title:"))) return QStringLiteral("title");
  if (line.startsWith(QLatin1String("// Build:"))) return QStringLiteral("build");
  if (line.startsWith(QLatin1String("// SetupVal:"))) return QStringLiteral("setup");
  // The kind keeps the two digits, so "// CN03:Ball" can only be replaced by the new line for
  // connector 3. The size test comes first because the characters up to index 7 are read.
  if (line.startsWith(QLatin1String("// CN")) && line.size() > 7 && line[5].isDigit() && line[6].isDigit() &&
      line[7] == QLatin1Char(':')) {
    const int n = line.mid(5, 2).toInt();
    if (n >= 1 && n <= kConnCount) return line.left(7);
  }
  if (line.startsWith(QLatin1String("#include"))) return line;
  return {};
}

// Lines the reader takes the set-up from.
bool IsSetupKind(const QString& kind) { return kind == QLatin1String("setup") || kind.startsWith(QLatin1String("// CN")); }

}  // namespace

QStringList WithNewCodeHeader(const QStringList& lines, const QStringList& header) {
  QStringList headerKinds;
  for (const QString& line : header) headerKinds << HeaderLineKind(line);
  const auto isHeaderInclude = [&](const QString& line) {
    return line.startsWith(QLatin1String("#include")) && header.contains(line);
  };

  int firstInclude = 0;
  while (firstInclude < lines.size() && !isHeaderInclude(lines[firstInclude])) ++firstInclude;
  if (firstInclude == lines.size()) return header + lines;
  int end = firstInclude;  // the old header's last line
  while (end < lines.size() && lines[end] != CodeGen::RuleLine()) ++end;
  // With no rule below the includes, the header ends at its last known include, so that the code
  // after it is not taken for header lines.
  if (end == lines.size()) {
    end = firstInclude;
    for (int i = firstInclude; i < lines.size(); ++i)
      if (isHeaderInclude(lines[i])) end = i;
  }

  // The old header's lines of the writer matched in order to the new header's
  // (the longest common sequence of kinds).
  const int n = end + 1;
  const int m = header.size();
  QStringList kinds;
  for (int i = 0; i < n; ++i) kinds << HeaderLineKind(lines[i]);
  // common[i][j] is the length of the longest match between the old lines from i on and the new
  // ones from j on. The extra row and column stay 0, which lets the fill from the end read i + 1
  // and j + 1 without a range check.
  std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
  // A line of no known kind has an empty kind and must not match, otherwise two such lines would
  // replace each other and the user's text would be lost.
  const auto matches = [&](int i, int j) { return !kinds[i].isEmpty() && kinds[i] == headerKinds[j]; };
  for (int i = n - 1; i >= 0; --i)
    for (int j = m - 1; j >= 0; --j)
      common[i][j] = matches(i, j) ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  QStringList out;
  const auto keepOrDrop = [&](int i) {
    if (!IsSetupKind(kinds[i])) out << lines[i];
  };
  int i = 0, j = 0;
  while (i < n && j < m) {
    if (matches(i, j)) {
      out << header[j++];
      ++i;
    } else if (common[i + 1][j] >= common[i][j + 1]) {
      keepOrDrop(i++);  // a line of the user's, or of an old header with no place in the new one
    } else {
      out << header[j++];  // a line the old header lacks
    }
  }
  while (i < n) keepOrDrop(i++);
  while (j < m) out << header[j++];
  return out + lines.mid(n);
}

bool TextHasInterruptSub(const QString& text) { return text.contains(QLatin1String("void user_sub_30(void)")); }

QStringList TextLines(const QString& text) {
  if (text.isEmpty()) return {};
  QStringList lines = text.split(QLatin1Char('\n'));
  // "a\nb\n" splits into "a", "b" and an empty piece; only that last piece is dropped, so empty
  // lines in front of it stay.
  if (text.endsWith(QLatin1Char('\n'))) lines.removeLast();
  return lines;
}

bool ReadCodeFile(const QString& path, QString& text, QString* error, CodeFileForm* form) {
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
  const TextEncoding encoding = DetectTextEncoding(bytes);
  if (encoding == TextEncoding::Utf8Bom) bytes.remove(0, kUtf8Bom.size());
  // The pairs must go before the single CR, or each CR LF would turn into two line ends.
  bytes.replace("\r\n", "\n");
  bytes.replace('\r', '\n');
  // Line by line: a line end is never part of a character in either encoding.
  const QList<QByteArray> lineBytes = bytes.split('\n');
  QStringList lines;
  lines.reserve(lineBytes.size());
  for (const QByteArray& line : lineBytes) lines << DecodeText(line, encoding);
  text = lines.join(QLatin1Char('\n'));
  if (form) {
    form->encoding = encoding;
    // The form may still hold the lines of an earlier read, which would supply wrong bytes at the
    // next write.
    form->lineBytes.clear();
    for (int i = 0; i < lines.size(); ++i) form->lineBytes[lines[i]] << lineBytes[i];
  }
  return true;
}

CodeWriteResult WriteCodeFile(const QString& path, const QStringList& lines, CodeFileForm* form) {
  CodeFileForm fresh;
  CodeFileForm& f = form ? *form : fresh;
  CodeWriteResult result;
  QByteArray bytes;
  if (f.encoding == TextEncoding::Utf8Bom) bytes += kUtf8Bom;
  // Gathered apart from the form, which is still being read in the loop and has to stay as it is
  // when the save fails.
  QHash<QString, QList<QByteArray>> written;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    QList<QByteArray>& done = written[line];
    QByteArray lineBytes;
    const auto read = f.lineBytes.constFind(line);
    if (read != f.lineBytes.constEnd()) {
      // The n-th line of a text takes the bytes of the n-th line read so.
      lineBytes = read->value(done.size(), read->constLast());
    } else {
      bool held = true;
      lineBytes = EncodeText(line, f.encoding, &held);
      // Leaves before anything is saved, so both the file and the form keep their former content.
      if (!held) {
        result.unheldLine = i;
        return result;
      }
    }
    done << lineBytes;
    bytes += lineBytes;
    bytes += "\r\n";
  }
  if (!SaveFileBytes(path, bytes, &result.error)) return result;
  f.lineBytes = std::move(written);
  result.written = true;
  return result;
}

QDateTime FileAge(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() ? info.lastModified() : QDateTime();
}

bool FileChangedSince(const QString& path, const QDateTime& stamp) {
  if (!stamp.isValid()) return false;
  const QDateTime age = FileAge(path);
  // A file that is gone, or whose time is equal to or older than the stamp, does not count as
  // changed.
  return age.isValid() && age > stamp;
}
