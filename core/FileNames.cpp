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
  return (ok ? digits.toInt() : 0) + 1;
}

namespace {
// Names (without extension) of the files in a folder with the extension
// `ext`, matched in any case.
QSet<QString> FilesIn(const QString& folder, const QString& ext) {
  QSet<QString> names;
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (FileExt(entry).compare(QLatin1Char('.') + ext, Qt::CaseInsensitive) == 0) names.insert(RemoveFileExt(entry));
  }
  return names;
}
}  // namespace

int FirstFreeDefaultNo(const QString& folder, QString (*defaultName)(int), int first, const QString& ext) {
  const QSet<QString> taken = FilesIn(folder, ext);
  for (int k = std::max(first, 0); k <= 99; ++k)
    if (!taken.contains(defaultName(k))) return k;
  return -1;
}

int FirstFreeNewFileNo(const QString& folder, int current) {
  const int k = FirstFreeDefaultNo(folder, DefaultMainName, 0);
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
  if (n >= 19 && name[n - 19] == '_' && name[n - 18] == '#') {
    bool ok = false;
    const int no = name.mid(n - 17, 3).toInt(&ok);
    HistoryNo = ok ? no : 1;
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

QString SubProgramName(const QString& callName) {
  const QString name = ExtractFileName(callName);
  if (FileExt(name).compare(QLatin1Char('.') + kFlowExt, Qt::CaseInsensitive) == 0) return RemoveFileExt(name);
  return name;
}

QString SubProgramPath(const QString& callName, const QString& folder) {
  const QString name = ExtractFileName(callName).trimmed();
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return QString();
  if (callName.startsWith(QLatin1Char('/'))) {
    const QString flowExt = QLatin1Char('.') + kFlowExt;
    const bool hasFlowExt = FileExt(callName).compare(flowExt, Qt::CaseInsensitive) == 0;
    const QString file = FlowFileToOpen(hasFlowExt ? RemoveFileExt(callName) : callName);
    if (FileExt(file).compare(flowExt, Qt::CaseInsensitive) == 0 && QFileInfo(file).isFile()) return file;
  }
  return JoinPath(folder, name);
}

QString FlowFileToOpen(const QString& path) {
  if (!FileExt(path).isEmpty()) return path;
  const QString exact = path + QLatin1Char('.') + kFlowExt;
  if (QFileInfo::exists(exact)) return exact;
  const QString folder = ExtractFilePath(path);
  const QString name = ExtractFileName(path);
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  for (const QString& entry : dir.entryList({name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden)) {
    if (RemoveFileExt(entry) == name &&
        FileExt(entry).compare(QLatin1Char('.') + kFlowExt, Qt::CaseInsensitive) == 0)
      return folder + entry;
  }
  return exact;
}

int FreeSubNumber(const QWEAVE* const* blocks, int count, const QString& name, bool onMainPage) {
  const QString wanted = SubProgramName(name);
  // A file that is already called keeps its page number.
  if (!wanted.isEmpty()) {
    for (int i = 0; i < count; ++i) {
      const QWEAVE* b = blocks[i];
      if (b && b->cno == kSubCall && b->val1 > 0 && b->val1 <= kTimerPage && SubProgramName(b->cmt) == wanted)
        return b->val1;
    }
  }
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
