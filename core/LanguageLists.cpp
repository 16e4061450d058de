/*
 * Keeps one program-wide list of rebuild callbacks, each tied to its owner by a QPointer that
 * becomes null when the owner is destroyed.
 */
#include "core/LanguageLists.h"

#include <QPointer>

#include <vector>

namespace {
struct Entry {
  QPointer<QObject> owner;
  std::function<void()> update;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

void AddLanguageListUpdate(QObject* owner, std::function<void()> update) {
  if (owner && update) Entries().push_back({owner, std::move(update)});
}

void UpdateLanguageLists() {
  std::vector<Entry>& entries = Entries();
  // Ended registrations are removed here; the loop tests the owner again because a rebuild may
  // destroy a later one.
  std::erase_if(entries, [](const Entry& e) { return e.owner.isNull(); });
  const std::vector<Entry> current = entries;  // a rebuild may register another
  for (const Entry& e : current)
    if (e.owner) e.update();
}
