#pragma once
// Dialogs whose lists hold language-dependent entries (the variable lists of
// the timer, sensor and variable dialogs) rebuild them after a language
// switch. Each such dialog registers its rebuild when it is created; the
// registration ends with the dialog.
#include <QObject>

#include <functional>

void AddLanguageListUpdate(QObject* owner, std::function<void()> update);
// Runs every registered rebuild whose owner still exists, in the order of
// registration.
void UpdateLanguageLists();
