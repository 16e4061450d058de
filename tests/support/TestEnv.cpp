/*
 * Gives tests a private copy of the installation, small file helpers, a limit on file size and a
 * picture with a false size. The two guard objects change process-wide state, the program folder
 * and the file size limit with its signal, and put back what they found when they are destroyed.
 * Nested guards must therefore end in reverse order.
 */
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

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
      // Copies keep their source's permissions but gain owner write access, so a test can change
      // files that are read-only in the installation.
      QFile::setPermissions(target, QFile::permissions(source) | QFile::WriteOwner);
    }
  }
}
}  // namespace

TestProgramDir::TestProgramDir(bool copyInstall) : dir_(std::make_unique<QTemporaryDir>()), previous_(ProgramDir()) {
  if (copyInstall) CopyTree(InstallDir(), dir_->path());
  SetProgramDir(path());
}

// The temporary folder is still there at this point; it goes with dir_ after this body has run.
TestProgramDir::~TestProgramDir() { SetProgramDir(previous_); }

QString TestProgramDir::path() const { return dir_->path() + "/"; }

bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // A short write counts as failure too.
  return f.write(bytes) == bytes.size();
}

QByteArray ReadFileBytes(const QString& path) {
  QFile f(path);
  // A file that cannot be opened gives the same result as an empty one.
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
  // A write past the limit raises this signal, which by default ends the process; ignored, it lets
  // the write fail with an error instead.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit l = saved_;
  // Just the soft limit is lowered, so the saved value can be restored without privileges.
  l.rlim_cur = limit;
  setrlimit(RLIMIT_FSIZE, &l);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, savedHandler_);
}

QByteArray JpegClaiming(int width, int height) {
  constexpr int kSide = 8;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kSide;
  info.image_height = kSide;
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  unsigned char row[kSide];
  for (unsigned char& px : row) px = 128;
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The library allocated the buffer, so its bytes are copied before it is freed.
  QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
  std::free(buffer);
  // The frame header (SOF0, FF C0): length (2), precision (1), height (2), width (2).
  const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
  if (sof < 0 || sof + 9 > bytes.size()) return bytes;
  // Sizes are stored high byte first, so a height of 640 becomes 02 80. The picture data still
  // describes 8 by 8 pixels.
  bytes[sof + 5] = static_cast<char>((height >> 8) & 0xFF);
  bytes[sof + 6] = static_cast<char>(height & 0xFF);
  bytes[sof + 7] = static_cast<char>((width >> 8) & 0xFF);
  bytes[sof + 8] = static_cast<char>(width & 0xFF);
  return bytes;
}
