// The connector set-up dialog: connector rules, the connector menu, option
// boxes, OK, Cancel and the default set-up, encoding and decoding through it.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <array>
#include <memory>

#include "core/SetupCodec.h"
#include "blocks/SetupRules.h"
#include "blocks/V_Setup.h"
#include "core/DefaultSetup.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "shared/V_MsgBox.h"
#include "editor/V_Prog.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// ---------------------------------------------------------------------------
// Connector rules

using Modes = std::array<int, 10>;
// Index 0 is CN1, and 1 is the input mode.
constexpr Modes kAllInputs = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// The argument is an index, so PingFrom(6) covers CN7 to CN10. A run always reaches CN10, the one
// shape the menu rules allow.
Modes PingFrom(int first) {  // CN(first+1)..CN10 PING-In, the rest inputs
  Modes m = kAllInputs;
  for (int i = first; i < 10; ++i) m[i] = kModePing;
  return m;
}

struct MenuCase {
  const char* name;
  int connector;
  Modes modes;
  ConnectorMenuRule rule;  // ping shown/enabled, servo shown/enabled, others enabled
};

// PING is shown from CN7 on but enabled only if the next connector already is PING; CN10 has no
// next one and can start a run. A connector whose lower neighbour is PING lies inside the run, and
// changing it would cut the run off from CN10, so servo and the other modes are disabled there.
TEST(SetupRules, ConnectorMenuOffersPingAsOneRunEndingAtCn10AndServoOnCn7Cn8) {
  const MenuCase cases[] = {
      {"CN1 plain", 0, kAllInputs, {false, false, false, false, true}},
      {"CN6 plain", 5, PingFrom(6), {false, false, false, false, true}},
      {"CN7 no run", 6, kAllInputs, {true, false, true, true, true}},
      {"CN7 run from CN8", 6, PingFrom(7), {true, true, true, true, true}},
      {"CN8 no run", 7, kAllInputs, {true, false, true, true, true}},
      {"CN8 run from CN9", 7, PingFrom(8), {true, true, true, true, true}},
      {"CN8 inside run", 7, PingFrom(6), {true, true, true, false, false}},
      {"CN9 no run", 8, kAllInputs, {true, false, false, false, true}},
      {"CN9 run at CN10", 8, PingFrom(9), {true, true, false, false, true}},
      {"CN9 inside run", 8, PingFrom(7), {true, true, false, false, false}},
      {"CN10 no run", 9, kAllInputs, {true, true, false, false, true}},
      {"CN10 inside run", 9, PingFrom(8), {true, true, false, false, false}},
  };
  for (const MenuCase& c : cases) {
    const ConnectorMenuRule r = ConnectorMenuFor(c.connector, c.modes.data());
    EXPECT_EQ(r.pingShown, c.rule.pingShown) << c.name;
    EXPECT_EQ(r.pingEnabled, c.rule.pingEnabled) << c.name;
    EXPECT_EQ(r.servoShown, c.rule.servoShown) << c.name;
    EXPECT_EQ(r.servoEnabled, c.rule.servoEnabled) << c.name;
    EXPECT_EQ(r.othersEnabled, c.rule.othersEnabled) << c.name;
  }
}

