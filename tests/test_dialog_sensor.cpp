// The sensor condition dialog: EditBuf in and out, threshold units, the
// sub-I/O board ids, the comment that follows the connector, and C that
// compiles for what it stores.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "blocks/V_Sensor.h"
#include "core/LanguageLists.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"

namespace {

// Passes IF blocks through the dialog by way of EditBuf and checks both what the controls show and
// what OK writes back. val1 is the threshold, 0 to 100. val2 is right side * 10000 + connector
// index * 10 + operator, where the right side is 0 for the threshold, 1 to 26 for A to Z and 27 to
// 36 for CN1 to CN10, and the operators 0, 1, 2 are <, >, ==. val3 holds the sub-I/O boards, left
// * 100000 + right * 10000. Page, connector modes and board role are globals that a test sets
// before it opens the dialog.
class SensorDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CurPage = 0;
    Mcu2620 = 1;
    SetupFlags = TSetupFlags{};
    subIoOn = false;
    subIoId = 0;
    for (int i = 0; i < kConnCount; ++i) {
      // Each connector gets a name of its own, so a label or comment taken from the wrong
      // connector shows up as a different text.
      ConnMode[i] = kModeInput;
      ConnName[i] = QStringLiteral("S%1").arg(i + 1);
    }
    form_ = std::make_unique<TfrmSensor>();
    frmSensor = form_.get();
  }
  void TearDown() override {
    // The form goes first, while the globals still have the values the test gave it; the page and
    // sub-I/O switch are then put back for later tests.
    form_.reset();
    CurPage = 0;
    subIoOn = false;
  }
  static void Load(int val1, int val2, int val3 = 0, const QString& cmt = QString()) {
    EditBuf = TEditBuf{.sno = kIf, .cno = 14, .val1 = val1, .val2 = val2, .val3 = val3, .cmt = cmt};
  }
  int Run(const std::function<void(TfrmSensor&)>& act) { return RunDialog(form_.get(), [&] { act(*form_); }, nullptr); }
  static void Ok(TfrmSensor& d) { QTest::mouseClick(d.btnOk, Qt::LeftButton); }
  std::unique_ptr<TfrmSensor> form_;
};

TEST_F(SensorDialogTest, ShowAndOkKeepTheBlock) {
  struct Case {
    const char* name;
    int val1, val2, val3;
    QString cmt;
    int outVal1, outVal2;
    QString outCmt;
  };
  // An empty comment is filled with the connector's name, so the new block ends with "S1", while a
  // typed one stays. In 50061 the parts are 5 for E, 6 for CN7 and 1 for >. A right side of 37 is
  // one past CN10 and falls back to the threshold. A stored 0 opens at 30, but a negative
  // threshold becomes 0.
  const Case cases[] = {
      {"new block", 0, 0, 0, "", 30, 0, "S1"},
      {"CN5 == CN1", 55, 27 * 10000 + 4 * 10 + 2, 0, "x", 55, 270042, "x"},
      {"CN7 > E", 20, 50061, 0, "y", 20, 50061, "y"},
      {"CN10 < Z", 100, 260090, 0, "z", 100, 260090, "z"},
      {"threshold 0 reopens at 30", 0, 31, 0, "t", 30, 31, "t"},
      {"operator 7 counts as <", 40, 7, 0, "o", 40, 0, "o"},
      {"threshold above the bar", 250, 0, 0, "b", 100, 0, "b"},
      {"operand beyond the list", 40, 370000, 0, "r", 40, 0, "r"},
      {"negative values", -40, -15, -1, "n", 0, 0, "n"},
  };
  for (const Case& c : cases) {
    Load(c.val1, c.val2, c.val3, c.cmt);
    EXPECT_EQ(Run(Ok), mrOk) << c.name;
    EXPECT_EQ(EditBuf.cno, 14) << c.name;
    EXPECT_EQ(EditBuf.val1, c.outVal1) << c.name;
    EXPECT_EQ(EditBuf.val2, c.outVal2) << c.name;
    EXPECT_EQ(EditBuf.val3, 0) << c.name;
    EXPECT_EQ(EditBuf.cmt, c.outCmt) << c.name;
  }
}

