#pragma once
// Qt's own texts (the standard buttons of message boxes, the file, colour and
// print dialogs) in the language of the program's own texts. Japanese loads
// Qt's Japanese translation (qtbase_ja.qm, Debian package
// qt6-translations-l10n); English needs none and removes it. Without the
// translation file Qt's texts stay English and the program works on.
#include <QString>

class QLocale;

// Qt's folder of translation files.
QString QtTranslationsFolder();

// Puts Qt's texts into `language` ("ja" Japanese, anything else English),
// taking the translation file from `folder`. True when Qt's texts now follow
// the language (always for English).
bool UseQtLanguage(const QString& language, const QString& folder = QtTranslationsFolder());

// The language of Qt's installed translation: "ja", or empty when Qt speaks
// English.
QString QtLanguage();

// The language a program without a setting of its own takes from a locale:
// "ja" for Japanese, "en" for any other.
QString LanguageOfLocale(const QLocale& locale);
