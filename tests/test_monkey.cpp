// A seeded random user against the whole environment and the simulated board:
// clicks on every visible button of the main window, its pages and the window
// shown, menu commands, keys, answers to every box and file dialog, input
// that arrives while a dialog closes or a wait of the link runs, and a board
// that resets, stalls, loses acknowledges and is unplugged. After every idle
// moment no port may be open without its window, the page tables must agree
// with the page windows and the link flags with the windows shown. Any
// sanitizer report ends the run.
//
// Under `make test` a fixed set of seeds runs a few seconds each. Longer runs:
// `make monkey SEEDS=1-100 SECONDS=60 JOBS=8`, or the environment variables
// QWEAVE_MONKEY_SEEDS ("7" or "1-100") and QWEAVE_MONKEY_SECONDS.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "blocks/V_VXK5830.h"
#include "editor/PageWidgets.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "link/V_Cmps.h"
#include "link/V_Com.h"
#include "link/V_DownLoad.h"
#include "link/V_MotBal.h"
#include "link/V_Moni.h"
#include "link/V_PixyMoni.h"
#include "link/V_UssMoni.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "tests/support/AppFixture.h"

namespace {

std::vector<int> MonkeySeeds() {
  const QByteArray text = qgetenv("QWEAVE_MONKEY_SEEDS");
  if (text.isEmpty()) return {1, 2, 3, 4, 5, 6};
  const QList<QByteArray> range = text.split('-');
  const int first = range.first().toInt();
  const int last = range.size() > 1 ? range.last().toInt() : first;
  std::vector<int> seeds;
  for (int s = first; s <= last; ++s) seeds.push_back(s);
  return seeds;
}

int MonkeySeconds() {
  const int seconds = qEnvironmentVariableIntValue("QWEAVE_MONKEY_SECONDS");
  return seconds > 0 ? seconds : 4;
}

// Menu items the monkey leaves alone: the version box starts a web browser,
// printing only costs time, quitting is its own action.
bool Avoided(const QAction* item) {
  static const QStringList names = {"mmVersion", "mmPrint", "mmQuit"};
  return item->objectName().isEmpty() || names.contains(item->objectName());
}

// Ends a run that no longer comes back to the monkey (a hang is a finding too).
class Watchdog {
 public:
  explicit Watchdog(int seconds) : limit_(seconds) {
    thread_ = std::thread([this] {
      while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (++ticks_ > limit_ * 5) {
          std::fprintf(stderr, "monkey: no idle moment for %d s (action: %s)\n", limit_, action_.load());
          std::abort();
        }
      }
    });
  }
  ~Watchdog() {
    stop_ = true;
    thread_.join();
  }
  void Idle(const char* action) {
    ticks_ = 0;
    action_ = action;
  }

 private:
  int limit_;
  std::atomic<bool> stop_{false};
  std::atomic<int> ticks_{0};
  std::atomic<const char*> action_{""};
  std::thread thread_;
};