TEST_F(SensorDialogTest, ShowsConnectorOperatorAndRightSide) {
  // 270042 splits into right side 27, which is CN1, connector index 4, which is CN5, and operator
  // 2. With a connector on the right the threshold bar has no use and is hidden.
  Load(55, 27 * 10000 + 4 * 10 + 2);
  Run([&](TfrmSensor& d) {
    EXPECT_EQ(d.cmbSens->currentText(), "CN5");
    EXPECT_EQ(d.btnIsUpper->text(), "==");
    EXPECT_EQ(d.cmbVar->currentIndex(), 27);
    EXPECT_TRUE(d.pnlTrack->isHidden());
    EXPECT_EQ(d.lblVarSym->text(), "S1");
    EXPECT_EQ(d.lblSensSym->text(), "S5");
  });
  // Variable E has no connector name to show. The threshold of 0 matters later: it becomes 30 when
  // the right side is switched back.
  Load(0, 50061);
  Run([&](TfrmSensor& d) {
    EXPECT_EQ(d.cmbSens->currentText(), "CN7");
    EXPECT_EQ(d.btnIsUpper->text(), ">");
    EXPECT_EQ(d.cmbVar->currentIndex(), 5);
    EXPECT_TRUE(d.lblVarSym->text().isEmpty());
    EXPECT_TRUE(d.pnlTrack->isHidden());
    // Back to the threshold: the track panel returns and the dialog widens.
    const int narrow = d.width();
    ChooseItem(d.cmbVar, 0);
    EXPECT_FALSE(d.pnlTrack->isHidden());
    EXPECT_EQ(d.width(), narrow + d.pnlTrack->width());
    EXPECT_EQ(d.cmbVar->itemText(0), " 30%");
  });
}

// Long connector names stay within their labels, whole in the tool tips.
TEST_F(SensorDialogTest, LongConnectorNamesFitTheirLabels) {
  const QString left = QStringLiteral("Left floor line sensor");
  const QString right = QStringLiteral("Right front bumper switch");
  // The form was built in SetUp with the short names, so the labels must pick up these names when
  // the dialog opens.
  ConnName[0] = right;
  ConnName[4] = left;
  Load(55, 27 * 10000 + 4 * 10 + 2);  // CN5 == CN1
  Run([&](TfrmSensor& d) {
    EXPECT_TRUE(ShowsNameWithinWidth(d.lblSensSym, left));
    EXPECT_TRUE(ShowsNameWithinWidth(d.lblVarSym, right));
  });
}

TEST_F(SensorDialogTest, ThresholdUnitFollowsTheConnectorModeAndPage) {
  struct Case {
    int mode, page;
    QString text;
    QString name;
  };
  // PING shows centimetres and a thermistor degrees, anything else percent. On page 30 PING falls
  // back to percent, but the thermistor keeps its unit and name.
  const Case cases[] = {
      {kModeInput, 0, " 45%", "S3"},
      {kModePing, 0, " 45cm", "S3"},
      {kModePing, 30, " 45%", ""},  // the timer page shows no PING name
      {kModeThermistor, 0, QStringLiteral(" 45\u2103"), "S3"},
      {kModeThermistor, 30, QStringLiteral(" 45\u2103"), "S3"},
  };
  for (const Case& c : cases) {
    ConnMode[2] = c.mode;
    CurPage = c.page;
    Load(45, 20);
    Run([&](TfrmSensor& d) {
      EXPECT_EQ(d.cmbVar->currentText(), c.text) << c.mode << " page " << c.page;
      EXPECT_EQ(d.lblSensSym->text(), c.name) << c.mode << " page " << c.page;
    });
  }
}

TEST_F(SensorDialogTest, StepButtonsStopAtTheEnds) {
  struct Case {
    int from;
    QPushButton* TfrmSensor::*button;
    int to;
  };
  // Each step would overshoot or just reach an end: 95 + 10 is cut to 100 and 5 - 10 to 0, while
  // 99 + 1 and 1 - 1 land on it. No case starts from 0, since that opens at 30.
  const Case cases[] = {{95, &TfrmSensor::btn10Up, 100}, {1, &TfrmSensor::btn1Down, 0},
                        {5, &TfrmSensor::btn10Down, 0}, {99, &TfrmSensor::btn1Up, 100}};
  for (const Case& c : cases) {
    Load(c.from, 0);
    Run([&](TfrmSensor& d) {
      // The member access in c.button binds tighter than .*, so this clicks the button of d that
      // the case names.
      QTest::mouseClick(d.*c.button, Qt::LeftButton);
      Ok(d);
    });
    EXPECT_EQ(EditBuf.val1, c.to) << c.from;
  }
}