// The rules apply in this order: a device mode brings its own name, then CN9 and CN10 as outputs
// get the edition's name, then an unchanged mode keeps the old name, and any other change empties
// it. That is why "Mine" is lost on CN9 and on a thermistor although their modes do not change.
TEST(SetupRules, NameAfterAMenuChoice) {
  struct Case {
    int connector, oldMode, newMode;
    const char* oldName;
    int edition;
    const char* name;
  };
  const Case cases[] = {
      {2, kModeInput, kModeInput, "L-Touch", 1, "L-Touch"},  // same mode keeps the name
      {2, kModeOutL, kModeInput, "Lamp", 1, ""},              // a new mode empties it
      {2, kModeInput, kMode2Wire, "Line", 1, ""},
      {2, kModeOutL, kModeOutL, "Lamp", 1, "Lamp"},
      {2, kModeOutL, kModeOutH, "Lamp", 1, ""},
      {8, kModeOutL, kModeOutL, "Mine", 1, "RED3"},  // CN9, CN10 outputs named on editions 1..4
      {9, kModeInput, kModeOutH, "", 4, "RED2"},
      {8, kModeInput, kModeOutL, "RB4", 0, ""},  // edition 0 names nothing
      {8, kModeOutL, kModeOutL, "RB4", 0, "RB4"},
      {6, kModeThermistor, kModeThermistor, "Mine", 1, "Thermistor"},  // devices always rename
      {6, kModeInput, kModePing, "Mine", 1, "PING"},
      {7, kModeServo, kModeServo, "Arm", 1, "Servo"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConnNameAfterChoice(c.connector, c.oldMode, c.newMode, QString::fromUtf8(c.oldName), c.edition),
              QString::fromUtf8(c.name))
        << c.connector << " " << c.oldMode << "->" << c.newMode << " edition " << c.edition;
}

TEST(SetupRules, TextsAndColoursOfAConnector) {
  // 6 is the last mode with a text. 7 and -1 lie just outside on either side and fall back to the
  // caption passed in, so a bad mode cannot index past the table.
  EXPECT_EQ(ConnModePanelText(6, "CN03"), "Thermis");
  EXPECT_EQ(ConnModePanelText(7, "CN03"), "CN03");  // a mode from a damaged file
  EXPECT_EQ(ConnModePanelText(-1, "CN03"), "CN03");
  EXPECT_EQ(ConnGroupCaption(6, kModePing), "CN07 PING-In");
  EXPECT_EQ(ConnGroupCaption(2, kModeInput), "CN03");
  EXPECT_EQ(ConnGroupCaption(9, kModeOutH), "CN10 Out (H)");
  EXPECT_EQ(ConnNameColor(kModeServo), QColor(0xC0, 0xDC, 0xC0));
  EXPECT_EQ(ConnNameColor(kModeThermistor), QColor(0xA6, 0xCA, 0xF0));
  // The position adds up the window, frame and panel offsets and the size, plus 60 across and 45
  // down: (360, 177).
  EXPECT_EQ(ConnectorMenuPos({100, 50}, {8, 6}, {8, 22}, {184, 54}, 3), QPoint(100 + 8 + 8 + 60 + 184, 50 + 6 + 22 + 45 + 54));
}

// ---------------------------------------------------------------------------
// The dialog

void ResetSetup() {
  for (int i = 0; i < kConnCount; ++i) {
    // Modes and record must describe the same set-up: CN7 and CN8 as inputs and CN9 and CN10 as
    // low outputs are the leading 1, 1, 0, 0 of val2.
    ConnMode[i] = i < 8 ? kModeInput : kModeOutL;
    ConnName[i] = QStringLiteral("N%1").arg(i + 1);
  }
  SetupFlags = TSetupFlags{};
  subIoOn = false;
  subIoId = 0;
  Mcu2620 = 1;
  SetupRec = TSetupRec{.cno = 7, .val1 = 111111, .val2 = 110000, .val3 = 0, .cmt = QString()};
}

// Runs the dialog on its own, without the main window. The set-up lives in globals, so they are
// reset on both sides of a test, and the edition number is saved and restored because ResetSetup
// does not cover it.
class SetupDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedEdition_ = ProductNo;
    ProductNo = 1;
    ResetSetup();
    form_ = std::make_unique<TfrmSetup>();
    frmSetup = form_.get();
  }
  void TearDown() override {
    // The modal handler refers to the form, so it is removed before the form is destroyed.
    SetModalHandler(nullptr);
    SetMessageBoxHandler(nullptr);
    form_.reset();
    ProductNo = savedEdition_;
    ResetSetup();
  }

  // Shows the dialog; `act` works the controls; returns the modal result.
  int Show(const std::function<void(TfrmSetup&)>& act) {
    // The handler stands in for the modal loop: it runs while the dialog is shown, and the result
    // it returns is the one the click on OK or Cancel has set. It holds act by reference, which is
    // enough because each call to Show installs a new handler.
    SetModalHandler([&](QWidget*) {
      act(*form_);
      return form_->result();
    });
    return form_->ShowModal();
  }
  static void Ok(TfrmSetup& d) { QTest::mouseClick(d.btnOk, Qt::LeftButton); }
  static void Cancel(TfrmSetup& d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); }
  static void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
  // Releases the left button over connector i's panel: its menu opens.
  static void OpenMenu(TfrmSetup& d, int i) { QTest::mouseRelease(d.pnlCN[i], Qt::LeftButton); }
  static void Choose(TfrmSetup& d, int i, QAction* item) {
    OpenMenu(d, i);
    // Checked before the trigger, so that a test cannot choose an item a user could not. ASSERT
    // ends this helper, not the test that called it.
    ASSERT_TRUE(item->isVisible() && item->isEnabled()) << item->objectName().toStdString() << " on CN" << i + 1;
    item->trigger();
    d.ppCnMenu->hide();
  }
  static std::array<int, 3> Values() { return {SetupRec.val1, SetupRec.val2, SetupRec.val3}; }
  // Collects what a user could really pick; an item that is shown but greyed out does not count.
  static QList<QAction*> Offered(TfrmSetup& d) {
    QList<QAction*> offered;
    for (QAction* a : d.ppCnMenu->actions())
      if (!a->isSeparator() && a->isVisible() && a->isEnabled()) offered << a;
    return offered;
  }

  std::unique_ptr<TfrmSetup> form_;
  int savedEdition_ = 0;
};

