#pragma once
// The product editions, chosen from the application title at start-up.
#include <QString>

struct TEdition {
  int productNo;
  QString productLabel;   // caption of the product label
  QString wallpaperFile;  // default wallpaper file name
  bool useLcd;            // the LCD block is offered
};

// The edition a title names: the first matching entry of the table wins.
const TEdition& EditionForTitle(const QString& title);
