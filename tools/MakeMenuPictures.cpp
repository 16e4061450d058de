// Writes the install menu's sample pictures: MakeMenuPictures <folder>.
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "setupmenu/MenuPictures.h"

// Draws the sample logo and the sample application picture and saves both as PNG files in the
// folder given, returning 2 for wrong arguments and 1 when a picture cannot be saved.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // fonts need the application object
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeMenuPictures <folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  // A failed logo skips the second picture.
  const bool ok = setupmenu::DrawSampleLogo().save(folder + "/Logo.png") &&
                  setupmenu::DrawSampleAppPicture().save(folder + "/App.png");
  if (!ok) std::fprintf(stderr, "cannot write the pictures into %s\n", argv[1]);
  return ok ? 0 : 1;
}