TEST_F(SetupDialogTest, PingRunGrowsFromCn10AndBlocksTheConnectorsAboveIt) {
  Show([&](TfrmSetup& d) {
    OpenMenu(d, 8);
    EXPECT_TRUE(d.ppCnMenu->isVisible());
    // The menu is shared by all ten connectors, and its tag tells which one it was opened for.
    EXPECT_EQ(d.ppCnMenuTag, 8);
    EXPECT_TRUE(d.ppPingInput->isVisible());
    EXPECT_FALSE(d.ppPingInput->isEnabled());
    d.ppCnMenu->hide();

    // CN10 has to come first: it is the one connector where a run can start, and it enables PING
    // on CN9. The choice reaches the globals and all of the connector's texts at once, before OK.
    Choose(d, 9, d.ppPingInput);
    EXPECT_EQ(ConnMode[9], kModePing);
    EXPECT_EQ(ConnName[9], "PING");
    EXPECT_EQ(d.grbCN[9]->title(), "CN10 PING-In");
    EXPECT_EQ(d.pnlCN[9]->text(), "PING-In");
    EXPECT_EQ(d.edtCN[9]->text(), "PING");

    OpenMenu(d, 8);
    EXPECT_TRUE(d.ppPingInput->isEnabled());
    d.ppCnMenu->hide();
    Choose(d, 8, d.ppPingInput);

    OpenMenu(d, 9);
    // CN9 now is PING as well, so CN10 lies inside the run and cannot leave it.
    EXPECT_EQ(Offered(d), (QList<QAction*>{d.ppPingInput, d.ppCancel}));
    d.ppCnMenu->hide();
    Cancel(d);
  });
}

TEST_F(SetupDialogTest, MenuNeverOffersPingOrServoWhereTheyDoNotFit) {
  Show([&](TfrmSetup& d) {
    for (int i = 0; i < 10; ++i) {
      OpenMenu(d, i);
      // This tests whether the item is shown, not whether it is enabled: with no PING run yet, CN7
      // to CN9 show it greyed out.
      EXPECT_EQ(d.ppPingInput->isVisible(), i >= 6) << i;
      EXPECT_EQ(d.ppServo->isVisible(), i == 6 || i == 7) << i;
      EXPECT_FALSE(d.ppInput2W->isVisible()) << i;  // until revealed
      d.ppCnMenu->hide();
    }
    // Other buttons than the left open nothing.
    QTest::mouseRelease(d.pnlCN[0], Qt::RightButton);
    EXPECT_FALSE(d.ppCnMenu->isVisible());
    Cancel(d);
  });
}

TEST_F(SetupDialogTest, DoubleClickOnTheOptionPanelRevealsTwoItemsUntilTheNextShow) {
  SetupFlags.adv = true;
  // The dialog decodes SetupRec when it opens, so a flag set by hand has to be encoded into the
  // record first or it would be overwritten.
  EncodeSetupVal();
  Show([&](TfrmSetup& d) {
    QTest::mouseDClick(d.pnlAdv, Qt::LeftButton);
    EXPECT_FALSE(d.ckQMRX->isHidden());
    OpenMenu(d, 2);
    EXPECT_TRUE(d.ppInput2W->isVisible());
    d.ppCnMenu->hide();
    Choose(d, 2, d.ppInput2W);
    EXPECT_EQ(ConnMode[2], kMode2Wire);
    EXPECT_EQ(d.pnlCN[2]->text(), "2Wire-In");
    Ok(d);
  });
  // The third digit is CN3, and 5 is the two-wire input. The next Show hides the item again even
  // though CN3 now uses that mode.
  EXPECT_EQ(SetupRec.val1, 115111);
  Show([&](TfrmSetup& d) {
    EXPECT_TRUE(d.ckQMRX->isHidden());
    OpenMenu(d, 2);
    EXPECT_FALSE(d.ppInput2W->isVisible());
    d.ppCnMenu->hide();
    Cancel(d);
  });
}

