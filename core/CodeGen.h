#pragma once
// The code generator: turns pages of blocks into the C source of the board's
// robot library (User.c) and the set-up into its define header (V_Type.h).
// Plain code; the build dialog and the page windows put its lines into memos.
// What the text depends on besides the blocks comes in as arguments: the
// board set-up, the edition and the indentation of a numbered listing.
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

#include "core/BoardSetup.h"
#include "core/QWeave.h"

namespace CodeGen {

// "//" followed by 80 hyphen-minus characters.
const QString& RuleLine();

// Indentation as the code views can show it. The tab width is the user's
// setting, any width from 1 up; only the blanks it puts into one line are
// bounded, where a text view could no longer show them: Qt lays a line out in
// 26.6 fixed-point pixels held in 32 bits, so a line ends at 2^25 px (further
// positions wrap round), and a blank of the code views' fonts (13 px and
// smaller) is at most 13 px wide.
constexpr int kMaxShownBlanks = ((1 << 25) - 1) / 13;
// The tab width as a text view uses it: 1 for a width below 1, at most
// kMaxShownBlanks.
int ShownTabWidth(int width);
// The blanks of `level` steps of `width` blanks (none for a level or width
// below 1), at most kMaxShownBlanks.
QString IndentBlanks(int level, int width);

// Lines of a generated listing. Numbered listings (the build listing and a
// page's C view) prefix every line with "%03d|" and its indentation of
// `indentWidth` spaces a level; a raw listing (a C-Code page) holds the texts
// as they are.
class Listing {
 public:
  Listing(bool numbered, int indentWidth) : numbered_(numbered), indentWidth_(indentWidth) {}

  void Clear() { lines_.clear(); }
  // One line at an indentation level (level x indentWidth spaces).
  void AddCodeLine(int level, const QString& text);
  // The blanks of an indentation level.
  QString Indent(int level) const;
  // One numbered line whatever the listing's style, the text already indented.
  void AddNumbered(const QString& text);

  bool Numbered() const { return numbered_; }
  int Count() const { return static_cast<int>(lines_.size()); }
  const QStringList& Lines() const { return lines_; }
  QString Text() const { return lines_.join('\n'); }

 private:
  bool numbered_;
  int indentWidth_;
  QStringList lines_;
};

// The character that names variable s (1 = 'A' .. 26 = 'Z').
QChar Letter(int s);

// The text as the inside of a C string literal: quotes and backslashes
// escaped, also a 0x5C byte that ends a double-byte character on disk, and
// every '?' that follows a '?' (no trigraph can form).
QString CStringBody(const QString& text);

// The condition of an IF, ELSE-IF or WHILE block of page `page`.
QString BuildCondition(const QWEAVE& block, int page, const TBoardSetup& setup);
// The camera condition (cno 45).
QString CameraCondition(const QWEAVE& block);

// The counter declaration of a page's FOR loops ("int n1,n2;"), if any.
void EmitLoopCounters(const QWEAVE* const* blocks, int count, Listing& out);

// The statement lines of one block; `forNumber` is its number among the FOR
// blocks of the page (used by kind FOR only).
void EmitStatement(const QWEAVE& block, int forNumber, int page, const TBoardSetup& setup, Listing& out);

// One page as a C function: name comment, rule, head, body, closing rule.
struct FunctionSource {
  const QWEAVE* const* blocks = nullptr;
  int count = 0;
  int page = 0;
  QString programName;  // shown in the "// Program Name : " line
  bool isTop = true;    // false for a sub-program emitted for the Main page
};
void EmitProgram(const FunctionSource& function, const TBoardSetup& setup, Listing& out);

// Program names: from a file path ("X.Qwf" -> "X.C") for the build listing,
// from a page caption ("Main - [ X ]" -> "X.C") for the other targets.
QString ProgramNameFromPath(const QString& path);
QString ProgramNameFromCaption(const QString& caption);

// Called sub-programs of a page in order of first call: number and the file
// name of the first call block that names it.
using SubProgramList = std::vector<std::pair<int, QString>>;
SubProgramList CollectSubPrograms(const QWEAVE* const* blocks, int count);
// True when the page calls sub-program 30 (the timer interrupt).
bool CallsTimerInterrupt(const QWEAVE* const* blocks, int count);
// The "// Functions" block with one prototype per sub-program.
void EmitPrototypes(const SubProgramList& subs, Listing& out);

// The lines of V_Type.h for a set-up (with its MCU) and edition `productNo`.
QStringList DefineHeaderLines(const TBoardSetup& setup, int productNo, bool powerOnRun);

// The build-folder text of the source header ("Build_V190617" for the default).
QString BuildFolderTail(const QString& buildDir);

// The comment block (unless `viewOnly`; it shows the set-up record and the
// connector names of `setup`) and the four includes.
struct SourceHeaderText {
  bool viewOnly = false;  // a page's C view: rule, includes, rule only
  QString title;          // the current page's caption
  QString mainCaption;    // the main window's caption
  QString buildDir;
};
void WriteSourceHeader(const SourceHeaderText& header, const TBoardSetup& setup, Listing& out);

// A listing line without its line-number prefix: the digits before a first
// '|' and the '|' itself, however many digits there are.
QString StripLinePrefix(const QString& line);
// Writes the lines, prefixes stripped, as CP932 text with CR LF line ends.
// On failure returns false with the reason in `error`.
bool SaveCodeLines(const QStringList& lines, const QString& path, QString* error = nullptr);

}  // namespace CodeGen
