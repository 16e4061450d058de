/*
 * Defines the program-wide variables with their start-up values, and the lookup that picks a
 * message text by language.
 */
#include "core/Globals.h"

const QString AppTitle = QStringLiteral("VELMOR Q-Weave for HX9P");
const QString AppVersion = QStringLiteral("Ver.20190706");

int ProductNo = 1;
int LangNo = 2;
QString MsgTbl[2][kMsgCount];
QString LangFile[2];

const QString& Msg(int n) {
  static const QString empty;
  if (n < 0 || n >= kMsgCount) return empty;
  // LangNo 2 (not chosen yet) falls to row 0 like Japanese, so the two-row table is never indexed
  // with 2.
  return MsgTbl[LangNo == 1 ? 1 : 0][n];
}

int CurPage = 0;

QWEAVE ClipBlocks[kMaxBlocks];
int ClipCount = 0;
bool ClipCutPending = false;

QString DefPath_;
QString DatPath_;
QString BatFile_;
bool EdtStyle = false;
int TAB_Spc_ = 2;
int SetupDef = 1;
int BuildJob = 1;
int FuncPnl = 3;
QString ProductImage;
QString WallpaperImage;
QString LogoImage;
unsigned int WsColor = 0xC0DCC0;
QString DownloadPageAddress;

int NewFileNo = 0;
QString HistoryName;