TEST_F(SetupDialogTest, ModesAndNamesThroughTheMenuAndOk) {
  const int result = Show([&](TfrmSetup& d) {
    Choose(d, 6, d.ppServo);
    Choose(d, 0, d.ppOutH);
    Choose(d, 1, d.ppTherm);
    // N3 survives because the mode does not change, while CN1 goes from input to output and loses
    // its name, which leaves the box empty for typing "Lamp".
    Choose(d, 2, d.ppInput3W);  // already an input: keeps its name
    EXPECT_EQ(d.edtCN[2]->text(), "N3");
    EXPECT_EQ(d.edtCN[0]->text(), "");
    QTest::keyClicks(d.edtCN[0], "Lamp");
    QTest::keyClicks(d.edtCmt, "arm robot");
    Ok(d);
  });
  EXPECT_EQ(result, mrOk);
  // val1 has one mode digit each for CN1 to CN6: 2 for the high output, 6 for the thermistor, then
  // inputs. val2 continues with CN7 to CN10: 4 for the servo, 1 for an input and two low outputs
  // as 0. Its last two digits hold the options and the slave id.
  EXPECT_EQ(Values(), (std::array<int, 3>{261111, 410000, 0}));
  EXPECT_EQ(SetupRec.cno, 7);
  EXPECT_EQ(SetupRec.cmt, "arm robot");
  EXPECT_EQ(ConnName[0], "Lamp");
  EXPECT_EQ(ConnName[1], "Thermistor");
  EXPECT_EQ(ConnName[6], "Servo");
  EXPECT_TRUE(SetupFlags.anyOut);
  EXPECT_TRUE(SetupFlags.anyServo);
}

TEST_F(SetupDialogTest, OutputsOnlyOnCn9AndCn10CountAsNoOutput) {
  // Both start with the wrong value, so the test fails if OK merely leaves them alone.
  SetupFlags.anyOut = SetupFlags.anyServo = true;  // OK recomputes both
  Show(Ok);
  EXPECT_FALSE(SetupFlags.anyOut);
  EXPECT_FALSE(SetupFlags.anyServo);
}

// Each set-up shown and confirmed unchanged comes back as it was.
TEST_F(SetupDialogTest, EncodeDecodeRoundTripThroughTheDialog) {
  struct Case {
    int edition, cno;
    std::array<int, 3> values;
  };
  // The tens digit of val2 is 1 for advanced mode and 3 with sub-I/O added, and the units digit is
  // the slave id. In val3 the units add up 1 for the 6D compass, 2 for MCB and 4 for the LCD, so
  // 11005 is the camera's 10000, the ultrasonic's 1000 and 4 + 1.
  const Case cases[] = {
      {1, 7, {111111, 110000, 0}},
      {1, 7, {111111, 333310, 11005}},       // PING run, adv, compass, LCD, USS, camera
      {1, 7, {210261, 441010, 10240}},       // servos on CN7, CN8, colour finder, NB-130, camera
      {1, 8, {111111, 111130, 100}},         // master of a sub-I/O chain with a module
      {1, 8, {111111, 111134, 600}},         // slave 4: modules only, no LCD
      {3, 7, {111111, 110010, 726}},         // module edition: LCD always on
      {0, 7, {111110, 101000, 0}},
  };
  // The globals are not reset between cases, so each decode must also clear what the case before
  // it had switched on.
  for (const Case& c : cases) {
    ProductNo = c.edition;
    // The processor choice is not part of the three values, so it is set here and must come
    // through the dialog unchanged.
    Mcu2620 = 0;
    SetupRec.cno = c.cno;
    SetupRec.val1 = c.values[0];
    SetupRec.val2 = c.values[1];
    SetupRec.val3 = c.values[2];
    EXPECT_EQ(Show(Ok), mrOk);
    EXPECT_EQ(Values(), c.values) << c.values[0] << "-" << c.values[1] << "-" << c.values[2];
    EXPECT_EQ(SetupRec.cno, c.cno);
    EXPECT_EQ(Mcu2620, 0);
  }
}

