#include "tests/support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include "platform/AppPaths.h"

QString InstallDir() { return QStringLiteral(QWEAVE_SOURCE_DIR "/install/"); }

namespace {
void CopyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString source = it.next();
    const QString target = to + "/" + QDir(from).relativeFilePath(source);
    if (it.fileInfo().isDir()) {
      QDir().mkpath(target);
    } else {
      QFile::copy(source, target);
      QFile::setPermissions(target, QFile::permissions(source) | QFile::WriteOwner);
    }
  }
}
}  // namespace

TestProgramDir::TestProgramDir(bool copyInstall) : dir_(std::make_unique<QTemporaryDir>()), previous_(ProgramDir()) {
  if (copyInstall) CopyTree(InstallDir(), dir_->path());
  SetProgramDir(path());
}

TestProgramDir::~TestProgramDir() { SetProgramDir(previous_); }

QString TestProgramDir::path() const { return dir_->path() + "/"; }

bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(bytes) == bytes.size();
}

QByteArray ReadFileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QWEAVE MakeBlock(int sno, int cno, int val1, int val2, int val3, const QString& cmt) {
  QWEAVE b;
  b.sno = sno;
  b.cno = cno;
  b.val1 = val1;
  b.val2 = val2;
  b.val3 = val3;
  b.cmt = cmt;
  return b;
}

FileSizeLimit::FileSizeLimit(rlim_t limit) {
  getrlimit(RLIMIT_FSIZE, &saved_);
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit l = saved_;
  l.rlim_cur = limit;
  setrlimit(RLIMIT_FSIZE, &l);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, savedHandler_);
}
