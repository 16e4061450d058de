/*
 * Takes file names apart, builds default and history names, and settles which file and which page
 * number a sub-program call stands for. Calls are compared by a key made from the path that
 * SubProgramPath finds; SameCalledFile compares two such keys, and the numbering in FreeSubNumber
 * and NumberPastedCalls rests on it. Several functions look at the disk, so their answers can
 * change as files come and go. HistoryNo is set anew by each call of MakeHistoryName.
 */
#include "core/FileNames.h"

#include <algorithm>

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include "platform/AppPaths.h"

int HistoryNo = 0;

namespace {
// Index of the dot that starts the extension of the name part, or -1.
int ExtDot(const QString& path) {
  const int slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  const int dot = path.lastIndexOf('.');
  // A dot in a folder name is no extension: in "a.b/c" the dot at 1 lies before the slash at 3,
  // which gives -1.
  return dot > slash ? dot : -1;
}
}  // namespace

QString FileExt(const QString& path) {
  const int dot = ExtDot(path);
  return dot < 0 ? QString() : path.mid(dot);
}

QString RemoveFileExt(const QString& path) {
  const int dot = ExtDot(path);
  return dot < 0 ? path : path.left(dot);
}

QString BaseFileName(const QString& path) { return RemoveFileExt(ExtractFileName(path)); }

QString JoinPath(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  if (folder.endsWith('/') || folder.endsWith('\\')) return folder + name;
  return folder + '/' + name;
}

bool IsCodeFileName(const QString& path) {
  return FileExt(path).compare(QLatin1Char('.') + kCodeExt, Qt::CaseInsensitive) == 0;
}

QString PageFileFilter(bool codeStyle) {
  const QString all = QStringLiteral(";;All Files (*)");
  return codeStyle ? QStringLiteral("C-Code (*.c *.C)") + all : QStringLiteral("Q-Weave (*.Qwf *.qwf *.QWF)") + all;
}

QString DefaultMainName(int newFileNo) { return QString::asprintf("NewFile-%02d", newFileNo); }
QString DefaultSubName(int page) { return QString::asprintf("SubFile-%02d", page); }

int NewFileNoAfter(const QString& path) {
  static const QString marker = QStringLiteral("NewFile-");
  const int at = path.indexOf(marker);
  if (at < 0) return -1;
  const QString digits = path.mid(at + marker.size(), 2);
  bool ok = digits.size() == 2 && digits[0].isDigit() && digits[1].isDigit();
  // "NewFile-07" gives 8. A marker without two digits after it counts as number 0 and gives 1,
  // while a path without the marker has already given -1.
  return (ok ? digits.toInt() : 0) + 1;
}

namespace {
// Names (without extension) of the files in a folder with one of the
// extensions `exts`, matched in any case.
QSet<QString> FilesIn(const QString& folder, const QStringList& exts) {
  QSet<QString> names;
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  // Hidden and system files are listed too, so that a default name in use by one of them is not
  // offered as free.
  for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (exts.contains(FileExt(entry).mid(1), Qt::CaseInsensitive)) names.insert(RemoveFileExt(entry));
  }
  return names;
}
}  // namespace

QStringList PageFileExts(bool codeStyle) { return codeStyle ? QStringList{kCodeExt, QString()} : QStringList{kFlowExt}; }

int FirstFreeDefaultNo(const QString& folder, QString (*defaultName)(int), int first, const QStringList& exts) {
  const QSet<QString> taken = FilesIn(folder, exts);
  // Stops at 99, the last number that fits the two digits of the default names.
  for (int k = std::max(first, 0); k <= 99; ++k)
    if (!taken.contains(defaultName(k))) return k;
  return -1;
}

int FirstFreeNewFileNo(const QString& folder, int current, const QStringList& exts) {
  const int k = FirstFreeDefaultNo(folder, DefaultMainName, 0, exts);
  return k < 0 ? current : k;
}