TEST_F(SetupDialogTest, ShowDecodesTheSetUpIntoTheBoxes) {
  // In val2 the four leading 3s make CN7 to CN10 PING, the next 3 is advanced mode with sub-I/O,
  // and the last is slave id 3. The units digit 7 of val3 includes the LCD bit, which a slave
  // ignores even on edition 3.
  SetupRec = TSetupRec{.cno = 8, .val1 = 111111, .val2 = 333333, .val3 = 42127, .cmt = "kit"};
  ProductNo = 3;
  Show([&](TfrmSetup& d) {
    EXPECT_TRUE(d.ckAdv->isChecked());
    EXPECT_FALSE(d.pnlAdv->isHidden());
    EXPECT_TRUE(d.ckID->isChecked());
    EXPECT_TRUE(d.cmbID->isEnabled());
    EXPECT_EQ(d.cmbID->currentIndex(), 3);
    // 42127: dir, mcb (no LCD on a slave), hmc, NB-120, 9D compass; bit 2 of digit 4 means nothing
    EXPECT_TRUE(d.ckDir->isChecked());
    EXPECT_TRUE(d.ckBno->isChecked());
    EXPECT_TRUE(d.ckHmc->isChecked());
    EXPECT_TRUE(d.ckMcb->isChecked());
    EXPECT_TRUE(d.ckNB120->isChecked());
    EXPECT_FALSE(d.ckPixy->isChecked());
    EXPECT_TRUE(d.ckMCU2620->isChecked());
    EXPECT_FALSE(d.ckMCU2620->isHidden());
    EXPECT_TRUE(d.ckLcd->isHidden());
    EXPECT_EQ(d.grbCN[6]->title(), "CN07 PING-In");
    EXPECT_EQ(d.edtCmt->text(), "kit");
    Cancel(d);
  });
}

TEST_F(SetupDialogTest, SlaveIdUnticksEveryOptionAndAnOptionMakesTheBoardMasterAgain) {
  SetupRec = TSetupRec{.cno = 7, .val1 = 111111, .val2 = 110010, .val3 = 11113, .cmt = QString()};
  Show([&](TfrmSetup& d) {
    Tick(d.ckID);
    ASSERT_TRUE(d.cmbID->isEnabled());
    d.cmbID->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, the signal Qt reserves for a choice by the user. It
    // is emitted by hand because the rule that unticks the options depends on it.
    emit d.cmbID->activated(2);
    for (QCheckBox* box : d.findChildren<QCheckBox*>()) {
      // These three are not options that a slave gives up, so they are left out of the check.
      if (box == d.ckAdv || box == d.ckID || box == d.ckMCU2620) continue;
      EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    }
    Tick(d.ckCLS);
    EXPECT_EQ(d.cmbID->currentIndex(), 2);  // the colour sensor leaves the id
    // Ultrasonic belongs to the master, so ticking it sends the id back to 0. The colour sensor,
    // ticked just before, had left the id at 2.
    Tick(d.ckUss);
    EXPECT_EQ(d.cmbID->currentIndex(), 0);
    Cancel(d);
  });
}

TEST_F(SetupDialogTest, OkAsSlaveKeepsOnlyTheModules) {
  SetupRec = TSetupRec{.cno = 7, .val1 = 111111, .val2 = 110010, .val3 = 0, .cmt = QString()};
  ProductNo = 4;
  Show([&](TfrmSetup& d) {
    Tick(d.ckID);
    d.cmbID->setCurrentIndex(5);  // chosen without closing the list: the options stay ticked
    Tick(d.ckDir);
    // Ticking the compass box can turn the board back into a master, so the id is chosen again;
    // the same holds for the boxes ticked after it.
    d.cmbID->setCurrentIndex(5);
    Tick(d.ckCLS);
    Tick(d.ckNB130);
    Tick(d.ckVXK5830);
    d.cmbID->setCurrentIndex(5);
    Ok(d);
  });
  EXPECT_EQ(SetupRec.cno, 8);
  EXPECT_TRUE(subIoOn);
  EXPECT_EQ(subIoId, 5);
  const TSetupFlags& f = SetupFlags;
  EXPECT_FALSE(f.useLcd || f.useDir || f.useCls || f.useVXK5830);
  EXPECT_TRUE(f.useNB130);
  // Of everything ticked only the NB-130 module is left, as 2 in the hundreds digit. The LCD is
  // missing although edition 4 has it on every master.
  EXPECT_EQ(Values()[2], 200);
}

TEST_F(SetupDialogTest, OkWithoutSubIoIsMasterWithCno7) {
  SetupRec = TSetupRec{.cno = 8, .val1 = 111111, .val2 = 110033, .val3 = 0, .cmt = QString()};
  Show([&](TfrmSetup& d) {
    Tick(d.ckID);  // unticked
    EXPECT_FALSE(d.cmbID->isEnabled());
    Ok(d);
  });
  EXPECT_EQ(SetupRec.cno, 7);
  EXPECT_FALSE(subIoOn);
  EXPECT_EQ(subIoId, 0);
  // From 110033 the tens digit drops from 3 to 1, since advanced mode stays and sub-I/O goes, and
  // the slave id 3 becomes 0.
  EXPECT_EQ(SetupRec.val2, 110010);
}

