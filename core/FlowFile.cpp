/*
 * Turns the text lines of a flow page into records and back, and prepares what loading and saving
 * tell the user. Reading runs from ReadFlowFile through ParseFlowFile, which takes the edition,
 * version and page kind from the title line before ParseFlowRecord handles the "[" lines, because
 * those facts decide how later lines are treated. FlowFileBytes writes the same columns that the
 * parser reads, so a change to one layout needs the same change in the other. The parser works
 * without shared state, whereas the set-up helpers at the end read or change the globals
 * SetupFlags, SetupRec, SetupDef and ProductNo.
 */
#include "core/FlowFile.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

#include "core/BlockCodecs.h"
#include "platform/Cp932.h"
#include "core/Globals.h"

namespace {

// With "%06d" the sign takes one of the six places, so -99999 still fits its column while -100000
// would push everything after it one place to the right.
constexpr int kMinValue = -99999;  // six characters with the sign
constexpr int kMaxValue = 999999;
constexpr char kFirstNewVersion[] = "20140707";

// Kinds a block line may carry (the set-up record aside).
bool IsBlockKind(int sno) {
  // The set-up kind is left out here because ParseFlowRecord admits it separately; 32 lies inside
  // the second range but is no block kind, so a line carrying it is refused.
  return (sno >= kEnd && sno <= kReturn && sno != kSetup) || (sno >= kMotorVar && sno <= kLcd && sno != 32) ||
         sno == kReceiver || sno == kUss;
}

// A decimal number in a fixed column; false when the column is not one.
bool ReadNumber(const QByteArray& line, int pos, int width, int& value) {
  // A line that ends inside the column is refused rather than read as a shorter number.
  if (pos + width > line.size()) return false;
  const QByteArray field = line.mid(pos, width).trimmed();
  if (field.isEmpty()) return false;
  for (int i = 0; i < field.size(); ++i) {
    const char c = field[i];
    // A sign counts only in first place and with a digit after it, so "-00050" gives -50 while "-"
    // alone or "12-3" is refused. toInt would return 0 for such text without the caller noticing.
    if (!(c >= '0' && c <= '9') && !(i == 0 && (c == '-' || c == '+') && field.size() > 1)) return false;
  }
  value = field.toInt();
  return true;
}

// Lines of a file: split at LF, one CR before it dropped; a last line without
// a line end counts, an empty piece after the last line end does not.
std::vector<QByteArray> SplitLines(const QByteArray& bytes) {
  // Empty lines in the middle are kept as empty entries, so that index plus one stays the line
  // number in the file; damagedLines relies on this.
  std::vector<QByteArray> lines;
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', start);
    const bool lineEnd = end >= 0;
    if (!lineEnd) end = bytes.size();
    qsizetype stop = end;
    if (lineEnd && stop > start && bytes[stop - 1] == '\r') --stop;
    lines.push_back(bytes.mid(start, stop - start));
    start = end + 1;
  }
  return lines;
}

// One-line form of a text for a field that runs to the line end.
QByteArray OneLine(const QString& text) {
  QString t = text;
  // The pair goes first so that one CR LF becomes one blank; replacing the single characters first
  // would leave two.
  t.replace(QLatin1String("\r\n"), QLatin1String(" "));
  t.replace('\r', ' ');
  t.replace('\n', ' ');
  t.replace(QChar(0x2028), ' ');
  t.replace(QChar(0x2029), ' ');
  return ToAnsi(t);
}

}  // namespace

int EditionMarker(const QByteArray& title) {
  // The order matters because contains() finds parts of words: "HX9" also occurs in "HX9P" and
  // "HX9-UP", so it has to come after both.
  static const char* const markers[] = {"HX9P", "HX9-UP", "HX9", "KQ4"};
  for (int i = 0; i < 4; ++i)
    if (title.contains(markers[i])) return i;
  return 0;
}

