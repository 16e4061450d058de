#pragma once
// A settings file with the Windows profile-file rules:
// - sections and keys are matched without regard to case; the first
//   occurrence of a section or key counts;
// - a missing key gives the caller's default, a key present with an empty
//   value gives "" (blanks around keys and values are dropped, and one pair of
//   matching quotes around a value is removed);
// - a value is read up to 2047 characters;
// - integers are decimal, "$hex", "0x"/"0X" hex; anything else gives the
//   default;
// - every write goes to the file at once: an existing key gets its new value
//   in place, a new key is added after the last entry of its section, a new
//   section at the end of the file; every other line (comments, unknown
//   sections, blank lines) is kept as it is;
// - the file is UTF-8 with a BOM on disk, with CR LF line ends, so that every
//   value (a folder of a user named Zoë, a Korean folder name) reads back
//   exactly; a file without the BOM (the CP932 file of an earlier release, a
//   menu settings file written by hand) is read as CP932 and is written as
//   UTF-8 with the BOM by its first write, every line kept; a file that does
//   not exist reads as empty and is created by the first write.
// A write that cannot be saved returns false and leaves the file on disk as it
// was.
#include <QString>
#include <QStringList>

class TIniFile {
 public:
  explicit TIniFile(const QString& fileName);

  const QString& FileName() const { return fileName_; }

  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
  int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
  bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

  bool WriteString(const QString& section, const QString& key, const QString& value);
  bool WriteInteger(const QString& section, const QString& key, int value);
  bool WriteBool(const QString& section, const QString& key, bool value);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;

  // Longest value a read returns, in characters.
  static constexpr int kMaxValueLength = 2047;

 private:
  struct Range {
    int header = -1;  // line index of "[section]"; -1 when the section is missing
    int end = 0;      // one past the section's last line
  };
  Range FindSection(const QString& section) const;
  int FindKey(const Range& range, const QString& key) const;  // line index or -1
  bool Save() const;

  QString fileName_;
  QStringList lines_;  // the file's lines without line ends
};

// Converts a profile value to an integer by the rules above; false when the
// text is no number (empty, garbage, out of the 32-bit range).
bool ParseIniInteger(const QString& text, int& value);
