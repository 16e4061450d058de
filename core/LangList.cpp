/*
 * Reads and writes the message-list files and supplies captions from them. LoadLangList hands a
 * file's bytes to ParseLangList, which cuts each line into pieces and lets TakePiece store the
 * texts; WriteLangList goes the other way through LangListBytes. Both work on one row of MsgTbl
 * and the path in LangFile. CaptionText then reads the tables and still finds a caption for the
 * menus when they are empty.
 */
#include "core/LangList.h"

#include <QFile>
#include <QFileInfo>

#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"

namespace {

constexpr int kLineBytes = 255;  // a line as the reader takes it, line end included
constexpr int kTextColumn = 6;   // "[nnn]:" before the text
// Ties the limit in the header to the reader's figures: changing one without the others stops the
// build.
static_assert(kMaxMessageBytes == kLineBytes - kTextColumn);
constexpr int kFirstMsg = 1;
constexpr int kLastMsg = 159;
const QByteArray kSeparator = "//" + QByteArray(75, '-');

// Lead bytes of CP932's double-byte characters. The gap from 0xA0 to 0xDF holds single-byte codes
// such as half-width katakana.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Length of the next piece of a line that fits the reader's buffer, never
// splitting a double-byte character.
int PieceLength(const QByteArray& line, int from, int limit) {
  int at = from;
  const int end = std::min<int>(line.size(), from + limit);
  while (at < end) {
    const int width = IsLeadByte(static_cast<unsigned char>(line[at])) && at + 1 < line.size() ? 2 : 1;
    // A double-byte character that would cross the limit moves whole to the next piece: with its
    // lead byte at offset 254, this piece ends at 254 bytes instead of 255.
    if (at + width > end) break;
    at += width;
  }
  // Never 0, so a loop that adds the result to its position always advances.
  return std::max(at - from, 1);
}

// The message number of characters 2 to 4: blanks, then digits to the end of
// the field; anything else is 0.
int MessageNumber(const QByteArray& piece) {
  // "[ 12]:" gives the field " 12" and the number 12, but "[12]:" gives "12]", which is 0, and
  // TakePiece drops the line.
  const QByteArray field = piece.mid(1, 3);
  int i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  if (i == field.size()) return 0;
  int number = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return 0;
    number = number * 10 + (field[i] - '0');
  }
  return number;
}

void TakePiece(const QByteArray& piece, LangTexts& texts) {
  if (!piece.startsWith('[')) return;
  const int n = MessageNumber(piece);
  // The range test also keeps n inside the table, since three digits can reach 999.
  if (n < kFirstMsg || n > kLastMsg) return;
  texts[n] = FromAnsi(piece.mid(kTextColumn));
}

}  // namespace

void ParseLangList(const QByteArray& bytes, LangTexts& texts) {
  for (QString& t : texts) t.clear();
  int start = 0;
  while (start < bytes.size()) {
    int newline = bytes.indexOf('\n', start);
    const bool hasEnd = newline >= 0;
    // A last line without a newline ends at the end of the data and is read like the others.
    if (!hasEnd) newline = bytes.size();
    QByteArray line = bytes.mid(start, newline - start);
    if (line.endsWith('\r')) line.chop(1);
    start = newline + 1;

    // The line end counts towards the reader's buffer: a line of 255 bytes
    // leaves its line end as a piece of its own, which no message line is.
    int from = 0;
    do {
      const int length = PieceLength(line, from, kLineBytes);
      TakePiece(line.mid(from, length), texts);
      from += length;
    } while (from < line.size());
  }
}

bool MessageFitsLine(const QString& text) { return AnsiLength(text) <= kMaxMessageBytes; }

void ListFilesIn(const QString& folder, QString (&files)[2]) {
  for (int lang = 0; lang < 2; ++lang) files[lang] = folder + ExtractFileName(LangFile[lang]);
}

