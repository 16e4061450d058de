// The openers of the sensor, direction, PWM, servo, receiver, ultrasonic and
// camera dialogs: which dialog a block opens, the fields that come back on OK,
// new blocks removed on Cancel, and the camera block's start values.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "blocks/V_Condition.h"
#include "blocks/V_DirSens.h"
#include "blocks/V_Pixy.h"
#include "blocks/V_Pwm.h"
#include "blocks/V_Sensor.h"
#include "blocks/V_Servo.h"
#include "blocks/V_Uss.h"
#include "blocks/V_VXK5830.h"
#include "editor/BlockButton.h"
#include "editor/PageWidgets.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// Plays the user in the block dialogs through a real main window. A test installs a modal handler
// and then clicks a palette button or a block's command button; the handler works the dialog that
// opens and returns its result. It has to be in place before the click, because the dialog opens
// and closes within that click. Dialog and opener share EditBuf: on OK the opener copies its
// fields from there into the block. Blocks pile up on page 0 during a test, so positions are
// worked out from BlockCount() before anything is added.
class SensorHandOff : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SetupFlags.adv = SetupFlags.useDir = SetupFlags.useUss = SetupFlags.usePixy = true;
    SetupFlags.useVXK5830 = SetupFlags.useMcb = SetupFlags.anyServo = true;
    // Index 6 is CN7. The servo block made from the palette gets its val1 of 70000 from this
    // connector.
    ConnMode[6] = kModeServo;
    main_->mmSetupButton->setChecked(true);
    // Comes after the flags and the connector mode, so that the palette is refreshed from the
    // finished set-up.
    main_->ShowPaletteOptions();
  }

  static TfrmProg* Page() { return ProgPages[0]; }
  // A block put straight onto the page as if its dialog had run (with the END
  // of a structure).
  QWEAVE* Put(int sno, int cno, int val1 = 0, int val2 = 0, int val3 = 0, const QString& cmt = {}) {
    TfrmProg* page = Page();
    page->CreateBlock(page->BlockCount(), sno);
    // Taken before the END is appended, while the new block is still the last one.
    QWEAVE* b = page->Blocks[page->BlockCount() - 1];
    b->cno = cno, b->val1 = val1, b->val2 = val2, b->val3 = val3, b->cmt = cmt;
    // The fields were filled in after CreateBlock, so the block has to be drawn again to show
    // them.
    page->RedrawBlock(page->BlockCount() - 1);
    // An IF or WHILE therefore takes two rows: the first block put on an empty page is 0 and its
    // END is 1, so the next one lands at 2. No ELSE is made here, unlike with the palette's IF.
    if (OpensStructure(sno)) {
      page->CreateBlock(page->BlockCount(), kEnd, sno == kWhile ? kEndOfWhile : kEndOfIf);
    }
    Pump();
    return b;
  }
  // Arms a palette button and clicks below the last block.
  void Append(TPaletteButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(Page()->pnlLayout, Qt::LeftButton, {}, QPoint(400, kRowHeight * Page()->BlockCount() + 20));
    Pump();
  }
  // The index must name a block that has a command button; END and ELSE have none, and their
  // btnCmd is null.
  void ClickCommand(int index) {
    QTest::mouseClick(Page()->Controls[index].btnCmd, Qt::LeftButton);
    Pump();
  }
};

// Meant as the body of a modal handler: the click sets the dialog's result, which goes back to the
// opener. The cast is unchecked, so the form must be a TCommandDialog.
int ClickOk(QWidget* form) {
  QTest::mouseClick(static_cast<TCommandDialog*>(form)->btnOk, Qt::LeftButton);
  return static_cast<QDialog*>(form)->result();
}
int ClickCancel(QWidget* form) {
  QTest::mouseClick(static_cast<TCommandDialog*>(form)->btnCancel, Qt::LeftButton);
  return static_cast<QDialog*>(form)->result();
}