TEST_F(SensorDialogTest, BoardIdsOfBothSidesOnASubIoMaster) {
  // With subIoId still 0 from SetUp the board is the master, the role in which board ids can be
  // chosen.
  subIoOn = true;
  Load(30, 0, 300000);
  Run([&](TfrmSensor& d) {
    EXPECT_FALSE(d.btnID1->isHidden());
    EXPECT_EQ(d.btnID1->text(), "I/O[3]");
    EXPECT_EQ(d.btnID2->text(), "I/O[0]");
    EXPECT_TRUE(d.btnID2->isHidden());
    ChooseItem(d.cmbVar, 3);  // variable C
    EXPECT_FALSE(d.btnID2->isHidden());
    QTest::mouseClick(d.btnID2, Qt::LeftButton);
    // One menu serves both id buttons and acts for the one clicked last. Triggering an action from
    // code does not close the popup, so it is hidden by hand.
    d.ppIdMenu->actions().at(4)->trigger();  // "I/O [4]"
    d.ppIdMenu->hide();
    EXPECT_EQ(d.btnID2->text(), "I/O[4]");
    Ok(d);
  });
  // Board 3 on the left and board 4 on the right give 3 * 100000 + 4 * 10000; variable C gives 3 *
  // 10000 in val2.
  EXPECT_EQ(EditBuf.val3, 340000);
  EXPECT_EQ(EditBuf.val2, 30000);

  // Nothing is loaded in between, so this run reopens the block just stored and proves that the
  // right board is read back.
  Run([&](TfrmSensor& d) {
    EXPECT_EQ(d.btnID2->text(), "I/O[4]");
    ChooseItem(d.cmbVar, 0);  // the threshold again: the right side's board goes
    EXPECT_TRUE(d.btnID2->isHidden());
    Ok(d);
  });
  EXPECT_EQ(EditBuf.val3, 300000);

  CurPage = 30;  // the timer page reads its own connectors
  Run([&](TfrmSensor& d) { EXPECT_TRUE(d.btnID1->isHidden()); });
}

TEST_F(SensorDialogTest, NoBoardIdsOnASlave) {
  subIoOn = true;
  subIoId = 2;
  // The right side is variable A, which on a master would show the second id button, so its
  // absence here comes from the slave role. OK also drops the stored board 3.
  Load(30, 10000, 300000);
  Run([&](TfrmSensor& d) {
    EXPECT_TRUE(d.btnID1->isHidden());
    EXPECT_TRUE(d.btnID2->isHidden());
    Ok(d);
  });
  EXPECT_EQ(EditBuf.val3, 0);
}

TEST_F(SensorDialogTest, AnotherConnectorNameReplacesTheComment) {
  ConnName[3] = "S1";  // CN4 shares CN1's name
  Load(30, 0, 0, "typed");
  Run([&](TfrmSensor& d) {
    // CN1 and CN4 share a name, so the typed comment stays. CN2 has another name: the box is
    // emptied at once, and OK fills the empty comment with "S2".
    ChooseItem(d.cmbSens, 3);
    EXPECT_EQ(d.edtCmt->text(), "typed");
    ChooseItem(d.cmbSens, 1);
    EXPECT_TRUE(d.edtCmt->text().isEmpty());
    Ok(d);
  });
  EXPECT_EQ(EditBuf.cmt, "S2");
  EXPECT_EQ(EditBuf.val2, 10);

  CurPage = 30;  // no name is taken on the timer page
  Load(30, 0, 0, "");
  Run(Ok);
  EXPECT_TRUE(EditBuf.cmt.isEmpty());
}

TEST_F(SensorDialogTest, OperatorButtonCyclesThroughTheThree) {
  Load(30, 0);
  Run([&](TfrmSensor& d) {
    for (const char* expected : {">", "==", "<"}) {
      QTest::mouseClick(d.btnIsUpper, Qt::LeftButton);
      EXPECT_EQ(d.btnIsUpper->text(), expected);
    }
  });
}

TEST_F(SensorDialogTest, CancelLeavesEditBufAlone) {
  Load(42, 50061, 0, "keep");
  // A copy is compared because the test changes the connector and the operator, both of which sit
  // in val2.
  const TEditBuf before = EditBuf;
  const int result = Run([&](TfrmSensor& d) {
    ChooseItem(d.cmbSens, 9);
    QTest::mouseClick(d.btnIsUpper, Qt::LeftButton);
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
  });
  EXPECT_NE(result, mrOk);
  EXPECT_EQ(EditBuf.val1, before.val1);
  EXPECT_EQ(EditBuf.val2, before.val2);
  EXPECT_EQ(EditBuf.cmt, before.cmt);
}

