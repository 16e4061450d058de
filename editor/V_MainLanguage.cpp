// The main window's share of the settings file, the default I/O set-up and the
// message lists.
#include <QApplication>
#include <QPointer>

#include "core/DefaultSetup.h"
#include "core/Settings.h"
#include "editor/V_Language.h"
#include "editor/V_Main.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"

// The palette's option buttons follow the new flags.
void TfrmMain::DefaultSetup(bool reset) {
  ApplyDefaultSetup(reset);
  ShowPaletteOptions();
}

// Every settings write reports in status panel 0.
void TfrmMain::ConnectSettingsStatus() {
  QPointer<TfrmMain> self(this);
  SetIniStatusHandler([self](const QString& text) {
    if (!self) return;
    self->sBar->SetText(0, text);
    QApplication::processEvents();
  });
}

// At shut-down the window is already hidden, so a settings file that cannot
// be written is told in a box as well.
void TfrmMain::WriteSettingsAtClose() {
  if (WriteIni()) return;
  const QString text = LangNo == 1 ? QStringLiteral("The settings file could not be saved:\r\n")
                                   : QString::fromUtf8("設定ファイルを保存できませんでした。\r\n");
  AppMessageBox(text + ProgramIniPath(), CaptionText(kMsgAttention), MB_OK | MB_ICONWARNING);
}

void TfrmMain::mmLangEditClick() {
  if (!frmLanguage) frmLanguage = new TfrmLanguage(this);
  ShowModal(frmLanguage);
  mmLangEdit->setVisible(false);
  mmJpnClick();
}