// Each block's command button opens its dialog; OK takes back exactly the
// opener's fields (a field the dialog does not write is marked in EditBuf
// first and must not reach the block).
TEST_F(SensorHandOff, CommandButtonsOpenTheirDialogsAndOkCopiesTheOpenersFields) {
  struct Case {
    int sno, cno, val1, val2, val3;
    QWidget* form;
    bool val2Copied, val3Copied;
  };
  // The condition number picks the dialog, not the statement alone: kIf appears here with four
  // different forms. In the WHILE row 90020 is direction 90 with a tolerance of 20.
  const Case cases[] = {
      {kIf, 14, 40, 10021, 0, frmSensor, true, true},
      {kWhile, 15, 90020, 100000, 5, frmDir, true, false},
      {kPwm, kPwm, 75230, 402501, 999999, frmPwm, true, true},
      {kServo, kServo, 70040, 6, 7, frmServo, false, false},
      {kIf, kReceiver, 16384, 3, 8, frmVXK5830, true, false},
      {kIf, kUss, 250, 20001, 9, frmUss, true, false},
      {kUss, kUss, 0, 1, 4, frmUss, true, false},
      {kIf, 45, 340102, 100060, 0, frmPixy, true, true},
  };
  for (const Case& c : cases) {
    // The block's own index, read before Put, which may add an END behind it.
    const int at = Page()->BlockCount();
    QWEAVE* b = Put(c.sno, c.cno, c.val1, c.val2, c.val3, "before");
    // Put has already changed the page; clearing the flag here makes the last check depend on OK
    // alone.
    Page()->SetModified(false);
    QWidget* shown = nullptr;
    SetModalHandler([&](QWidget* form) {
      shown = form;
      // For the servo row both marks are set, yet the block must still hold 6 and 7 after OK. A
      // copied field keeps what the opener loaded and must come back unchanged.
      EditBuf.val2 = c.val2Copied ? EditBuf.val2 : 4444;
      EditBuf.val3 = c.val3Copied ? EditBuf.val3 : 5555;
      static_cast<TCommandDialog*>(form)->findChild<QLineEdit*>()->setText("after");
      return ClickOk(form);
    });
    ClickCommand(at);
    EXPECT_EQ(shown, c.form) << c.cno;
    EXPECT_EQ(b->sno, c.sno) << c.cno;
    EXPECT_EQ(b->cno, c.cno) << c.cno;
    EXPECT_EQ(b->val1, c.val1) << c.cno;
    EXPECT_EQ(b->val2, c.val2) << c.cno;
    EXPECT_EQ(b->val3, c.val3) << c.cno;
    EXPECT_EQ(b->cmt, "after") << c.cno;
    EXPECT_TRUE(Page()->Modified) << c.cno;
  }
}

TEST_F(SensorHandOff, CancelKeepsAnExistingBlock) {
  QWEAVE* b = Put(kIf, 14, 40, 10021, 0, "kept");
  SetModalHandler([](QWidget* form) {
    // Gives the dialog an edit to discard, so that an unchanged val2 shows that Cancel held it
    // back.
    QTest::mouseClick(frmSensor->btnIsUpper, Qt::LeftButton);
    return ClickCancel(form);
  });
  Page()->SetModified(false);
  ClickCommand(0);
  EXPECT_EQ(Page()->BlockCount(), 2);
  EXPECT_EQ(b->val2, 10021);
  EXPECT_FALSE(Page()->Modified);
}