QString MakeHistoryName(const QString& path, bool codeStyle, const QDateTime& when) {
  QString base = RemoveFileExt(path);
  const QString ext = codeStyle ? QStringLiteral(".c") : QLatin1Char('.') + kFlowExt;

  // An earlier suffix "_#nnn-yymmdd-hhnnss" (19 characters) at the end of the
  // name part; past 999 the number takes more digits.
  const QString name = ExtractFileName(base);
  const int n = name.size();
  HistoryNo = 0;
  // With number 004 in the suffix, HistoryNo becomes 4 and the new name gets "_#005-" in place of
  // the old suffix. A number of four digits makes the suffix 20 characters long, so the '_' is no
  // longer at n - 19 and the pattern below has to find it.
  if (n >= 19 && name[n - 19] == '_' && name[n - 18] == '#') {
    bool ok = false;
    const int no = name.mid(n - 17, 3).toInt(&ok);
    HistoryNo = ok ? no : 1;
    // The name is the tail of the base, so a length measured in the name can be cut from the base.
    base.chop(19);
  } else {
    static const QRegularExpression longSuffix(QStringLiteral("_#(\\d{4,})-\\d{6}-\\d{6}$"));
    const QRegularExpressionMatch m = longSuffix.match(name);
    if (m.hasMatch()) {
      HistoryNo = m.captured(1).toInt();
      base.chop(m.capturedLength(0));
    }
  }
  return base + QString::asprintf("_#%03d-", HistoryNo + 1) + when.toString(QStringLiteral("yyMMdd-HHmmss")) + ext;
}

namespace {
bool IsFlowExt(const QString& ext) { return ext.compare(QLatin1Char('.') + kFlowExt, Qt::CaseInsensitive) == 0; }

// A folder as folders are compared: absolute and cleaned; "" is the current
// folder, where a bare name with no folder is found.
QString CleanFolder(const QString& folder) {
  return QDir::cleanPath(QDir(folder.isEmpty() ? QStringLiteral(".") : folder).absolutePath());
}

// The file a call names, as calls are compared: its absolute path without a
// flow extension; "" when the call names no usable file.
QString CalledFileKey(const QString& callName, const QString& folder) {
  const QString path = SubProgramPath(callName, folder);
  if (path.isEmpty()) return QString();
  const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  // Only a flow extension is dropped: "Line" and "Line.Qwf" get the same key, but "Line.v2" keeps
  // its ending and remains another file.
  return IsFlowExt(FileExt(file)) ? RemoveFileExt(file) : file;
}

// A number a call may hold: Sub-1 to Sub-30.
bool IsSubNumber(int n) { return n > 0 && n <= kTimerPage; }

// The number of a call block among `blocks` that calls the file `name`
// names, a bare name taken in `folder`; 0 when none does.
int NumberOfCalledFile(const QWEAVE* const* blocks, int count, const QString& name, const QString& folder) {
  if (name.isEmpty()) return 0;
  for (int i = 0; i < count; ++i) {
    const QWEAVE* b = blocks[i];
    if (b && b->cno == kSubCall && IsSubNumber(b->val1) && SameCalledFile(b->cmt, name, folder)) return b->val1;
  }
  return 0;
}
}  // namespace

QString SubProgramName(const QString& callName) {
  const QString name = ExtractFileName(callName);
  return IsFlowExt(FileExt(name)) ? RemoveFileExt(name) : name;
}

QString SubProgramPath(const QString& callName, const QString& folder) {
  const QString name = ExtractFileName(callName).trimmed();
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return QString();
  // A full path counts only while its flow file exists. Otherwise just the name is kept and taken
  // in `folder`, without a check that a file is there.
  if (callName.startsWith(QLatin1Char('/'))) {
    const bool hasFlowExt = IsFlowExt(FileExt(callName));
    const QString file = FlowFileToOpen(hasFlowExt ? RemoveFileExt(callName) : callName);
    if (IsFlowExt(FileExt(file)) && QFileInfo(file).isFile()) return file;
  }
  return JoinPath(folder, name);
}

bool SameFlowFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  // Compares the paths as texts: "a/./Line.Qwf" equals "a/Line", but a relative path does not
  // equal the absolute path of the same file, as nothing is made absolute here.
  return QDir::cleanPath(RemoveFileExt(a)) == QDir::cleanPath(RemoveFileExt(b));
}

