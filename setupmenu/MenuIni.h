#pragma once
// The install menu's settings: its own INI file beside it, section FILE.
#include <QString>
#include <QStringList>

namespace setupmenu {

// The application title of the install menu.
extern const QString MenuTitle;

// What the menu shows and starts, one value per key of section FILE. Paths are
// read with '\' taken as '/' and a relative path resolved against the program
// folder; an empty value stays empty.
struct TMenuIni {
  QString ApTitle;  // AP_TITLE: title text; empty keeps the application title
  QString QvzLogo;  // QVZ_LOGO: logo picture
  QString AppName;  // APP_NAME: caption of the application group
  QString AppFile;  // APP_FILE: the application installer
  QString AppImg;   // APP_IMG_: application picture
  QString AppCmt;   // APP_CMT_: application comment text file
  QString UsbDw10;  // USB_DW10: driver installer for "~Win10"
  QString UsbDw11;  // USB_DW11: driver installer for "Win11"
  QString UsbCmt;   // USB_CMT_: driver comment text file; empty hides the driver group
  QString DocPath;  // DOC_PATH: documents folder; empty hides the documents panel
  QString DocCmt;   // DOC_CMT_: documents comment text file
};

// The application installer used when APP_FILE is not set, below the program folder.
extern const QString DefaultAppFile;

// Reads the settings from an INI file; a missing file or key gives the defaults.
TMenuIni ReadMenuIniFile(const QString& iniPath);

// The menu's INI file: the program's own name with the extension ".ini", in
// the program folder (a test executable reads "QWeaveSetupMenu.ini").
QString MenuIniPath();

// A path value as the menu uses it: '\' becomes '/', a relative path is taken
// below the program folder.
QString MenuPath(const QString& value);

// The lines of a text file as a string list loads them: a file with a UTF-8 or
// UTF-16 byte-order mark in that encoding, any other in CP932; CR LF, LF or CR
// line ends. An empty list when the file cannot be read.
QStringList LoadTextLines(const QString& path);

}  // namespace setupmenu
