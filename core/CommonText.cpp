/*
 * Defines the shared text tables, which are read by index. The position of an entry is its
 * meaning, so entries may not be reordered, and a new size has to be changed in the header too.
 */
#include "core/CommonText.h"

namespace CommonText {
// Editions 1 and 2 share a folder, and so do 3 and 4.
const QString UserDir[5] = {
    QStringLiteral("User_pKnit\\"), QStringLiteral("User_HX9P\\"), QStringLiteral("User_HX9P\\"),
    QStringLiteral("User_NB\\"), QStringLiteral("User_NB\\")};
const QString LedName[4] = {QStringLiteral("Green-LED"), QStringLiteral("Red1-LED"), QStringLiteral("Red2-LED"),
                            QStringLiteral("Red3-LED")};
const QString OnOffText[2] = {QStringLiteral("off"), QStringLiteral("on")};
// Index 0 is low here and in LevelConst, so one level value serves both tables.
const QString LowHighText[2] = {QStringLiteral("Low"), QStringLiteral("High")};
const QString AxisText[3] = {QStringLiteral("Dir"), QStringLiteral("Pitch"), QStringLiteral("Roll")};
const QString StopStartText[2] = {QStringLiteral("STOP"), QStringLiteral("START")};
const QString CmpOpText[3] = {QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("==")};
const QString LedConst[2] = {QStringLiteral("LED_OFF"), QStringLiteral("LED_ON")};
const QString LevelConst[2] = {QStringLiteral("LOW"), QStringLiteral("HIGH")};
const QString LangFileName[2] = {QStringLiteral("Japanese.Txt"), QStringLiteral("English.Txt")};
}  // namespace CommonText