TEST_F(SetupDialogTest, ModuleEditionsAlwaysHaveTheLcdOnAMaster) {
  for (const int edition : {3, 4}) {
    ProductNo = edition;
    SetupRec = TSetupRec{.cno = 7, .val1 = 111111, .val2 = 110010, .val3 = 0, .cmt = QString()};
    Show([&](TfrmSetup& d) {
      // Unticked from code just before OK, so the LCD bit 4 in val3 must come from OK itself and
      // not from the box.
      d.ckLcd->setChecked(false);
      Ok(d);
    });
    EXPECT_TRUE(SetupFlags.useLcd) << edition;
    EXPECT_EQ(SetupRec.val3, 4) << edition;
  }
}

TEST_F(SetupDialogTest, AdvancedModeSwitchStartsTheOptionsFromNothing) {
  ProductNo = 3;
  // 110030 is a master with advanced mode and sub-I/O, and 77777 fills every digit of val3, so
  // there is plenty to clear.
  SetupRec = TSetupRec{.cno = 8, .val1 = 111111, .val2 = 110030, .val3 = 77777, .cmt = QString()};
  Show([&](TfrmSetup& d) {
    Tick(d.ckAdv);
    EXPECT_TRUE(d.pnlAdv->isHidden());
    Tick(d.ckAdv);
    EXPECT_FALSE(d.pnlAdv->isHidden());
    for (QCheckBox* box : d.findChildren<QCheckBox*>()) {
      if (box == d.ckAdv || box == d.ckMCU2620) continue;
      EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    }
    EXPECT_FALSE(d.cmbID->isEnabled());
    EXPECT_EQ(d.cmbID->currentIndex(), 0);
    // The globals are read while the dialog is still open: the module flags and the slave id are
    // cleared by the switch itself, without waiting for OK.
    EXPECT_FALSE(SetupFlags.useNB120 || SetupFlags.useNB130 || SetupFlags.useNB190 || SetupFlags.useVXK5830);
    EXPECT_EQ(subIoId, 0);
    Cancel(d);
  });
}

