#pragma once
// Names of page files: extensions, default names of unsaved pages, history
// names, and the file a sub-program call refers to.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

#include "core/QWeave.h"

// Extension of the flow-program file (without the dot).
inline const QString kFlowExt = QStringLiteral("Qwf");
// Extension of a C-Code page's file (without the dot).
inline const QString kCodeExt = QStringLiteral("c");

// Extension of a path's name part with its dot (".Qwf"), or "" when the name
// has none.
QString FileExt(const QString& path);
// The path without the extension of its name part.
QString RemoveFileExt(const QString& path);
// The name part of a path without its extension ("/a/Robot.Qwf" -> "Robot").
QString BaseFileName(const QString& path);
// A folder and a name joined with exactly one '/' between them.
QString JoinPath(const QString& folder, const QString& name);

// Whether a path names a C file (the extension ".c", in any case).
bool IsCodeFileName(const QString& path);

// Filter of the open and save dialogs: flow style or C-Code style.
QString PageFileFilter(bool codeStyle);

// Default names of unsaved pages (without folder and extension).
QString DefaultMainName(int newFileNo);  // "NewFile-%02d"
QString DefaultSubName(int page);        // "SubFile-%02d"

// The number that follows "NewFile-" in a path, plus one (1 when the two
// characters there are not a number, -1 when the path has no "NewFile-").
int NewFileNoAfter(const QString& path);
// Extensions (without the dot; "" for none) of the files a page of the edit
// style is saved as: a flow page as ".Qwf"; a C page as ".c" through the save
// dialog, and under its bare default name when a build saves it unasked.
QStringList PageFileExts(bool codeStyle);
// The first k of first..99 for which `folder` holds no file named
// `defaultName`(k) with one of the extensions `exts` (see PageFileExts,
// matched in any case); -1 when every one is taken.
int FirstFreeDefaultNo(const QString& folder, QString (*defaultName)(int), int first, const QStringList& exts);
// The first k of 0..99 for which `folder` holds no "NewFile-%02d" with one of
// the extensions `exts`; `current` when all 100 exist.
int FirstFreeNewFileNo(const QString& folder, int current, const QStringList& exts);

// History number found in the last name passed to MakeHistoryName (0 when none).
extern int HistoryNo;
// History name of `path`: "<base>_#<n>-<yymmdd-hhnnss><ext>", where an earlier
// history suffix of the name is replaced and its number counted up; ext is
// ".c" in the C-Code style, else ".Qwf". Sets HistoryNo.
QString MakeHistoryName(const QString& path, bool codeStyle, const QDateTime& when);

// The file that a call block's name refers to. A call holds the path the user
// chose: an absolute path is taken while it names an existing flow file (the
// ".Qwf" extension, in any case, is always the one used, so a call reaches
// nothing but a flow file). Otherwise only the name after the last '/' or '\'
// counts, in the program folder: an older file that holds a Windows path, or
// a bare name, finds its sub-program there.
// SubProgramName also drops a flow extension; SubProgramPath gives the file
// ("" when the block names no usable file).
QString SubProgramName(const QString& callName);
QString SubProgramPath(const QString& callName, const QString& folder);

// Whether two paths are one flow file, the extension of the name aside ("" is
// no file).
bool SameFlowFile(const QString& a, const QString& b);

// The program folder, in which the bare name of a call is taken: the folder
// of the Main page's file, or `datPath` while the Main page has no file. The
// folder a page was last saved to or opened from does not count: a sub page
// taken elsewhere leaves the other calls where they are.
QString ProgramFolderOf(const QString& mainPath, const QString& datPath);
// The name a call keeps for the file at `path`: the name alone (without a flow
// extension) when the file lies in the program folder `folder`, else the whole
// path, so that the call still reaches that very file.
QString CallNameFor(const QString& path, const QString& folder);
// Whether two call names name the same file, a bare name taken in `folder`:
// Turn and /prog/Turn.Qwf are one file in /prog, /other/Turn.Qwf another.
// Two calls without a file name the same (empty) sub-program.
bool SameCalledFile(const QString& a, const QString& b, const QString& folder);

// The file a flow page is opened from: `path`, or `path` + ".Qwf" when it has no
// extension (an existing file with the extension in another case is found too).
QString FlowFileToOpen(const QString& path);

// Highest page number handed out to a sub-program that is not the timer
// interrupt (Sub-30 is only ever chosen as the interrupt).
constexpr int kLastPlainSubPage = kTimerPage - 1;

// Page number for a call of `name` among the call blocks of the Main page,
// a bare name taken in `folder`: the number of a block that already calls
// that file, else the lowest number that no call block holds (on a sub page
// one more than the highest). 0 when every number is taken.
int FreeSubNumber(const QWEAVE* const* blocks, int count, const QString& name, bool onMainPage,
                  const QString& folder);

// Numbers the calls among `records` (the clipboard's records about to be
// pasted) against the call blocks of the Main page: a call of a file that a
// call already names takes that call's number; a call keeps its own number
// while no call of another file holds it; any other call takes the lowest free
// number. Each pasted call counts for the ones after it. False, and nothing
// changed, when a call finds no number left.
bool NumberPastedCalls(const QWEAVE* const* blocks, int count, std::vector<QWEAVE>& records, const QString& folder);