QString ProgramFolderOf(const QString& mainPath, const QString& datPath) {
  return mainPath.isEmpty() ? datPath : ExtractFilePath(mainPath);
}

QString CallNameFor(const QString& path, const QString& folder) {
  // With the folder "/p", "/p/Line.Qwf" is called "Line", while "/q/Line.Qwf" keeps its full path,
  // since the bare name would be looked for in "/p".
  if (CleanFolder(ExtractFilePath(path)) != CleanFolder(folder)) return path;
  return SubProgramName(path);
}

bool SameCalledFile(const QString& a, const QString& b, const QString& folder) {
  // Two calls without a name count as the same; NumberPastedCalls relies on this when an unnamed
  // call keeps its number.
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
  const QString key = CalledFileKey(a, folder);
  // A name that gives no usable file, such as "..", has an empty key and equals nothing, not even
  // itself.
  return !key.isEmpty() && key == CalledFileKey(b, folder);
}

QString FlowFileToOpen(const QString& path) {
  if (!FileExt(path).isEmpty()) return path;
  const QString exact = path + QLatin1Char('.') + kFlowExt;
  if (QFileInfo::exists(exact)) return exact;
  const QString folder = ExtractFilePath(path);
  const QString name = ExtractFileName(path);
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  for (const QString& entry : dir.entryList({name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden)) {
    // The filter "Line.*" also finds "Line.a.Qwf" and names in another case, so the name has to be
    // compared once more, exactly. Only the extension may differ in case.
    if (RemoveFileExt(entry) == name &&
        FileExt(entry).compare(QLatin1Char('.') + kFlowExt, Qt::CaseInsensitive) == 0)
      return folder + entry;
  }
  // With no such file on the disk, the caller still gets the normal name to use or report.
  return exact;
}

int FreeSubNumber(const QWEAVE* const* blocks, int count, const QString& name, bool onMainPage,
                  const QString& folder) {
  // A file that is already called keeps its page number.
  if (const int n = NumberOfCalledFile(blocks, count, name, folder)) return n;
  bool used[kTimerPage + 1] = {};
  int highest = 0;
  for (int i = 0; i < count; ++i) {
    const QWEAVE* b = blocks[i];
    if (!b || b->cno != kSubCall) continue;
    if (b->val1 >= 0 && b->val1 <= kTimerPage) used[b->val1] = true;
    highest = std::max(highest, b->val1);
  }
  // Sub pages continue after the highest number, the Main page fills gaps.
  if (!onMainPage && highest + 1 <= kLastPlainSubPage && highest >= 0) return highest + 1;
  for (int k = 1; k <= kLastPlainSubPage; ++k)
    if (!used[k]) return k;
  return 0;
}

bool NumberPastedCalls(const QWEAVE* const* blocks, int count, std::vector<QWEAVE>& records, const QString& folder) {
  std::vector<const QWEAVE*> calls;
  for (int i = 0; i < count; ++i)
    if (blocks[i] && blocks[i]->cno == kSubCall) calls.push_back(blocks[i]);
  // Works on a copy: when the numbers run out halfway, the caller's records are still unchanged.
  std::vector<QWEAVE> numbered = records;
  for (QWEAVE& r : numbered) {
    if (r.cno != kSubCall) continue;
    int n = NumberOfCalledFile(calls.data(), static_cast<int>(calls.size()), r.cmt, folder);
    if (n == 0 && IsSubNumber(r.val1)) {
      n = r.val1;
      for (const QWEAVE* c : calls)
        if (c->val1 == r.val1 && !SameCalledFile(c->cmt, r.cmt, folder)) n = 0;  // another file's page
    }
    // The empty name skips the search for an existing call, which was done above, and `true` asks
    // for the lowest gap.
    if (n == 0) n = FreeSubNumber(calls.data(), static_cast<int>(calls.size()), QString(), true, folder);
    if (n == 0) return false;
    r.val1 = n;
    // Later records must see this number. If 3 belongs to file A and two calls of B are pasted
    // with 3, the first gets 1 and the second finds it and takes 1 as well.
    calls.push_back(&r);  // `numbered` does not grow: the address stays
  }
  records = std::move(numbered);
  return true;
}