TEST_F(SetupDialogTest, CancelLeavesTheSetUpAsItWas) {
  SetupRec = TSetupRec{.cno = 7, .val1 = 111111, .val2 = 110010, .val3 = 1, .cmt = "old"};
  const std::array<int, 3> before = Values();
  const int result = Show([&](TfrmSetup& d) {
    // The menu writes ConnMode at once, unlike the name, comment and option boxes, so Cancel has
    // to restore it.
    Choose(d, 3, d.ppOutL);
    Tick(d.ckPixy);
    d.edtCN[0]->setText("changed");
    d.edtCmt->setText("new");
    // Escape closes a QDialog by rejecting it, so the undo must also work without a click on the
    // Cancel button.
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_NE(result, mrOk);
  EXPECT_EQ(Values(), before);
  EXPECT_EQ(SetupRec.cmt, "old");
  EXPECT_EQ(ConnName[0], "N1");
  EXPECT_FALSE(SetupFlags.usePixy);
  EXPECT_EQ(ConnMode[3], kModeInput);  // the menu's choice is undone too
  Show([&](TfrmSetup& d) {
    EXPECT_EQ(ConnMode[3], kModeInput);
    EXPECT_EQ(d.pnlCN[3]->text(), "Input");
    Cancel(d);
  });
}

TEST_F(SetupDialogTest, OtherCommandNumbersDecodeNothingAndTheBoxesFollowTheGlobals) {
  // Command numbers 7 and 8 carry a set-up. If this record were decoded, its digits 2 would turn
  // CN1 into a high output, but CN1 stays an input.
  SetupRec.cno = 0;
  SetupRec.val1 = 222222;
  SetupFlags.adv = true;
  SetupFlags.useUss = true;
  ConnMode[4] = kModeThermistor;
  Show([&](TfrmSetup& d) {
    EXPECT_EQ(ConnMode[0], kModeInput);
    EXPECT_TRUE(d.ckAdv->isChecked());
    EXPECT_TRUE(d.ckUss->isChecked());
    EXPECT_EQ(d.pnlCN[4]->text(), "Thermis");
    Cancel(d);
  });
}

TEST_F(SetupDialogTest, DecodeThroughTheFormRefreshesItsBoxesWithoutTheirClickRules) {
  Show([&](TfrmSetup& d) {
    const int v[3] = {111111, 110010, 10021};  // adv; 6D and HMC compass at once (their rules exclude that), camera
    d.DecodeSetupVal(7, v);
    EXPECT_TRUE(d.ckDir->isChecked());
    EXPECT_TRUE(d.ckHmc->isChecked());  // both, as decoded: no click rule ran
    EXPECT_TRUE(d.ckPixy->isChecked());
    EXPECT_TRUE(SetupFlags.useDir && SetupFlags.useHmc && SetupFlags.usePixy);
    Cancel(d);
  });
  const int val[3] = {111111, 110013, 1020};  // adv, slave 3, HMC, ultrasonic
  // The free function must reach the form as well, or its boxes would show the old set-up. The
  // last digit of 110013 is the slave id 3, and the 1 in 1020's thousands digit is the ultrasonic
  // sensor.
  DecodeSetupVal(7, val);                      // a file reader decoding while the dialog is hidden
  EXPECT_EQ(subIoId, 3);
  EXPECT_TRUE(form_->ckAdv->isChecked());
  EXPECT_EQ(form_->cmbID->currentIndex(), 3);
  EXPECT_TRUE(form_->ckUss->isChecked());
}

// A slave id or a mode that only a damaged file holds is shown within the
// lists' range and confirmed as a well-formed set-up.
TEST_F(SetupDialogTest, OutOfRangeValuesFromAFile) {
  // CN1 has mode 9 and the slave id is 9, both beyond their lists. The id is decoded as it stands,
  // but the list falls back to item 0, so OK stores a master: 110039 becomes 110030.
  SetupRec = TSetupRec{.cno = 8, .val1 = 911111, .val2 = 110039, .val3 = 0, .cmt = QString()};
  Show([&](TfrmSetup& d) {
    EXPECT_EQ(subIoId, 9);
    EXPECT_EQ(d.cmbID->currentIndex(), 0);
    EXPECT_EQ(d.pnlCN[0]->text(), "CN01");
    Ok(d);
  });
  EXPECT_EQ(subIoId, 0);
  EXPECT_EQ(SetupRec.val2, 110030);
  EXPECT_EQ(SetupRec.val1, 111111);  // a mode no connector has is written as an input
}

TEST_F(SetupDialogTest, LooksRightOffscreen) {
  SetupFlags.adv = true;
  ProductNo = 3;
  // Advanced mode has to be in the record when the dialog opens, or the option panel would be
  // hidden and its boxes skipped below.
  EncodeSetupVal();
  Show([&](TfrmSetup& d) {
    const QImage image = d.grab().toImage();
    EXPECT_FALSE(image.isNull());
    if (qEnvironmentVariableIsSet("QWEAVE_SHOTS")) image.save(qEnvironmentVariable("QWEAVE_SHOTS") + "/setup.png");
    // Every control lies inside its container and shows its whole text.
    for (QWidget* w : d.pnlBase->findChildren<QWidget*>()) {
      // Unnamed children can be parts that Qt builds inside its own controls, and hidden ones have
      // no layout worth checking.
      if (w->objectName().isEmpty() || w->isHidden()) continue;
      EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->objectName().toStdString();
      if (auto* box = qobject_cast<QCheckBox*>(w)) {
        // The size hint is the width Qt needs for indicator and text, so a narrower box would cut
        // its caption short.
        EXPECT_GE(box->width(), box->sizeHint().width()) << w->objectName().toStdString();
      }
    }
    Cancel(d);
  });
}

// ---------------------------------------------------------------------------
// With the main window

class SetupDialogMainTest : public MainWindowTest {
 protected:
  void SetUp() override {
    // The base class has to run first, as frmSetup is read right after it.
    MainWindowTest::SetUp();
    form_ = frmSetup;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works with a null
    // form.
    ASSERT_NE(form_, nullptr);
  }
  // Borrowed from the global, unlike the unique_ptr of the other fixture, so it is not deleted
  // here.
  TfrmSetup* form_ = nullptr;
};

// The settings box asks before the default set-up: Yes is its OK button.
void AnswerSettingsBox(bool yes) {
  QTest::mouseClick(yes ? frmMsgBox->btnOk : frmMsgBox->btnCancel, Qt::LeftButton);
}

TEST_F(SetupDialogMainTest, DefaultSetupActsAtOnceAndSurvivesCancel) {
  ConnMode[2] = kModeThermistor;
  ConnName[2] = "hot";
  SetupFlags.adv = true;
  EncodeSetupVal();
  SetupRec.cmt = "mine";
  SetModalHandler([&](QWidget* shown) {
    // The same handler serves both dialogs. The click on the default button below opens the
    // settings box, which calls the handler again while the first call is still running, so it has
    // to tell by the widget which one it got.
    if (shown == frmMsgBox) {
      EXPECT_EQ(frmMsgBox->MsgBoxMode, 1);
      AnswerSettingsBox(true);
      return frmMsgBox->result();
    }
    form_->edtCmt->setText("typed");
    QTest::mouseClick(form_->btnDef, Qt::LeftButton);
    EXPECT_EQ(form_->pnlCN[2]->text(), "Input");
    EXPECT_EQ(form_->edtCN[2]->text(), EditionConnName(ProductNo, 2));
    EXPECT_FALSE(form_->ckAdv->isChecked());
    EXPECT_EQ(form_->edtCmt->text(), "typed");  // the comment box keeps its text
    QTest::mouseClick(form_->btnCancel, Qt::LeftButton);
    return form_->result();
  });
  // The result is not OK, yet the record holds the defaults: they are written when the box is
  // answered, and Cancel has nothing from before them to bring back.
  EXPECT_NE(form_->ShowModal(), mrOk);
  EXPECT_EQ(SetupRec.val1, 111111);
  EXPECT_EQ(SetupRec.val2, 110000);
  // Editions from 3 up have the LCD on a master, which is bit 4 of the units digit.
  EXPECT_EQ(SetupRec.val3, ProductNo >= 3 ? 4 : 0);
  // The default set-up empties the stored comment, and "typed" stays in the box, since Cancel does
  // not store it.
  EXPECT_EQ(SetupRec.cmt, "");
}

TEST_F(SetupDialogMainTest, DefaultSetupDeclinedChangesNothing) {
  // Advanced mode differs from the default set-up, so a default applied in spite of the No would
  // untick the box and change val2.
  SetupFlags.adv = true;
  EncodeSetupVal();
  const int before = SetupRec.val2;
  SetModalHandler([&](QWidget* shown) {
    if (shown == frmMsgBox) {
      AnswerSettingsBox(false);
      return frmMsgBox->result();
    }
    QTest::mouseClick(form_->btnDef, Qt::LeftButton);
    EXPECT_TRUE(form_->ckAdv->isChecked());
    QTest::mouseClick(form_->btnCancel, Qt::LeftButton);
    return form_->result();
  });
  form_->ShowModal();
  EXPECT_EQ(SetupRec.val2, before);
}

TEST_F(SetupDialogMainTest, OkWithAdvancedModeShowsTheSetUpButton) {
  // Menu tick and button both start off, so whatever is on at the end was switched on by OK.
  main_->mmSetupButton->setChecked(false);
  main_->btnSetup->hide();
  SetModalHandler([&](QWidget*) {
    QTest::mouseClick(form_->btnOk, Qt::LeftButton);
    return form_->result();
  });
  SetupFlags.adv = false;
  EncodeSetupVal();
  form_->ShowModal();
  EXPECT_FALSE(main_->mmSetupButton->isChecked());  // OK never hides, shows only with adv or sub-I/O
  SetupFlags.adv = true;
  EncodeSetupVal();
  form_->ShowModal();
  EXPECT_TRUE(main_->mmSetupButton->isChecked());
  EXPECT_FALSE(main_->btnSetup->isHidden());
}

TEST_F(SetupDialogMainTest, SetupButtonOpensTheDialogAndOkRefreshesThePalette) {
  main_->mmSetupButton->setChecked(true);
  main_->btnSetup->show();
  SetupFlags = TSetupFlags{};
  EncodeSetupVal();
  // Brings the palette in line with the cleared flags; otherwise the ultrasonic button could
  // already be visible and the last check would prove nothing.
  main_->ShowPaletteOptions();
  ASSERT_TRUE(main_->btnUss->isHidden());
  int shown = 0;
  SetModalHandler([&](QWidget* form) {
    shown += form == form_;
    // Advanced mode is ticked first because the option panel with the ultrasonic box is hidden
    // without it.
    QTest::mouseClick(form_->ckAdv, Qt::LeftButton, {}, QPoint(6, form_->ckAdv->height() / 2));
    QTest::mouseClick(form_->ckUss, Qt::LeftButton, {}, QPoint(6, form_->ckUss->height() / 2));
    QTest::mouseClick(form_->btnOk, Qt::LeftButton);
    return form_->result();
  });
  QTest::mouseClick(main_->btnSetup, Qt::LeftButton);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(SetupFlags.useUss);
  // The thousands digit of val3 carries the ultrasonic sensor, so the option reached the record
  // and not just the flag.
  EXPECT_EQ(SetupRec.val3 / 1000 % 10, 1);
  EXPECT_FALSE(main_->btnUss->isHidden());
  // A changed set-up counts as an edit of the program, so the page must be marked as modified.
  EXPECT_TRUE(MainPage()->Modified);
}

}  // namespace