QString FlowFileVersion(const QByteArray& title) {
  // Searches backwards, passing over a "Ver." without eight digits after it. The test for at > 0
  // ends the loop when the match is at the very start: a start position of -1 means the end of the
  // text to lastIndexOf, and the same match would be found forever.
  for (qsizetype at = title.lastIndexOf("Ver."); at >= 0; at = at > 0 ? title.lastIndexOf("Ver.", at - 1) : -1) {
    const QByteArray digits = title.mid(at + 4, 8);
    if (digits.size() == 8 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return QString::fromLatin1(digits);
  }
  return QString();
}

// Comparing as text works because a version is either empty or exactly eight digits, so text order
// equals number order. An empty version sorts first and counts as older; 20140707 itself does not.
bool IsOlderFlowVersion(const QString& version) { return version < QLatin1String(kFirstNewVersion); }

// Must run exactly once on a record, since the old and new numberings overlap: a val2 of 10
// becomes 6, and a second pass would turn that into 2.
void ConvertVarOperands(int cno, int& val1, int& val2) {
  if (cno != kVar && cno != kCondVarNamed) return;
  TVarFields f = DecodeVar({val1, val2, 0});
  // Operands up to 16 keep their number and later ones move up by ten, so 17 becomes 27. Only val1
  // is taken back from the encoder; val2 is dealt with separately below.
  if (f.operand > 16) {
    f.operand += 10;
    val1 = EncodeVar(f).val1;
  }
  // The named condition holds a second operand directly in val2, and its ranges change places: 0
  // to 4 become 26 to 30, 5 to 20 become 1 to 16, and 21 upwards become 31 upwards.
  if (cno == kCondVarNamed) {
    if (val2 < 5)
      val2 += 26;
    else if (val2 < 21)
      val2 -= 4;
    else
      val2 += 10;
  }
}

// Fills a local record and moves it to `out` at the end, so a refused line leaves the caller's
// record as it was.
bool ParseFlowRecord(const QByteArray& line, FlowRecord& out) {
  FlowRecord r;
  // Columns (from 1): sno 12-13, cno 19-20, val1 26-31, val2 33-38, then
  // either ",cmt:" at 39 or val3 40-45 and ",cmt:" at 46.
  if (!ReadNumber(line, 11, 2, r.sno) || !ReadNumber(line, 18, 2, r.cno) || !ReadNumber(line, 25, 6, r.val1) ||
      !ReadNumber(line, 32, 6, r.val2))
    return false;
  const int n = line.size();
  // The comma's place tells the two layouts apart. When neither comma is found the line still
  // counts, with val3 at 0 and an empty comment.
  if (n >= 50 && line[45] == ',') {
    if (!ReadNumber(line, 39, 6, r.val3)) return false;
    r.cmt = FromAnsi(line.mid(50));
  } else if (n >= 43 && line[38] == ',') {
    r.cmt = FromAnsi(line.mid(43));
  }
  if (r.sno != kSetup && !IsBlockKind(r.sno)) return false;
  r.numberedZero = line.startsWith("[0000]");
  out = std::move(r);
  return true;
}

bool ParseFlowFile(const QByteArray& bytes, FlowFileData& out) {
  out = FlowFileData();
  const std::vector<QByteArray> lines = SplitLines(bytes);
  if (lines.empty() || !lines[0].startsWith("Title:")) return false;

  const QByteArray& title = lines[0];
  out.isMain = title.contains("Title:Main");
  out.editionMarker = EditionMarker(title);
  out.version = FlowFileVersion(title);
  out.older = IsOlderFlowVersion(out.version);

  for (size_t i = 1; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    // Connector names are taken from a Main page only; a sub page's file carries CN lines too, and
    // they are passed over. connNameSet records that a line was present, which tells a name left
    // empty from one the file does not mention.
    if (line.startsWith("CN")) {
      if (!out.isMain || line.size() < 4) continue;
      const char d1 = line[2], d2 = line[3];
      if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9') continue;
      const int k = (d1 - '0') * 10 + (d2 - '0');
      if (k < 1 || k > kConnCount) continue;
      out.connNameSet[k - 1] = true;
      out.connName[k - 1] = FromAnsi(line.mid(5));
    } else if (line.startsWith('[')) {
      FlowRecord r;
      if (!ParseFlowRecord(line, r)) {
        // A bad line is noted and skipped, so the rest of the page still loads.
        out.damagedLines.push_back(static_cast<int>(i) + 1);
        continue;
      }
      if (!r.isSetup()) {
        // The limit applies to blocks alone: a set-up record that follows the last accepted block
        // is still taken.
        if (out.blockCount >= kMaxBlocks) {
          ++out.droppedBlocks;
          continue;
        }
        const bool varOperands = r.sno == kIf || r.sno == kElseIf || r.sno == kWhile || r.sno == kVar;
        // Conversion depends on the kind as well as on cno, because in other kinds of block the
        // same cno does not mark a variable operand.
        if (out.older && varOperands) ConvertVarOperands(r.cno, r.val1, r.val2);
        ++out.blockCount;
      }
      out.records.push_back(std::move(r));
    }
  }
  return true;
}

FlowReadResult ReadFlowFile(const QString& file, FlowFileData& out) {
  out = FlowFileData();
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return FlowReadResult::CantOpen;
  const QByteArray bytes = f.readAll();
  // readAll returns whatever it got before a read error, so without this test a cut-off file could
  // pass as a complete, shorter program.
  if (f.error() != QFileDevice::NoError) return FlowReadResult::CantOpen;
  return ParseFlowFile(bytes, out) ? FlowReadResult::Ok : FlowReadResult::NotFlowFile;
}

QByteArray FlowRecordLine(int number, int sno, int cno, int val1, int val2, int val3, const QString& cmt) {
  // Two places hold -9 to 99; -10 would need three and shift the columns that ParseFlowRecord
  // reads by position.
  auto two = [](int v) { return std::clamp(v, -9, 99); };
  auto six = [](int v) { return std::clamp(v, kMinValue, kMaxValue); };
  char head[64];
  std::snprintf(head, sizeof head, "[%04d]:sno:%02d,cno:%02d,val:%06d-%06d-%06d,cmt:", std::clamp(number, 0, 9999),
                two(sno), two(cno), six(val1), six(val2), six(val3));
  return QByteArray(head) + OneLine(cmt) + "\r\n";
}

QByteArray FlowFileBytes(const QString& pageCaption, const QString& mainCaption,
                         const QString (&connNames)[kConnCount], const TSetupRec& setup,
                         const QWEAVE* const* blocks, int count) {
  QByteArray out;
  out.reserve(64 * (count + 12));
  // The page kind, edition and version are read back from this line, so the captions must carry
  // "Main", the edition name and "Ver." with its eight digits for a later load to recognise them.
  out += "Title:" + OneLine(pageCaption + QLatin1Char(' ') + mainCaption) + "\r\n";
  for (int k = 0; k < kConnCount; ++k) {
    char head[8];
    std::snprintf(head, sizeof head, "CN%02d:", k + 1);
    out += head + OneLine(connNames[k]) + "\r\n";
  }
  out += FlowRecordLine(0, kSetup, setup.cno, setup.val1, setup.val2, setup.val3, setup.cmt);
  for (int i = 0; i < count; ++i) {
    const QWEAVE& b = *blocks[i];
    // Blocks are numbered from 1, which leaves "[0000]" to the set-up record written just before.
    out += FlowRecordLine(i + 1, b.sno, b.cno, b.val1, b.val2, b.val3, b.cmt);
  }
  return out;
}

namespace {

QString OlderFileQuestion() {
  static const char16_t* const ja[] = {
      u"このプログラムは2014年以前の旧バージョンで作成されたものです。このまま開くと新バージョン対応のものに変換されます。",
      u"旧バージョンで開く予定がある場合は、編集を中止して、バックアップを作成してから開き直して下さい。",
      u"「はい」で開く、「いいえ」で中止します。"};
  static const char16_t* const en[] = {
      u"This program was built using a pre-2014 version of Q-Weave.",
      u"If you click 'Yes', this program will be updated to be compatible with this newer version of Q-Weave.",
      u"If you want to back up your program, click 'No' to return to the main screen."};
  const auto& lines = LangNo == 0 ? ja : en;
  return QString::fromUtf16(lines[0]) + QStringLiteral("\r\n") + QString::fromUtf16(lines[1]) +
         QStringLiteral("\r\n") + QString::fromUtf16(lines[2]);
}

const QString kFileErrorCaption = QStringLiteral("File Error");

}  // namespace

bool AcceptFlowFile(const FlowFileData& data, const ShowFileMessageFn& show) {
  // The answer to this notice is ignored, so a file for another board goes on to the question
  // below. The three message numbers must follow kMsgMadeForOtherBoard in marker order.
  if (data.editionMarker >= 1 && data.editionMarker <= 3)
    show({Msg(kMsgMadeForOtherBoard + data.editionMarker), QStringLiteral("Warning")});
  if (data.older && !show({OlderFileQuestion(), Msg(kMsgAttention), true})) return false;
  return true;
}

FileMessage NotFlowFileMessage(const QString& file) {
  const QString text = LangNo == 0 ? QStringLiteral("%1\r\nフロープログラムのファイルではありません。")
                                   : QStringLiteral("%1\r\nThis is not a flow-program file.");
  return {text.arg(file), kFileErrorCaption};
}

std::optional<FileMessage> DamagedLinesMessage(const QString& file, const FlowFileData& data) {
  if (data.damagedLines.empty()) return std::nullopt;
  QStringList numbers;
  // Names at most ten lines and then "...", which keeps the box small for a badly damaged file.
  for (size_t i = 0; i < data.damagedLines.size() && i < 10; ++i) numbers << QString::number(data.damagedLines[i]);
  if (data.damagedLines.size() > 10) numbers << QStringLiteral("...");
  const QString text = LangNo == 0 ? QStringLiteral("%1\r\n読み込めない行を読み飛ばしました（%2 行目）。")
                                   : QStringLiteral("%1\r\nLines that could not be read were skipped (line %2).");
  // Both values go into one arg call, so a "%2" that happens to be in the file name is not taken
  // for a place marker.
  return FileMessage{text.arg(file, numbers.join(QStringLiteral(", "))), kFileErrorCaption};
}

FileMessage SaveErrorMessage(const QString& path, const QString& reason) {
  QString text = QStringLiteral("Can't Save ... ") + path;
  if (!reason.isEmpty()) text += QStringLiteral("\r\n") + reason;
  return {text, kFileErrorCaption};
}

// Has to be asked before the page is written, because OneLine drops the information that a
// character could not be converted. The search stops at the first hit, with names and set-up ahead
// of the blocks.
std::optional<UnheldText> FirstUnheldFlowText(bool mainPage, const QString (&connNames)[kConnCount],
                                              const TSetupRec& setup, const QWEAVE* const* blocks, int count) {
  const auto unheld = [](const QString& text) {
    bool held = true;
    ToAnsi(text, &held);
    return !held;
  };
  if (mainPage) {
    for (int k = 0; k < kConnCount; ++k)
      if (unheld(connNames[k])) return UnheldText{UnheldText::ConnectorName, k + 1, connNames[k]};
    if (unheld(setup.cmt)) return UnheldText{UnheldText::SetupComment, 0, setup.cmt};
  }
  for (int i = 0; i < count; ++i)
    if (unheld(blocks[i]->cmt)) return UnheldText{UnheldText::Block, i + 1, blocks[i]->cmt};
  return std::nullopt;
}

FileMessage UnheldTextMessage(const QString& path, const UnheldText& unheld, const QString& encoding) {
  const bool ja = LangNo == 0;
  QString where;
  switch (unheld.kind) {
    case UnheldText::CodeLine:
      where = ja ? QStringLiteral("%1 行目").arg(unheld.number) : QStringLiteral("Line %1").arg(unheld.number);
      break;
    case UnheldText::Block:
      where = (ja ? QStringLiteral("ブロック ") : QStringLiteral("Block ")) + QString::asprintf("%03d", unheld.number);
      break;
    case UnheldText::ConnectorName:
      where = QString::asprintf("CN%02d", unheld.number);
      break;
    case UnheldText::SetupComment:
      where = ja ? QStringLiteral("セットアップのコメント") : QStringLiteral("The set-up comment");
      break;
  }
  const QString text =
      ja ? QStringLiteral("%1\r\n%2 に、このファイルの文字コード (%3) で保存できない文字があります。"
                          "ファイルは保存していません。\r\n%4")
         : QStringLiteral("%1\r\n%2 holds characters that this file's encoding (%3) cannot hold. "
                          "The file was not saved.\r\n%4");
  return {text.arg(path, where, encoding, unheld.text), kFileErrorCaption};
}

// Flags are only ever switched on, so calling this for each record in turn gathers the needs of
// the whole page.
bool SetFlagsForBlock(const FlowRecord& r) {
  TSetupFlags& f = SetupFlags;
  switch (r.sno) {
    // These kinds leave before the command test further down, so a cno equal to kOut in one of
    // them does not set anyOut.
    case kEnd: case kIf: case kElseIf: case kWhile: case kVar: case kSetup:
      return false;
    case kContinue: f.adv = true; break;
    case kSubCall:
      if (r.val1 == kTimerPage) f.userIntr = true;
      f.adv = true;
      break;
    case kCode: f.adv = true; break;
    case kPwm: f.useMcb = f.adv = true; break;
    case kServo: f.anyServo = true; break;
    case kOut: f.anyOut = true; break;
    case kLcd:
      f.useLcd = true;
      if (ProductNo < 3) f.adv = true;
      break;
    case kReceiver: f.useVXK5830 = f.adv = true; break;
    default: break;
  }
  // Kinds without a command take no command number from the line.
  const bool takesCno = r.sno != kElse && r.sno != kContinue && r.sno != kBreak;
  if (takesCno && r.cno == kOut) f.anyOut = true;
  return r.sno == kLcd;
}

// Reads the global SetupRec, so the record from the file must have been stored there first. Any
// values other than the defaults ask for the button; with the defaults it is hidden when SetupDef
// is 1 and otherwise left alone.
int SetupButtonAfterSetupRecord() {
  const bool defaults = SetupRec.val1 == 111111 && SetupRec.val2 == 110000;
  if (!defaults) return 1;
  return SetupDef == 1 ? -1 : 0;
}

// Gives a full answer only after SetFlagsForBlock has seen the last record, since a later block
// may still turn a flag on.
bool SetupButtonWantedByFlags() { return SetupFlags.anyOut || SetupFlags.anyServo || SetupFlags.adv; }
