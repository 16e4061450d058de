/*
 * Holds the one Qt translator the program installs, together with its language, and replaces or
 * removes both as a pair. A new file is loaded before anything is installed, so a failed load ends
 * with no translator and an empty language.
 */
#include "platform/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {
std::unique_ptr<QTranslator> g_translator;
QString g_language;

void RemoveTranslator() {
  // The application keeps only a pointer to the translator, so it has to be taken out before
  // reset() destroys the object.
  if (g_translator) QCoreApplication::removeTranslator(g_translator.get());
  g_translator.reset();
  g_language.clear();
}
}  // namespace

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool UseQtLanguage(const QString& language, const QString& folder) {
  if (language != QStringLiteral("ja")) {
    RemoveTranslator();
    return true;
  }
  if (g_language == language && g_translator) return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_") + language, folder)) {
    RemoveTranslator();  // Qt speaks English rather than a language left from before
    return false;
  }
  RemoveTranslator();
  QCoreApplication::installTranslator(translator.get());
  g_translator = std::move(translator);
  g_language = language;
  return true;
}

QString QtLanguage() { return g_language; }

QString LanguageOfLocale(const QLocale& locale) {
  return locale.language() == QLocale::Japanese ? QStringLiteral("ja") : QStringLiteral("en");
}
