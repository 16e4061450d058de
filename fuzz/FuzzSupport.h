#pragma once
// What every reader harness shares: the application object the readers expect
// (offscreen, created once before the first input by LLVMFuzzerInitialize in
// FuzzSupport.cpp) and a scratch file that holds the current input, so a
// reader that takes a path reads exactly the fuzzer's bytes. A harness defines
// only LLVMFuzzerTestOneInput.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The input as a file in the scratch folder named `name` (the same file is
// overwritten by every run); returns its path.
QString FuzzFile(const uint8_t* data, size_t size, const QString& name);

inline QByteArray FuzzBytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
