/*
 * Picks an edition by searching the title for each rule's text in table order, case-sensitively.
 * The reference it returns points into the static table, so it stays valid while the program runs.
 */
#include "editor/Edition.h"

namespace {
struct TitleRule {
  const char* contains;  // nullptr: anything else
  TEdition edition;
};

// Tested in this order: "(K)" before the shorter "e-Nimbus CORE".
const TitleRule kRules[] = {
    {"p-Knit", {0, QStringLiteral("p-Knit"), QStringLiteral("pKni_Wallpaper.jpg"), false}},
    {"e-Nimbus CORE (K)", {4, QStringLiteral("e-Nimbus CORE (K)"), QStringLiteral("NBQ_Wallpaper.jpg"), true}},
    {"e-Nimbus CORE", {3, QStringLiteral("e-Nimbus"), QStringLiteral("NBX_Wallpaper.jpg"), true}},
    {"HX9P-RM", {2, QStringLiteral("HX9P-RM"), QStringLiteral("HX9P_Wallpaper.jpg"), false}},
    {nullptr, {1, QStringLiteral("HX9P"), QStringLiteral("HX9P_Wallpaper.jpg"), false}},
};
}  // namespace

const TEdition& EditionForTitle(const QString& title) {
  for (const TitleRule& rule : kRules)
    if (!rule.contains || title.contains(QLatin1String(rule.contains))) return rule.edition;
  // Not reached while the last rule has a null text, which fits whatever title; it gives the
  // function a return on its final path.
  return kRules[std::size(kRules) - 1].edition;
}