TEST_F(SensorHandOff, NewConditionsThroughTheChooser) {
  ConnName[0] = "Ball";
  struct Case {
    QPushButton* TfrmCondition::*choice;
    QWidget* form;
    int cno, val1, val2;
  };
  // The values are those an untouched dialog hands over on OK; for the direction, 10 means
  // direction 0 with a tolerance of 10.
  const Case cases[] = {
      {&TfrmCondition::btnSensor, frmSensor, 14, 30, 0},
      {&TfrmCondition::btnDir, frmDir, 15, 10, 0},
      {&TfrmCondition::btnVXK5830, frmVXK5830, kReceiver, 0, 0},
      {&TfrmCondition::btnUss, frmUss, kUss, 0, 0},
      {&TfrmCondition::btnPixy, frmPixy, 45, 122200, 50050},
  };
  for (const Case& c : cases) {
    const int count = Page()->BlockCount();
    // Cancelled in the condition's dialog: the new IF goes again.
    SetModalHandler([&](QWidget* form) {
      // One click on the palette's IF brings up two dialogs in turn, the chooser and then the
      // condition's own, and both reach this handler.
      if (form == frmCondition) {
        QTest::mouseClick(frmCondition->*c.choice, Qt::LeftButton);
        return frmCondition->result();
      }
      EXPECT_EQ(form, c.form) << c.cno;
      return ClickCancel(form);
    });
    Append(main_->btnIf);
    EXPECT_EQ(Page()->BlockCount(), count) << c.cno;

    SetModalHandler([&](QWidget* form) {
      if (form == frmCondition) {
        QTest::mouseClick(frmCondition->*c.choice, Qt::LeftButton);
        return frmCondition->result();
      }
      return ClickOk(form);
    });
    Append(main_->btnIf);
    ASSERT_GT(Page()->BlockCount(), count) << c.cno;  // the IF with its ELSE and END
    // The IF stands at the old block count, since Append adds at the end of the page.
    const QWEAVE* b = Page()->Blocks[count];
    EXPECT_EQ(b->cno, c.cno);
    EXPECT_EQ(b->val1, c.val1) << c.cno;
    EXPECT_EQ(b->val2, c.val2) << c.cno;
    if (c.cno == 14) {
      EXPECT_EQ(b->cmt, "Ball");  // a sensor block takes its connector's name
    }
    EXPECT_FALSE(Page()->Controls[count].btnCmd->text().isEmpty()) << c.cno;
  }
}

TEST_F(SensorHandOff, StoredGetPixyReopensAsGetPixy) {
  QWEAVE* b = Put(kIf, 45, 0, 0, 0);
  // No list index is -1 once an entry is selected, so a dialog that never opened cannot pass for
  // signature 0.
  int shownSig = -1;
  SetModalHandler([&](QWidget* form) {
    shownSig = frmPixy->cmbSigNo->currentIndex();
    return ClickOk(form);
  });
  ClickCommand(0);
  EXPECT_EQ(shownSig, 0);
  // A stored 0 is a real value here and must not be replaced by the 122200 of a new camera block.
  EXPECT_EQ(b->val1, 0);

  // Changing another condition to the camera starts from the default block.
  Put(kIf, 14, 40, 0);
  SetModalHandler([&](QWidget* form) {
    if (form == frmCondition) {
      QTest::mouseClick(frmCondition->btnPixy, Qt::LeftButton);
      return frmCondition->result();
    }
    shownSig = frmPixy->cmbSigNo->currentIndex();
    return ClickOk(form);
  });
  // The first IF and its END hold 0 and 1, so the second IF is block 2.
  Page()->EditConditionBlock(2);
  EXPECT_EQ(shownSig, 1);
  EXPECT_EQ(Page()->Blocks[2]->val1, 122200);
}

TEST_F(SensorHandOff, NewStatementBlocksFromThePalette) {
  struct Case {
    TPaletteButton* TfrmMain::*button;
    QWidget* form;
    int sno;
  };
  const Case cases[] = {
      {&TfrmMain::btnServo, frmServo, kServo},
      {&TfrmMain::btnMcb, frmPwm, kPwm},
      {&TfrmMain::btnUss, frmUss, kUss},
  };
  for (const Case& c : cases) {
    const int count = Page()->BlockCount();
    SetModalHandler([&](QWidget* form) {
      EXPECT_EQ(form, c.form) << c.sno;
      return ClickCancel(form);
    });
    Append(main_->*c.button);
    EXPECT_EQ(Page()->BlockCount(), count) << c.sno;

    SetModalHandler(ClickOk);
    Append(main_->*c.button);
    // These statements open no structure, so exactly one block is added.
    ASSERT_EQ(Page()->BlockCount(), count + 1) << c.sno;
    EXPECT_EQ(Page()->Blocks[count]->sno, c.sno);
    // Outside conditions, cno repeats the statement number.
    EXPECT_EQ(Page()->Blocks[count]->cno, c.sno);
  }
  EXPECT_EQ(Page()->Blocks[0]->val1, 70000);  // the servo on CN7, position 0
}

}  // namespace
