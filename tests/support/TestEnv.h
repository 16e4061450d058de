#pragma once
// Shared fixtures of the tests and benchmarks.
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include <sys/resource.h>

#include "core/QWeave.h"

// The source tree's install/ folder (what the program runs with).
QString InstallDir();

// A program folder of its own for one test: a temporary folder holding a copy
// of install/, made the program folder while it lives. The previous program
// folder is restored when it goes.
class TestProgramDir {
 public:
  explicit TestProgramDir(bool copyInstall = true);
  ~TestProgramDir();
  QString path() const;  // with a trailing '/'
  QString file(const QString& name) const { return path() + name; }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString previous_;
};

// Writes bytes to a file, creating its folder; returns false on failure.
bool WriteFileBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadFileBytes(const QString& path);

// A small JPEG (8 x 8 grey pixels, encoded with libjpeg) whose frame header
// claims `width` x `height`: the picture a damaged file pretends to be.
QByteArray JpegClaiming(int width, int height);

// A block record with the given kind, command number, values and comment.
QWEAVE MakeBlock(int sno, int cno, int val1 = 0, int val2 = 0, int val3 = 0, const QString& cmt = QString());

// Limits the size of files this process may write while it lives, so a test
// can make a write fail part way; writing past it fails instead of raising a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = nullptr;
};
