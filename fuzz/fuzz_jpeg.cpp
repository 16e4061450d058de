// The picture reader: a JPEG file decoded through libjpeg, as the windows load
// their pictures.
#include "fuzz/FuzzSupport.h"
#include "platform/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LoadPictureFile(FuzzFile(data, size, QStringLiteral("Picture.jpg")));
  return 0;
}
