// The save question before a page closes.
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Dialogs.h"
#include "core/Globals.h"

int TfrmMain::AskSaveQuestion(const TfrmProg* form) {
  QString text = form->windowTitle() + Msg(kMsgSaveOnClose);
  const QString yes = LangNo == 0 ? QString::fromUtf8("「はい」") : QStringLiteral("\"Yes\"");
  // The quoted word for Yes starts a new line in the two languages where it is known; a text
  // without it stays as it is.
  if ((LangNo == 0 || LangNo == 1) && text.contains(yes)) text.insert(text.indexOf(yes), QStringLiteral("\r\n"));
  return AppMessageBox(text, Msg(kMsgAttention), MB_YESNOCANCEL | MB_ICONQUESTION);
}

bool TfrmMain::QuerySavePage(int page) {
  TfrmProg* form = Page(page);
  if (!form || form->BlockCount() <= 0 || !form->Modified) return true;
  const int answer = AskSaveQuestion(form);
  if (answer == IDNO) return true;
  // Whatever is neither Yes nor No counts as Cancel and keeps the page.
  if (answer != IDYES) return false;
  const int current = CurPage;
  // The save works on the current page, so the asked page takes that place for the call.
  CurPage = page;
  mmSaveClick();
  CurPage = current;
  // Success is read from the page itself: still there and still modified means not saved.
  return !(Page(page) && Page(page)->Modified);
}
