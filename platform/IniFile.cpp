#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>


#include "platform/Cp932.h"
#include "platform/FileSave.h"

namespace {

QByteArray TrimBlanks(const QByteArray& bytes) {
  int from = 0, to = bytes.size();
  while (from < to && (bytes[from] == ' ' || bytes[from] == '\t')) ++from;
  while (to > from && (bytes[to - 1] == ' ' || bytes[to - 1] == '\t' || bytes[to - 1] == '\r')) --to;
  return bytes.mid(from, to - from);
}

// The name of a "[section]" line, or a null array for any other line.
QByteArray SectionName(const QByteArray& line) {
  const QByteArray t = TrimBlanks(line);
  if (!t.startsWith('[')) return QByteArray();
  int close = t.indexOf(']');
  if (close < 0) close = t.size();
  QByteArray name = TrimBlanks(t.mid(1, close - 1));
  if (name.isNull()) name = QByteArray("");
  return name;
}

// Splits a "key=value" line; false for a line that holds no entry.
bool SplitEntry(const QByteArray& line, QByteArray& key, QByteArray& value) {
  const int eq = line.indexOf('=');
  if (eq < 0) return false;
  key = TrimBlanks(line.left(eq));
  if (key.isEmpty() || key.startsWith(';')) return false;
  value = TrimBlanks(line.mid(eq + 1));
  return true;
}

bool SameName(const QByteArray& stored, const QString& wanted) {
  return FromAnsi(stored).compare(wanted.trimmed(), Qt::CaseInsensitive) == 0;
}

QString ValueText(QByteArray value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  QString text = FromAnsi(value);
  if (text.size() > TIniFile::kMaxValueLength) {
    int cut = TIniFile::kMaxValueLength;
    if (text[cut - 1].isHighSurrogate()) --cut;
    text.truncate(cut);
  }
  return text;
}

}  // namespace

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
    const int bits = static_cast<int>(static_cast<quint32>(magnitude));
    value = negative ? -bits : bits;
    return true;
  }
  if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return false;
  value = negative ? static_cast<int>(-static_cast<qlonglong>(magnitude)) : static_cast<int>(magnitude);
  return true;
}

TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) {
  QFile file(fileName_);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) return;
  lines_ = bytes.split('\n');
  if (bytes.endsWith('\n')) lines_.removeLast();
  for (QByteArray& line : lines_)
    if (line.endsWith('\r')) line.chop(1);
}

TIniFile::Range TIniFile::FindSection(const QString& section) const {
  Range range;
  for (int i = 0; i < lines_.size(); ++i) {
    const QByteArray name = SectionName(lines_[i]);
    if (name.isNull()) continue;
    if (range.header >= 0) {
      range.end = i;
      return range;
    }
    if (SameName(name, section)) range.header = i;
  }
  range.end = lines_.size();
  return range;
}

int TIniFile::FindKey(const Range& range, const QString& key) const {
  if (range.header < 0) return -1;
  QByteArray k, v;
  for (int i = range.header + 1; i < range.end; ++i)
    if (SplitEntry(lines_[i], k, v) && SameName(k, key)) return i;
  return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  const int line = FindKey(FindSection(section), key);
  if (line < 0) return defaultValue;
  QByteArray k, v;
  SplitEntry(lines_[line], k, v);
  return ValueText(v);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
  int value = 0;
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
  const QList<QByteArray> before = lines_;
  const Range range = FindSection(section);
  const int line = FindKey(range, key);
  if (line >= 0) {
    QByteArray k, v;
    SplitEntry(lines_[line], k, v);
    lines_[line] = k + '=' + ToAnsi(value);
  } else {
    const QByteArray entry = ToAnsi(key.trimmed()) + '=' + ToAnsi(value);
    if (range.header < 0) {
      lines_.append('[' + ToAnsi(section.trimmed()) + ']');
      lines_.append(entry);
    } else {
      int at = range.end;
      while (at > range.header + 1 && TrimBlanks(lines_[at - 1]).isEmpty()) --at;
      lines_.insert(at, entry);
    }
  }
  if (Save()) return true;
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
// old one, so a failed write never leaves half a file.
bool TIniFile::Save() const {
  const QFileInfo info(fileName_);
  if (info.exists() && (!info.isFile() || !info.isWritable())) return false;

  QByteArray bytes;
  for (const QByteArray& line : lines_) bytes += line + "\r\n";

  return SaveFileBytes(fileName_, bytes);
}
