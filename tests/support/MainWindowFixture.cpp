#include "tests/support/MainWindowFixture.h"

#include <QApplication>

#include "blocks/V_Code.h"
#include "blocks/V_Condition.h"
#include "blocks/V_DirSens.h"
#include "blocks/V_Lcd.h"
#include "blocks/V_Led.h"
#include "blocks/V_OutCn.h"
#include "blocks/V_Pixy.h"
#include "blocks/V_Pwm.h"
#include "blocks/V_Repeat.h"
#include "blocks/V_Sensor.h"
#include "blocks/V_Servo.h"
#include "blocks/V_Setup.h"
#include "blocks/V_Speed.h"
#include "blocks/V_SubProg.h"
#include "blocks/V_Timer.h"
#include "blocks/V_Uss.h"
#include "blocks/V_VXK5830.h"
#include "blocks/V_Variable.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "link/V_DownLoad.h"
#include "platform/AppPaths.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"

void ResetGlobals() {
  LangNo = 0;
  CurPage = 0;
  ClipCount = 0;
  EditBuf = TEditBuf{};
  DefPath_.clear();
  DatPath_.clear();
  BatFile_.clear();
  EdtStyle = false;
  TAB_Spc_ = 2;
  SetupDef = 1;
  BuildJob = 1;
  FuncPnl = 3;
  ProductImage.clear();
  WallpaperImage.clear();
  LogoImage.clear();
  WsColor = 0xC0DCC0;
  NewFileNo = 0;
  SetupFlags = TSetupFlags{};
  for (int i = 0; i < kMaxPages; ++i) {
    PageOpen[i] = false;
    ProgPages[i] = nullptr;
  }
}

void MainWindowTest::SetUp() {
  dir_ = std::make_unique<TestProgramDir>();
  ResetGlobals();
  // A program whose language has been chosen: Japanese.
  WriteFileBytes(ProgramIniPath(), "[LANGUAGE]\r\nLANG_NO_=0\r\n");
  SetMessageBoxHandler([this](const MessageBoxCall& call) -> int {
    boxes_.push_back(call);
    if (!answers_.empty()) {
      const int answer = answers_.front();
      answers_.pop_front();
      return answer;
    }
    return static_cast<int>((call.flags & 0x0F) == MB_YESNO ? IDNO : IDOK);
  });
  // A command dialog that a test does not answer itself is accepted as it
  // stands, so a new block takes its dialog's defaults.
  SetModalHandler(AcceptDialog);
  main_ = new TfrmMain;
  frmCode = new TfrmCode(main_);
  frmCondition = new TfrmCondition(main_);
  frmDir = new TfrmDir(main_);
  frmDownLoad = new TfrmDownLoad(main_);
  frmVXK5830 = new TfrmVXK5830(main_);
  frmLed = new TfrmLed(main_);
  frmLcd = new TfrmLcd(main_);
  frmOutCn = new TfrmOutCn(main_);
  frmPixy = new TfrmPixy(main_);
  frmPwm = new TfrmPwm(main_);
  frmRepeat = new TfrmRepeat(main_);
  frmSensor = new TfrmSensor(main_);
  frmServo = new TfrmServo(main_);
  frmSetup = new TfrmSetup(main_);
  frmSpeed = new TfrmSpeed(main_);
  frmSubProg = new TfrmSubProg(main_);
  frmTimer = new TfrmTimer(main_);
  frmUss = new TfrmUss(main_);
  frmVar = new TfrmVar(main_);
  main_->show();
  Pump();
  main_->FormActivate();
  Pump();
}

void MainWindowTest::TearDown() {
  delete main_;
  main_ = nullptr;
  SetMessageBoxHandler(nullptr);
  SetFileDialogHandler(nullptr);
  SetModalHandler(nullptr);
  dir_.reset();
}

TfrmProg* MainWindowTest::MainPage() const { return ProgPages[0]; }

void MainWindowTest::Pump() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}
