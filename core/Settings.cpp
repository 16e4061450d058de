/*
 * Moves the program's settings between the ini file and the globals that hold them at run time.
 * ReadIni fills the globals group by group, and keys without a stored value fall back to defaults,
 * some of them picked by edition; ProductNo must therefore be set before it runs. WriteIni sends
 * the same globals back through IniWriter and hands the outcome to the status handler. Both
 * directions spell out section and key names separately, so a key renamed on one side only would
 * no longer bring back its saved value.
 */
#include "core/Settings.h"

#include <QFileInfo>

#include "core/ComSettings.h"
#include "core/MonitorSettings.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "core/CommonText.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "core/DefaultSetup.h"

namespace {

// A single slot shared by every WriteIni call; while it is empty, the outcome is only in the
// return value.
IniStatusHandler g_statusHandler;

constexpr int kEditions = 5;
// Clamps to a valid table index: -1 gives 0, 7 gives 4.
int Edition(int edition) { return edition < 0 ? 0 : edition >= kEditions ? kEditions - 1 : edition; }

// This table and the four below hold one entry per edition. When kEditions grows, each needs a new
// entry: a missing one still compiles and becomes 0 or a null pointer.
const unsigned int kWsColor[kEditions] = {0xC0DCC0, 0xC0DCC0, 0xC0DCC0, 0xC0DCC0, 0xC0C0C0};
const int kMcu2620[kEditions] = {1, 1, 1, 0, 0};
const char* const kProductImage[kEditions] = {"p-Knit.jpg", "HX9P-GK.jpg", "HX9P-RM.jpg", "NB-Core.jpg",
                                              "NB-Core.jpg"};
const char* const kWallpaper[kEditions] = {"pKni_Wallpaper.jpg", "HX9P_Wallpaper.jpg", "HX9P_Wallpaper.jpg",
                                           "NBX_Wallpaper.jpg", "NBQ_Wallpaper.jpg"};
const char* const kLogo[kEditions] = {"VELMOR_Logo.jpg", "VELMOR_Logo.jpg", "RM_Logo.jpg", "VELMOR_Logo.jpg",
                                      "NBQ_Logo.jpg"};

constexpr int kDefaultTabSpaces = 2;

// Keys count from 1 while the arrays count from 0: index 0 is stored under CN1.
QString CnKey(int i) { return QStringLiteral("CN%1").arg(i + 1); }
QString UssKey(int i) { return QStringLiteral("USS%1").arg(i + 1); }
QString SigKey(int i) { return QStringLiteral("CL_SIG%1").arg(i + 1); }
// Padded to six hex digits: 255 becomes 0x0000FF.
QString ColorText(unsigned int colour) { return QString::asprintf("0x%06X", colour); }

// Writes keys one after another and stops at the first that fails.
class IniWriter {
 public:
  explicit IniWriter(TIniFile& ini) : ini_(ini) {}
  bool ok() const { return ok_; }
  void Str(const char* section, const QString& key, const QString& value) {
    // Once ok_ is false nothing sets it back, so later calls do nothing and ok() answers for the
    // whole run. Int and Bool end up here too.
    if (ok_) ok_ = ini_.WriteString(QLatin1String(section), key, value);
  }
  void Int(const char* section, const QString& key, int value) { Str(section, key, QString::number(value)); }
  void Bool(const char* section, const QString& key, bool value) { Int(section, key, value ? 1 : 0); }

