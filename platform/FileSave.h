#pragma once
// Saving a user's file without ever losing the previous version: the bytes go
// to a temporary file beside the target, which replaces the target only once
// it has been written and closed without error.
#include <QByteArray>
#include <QString>

// Writes `bytes` to `path`. On failure the file at `path` is left as it was,
// `error` (when given) says why, and the result is false.
bool SaveFileBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);
