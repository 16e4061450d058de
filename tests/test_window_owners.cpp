// Boxes, dialogs and modal windows belong to the window that raises them, and
// nothing a window raises is hidden behind a window of the program that stays
// on top: the window system keeps a box above its owner only when it knows the
// owner, and above a window that stays on top only when it stays on top too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QWindow>

#include <memory>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "tests/support/BoxWatch.h"
#include "tests/support/SimBoard.h"

namespace {

std::unique_ptr<QWidget> ShownWindow(bool staysOnTop) {
  auto window = std::make_unique<QWidget>(nullptr, staysOnTop ? Qt::Window | Qt::WindowStaysOnTopHint : Qt::Window);
  window->resize(200, 100);
  window->show();
  PumpFor(10);
  return window;
}

void Activate(QWidget* window) {
  window->activateWindow();
  PumpFor(10);
}

TEST(BoxOwner, TheModalWindowThenTheActiveOneThenAShownOne) {
  auto plain = ShownWindow(false);
  auto onTop = ShownWindow(true);
  Activate(plain.get());
  EXPECT_EQ(BoxOwner(), plain.get());

  // A window manager hands the activation to a window just shown or restored
  // only later: meanwhile a shown window owns the box, one that stays on top
  // first, as it lies above the others.
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(BoxOwner(), onTop.get());
  onTop->hide();
  EXPECT_EQ(BoxOwner(), plain.get());
  plain->showMinimized();
  EXPECT_EQ(BoxOwner(), nullptr);

  // A modal window being run owns what it raises, active or not.
  plain->showNormal();
  QDialog modal(plain.get());
  modal.setWindowModality(Qt::ApplicationModal);
  modal.show();
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(BoxOwner(), &modal);
}

TEST(BoxOwner, ARealBoxBelongsToItsOwnerAndIsNeverBelowAWindowThatStaysOnTop) {
  SetMessageBoxHandler(nullptr);
  auto plain = ShownWindow(false);
  auto onTop = ShownWindow(true);
  struct Case {
    const char* name;
    QWidget* active;
    bool onTopShown;
    bool staysOnTop;
  };
  const Case cases[] = {
      {"raised by the window that stays on top", onTop.get(), true, true},
      {"raised beside a window that stays on top", plain.get(), true, true},
      {"no window stays on top", plain.get(), false, false},
  };
  for (const Case& c : cases) {
    onTop->setVisible(c.onTopShown);
    Activate(c.active);
    TBoxWatch watch;
    AppMessageBox(QStringLiteral("text"), QStringLiteral("caption"), MB_OK);
    ASSERT_EQ(watch.Boxes().size(), 1u) << c.name;
    EXPECT_TRUE(BelongsTo(watch.Boxes()[0], c.active)) << c.name;
    EXPECT_EQ(watch.Boxes()[0].staysOnTop, c.staysOnTop) << c.name;
  }
}

// A modal window raised from another one (a monitor's sub-monitor, the port
// settings of the download dialog) belongs to the window that raised it, not
// only to the main window that made it.
TEST(BoxOwner, AModalWindowBelongsToTheWindowThatRaisesIt) {
  auto maker = ShownWindow(false);
  auto raiser = ShownWindow(false);
  QDialog form(maker.get());
  Activate(raiser.get());
  QWindow* owner = nullptr;
  SetModalHandler([&](QWidget* shown) {
    owner = shown->windowHandle() ? shown->windowHandle()->transientParent() : nullptr;
    return 1;
  });
  EXPECT_EQ(ShowModal(&form), 1);
  EXPECT_EQ(owner, raiser->windowHandle());
  SetModalHandler(nullptr);
}

// Only the modal window gets a window of its own from the window system: the
// children of the window it belongs to stay drawn inside that window. (Were
// one of them given its own, every sibling would get one too.)
TEST(BoxOwner, AModalWindowLeavesTheChildrenOfItsOwnerInsideIt) {
  QMainWindow main;
  main.menuBar()->addMenu(QStringLiteral("File"));
  main.setCentralWidget(new QWidget);
  main.statusBar()->showMessage(QStringLiteral("ready"));
  main.show();
  Activate(&main);
  QDialog form(&main);
  QWindow* owner = nullptr;
  SetModalHandler([&](QWidget* shown) {
    owner = shown->windowHandle() ? shown->windowHandle()->transientParent() : nullptr;
    return 1;
  });
  EXPECT_EQ(ShowModal(&form), 1);
  SetModalHandler(nullptr);
  EXPECT_EQ(owner, main.windowHandle());
  const std::pair<const char*, QWidget*> children[] = {
      {"menu bar", main.menuBar()}, {"central widget", main.centralWidget()}, {"status bar", main.statusBar()}};
  for (const auto& [name, child] : children) EXPECT_FALSE(child->testAttribute(Qt::WA_NativeWindow)) << name;
}

}  // namespace
