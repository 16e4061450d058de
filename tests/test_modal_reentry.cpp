// Windows started from the main window while the waits of the board link, or
// a window's closing, let other input run: a late activation of a closed
// sensor monitor, and a command given again while its window's run is still
// under way.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "blocks/V_Setup.h"
#include "editor/V_Main.h"
#include "link/V_Com.h"
#include "link/V_MotBal.h"
#include "link/V_Moni.h"
#include "platform/Dialogs.h"
#include "tests/support/AppFixture.h"

namespace {

// Counts how often a window is shown.
class ShowCounter : public QObject {
 public:
  explicit ShowCounter(QWidget* form) { form->installEventFilter(this); }
  int shows = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shows;
    return QObject::eventFilter(watched, event);
  }
};

using ModalReentry = AppTest;

TEST_F(ModalReentry, ALateActivationOfTheClosedSensorMonitorChangesNothing) {
  SetModalHandler([](QWidget* form) {
    if (form == frmMoni) {
      QTest::mouseClick(frmMoni->btnClose, Qt::LeftButton);
      // The activation that the window system sends late, after the close.
      QApplication::setActiveWindow(frmMoni);
    } else if (form == frmMotBal) {
      QTest::mouseClick(frmMotBal->btnClose, Qt::LeftButton);
    }
    return 2;
  });
  QTest::mouseClick(main_->btnMonitor, Qt::LeftButton);
  EXPECT_EQ(frmMoni->MonitorActive, 0);
  EXPECT_FALSE(SensorMonitorActive());
  EXPECT_FALSE(ComSet.Opened);

  // The board's lines go to the motor balance window again: it shows them.
  ClearBoxes();
  main_->mmMotBalance->trigger();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(frmMotBal->pnlUdat->text(), "5");
}

TEST_F(ModalReentry, ACommandWhoseWindowStillRunsDoesNotEnterItAgain) {
  struct Case {
    const char* name;
    QDialog* form;
    QAbstractButton* close;
    std::function<void()> command;
    std::function<void()> wait;  // starts a wait of the window's run (null: its showing waits)
  };
  const Case cases[] = {
      {"sensor monitor during its Start's port search", frmMoni, frmMoni->btnClose,
       [this] { QTest::mouseClick(main_->btnMonitor, Qt::LeftButton); },
       [] { QTest::mouseClick(frmMoni->btnMoniStart, Qt::LeftButton); }},
      {"motor balance window during its acknowledge wait", frmMotBal, frmMotBal->btnClose,
       [this] { main_->mmMotBalance->trigger(); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    board_->SetReplyDelay(100);
    ShowCounter counter(c.form);
    bool queued = false;
    // Closing the window and giving its command again, queued while the run waits.
    const auto queue = [&] {
      if (queued) return;
      queued = true;
      QTimer::singleShot(0, main_, [&] {
        QTest::mouseClick(c.close, Qt::LeftButton);
        c.command();
      });
    };
    SetModalHandler([&](QWidget* form) {
      if (form == c.form && c.wait) {
        queue();
        c.wait();
      }
      return 2;
    });
    if (!c.wait) queue();
    c.command();
    EXPECT_TRUE(queued);
    EXPECT_EQ(counter.shows, 1);
    EXPECT_FALSE(c.form->isVisible());
    EXPECT_FALSE(ComSet.Opened);
    PumpFor(50);
  }
}

TEST_F(ModalReentry, AWindowClosingWithItsCommandQueuedBehindIsNotRunAgainInsideItsRun) {
  int runs = 0;
  SetModalHandler([&](QWidget* form) {
    ++runs;
    if (form != frmSetup) return 2;
    QTest::keyClick(form, Qt::Key_Escape);
    if (runs == 1) QTest::mouseClick(main_->btnSetup, Qt::LeftButton);  // queued behind the Esc
    return 2;
  });
  main_->btnSetup->show();
  QTest::mouseClick(main_->btnSetup, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  // Once its run has ended, the command shows it again.
  QTest::mouseClick(main_->btnSetup, Qt::LeftButton);
  EXPECT_EQ(runs, 2);
}

}  // namespace
