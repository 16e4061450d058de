#pragma once
// The settings file beside the program: every setting is read once at start
// and written back at shut-down (and after a setting that must survive at once
// has changed).
#include <QString>

#include <functional>

// Reads every setting from the file; a missing file or key gives the
// edition's defaults. Leaves the link looking closed.
void ReadIni(const QString& iniPath);
void ReadIni();  // the program's own settings file

// Writes every setting in its fixed order. Stops at the first key that cannot
// be written (the keys before it stay written) and returns false then. The
// outcome goes to the status handler: the port name followed by ":OK", or
// "Ini:NG".
bool WriteIni(const QString& iniPath);
bool WriteIni();  // the program's own settings file

// The main window shows the outcome of WriteIni in its status bar.
using IniStatusHandler = std::function<void(const QString& text)>;
void SetIniStatusHandler(IniStatusHandler handler);

// Defaults that depend on the edition (`ProductNo`) and the program folder.
QString DefaultUserFolder();   // program folder + the edition's user folder
QString DefaultBatFile();      // the installation's build path batch file
QString DefaultLangFile(int lang);
unsigned int DefaultWsColor(int edition);
int DefaultMcu2620(int edition);
QString DefaultProductImageName(int edition);
QString DefaultWallpaperName(int edition);
QString DefaultLogoName(int edition);
