// The include ladder: platform <- core <- shared <- blocks, link <- editor.
// The widget-free core stands at the bottom: its units include each other,
// the widget-free platform services and library headers, never the editor,
// the blocks, the link, the shared units nor a Qt module other than Core.
// (<QWidget> already fails to compile there, as the core links Qt Core alone;
// <QtWidgets/QWidget> would not.) Above it no rung includes a higher one, and
// of the blocks and the link only the blocks include the other.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The headers the units of a folder include, as "file: header" texts; a
// library header keeps its angle brackets.
QStringList Includes(const QString& folder) {
  const QDir core(QStringLiteral(QWEAVE_SOURCE_DIR "/") + folder);
  const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*("[^"]+"|<[^>]+>))re"),
                                   QRegularExpression::MultilineOption);
  QStringList found;
  for (const QString& name : core.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
    QFile file(core.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
      found << name + QStringLiteral(": (unreadable)");
      continue;
    }
    const QString text = QString::fromUtf8(file.readAll());
    for (auto it = include.globalMatch(text); it.hasNext();) {
      QString header = it.next().captured(1);
      found << name + QStringLiteral(": ") + header.remove(QLatin1Char('"'));
    }
  }
  return found;
}

TEST(CoreLadder, CoreIncludesOnlyCoreWidgetFreePlatformAndLibraries) {
  const QStringList includes = Includes(QStringLiteral("core"));
  ASSERT_FALSE(includes.isEmpty());
  // The platform units with widgets or pictures stay out of the core.
  const QRegularExpression allowed(QStringLiteral(
      R"re(^[^:]+: (core/[^/]+|platform/(AppPaths|Cp932|FileSave|IniFile)\.h|<(?!Qt(Gui|Widgets|PrintSupport)/)[^>]+>)$)re"));
  QStringList wrong;
  for (const QString& inc : includes)
    if (!allowed.match(inc).hasMatch()) wrong << inc;
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// The block record, the rules and the page document are data: they name no
// control of a page window, not even through a forward declaration.
TEST(CoreLadder, BlockModelNamesNoControls) {
  const QRegularExpression declaration(QStringLiteral(R"re(^\s*(class|struct)\s+\w+\s*;)re"),
                                       QRegularExpression::MultilineOption);
  for (const char* name : {"QWeave.h", "BlockRules.h", "PageDoc.h"}) {
    QFile file(QStringLiteral(QWEAVE_SOURCE_DIR "/core/") + QLatin1String(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QRegularExpressionMatch match = declaration.match(QString::fromUtf8(file.readAll()));
    EXPECT_FALSE(match.hasMatch()) << name << ": " << match.captured(0).toStdString();
  }
}

// Nor does the core name a window: the page windows and the other forms are
// held above it.
TEST(CoreLadder, CoreNamesNoForm) {
  const QDir core(QStringLiteral(QWEAVE_SOURCE_DIR "/core"));
  const QRegularExpression form(QStringLiteral(R"re(\bT?frm[A-Z]\w*)re"));
  QStringList found;
  for (const QString& name : core.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
    QFile file(core.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    for (auto it = form.globalMatch(text); it.hasNext();) found << name + QStringLiteral(": ") + it.next().captured();
  }
  EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(CoreLadder, NoRungIncludesARungAboveIt) {
  const struct {
    const char* folder;
    const char* above;  // the folders it must not include
  } rungs[] = {
      {"shared", "editor|blocks|link"},
      {"blocks", "editor"},
      {"link", "editor|blocks"},
  };
  for (const auto& rung : rungs) {
    const QStringList includes = Includes(QLatin1String(rung.folder));
    ASSERT_FALSE(includes.isEmpty()) << rung.folder;
    const QRegularExpression above(QStringLiteral("^[^:]+: (%1)/").arg(QLatin1String(rung.above)));
    QStringList wrong;
    for (const QString& inc : includes)
      if (above.match(inc).hasMatch()) wrong << inc;
    EXPECT_TRUE(wrong.isEmpty()) << rung.folder << ":\n" << wrong.join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace
