#pragma once
#include <QImage>
#include <QString>

// The largest picture taken: no screen is wider or higher, and no picture the
// program shows holds more pixels. A header that claims more is damaged.
constexpr int kMaxPictureSide = 16384;
constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

// Decodes a JPEG file with libjpeg; a null image when the file is missing, not
// a readable JPEG, or larger than the limits above (checked before decoding).
QImage LoadJpeg(const QString& path);
// Any picture file: JPEG through libjpeg, other formats through Qt.
QImage LoadPictureFile(const QString& path);
