/*
 * Shows file messages as warning boxes; a notice always counts as go-ahead, a question only when
 * answered with Yes.
 */
#include "shared/FileBoxes.h"

#include "platform/Dialogs.h"

bool ShowFileBox(const FileMessage& message) {
  const int flags = (message.question ? MB_YESNO : MB_OK) | MB_ICONWARNING;
  const int answer = AppMessageBox(message.text, message.caption, flags);
  return !message.question || answer == IDYES;
}

void ReportSaveError(const QString& path, const QString& reason) { ShowFileBox(SaveErrorMessage(path, reason)); }