class Monkey : public AppTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    rng_.seed(static_cast<unsigned>(GetParam()));
    Start();
  }
  // The environment from the start, with every question answered by the monkey.
  void Start() {
    AppTest::SetUp();
    board_->SetLoaderWait(800);
    SetMessageBoxHandler([this](const MessageBoxCall& call) { return AnswerBox(call); });
    SetFileDialogHandler([this](const FileDialogCall& call) { return AnswerFileDialog(call); });
    SetColorDialogHandler([this](unsigned& colour) {
      colour = static_cast<unsigned>(Pick(0xFFFFFF));
      return Chance(50);
    });
    SetPrintDialogHandler([](QPrinter&) { return false; });
    SetModalHandler([this](QWidget* form) { return AnswerForm(form); });
  }
  void TearDown() override {
    SetColorDialogHandler(nullptr);
    SetPrintDialogHandler(nullptr);
    AppTest::TearDown();
  }
  // After the program was closed, it is started again.
  void Restart() {
    TearDown();
    Start();
    unplugged_ = false;
    ++restarts_;
  }

  int Pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(int percent) { return Pick(100) < percent; }
  template <typename T>
  T* PickOf(const QList<T*>& items) {
    return items.isEmpty() ? nullptr : items[Pick(static_cast<int>(items.size()))];
  }

  // --- Answers -------------------------------------------------------------------------------

  int AnswerBox(const MessageBoxCall& call) {
    ++actions_;
    if (depth_ < 3 && Chance(5)) Queued();
    switch (call.flags & 0x0F) {
      case MB_OKCANCEL: return Chance(50) ? IDOK : IDCANCEL;
      case MB_YESNO: return Chance(50) ? IDYES : IDNO;
      case MB_YESNOCANCEL: {
        const int answers[] = {IDYES, IDNO, IDCANCEL};
        return answers[Pick(3)];
      }
      default: return IDOK;
    }
  }

  QString AnswerFileDialog(const FileDialogCall& call) {
    ++actions_;
    if (Chance(15)) return QString();
    const bool hex = call.filter.contains(QLatin1String("Hex"), Qt::CaseInsensitive);
    const QString ext = hex ? QStringLiteral(".Hex") : QStringLiteral(".Qwf");
    if (!call.save && Chance(70)) {
      const QStringList files = QDir(dir_->path()).entryList({QStringLiteral("*") + ext}, QDir::Files);
      if (!files.isEmpty()) return dir_->file(files[Pick(static_cast<int>(files.size()))]);
    }
    return dir_->file(QStringLiteral("Prog%1").arg(Pick(4)) + ext);
  }

  // A form shown modally: a few clicks and entries on it, perhaps input for
  // other windows queued behind it, then it is closed one way or another.
  // A user may also close it later, while a wait it started is running.
  int AnswerForm(QWidget* form) {
    ++actions_;
    auto* dialog = qobject_cast<QDialog*>(form);
    if (!dialog) return mrCancel;
    // A window's modal run is never entered again while it is under way.
    EXPECT_FALSE(answering_.contains(form)) << qPrintable(form->objectName()) << " shown again while it runs";
    answering_ << form;
    QPointer<QDialog> guard(dialog);
    ++depth_;
    QTimer::singleShot(100 + Pick(1500), dialog, [guard] {
      if (guard && guard->isVisible()) guard->reject();
    });
    const int inner = depth_ > 2 ? 0 : Pick(5);
    for (int i = 0; i < inner && guard && guard->isVisible(); ++i) ActOn(guard);
    if (guard && depth_ < 3 && Chance(25)) {
      // The window closes, and input already queued reaches the others.
      FinishForm(guard);
      Queued();
    }
    if (guard && guard->isVisible()) FinishForm(guard);
    --depth_;
    answering_.removeOne(form);
    if (!guard) return mrCancel;
    if (guard->isVisible()) guard->reject();
    return guard->result();
  }

  void FinishForm(QDialog* dialog) {
    if (!dialog->isVisible()) return;
    const QList<QAbstractButton*> buttons = Clickable(dialog);
    switch (Pick(3)) {
      case 0:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
      case 1:
        if (QAbstractButton* b = PickOf(buttons)) QTest::mouseClick(b, Qt::LeftButton);
        break;
      default:
        for (QAbstractButton* b : buttons)
          if (b->objectName() == QLatin1String("btnOk") || b->objectName() == QLatin1String("btnClose")) {
            QTest::mouseClick(b, Qt::LeftButton);
            break;
          }
        break;
    }
    if (dialog && dialog->isVisible() && Chance(50)) dialog->reject();
  }

  // One action inside a shown window.
  void ActOn(QWidget* window) {
    ++actions_;
    switch (Pick(5)) {
      case 0:
      case 1:
        if (QAbstractButton* b = PickOf(Clickable(window))) QTest::mouseClick(b, Qt::LeftButton);
        break;
      case 2:
        if (QComboBox* list = PickOf(Visible(window->findChildren<QComboBox*>()))) {
          const int index = Pick(list->count());
          list->setCurrentIndex(index);
          emit list->activated(index);
        }
        break;
      case 3:
        if (QSlider* track = PickOf(Visible(window->findChildren<QSlider*>())))
          track->setValue(track->minimum() + Pick(track->maximum() - track->minimum() + 1));
        break;
      default:
        if (QLineEdit* edit = PickOf(Visible(window->findChildren<QLineEdit*>()))) {
          QTest::keyClicks(edit, Chance(50) ? QStringLiteral("A1") : QStringLiteral("x"));
          QTest::keyClick(edit, Chance(50) ? Qt::Key_Return : Qt::Key_Backspace);
        }
        break;
    }
  }

  template <typename T>
  static QList<T*> Visible(const QList<T*>& items) {
    QList<T*> shown;
    for (T* item : items)
      if (item->isVisible() && item->isEnabled()) shown << item;
    return shown;
  }
  static QList<QAbstractButton*> Clickable(QWidget* window) {
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->isEnabled() && b->window() == window) buttons << b;
    return buttons;
  }

  // --- Actions on the main window --------------------------------------------------------------

  // Input that arrives while a window closes or a wait runs.
  void Queued() {
    ++depth_;
    MainAction();
    --depth_;
  }

  void MainAction() {
    if (main_->isHidden()) return;
    ++actions_;
    const int what = Pick(100);
    if (what < 45) {
      // Any button of the main window: top bar, palette, the pages' blocks.
      if (QAbstractButton* b = PickOf(Clickable(main_))) QTest::mouseClick(b, Qt::LeftButton);
    } else if (what < 60) {
      if (TfrmProg* page = CurrentPage()) {
        // A click on the page below its blocks (places an armed block).
        const int y = kRowHeight * page->BlockCount() + 20;
        if (page->pnlLayout->isVisible() && y < page->pnlLayout->height())
          QTest::mouseClick(page->pnlLayout, Qt::LeftButton, {}, QPoint(400, y));
      }
    } else if (what < 70) {
      // A choice in a page's edit menu.
      if (TfrmProg* page = CurrentPage(); page && page->ppEditMenu->isVisible()) {
        QList<QAction*> items;
        for (QAction* item : page->ppEditMenu->actions())
          if (item->isEnabled() && item->isVisible() && !item->isSeparator()) items << item;
        page->ppEditMenu->hide();
        if (QAction* item = PickOf(items)) item->trigger();
      }
    } else if (what < 85) {
      QList<QAction*> items;
      for (QAction* item : main_->findChildren<QAction*>())
        if (item->isEnabled() && !item->isSeparator() && !Avoided(item)) items << item;
      if (QAction* item = PickOf(items)) item->trigger();
    } else if (what < 90) {
      // A sub page's close box, or the window menu's entry of a page.
      const QList<QMdiSubWindow*> windows = main_->mdiArea->subWindowList();
      if (QMdiSubWindow* w = PickOf(windows)) Chance(50) ? (void)w->close() : main_->mdiArea->setActiveSubWindow(w);
    } else if (what < 95) {
      const int keys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Space, Qt::Key_A, Qt::Key_Delete};
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : main_;
      QTest::keyClick(target, static_cast<Qt::Key>(keys[Pick(6)]));
    } else {
      PumpFor(Pick(40));
    }
  }

  void BoardAction() {
    ++actions_;
    switch (Pick(8)) {
      case 0: board_->PressReset(); break;
      case 1: board_->SetReplyDelay(Chance(70) ? 0 : Pick(400)); break;
      case 2: board_->LoseAcks(Pick(3)); break;
      case 3: board_->SetAnswerVer(Chance(80)); break;
      case 4: board_->SendLine("garbage \x01\xff line"); break;
      case 5:
        if (Chance(30)) {
          board_->PullCable();
          unplugged_ = true;
        }
        break;
      default: board_->SetStreamPeriod(10 + Pick(50)); break;
    }
  }

  // A new board on COM7 after the cable was pulled (only at an idle moment:
  // the old one goes with its pseudo-terminal).
  void Replug() {
    if (!unplugged_ || ComSet.Opened) return;
    board_ = std::make_unique<SimBoard>();
    ASSERT_TRUE(board_->IsOk());
    board_->SetLoaderWait(800);
    ports_->Set(QStringLiteral("COM7"), board_->SlavePath());
    unplugged_ = false;
  }

  TfrmProg* CurrentPage() const { return (CurPage >= 0 && CurPage < kMaxPages) ? ProgPages[CurPage] : nullptr; }

  // --- What must hold at every idle moment ----------------------------------------------------------

  void CheckIdle() {
    // The receive thread of a port just closed ends through the event loop.
    PumpUntil([] { return RecvThread.isNull() && !ComSet.ThreadRunning; }, 10000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ComSet.Opened) << "a port is open without its window";
    EXPECT_FALSE(ComSet.ThreadRunning);
    EXPECT_FALSE(PortScanRunning);
    EXPECT_TRUE(RecvThread.isNull());

    const std::pair<const char*, QWidget*> shown[] = {{"sensor monitor", frmMoni},   {"motor balance", frmMotBal},
                                                      {"compass", frmCmps},          {"ultrasonic", frmUssMoni},
                                                      {"camera", frmPixyMoni},       {"receiver", frmVXK5830}};
    for (const auto& [name, form] : shown) EXPECT_FALSE(form && form->isVisible()) << name << " left shown";
    EXPECT_EQ(frmMoni->MonitorActive, 0);
    EXPECT_FALSE(SensorMonitorActive());
    for (const TMonitorLink* link : {LinkWindows.MotBal, LinkWindows.Cmps, LinkWindows.UssMoni,
                                     LinkWindows.PixyMoni, LinkWindows.VXK5830})
      EXPECT_TRUE(!link || link->MonitorActive == 0) << "a monitor flag is set for a closed window";
    const int download = CurrentDownloadState();
    EXPECT_TRUE(download != 1 && download != 2) << "the download waits without its dialog: " << download;
    EXPECT_FALSE(TBlockHandOff::Running());

    if (main_->isHidden()) return;  // the program was closed
    const QList<QMdiSubWindow*> windows = main_->mdiArea->subWindowList();
    int open = 0;
    for (int p = 0; p < kMaxPages; ++p) {
      TfrmProg* page = ProgPages[p];
      ASSERT_EQ(PageOpen[p], page != nullptr) << "page " << p;
      if (!page) continue;
      ++open;
      EXPECT_EQ(page->Tag, p);
      EXPECT_TRUE(windows.contains(page)) << "page " << p << " has no window";
      const int n = page->FlowCount();
      for (int i = 0; i < n; ++i) ASSERT_NE(page->Blocks[i], nullptr) << "page " << p << " block " << i;
      EXPECT_EQ(static_cast<int>(page->Blocks.size()), n) << "page " << p;
      EXPECT_EQ(page->Controls.size(), page->Blocks.size()) << "page " << p;
    }
    EXPECT_EQ(static_cast<int>(windows.size()), open);
    EXPECT_TRUE(PageOpen[0]);
  }

  std::mt19937 rng_;
  long actions_ = 0;
  int depth_ = 0;
  bool unplugged_ = false;
  int restarts_ = 0;
  QList<QWidget*> answering_;  // the forms whose modal run is under way
};

TEST_P(Monkey, RandomUserLeavesTheLinkAndThePagesConsistent) {
  const int seconds = MonkeySeconds();
  Watchdog watchdog(std::max(120, seconds * 2));
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < seconds * 1000LL && !HasFailure()) {
    watchdog.Idle("main");
    if (Chance(8)) BoardAction();
    if (Pick(1000) < 3) {
      main_->close();  // quitting: the questions decide whether it closes
    } else {
      MainAction();
    }
    watchdog.Idle("idle check");
    CheckIdle();
    if (main_->isHidden()) Restart();
    Replug();
  }
  std::printf("monkey seed %d: %ld actions in %lld ms, %d restarts\n", GetParam(), actions_,
              static_cast<long long>(clock.elapsed()), restarts_);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::ValuesIn(MonkeySeeds()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