 private:
  TIniFile& ini_;
  bool ok_ = true;
};

// Fills the link's parameters only; its state flags, kept in the same ComSet, are reset at the end
// of ReadIni.
void ReadComPort(const TIniFile& ini) {
  const QString s = QStringLiteral("COMPORT");
  ComSet.PortName = ini.ReadString(s, "PortName", "COM1");
  ComSet.BaudRate = ini.ReadInteger(s, "BaudRate", 115200);
  ComSet.ByteSize = ini.ReadInteger(s, "ByteSize", 8);
  ComSet.StopBits = ini.ReadInteger(s, "StopBits", 1);
  ComSet.Parity = ini.ReadString(s, "Parity__", "NONE");
  ComSet.RtsControl = ini.ReadInteger(s, "RTS_Cont", 0) != 0;
  ComSet.SendHead = ini.ReadString(s, "SendHead", "NONE");
  ComSet.SendDlmt = ini.ReadString(s, "SendDlmt", "CRLF");
  ComSet.RecvHead = ini.ReadString(s, "RecvHead", "NONE");
  ComSet.RecvDlmt = ini.ReadString(s, "RecvDlmt", "CRLF");
  ComSet.RecvTout = ini.ReadInteger(s, "RecvTout", 100);
  ComSet.SendTout = ini.ReadInteger(s, "SendTout", 0);
  ComSet.Ack_Tout = ini.ReadInteger(s, "Ack_Tout", 500);
}

void ReadProject(const TIniFile& ini) {
  const QString s = QStringLiteral("PRJ");
  // These two defaults depend on ProductNo through DefaultUserFolder.
  DefPath_ = ini.ReadString(s, "DefPath_", DefaultUserFolder());
  DatPath_ = ini.ReadString(s, "DatPath_", DefaultUserFolder());
  BatFile_ = ini.ReadString(s, "BatFile_", DefaultBatFile());
  EdtStyle = ini.ReadInteger(s, "EdtStyle", 0) != 0;
  // The Tab key of C-Code pages divides by this width: a width below 1 is
  // never taken. Any width from 1 up is kept as it stands; the code views
  // bound only the blanks they show (CodeGen::ShownTabWidth).
  TAB_Spc_ = ini.ReadInteger(s, "TAB_Spc_", kDefaultTabSpaces);
  if (TAB_Spc_ < 1) TAB_Spc_ = kDefaultTabSpaces;
  SetupDef = ini.ReadInteger(s, "SetupDef", 1);
  BuildJob = ini.ReadInteger(s, "BuildJob", 1);
  DownloadPageAddress = ini.ReadString(s, "DownPage", QString()).trimmed();
}

void ReadLanguage(const TIniFile& ini) {
  const QString s = QStringLiteral("LANGUAGE");
  LangNo = ini.ReadInteger(s, "LANG_NO_", 2);
  LangFile[0] = ini.ReadString(s, "LANG_0__", DefaultLangFile(0));
  LangFile[1] = ini.ReadString(s, "LANG_1__", DefaultLangFile(1));
  // A path that no longer names a regular file is replaced by the default for its language, and
  // the next WriteIni stores the replacement. The default itself is not checked for existence.
  for (int lang = 0; lang < 2; ++lang)
    if (!QFileInfo(LangFile[lang]).isFile()) LangFile[lang] = DefaultLangFile(lang);
}

// Reads the keys whose defaults differ by edition. A value in the file wins over the table entry,
// so the edition decides only what the file leaves open.
void ReadEditionKeys(const TIniFile& ini, const QString& wsColorText) {
  const int e = Edition(ProductNo);
  const QString folder = ProgramDir();
  Mcu2620 = ini.ReadInteger("PRJ", "MCU2620_", kMcu2620[e]);
  ProductImage = ini.ReadString("FRM", "PRODUCT", folder + kProductImage[e]);
  WallpaperImage = ini.ReadString("FRM", "WPAPER", folder + kWallpaper[e]);
  LogoImage = ini.ReadString("FRM", "LOGOIMG", folder + kLogo[e]);
  int colour = 0;
  // The colour comes in as text, so that text which does not parse as a number can be told from a
  // real colour and gives way to the edition's entry.
  WsColor = ParseIniInteger(wsColorText, colour) ? static_cast<unsigned>(colour) : kWsColor[e];
  for (int i = 0; i < kConnCount; ++i) ConnName[i] = ini.ReadString("CN-NAME", CnKey(i), EditionConnName(e, i));
  for (int i = 0; i < kConnCount; ++i) ConnMode[i] = ini.ReadInteger("I/O", CnKey(i), EditionConnMode(e, i));
}

void ReportStatus(const QString& text) {
  if (g_statusHandler) g_statusHandler(text);
}

}  // namespace

QString DefaultUserFolder() {
  // Takes the edition from ProductNo at the time of the call, whereas the edition defaults further
  // down get it as an argument.
  return ProgramDir() + NativePath(CommonText::At(CommonText::UserDir, Edition(ProductNo)));
}
QString DefaultBatFile() { return ProgramDir() + QStringLiteral("Build/Build_V190617/BuildPath.Bat"); }
QString DefaultLangFile(int lang) { return ProgramDir() + CommonText::At(CommonText::LangFileName, lang); }
// This and the next four accept any edition number, since Edition clamps it before the table is
// indexed.
unsigned int DefaultWsColor(int edition) { return kWsColor[Edition(edition)]; }
int DefaultMcu2620(int edition) { return kMcu2620[Edition(edition)]; }
QString DefaultProductImageName(int edition) { return QString::fromLatin1(kProductImage[Edition(edition)]); }
QString DefaultWallpaperName(int edition) { return QString::fromLatin1(kWallpaper[Edition(edition)]); }
QString DefaultLogoName(int edition) { return QString::fromLatin1(kLogo[Edition(edition)]); }

