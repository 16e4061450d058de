/*
 * Turns a picture file into a QImage, choosing the decoder by the file name's ending alone. For a
 * JPEG the whole file is read into memory first, then the header's size is checked, and only after
 * that is the image allocated and filled row by row. A fatal libjpeg error must not return to the
 * library, so OnError jumps back into LoadJpeg, which frees the decoder and gives a null image.
 */
#include "platform/Jpeg.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {
// libjpeg passes callbacks only its own struct. Because base is the first member, a pointer to it
// also points to the whole, which is how OnError reaches jump.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void OnError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}
void OnMessage(j_common_ptr) {}

bool PictureSizeTaken(JDIMENSION width, JDIMENSION height) {
  // 16384 x 4096 is exactly 67108864 pixels and passes; 16384 x 4097 fails. The cast makes the
  // product 64 bits wide.
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         static_cast<qint64>(width) * height <= kMaxPicturePixels;
}
}  // namespace

QImage LoadJpeg(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  if (data.size() < 4) return {};

  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.output_message = OnMessage;
  QImage image;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !PictureSizeTaken(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
  if (image.isNull()) {  // no memory for it: never decode into nothing
    jpeg_destroy_decompress(&info);
    return {};
  }
  // jpeg_read_scanlines advances output_scanline, which both picks the next row and ends the loop.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return image;
}

QImage LoadPictureFile(const QString& path) {
  if (path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
      path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive))
    return LoadJpeg(path);
  return QImage(path);
}
