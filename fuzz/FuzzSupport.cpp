#include "fuzz/FuzzSupport.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "platform/AppPaths.h"

namespace {
QTemporaryDir* g_scratch = nullptr;
}  // namespace

// The application on the offscreen platform and this process's scratch folder.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(*argc, *argv);
  g_scratch = new QTemporaryDir;
  // Files the readers look for beside the program are looked for here.
  SetProgramDir(g_scratch->path() + QLatin1Char('/'));
  return 0;
}

QString FuzzFile(const uint8_t* data, size_t size, const QString& name) {
  const QString path = g_scratch->filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
  }
  return path;
}