// Replaces the handler set before; an empty function turns the reporting off.
void SetIniStatusHandler(IniStatusHandler handler) { g_statusHandler = std::move(handler); }

void ReadIni(const QString& iniPath) {
  const TIniFile ini(iniPath);
  ReadComPort(ini);
  ReadProject(ini);
  ReadLanguage(ini);
  FuncPnl = ini.ReadInteger("FRM", "FuncPnl", 3);
  const QString wsColorText = ini.ReadString("FRM", "WSCOLOR", QString());
  ReadEditionKeys(ini, wsColorText);
  for (int i = 0; i < kUssCount; ++i) UssName[i] = ini.ReadString("USS-NAME", UssKey(i), kDefaultUssName[i]);
  for (int i = 0; i < kSigCount; ++i)
    SigColor[i] = static_cast<unsigned>(ini.ReadInteger("PIXY", SigKey(i), static_cast<int>(kDefaultSigColor[i])));
  // Resets the flags only and closes no port, so settings are to be read before the link is
  // opened.
  ComSet.Opened = false;
  ComSet.ThreadRunning = false;
}

void ReadIni() { ReadIni(ProgramIniPath()); }

// Writes the values in force, defaults included. After the first complete write the edition's
// defaults stand in the file as ordinary values, and a later start under another edition reads
// those instead of its own table.
bool WriteIni(const QString& iniPath) {
  TIniFile ini(iniPath);
  IniWriter w(ini);
  w.Str("COMPORT", "PortName", ComSet.PortName);
  w.Int("COMPORT", "BaudRate", ComSet.BaudRate);
  w.Int("COMPORT", "ByteSize", ComSet.ByteSize);
  w.Int("COMPORT", "StopBits", ComSet.StopBits);
  w.Str("COMPORT", "Parity__", ComSet.Parity);
  w.Bool("COMPORT", "RTS_Cont", ComSet.RtsControl);
  w.Str("COMPORT", "SendHead", ComSet.SendHead);
  w.Str("COMPORT", "SendDlmt", ComSet.SendDlmt);
  w.Str("COMPORT", "RecvHead", ComSet.RecvHead);
  w.Str("COMPORT", "RecvDlmt", ComSet.RecvDlmt);
  w.Int("COMPORT", "RecvTout", ComSet.RecvTout);
  w.Int("COMPORT", "SendTout", ComSet.SendTout);
  w.Int("COMPORT", "Ack_Tout", ComSet.Ack_Tout);
  w.Str("PRJ", "DefPath_", DefPath_);
  w.Str("PRJ", "DatPath_", DatPath_);
  w.Str("PRJ", "BatFile_", BatFile_);
  w.Bool("PRJ", "EdtStyle", EdtStyle);
  w.Int("PRJ", "TAB_Spc_", TAB_Spc_);
  w.Int("PRJ", "SetupDef", SetupDef);
  w.Int("PRJ", "BuildJob", BuildJob);
  w.Int("PRJ", "MCU2620_", Mcu2620);
  w.Str("PRJ", "DownPage", DownloadPageAddress);
  w.Int("LANGUAGE", "LANG_NO_", LangNo);
  w.Str("LANGUAGE", "LANG_0__", LangFile[0]);
  w.Str("LANGUAGE", "LANG_1__", LangFile[1]);
  w.Int("FRM", "FuncPnl", FuncPnl);
  w.Str("FRM", "PRODUCT", ProductImage);
  w.Str("FRM", "WPAPER", WallpaperImage);
  w.Str("FRM", "LOGOIMG", LogoImage);
  w.Str("FRM", "WSCOLOR", ColorText(WsColor));
  // ConnName is shared with flow-file loading: names taken from a Main file are stored here unless
  // something has changed them since.
  for (int i = 0; i < kConnCount; ++i) w.Str("CN-NAME", CnKey(i), ConnName[i]);
  for (int i = 0; i < kConnCount; ++i) w.Int("I/O", CnKey(i), ConnMode[i]);
  for (int i = 0; i < kUssCount; ++i) w.Str("USS-NAME", UssKey(i), UssName[i]);
  for (int i = 0; i < kSigCount; ++i) w.Str("PIXY", SigKey(i), ColorText(SigColor[i]));
  // Reported on success and on failure alike; with port COM1 a full write gives COM1:OK.
  ReportStatus(w.ok() ? ComSet.PortName + QStringLiteral(":OK") : QStringLiteral("Ini:NG"));
  return w.ok();
}

bool WriteIni() { return WriteIni(ProgramIniPath()); }
