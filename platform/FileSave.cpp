#include "platform/FileSave.h"

#include <QSaveFile>

bool SaveFileBytes(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  // Never fall back to writing the target in place (it would be lost on a
  // failed write).
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  // flush() before commit(): an error while the buffer is written out at
  // commit time would go unnoticed and leave a cut-off file in place.
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}
