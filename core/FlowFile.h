#pragma once
// The flow-program file (.Qwf): one page of a flow program as lines of CP932
// text with CR LF line ends.
//
//   Title:Main - [ Robot1 ] VELMOR Q-Weave for HX9P  [ Ver.20190706 ]
//   CN01:Ball                      ten connector names, CN01..CN10
//   [0000]:sno:08,cno:07,val:111111-110000-000000,cmt:   the set-up record
//   [0001]:sno:21,cno:21,val:000050-000050-000000,cmt:Forward
//
// Block lines have fixed columns; older releases wrote them without the third
// value ("...-000050,cmt:..."). The writer produces exactly the layout above;
// the reader also takes LF line ends and a last line without a line end.
//
// Reading is split in two: ReadFlowFile turns a file into records without
// touching anything else, and the page window creates its blocks from them and
// applies the set-up record.
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "core/QWeave.h"
#include "core/SetupData.h"

// One "[" line: a block, or the set-up record when sno is 8.
struct FlowRecord {
  int sno = 0;
  int cno = 0;
  int val1 = 0;
  int val2 = 0;
  int val3 = 0;
  QString cmt;
  // The line starts with "[0000]". Older releases numbered the set-up record
  // like a block; a page read from such a file is saved again in the new form.
  bool numberedZero = false;
  bool isSetup() const { return sno == kSetup; }
};

// Everything a flow file holds, as read.
struct FlowFileData {
  bool isMain = false;    // the title line names the Main page
  int editionMarker = 0;  // 0 HX9P (or none), 1 HX9-UP, 2 HX9, 3 KQ4
  QString version;        // the eight digits after "Ver." ("" when none)
  bool older = false;     // written by a release before 20140707
  bool connNameSet[kConnCount] = {};
  QString connName[kConnCount];
  // Set-up and block lines in file order; at most kMaxBlocks blocks.
  std::vector<FlowRecord> records;
  int blockCount = 0;     // block records among them
  int droppedBlocks = 0;  // block lines beyond the last block a page can hold
  std::vector<int> damagedLines;  // line numbers (from 1) of "[" lines that could not be read
};

enum class FlowReadResult { Ok, CantOpen, NotFlowFile };

// Reads the file at `file` (the exact name; see FlowFileToOpen).
FlowReadResult ReadFlowFile(const QString& file, FlowFileData& out);
// Parses the bytes of a flow file; false when they are not one (no title line).
bool ParseFlowFile(const QByteArray& bytes, FlowFileData& out);
// Parses one "[" line (line end removed); false when its numbers cannot be read.
bool ParseFlowRecord(const QByteArray& line, FlowRecord& out);

// Edition marker of a title line: the first of "HX9P", "HX9-UP", "HX9", "KQ4"
// that occurs in it gives 0, 1, 2 or 3; none gives 0.
int EditionMarker(const QByteArray& title);
// The eight digits that follow the last "Ver." of a title line that is
// followed by eight digits ("" when there is none).
QString FlowFileVersion(const QByteArray& title);
// A version before 20140707 (or none) marks a file of an older release.
bool IsOlderFlowVersion(const QString& version);
// Renumbers the variable operands of a variable block or condition (cno 31
// or 32) of an older file to the present numbering.
void ConvertVarOperands(int cno, int& val1, int& val2);

// Writing. Every line holds its fields in fixed columns: numbers outside a
// field's width are clamped to it, line breaks in texts become blanks.
QByteArray FlowRecordLine(int number, int sno, int cno, int val1, int val2, int val3, const QString& cmt);
QByteArray FlowFileBytes(const QString& pageCaption, const QString& mainCaption,
                         const QString (&connNames)[kConnCount], const TSetupRec& setup,
                         const QWEAVE* const* blocks, int count);

// What loading and saving tell the user, for the window side to show: a box
// with the warning icon and OK, or Yes and No when it is a question.
struct FileMessage {
  QString text;
  QString caption;
  bool question = false;
};
// Shows a message and answers true when the user goes ahead (Yes to a
// question; a notice always goes ahead).
using ShowFileMessageFn = std::function<bool(const FileMessage&)>;

// Warns through `show` about a file of another board (markers 1 to 3); asks
// before an older file is converted. False when the user declines the
// conversion.
bool AcceptFlowFile(const FlowFileData& data, const ShowFileMessageFn& show);
FileMessage NotFlowFileMessage(const QString& file);
// The notice about skipped lines; none when every line was read.
std::optional<FileMessage> DamagedLinesMessage(const QString& file, const FlowFileData& data);
// The "File Error" notice of a failed save.
FileMessage SaveErrorMessage(const QString& path, const QString& reason);

// A text of a page that its file's encoding cannot hold: saved, it would come
// back with '?' in place of some characters, so the page is not saved.
struct UnheldText {
  enum Kind { CodeLine, Block, ConnectorName, SetupComment };
  Kind kind = CodeLine;
  int number = 0;  // the line of a C page or the block (each from 1), the connector (1..10)
  QString text;
};
// The first text of a flow page that CP932 cannot hold: a block's comment, and
// on the Main page, whose file the names and the set-up are read back from, a
// connector name or the set-up comment. (The title line is not read back.)
std::optional<UnheldText> FirstUnheldFlowText(bool mainPage, const QString (&connNames)[kConnCount],
                                              const TSetupRec& setup, const QWEAVE* const* blocks, int count);
// The "File Error" notice of a save refused for such a text, naming where it
// stands; `encoding` is the name of the file's encoding.
FileMessage UnheldTextMessage(const QString& path, const UnheldText& unheld, const QString& encoding);

// Set-up effects of loading.
// The option flags that a loaded block turns on (none are cleared). True when
// the block is an LCD statement (the LCD palette button is to be shown).
bool SetFlagsForBlock(const FlowRecord& r);
// Whether the set-up button is wanted after a set-up record was taken in:
// +1 show, -1 hide, 0 leave as it is.
int SetupButtonAfterSetupRecord();
// Whether the set-up button is wanted once the whole file is read.
bool SetupButtonWantedByFlags();
