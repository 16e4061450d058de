#pragma once
// The boxes about files that the core's readers and writers describe: shown
// through the message-box seam with the warning icon.
#include <QString>

#include "core/FlowFile.h"

// OK for a notice, Yes and No for a question; true when the user goes ahead.
bool ShowFileBox(const FileMessage& message);
// The "File Error" box of a failed save.
void ReportSaveError(const QString& path, const QString& reason);