QStringList OtherListFilesIn(const QString& folder) {
  QString files[2];
  ListFilesIn(folder, files);
  QStringList replaced;
  for (int lang = 0; lang < 2; ++lang) {
    const QFileInfo target(files[lang]);
    if (!target.isFile()) continue;
    const QFileInfo current(LangFile[lang]);
    // Canonical paths are compared, so the current list reached through a link or another spelling
    // of its path is not reported as a foreign file.
    if (current.exists() && current.canonicalFilePath() == target.canonicalFilePath()) continue;
    replaced << files[lang];
  }
  return replaced;
}

QString LangTitle(int lang) { return lang == 0 ? QString::fromUtf8("日本語") : QStringLiteral("English"); }

QByteArray LangListBytes(int lang, const LangTexts& texts) {
  int last = 0;
  for (int n = kFirstMsg; n <= kLastMsg; ++n)
    if (!texts[n].isEmpty()) last = n;

  QByteArray out;
  auto line = [&out](const QByteArray& text) { out += text + "\r\n"; };
  line(kSeparator);
  line("// " + ToAnsi(LangTitle(lang)));
  line(kSeparator);
  // With message 159 in use the loop runs to 160, which is still inside the 161 entries; the
  // reader ignores that number. With no texts at all, only "[001]:" and its separator are written.
  for (int n = kFirstMsg; n <= last + 1; ++n) {
    const QByteArray number = QByteArray("[") + QByteArray::number(n).rightJustified(3, '0') + "]:";
    const QString text = n < kMsgCount ? texts[n] : QString();
    if (text.isEmpty()) {
      line(number);
      line(kSeparator);
    } else {
      line(number + ToAnsi(text));
    }
  }
  line(kSeparator);
  return out;
}

bool LoadLangList(int lang) {
  if (lang != 0 && lang != 1) return false;
  // Emptied before the file is opened, so a failed load cannot leave the previous texts behind.
  for (QString& t : MsgTbl[lang]) t.clear();
  QFile file(LangFile[lang]);
  if (!file.open(QIODevice::ReadOnly)) return false;
  ParseLangList(file.readAll(), MsgTbl[lang]);
  return true;
}

bool WriteLangList(int lang, QString* error) {
  if (lang != 0 && lang != 1) return false;
  return SaveFileBytes(LangFile[lang], LangListBytes(lang, MsgTbl[lang]), error);
}

namespace {
// Captions of the main menu and the top bar for a program without its lists.
const char* BuiltInCaption(int n) {
  static const char* const menu[] = {
      nullptr,       "&File",        "&New",         "&Open...",        "&Save",
      "&Print...",   "E&xit",        nullptr,        "&Project",        "Edit Style",
      "&Build",      "&Download",    "&COM Port Settings...", "Build Path", "Save Folder",
      "Saving Before a Build", "Overwrite without asking", "Ask before overwriting",
      "Save under a history name", "Back to the default folder", "Back to the installation folder",
      "&Window",     "Tile Vertically", "Tile Horizontally", "Cascade",   "&Option",
      "Sensor Monitor", "Show Grid", "Confirm Before Deleting", "Function Panel on the Right",
      "Show C Code", "Show the I/O Setup Button", "Motor Balance", "Japanese (&J)", "Edit Messages..."};
  static const char* const buttons[] = {"New", "Open", "Save", "Build", "Download", "Monitor"};
  if (n >= 1 && n < static_cast<int>(std::size(menu))) return menu[n];
  // The top bar's numbers start at 47: 47 is "New" and 52 is "Monitor".
  if (n >= 47 && n <= 52) return buttons[n - 47];
  return nullptr;
}
}  // namespace

QString CaptionText(int n) {
  const QString& own = Msg(n);
  if (!own.isEmpty()) return own;
  // Msg tolerates any number, but the direct table access below does not, so the range is tested
  // again.
  if (n > 0 && n < kMsgCount) {
    const QString& other = MsgTbl[LangNo == 1 ? 0 : 1][n];
    if (!other.isEmpty()) return other;
  }
  const char* builtIn = BuiltInCaption(n);
  return builtIn ? QString::fromLatin1(builtIn) : QString();
}
