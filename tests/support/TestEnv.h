#pragma once
// Shared fixtures of the tests and benchmarks.
#include <QString>
#include <QTemporaryDir>

#include <memory>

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
