#pragma once
#include <QImage>
#include <QString>

// Decodes a JPEG file with libjpeg; a null image when the file is missing or
// not a readable JPEG.
QImage LoadJpeg(const QString& path);
// Any picture file: JPEG through libjpeg, other formats through Qt.
QImage LoadPictureFile(const QString& path);
