/*
 * Reads the install menu's settings from an ini file beside the program and loads text files as
 * lines. MenuIniPath gives the file's name, and ReadMenuIniFile takes its keys from one section,
 * passing those that name files or folders through MenuPath.
 */
#include "setupmenu/MenuIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"

namespace setupmenu {

const QString MenuTitle = QStringLiteral("VELMOR Q-Weave Install Menu");
const QString DefaultAppFile = QStringLiteral("qvzApp/Setup.exe");

namespace {
const QString kSection = QStringLiteral("FILE");
const QString kProgramName = QStringLiteral("QWeaveSetupMenu");
}  // namespace

QString MenuPath(const QString& value) {
  // An empty value stays empty, so a missing key does not turn into the program's own folder.
  if (value.isEmpty()) return value;
  const QString path = NativePath(value);
  return QDir::isRelativePath(path) ? ProgramDir() + path : path;
}

TMenuIni ReadMenuIniFile(const QString& iniPath) {
  const TIniFile ini(iniPath);
  auto text = [&](const char* key) { return ini.ReadString(kSection, QString::fromLatin1(key), QString()); };
  auto path = [&](const char* key) { return MenuPath(text(key)); };

  TMenuIni m;
  m.ApTitle = text("AP_TITLE");
  m.QvzLogo = path("QVZ_LOGO");
  m.AppName = text("APP_NAME");
  // The default is relative too and goes through MenuPath like a value from the file.
  m.AppFile = MenuPath(ini.ReadString(kSection, QStringLiteral("APP_FILE"), DefaultAppFile));
  m.AppImg = path("APP_IMG_");
  m.AppCmt = path("APP_CMT_");
  m.UsbDw10 = path("USB_DW10");
  m.UsbDw11 = path("USB_DW11");
  m.UsbCmt = path("USB_CMT_");
  m.DocPath = path("DOC_PATH");
  m.DocCmt = path("DOC_CMT_");
  return m;
}

QString MenuIniPath() {
  QString name = kProgramName;
  if (QCoreApplication::instance()) {
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // A renamed program looks for an ini file of its new name, while test and benchmark programs
    // keep the standard one.
    if (!exe.isEmpty() && !exe.startsWith(QLatin1String("test_")) && !exe.startsWith(QLatin1String("bench_")))
      name = exe;
  }
  return ProgramDir() + name + QStringLiteral(".ini");
}

QStringList LoadTextLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();

  QString text;
  // Without an expected first character, only a byte order mark identifies the encoding; a file
  // without one is read by FromAnsi.
  const auto encoding = QStringConverter::encodingForData(bytes);
  if (encoding && (*encoding == QStringConverter::Utf8 || *encoding == QStringConverter::Utf16LE ||
                   *encoding == QStringConverter::Utf16BE)) {
    QStringDecoder decode(*encoding);
    text = decode(bytes);
  } else {
    text = FromAnsi(bytes);
  }
  if (text.isEmpty()) return {};

  // "\r\n" stands first so that the pair counts as one line end: "a\r\nb\r\n" splits into "a", "b"
  // and an empty last entry.
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
  QStringList lines = text.split(lineEnd);
  if (lines.last().isEmpty()) lines.removeLast();  // the final line end starts no line
  return lines;
}

}  // namespace setupmenu
