#pragma once
// Program-wide state that many units read: the edition, the language, the
// current page and the settings kept in the settings file.
#include <QString>

#include "core/MessageNo.h"
#include "core/QWeave.h"

// The application title; the edition is derived from it at start-up.
extern const QString AppTitle;
// The version text shown in the main window's caption.
extern const QString AppVersion;

extern int ProductNo;  // product edition 0..4, fixed at start-up
extern int LangNo;     // 0 Japanese, 1 English, 2 not chosen yet

// Message table: entry n (1..159) of each language.
constexpr int kMsgCount = 161;
extern QString MsgTbl[2][kMsgCount];
// Entry n of the current language; an empty text for a number outside the
// table, and the Japanese list while no language has been chosen.
const QString& Msg(int n);
// Full paths of the two message-list files: [0] Japanese, [1] English.
extern QString LangFile[2];

// The current page: Main (0) or Sub-1..Sub-30.
extern int CurPage;

// The block clipboard shared by all pages.
extern QWEAVE ClipBlocks[kMaxBlocks];
extern int ClipCount;
// The clipboard holds cut blocks that were not pasted since: they exist
// nowhere else, so nothing may drop them without a word.
extern bool ClipCutPending;

// Settings (section PRJ and FRM of the settings file).
extern QString DefPath_;
extern QString DatPath_;
extern QString BatFile_;
extern bool EdtStyle;
extern int TAB_Spc_;
extern int SetupDef;
extern int BuildJob;
extern int FuncPnl;
extern QString ProductImage;
extern QString WallpaperImage;
extern QString LogoImage;
extern unsigned int WsColor;
// Address of the maker's download web page (the version box opens it); empty
// when the installation names none.
extern QString DownloadPageAddress;

// Default file name numbering of unsaved Main pages and the history name.
extern int NewFileNo;
extern QString HistoryName;
