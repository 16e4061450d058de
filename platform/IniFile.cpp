/*
 * Reads a settings file into a list of lines and answers lookups and edits from that list. The
 * constructor loads and decodes the file once; reads then search the lines in memory, so nothing
 * is parsed ahead or cached. Lookups go through FindSection, which gives a range of lines, and
 * FindKey, which gives a line index that holds only until lines_ changes. Writes alter a line or
 * insert one, then Save puts the whole list back on disk; if that fails, the list returns to its
 * former state.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

#include "platform/Cp932.h"
#include "platform/FileSave.h"

namespace {

bool IsBlank(QChar ch) { return ch == u' ' || ch == u'\t'; }

QString TrimBlanks(const QString& text) {
  qsizetype from = 0, to = text.size();
  while (from < to && IsBlank(text[from])) ++from;
  while (to > from && (IsBlank(text[to - 1]) || text[to - 1] == u'\r')) --to;
  return text.mid(from, to - from);
}

// The name of a "[section]" line; nothing for any other line.
std::optional<QString> SectionName(const QString& line) {
  const QString t = TrimBlanks(line);
  if (!t.startsWith(u'[')) return std::nullopt;
  // Text after the bracket is ignored, and a missing bracket is tolerated: "[Main" gives "Main",
  // as "[Main] x" does.
  qsizetype close = t.indexOf(u']');
  if (close < 0) close = t.size();
  return TrimBlanks(t.mid(1, close - 1));
}

// Splits a "key=value" line; false for a line that holds no entry.
bool SplitEntry(const QString& line, QString& key, QString& value) {
  // The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c".
  const qsizetype eq = line.indexOf(u'=');
  if (eq < 0) return false;
  key = TrimBlanks(line.left(eq));
  if (key.isEmpty() || key.startsWith(u';')) return false;
  value = TrimBlanks(line.mid(eq + 1));
  return true;
}

// `stored` comes already trimmed from SectionName or SplitEntry, so only the caller's name is
// trimmed here.
bool SameName(const QString& stored, const QString& wanted) {
  return stored.compare(wanted.trimmed(), Qt::CaseInsensitive) == 0;
}

QString ValueText(QString text) {
  if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front())
    text = text.mid(1, text.size() - 2);
  if (text.size() > TIniFile::kMaxValueLength) {
    int cut = TIniFile::kMaxValueLength;
    // Cutting between the halves of a surrogate pair would leave a broken character, so the result
    // is then 2046 units long.
    if (text[cut - 1].isHighSurrogate()) --cut;
    text.truncate(cut);
  }
  return text;
}

}  // namespace

// Takes off a sign, then a base prefix, then checks the digits: "-$10" gives -16. `value` is left
// untouched when the result is false.
bool ParseIniInteger(const QString& text, int& value) {
  QString t = text.trimmed();
  bool negative = false;
  if (t.startsWith('-') || t.startsWith('+')) {
    negative = t.startsWith('-');
    t.remove(0, 1);
  }
  int base = 10;
  if (t.startsWith('$')) {
    base = 16;
    t.remove(0, 1);
  } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    t.remove(0, 2);
  }
  if (t.isEmpty()) return false;
  // toULongLong would itself accept a further sign or surrounding blanks; this check refuses such
  // text, "--5" for example.
  for (QChar ch : t) {
    const bool ok = base == 10 ? (ch >= '0' && ch <= '9') : QStringLiteral("0123456789abcdefABCDEF").contains(ch);
    if (!ok) return false;
  }
  bool ok = false;
  const qulonglong magnitude = t.toULongLong(&ok, base);
  if (!ok) return false;
  if (base == 16) {
    // Up to eight hex digits, read as the 32-bit pattern they spell.
    if (magnitude > 0xFFFFFFFFull) return false;
    // "$FFFFFFFF" therefore gives -1.
    const int bits = static_cast<int>(static_cast<quint32>(magnitude));
    value = negative ? -bits : bits;
    return true;
  }
  // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
  if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return false;
  value = negative ? static_cast<int>(-static_cast<qlonglong>(magnitude)) : static_cast<int>(magnitude);
  return true;
}

TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) {
  QFile file(fileName_);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  const QString text = bytes.startsWith(kUtf8Bom) ? QString::fromUtf8(bytes.mid(kUtf8Bom.size())) : FromAnsi(bytes);
  if (text.isEmpty()) return;
  lines_ = text.split(u'\n');
  // The split leaves an empty piece after a final line break; kept, it would become an extra blank
  // line at the next save.
  if (text.endsWith(u'\n')) lines_.removeLast();
  for (QString& line : lines_)
    if (line.endsWith(u'\r')) line.chop(1);
}

TIniFile::Range TIniFile::FindSection(const QString& section) const {
  Range range;
  for (int i = 0; i < lines_.size(); ++i) {
    const std::optional<QString> name = SectionName(lines_[i]);
    if (!name) continue;
    // Tested before the name is compared, so a second section of the same name also ends the first
    // and is never searched.
    if (range.header >= 0) {
      range.end = i;
      return range;
    }
    if (SameName(*name, section)) range.header = i;
  }
  range.end = lines_.size();
  return range;
}

int TIniFile::FindKey(const Range& range, const QString& key) const {
  if (range.header < 0) return -1;
  QString k, v;
  for (int i = range.header + 1; i < range.end; ++i)
    if (SplitEntry(lines_[i], k, v) && SameName(k, key)) return i;
  return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  const int line = FindKey(FindSection(section), key);
  if (line < 0) return defaultValue;
  QString k, v;
  SplitEntry(lines_[line], k, v);
  return ValueText(v);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
  int value = 0;
  // A missing key reads as empty text, which fails to parse and so gives the default, as an empty
  // value does.
  return ParseIniInteger(ReadString(section, key, QString()), value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString& section) const { return FindSection(section).header >= 0; }

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return FindKey(FindSection(section), key) >= 0;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const QStringList before = lines_;
  const Range range = FindSection(section);
  const int line = FindKey(range, key);
  if (line >= 0) {
    QString k, v;
    SplitEntry(lines_[line], k, v);
    // The key keeps the file's spelling, not the caller's; blanks around it and quotes around the
    // old value go.
    lines_[line] = k + u'=' + value;
  } else {
    const QString entry = key.trimmed() + u'=' + value;
    if (range.header < 0) {
      lines_.append(u'[' + section.trimmed() + u']');
      lines_.append(entry);
    } else {
      // Steps back over the blank lines that part this section from the next. With the header at
      // 0, "a=1" at 1, a blank at 2 and the next header at 3, the entry goes in at 2.
      int at = range.end;
      while (at > range.header + 1 && TrimBlanks(lines_[at - 1]).isEmpty()) --at;
      lines_.insert(at, entry);
    }
  }
  if (Save()) return true;
  // Memory must match the file again, or a later successful write would also save this refused
  // change.
  lines_ = before;
  return false;
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Writes a temporary file beside the settings file and renames it over the
// old one, so a failed write never leaves half a file. The whole file is
// written as UTF-8 with its BOM, a file that was CP932 included.
bool TIniFile::Save() const {
  const QFileInfo info(fileName_);
  if (info.exists() && (!info.isFile() || !info.isWritable())) return false;

  QByteArray bytes = kUtf8Bom;
  for (const QString& line : lines_) bytes += line.toUtf8() + "\r\n";

  return SaveFileBytes(fileName_, bytes);
}