TEST_F(SensorDialogTest, TouchChoiceOfTheOlderCommandNumber) {
  // Two clicks take the choice from 1 to 2. OK writes the choice to val2, clears the other two
  // values and keeps command number 13 instead of turning the block into a 14.
  EditBuf = TEditBuf{.sno = kIf, .cno = 13, .val1 = 7, .val2 = 1, .val3 = 5, .cmt = "touch"};
  Run([&](TfrmSensor& d) {
    QTest::mouseClick(d.btnSensor, Qt::LeftButton);
    QTest::mouseClick(d.btnSensor, Qt::LeftButton);
    EXPECT_EQ(d.btnSensorTag, 2);
    Ok(d);
  });
  EXPECT_EQ(EditBuf.cno, 13);
  EXPECT_EQ(EditBuf.val1, 0);
  EXPECT_EQ(EditBuf.val2, 2);
  EXPECT_EQ(EditBuf.val3, 0);
}

TEST_F(SensorDialogTest, StoredConditionsCompile) {
  subIoOn = true;
  ConnMode[2] = kModePing;
  ConnMode[3] = kModeThermistor;
  std::vector<QWEAVE> blocks;
  // Each call loads a new block, lets the caller adjust the controls before OK, and appends the
  // result, so the whole list is compiled as one program at the end.
  auto edit = [&](int val2, const std::function<void(TfrmSensor&)>& act) {
    Load(0, val2);
    Run([&](TfrmSensor& d) {
      act(d);
      Ok(d);
    });
    AppendEdited(blocks);
  };
  const auto none = [](TfrmSensor&) {};
  edit(0, none);                                            // analog threshold
  edit(20, none);                                           // PING threshold
  edit(31, none);                                           // thermistor, ">"
  edit(20, [&](TfrmSensor& d) { ChooseItem(d.cmbVar, 26); });  // PING against Z
  // Item 36 is CN10, so two connectors are compared and the threshold plays no part.
  edit(30, [&](TfrmSensor& d) { ChooseItem(d.cmbVar, 36); });  // thermistor against CN10
  edit(0, [&](TfrmSensor& d) {                              // board 2's CN1 against board 5's B
    QTest::mouseClick(d.btnID1, Qt::LeftButton);
    d.ppIdMenu->actions().at(2)->trigger();
    ChooseItem(d.cmbVar, 2);
    QTest::mouseClick(d.btnID2, Qt::LeftButton);
    d.ppIdMenu->actions().at(5)->trigger();
  });
  EXPECT_EQ(blocks[blocks.size() - 2].val3, 250000);  // the last IF, before its END
  const HostBuildResult r = CompileBlocks(blocks);
  EXPECT_TRUE(r.ok) << r.output.toStdString();
}

TEST_F(SensorDialogTest, LanguageSwitchRebuildsTheVariableList) {
  const int savedLanguage = LangNo;
  // The table entries are filled only for this test. The rebuild has to reach a form that already
  // exists, and it touches the prefix of the variables, not the connector items.
  MsgTbl[0][130] = QStringLiteral("変数");
  MsgTbl[1][130] = QStringLiteral("Var");
  LangNo = 1;
  UpdateLanguageLists();
  EXPECT_EQ(form_->cmbVar->itemText(3), "Var C");
  EXPECT_EQ(form_->cmbVar->itemText(36), "CN10");
  LangNo = 0;
  UpdateLanguageLists();
  EXPECT_EQ(form_->cmbVar->itemText(3), QStringLiteral("変数 C"));
  // The message table and the language are globals, so both are put back for the tests that
  // follow.
  MsgTbl[0][130].clear();
  MsgTbl[1][130].clear();
  LangNo = savedLanguage;
}

TEST_F(SensorDialogTest, LooksRightOffscreen) {
  Load(30, 50061, 0, "comment");
  Run([&](TfrmSensor& d) {
    // The threshold shows the track panel and makes the dialog wider, so the layout is checked in
    // its fullest form.
    ChooseItem(d.cmbVar, 0);
    const QImage image = d.grab().toImage();
    if (qEnvironmentVariableIsSet("QWEAVE_SHOTS")) image.save(qEnvironmentVariable("QWEAVE_SHOTS") + "/sensor.png");
    // The casts give the two different widget types one common type, which the braced list needs.
    for (QWidget* w : {static_cast<QWidget*>(d.pnlTrack), static_cast<QWidget*>(d.cmbVar)})
      EXPECT_TRUE(d.pnlSensor->rect().contains(w->geometry()));
    EXPECT_TRUE(d.pnlBase->rect().contains(d.pnlSensor->geometry()));
    EXPECT_LT(d.pnlSensor->geometry().right(), d.btnOk->x());
    EXPECT_EQ(d.edtCmt->geometry().right() + 1, d.pnlBase->width() - 8);
  });
}

}  // namespace
