// Program entry of the environment.
#include <exception>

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
#include "editor/V_Help.h"
#include "editor/V_Language.h"
#include "editor/V_Main.h"
#include "editor/V_MsgBox.h"
#include "editor/V_Startup.h"
#include "link/V_Cmps.h"
#include "link/V_DownLoad.h"
#include "link/V_Moni.h"
#include "link/V_MotBal.h"
#include "link/V_PixyMoni.h"
#include "link/V_UssMoni.h"
#include "platform/Application.h"
#include "core/Globals.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  app.setApplicationName(AppTitle);
  try {
    TfrmMain mainWindow;
    // The other windows in their fixed order, after the main window.
    frmCmps = new TfrmCmps(&mainWindow);
    frmCode = new TfrmCode(&mainWindow);
    frmCondition = new TfrmCondition(&mainWindow);
    frmDir = new TfrmDir(&mainWindow);
    frmDownLoad = new TfrmDownLoad(&mainWindow);
    frmVXK5830 = new TfrmVXK5830(&mainWindow);
    frmHelp = new TfrmHelp(&mainWindow);
    frmLanguage = new TfrmLanguage(&mainWindow);
    frmLed = new TfrmLed(&mainWindow);
    frmLcd = new TfrmLcd(&mainWindow);
    frmMoni = new TfrmMoni(&mainWindow);
    frmMotBal = new TfrmMotBal(&mainWindow);
    frmMsgBox = new TfrmMsgBox(&mainWindow);
    frmOutCn = new TfrmOutCn(&mainWindow);
    frmPixy = new TfrmPixy(&mainWindow);
    frmPixyMoni = new TfrmPixyMoni(&mainWindow);
    frmPwm = new TfrmPwm(&mainWindow);
    frmRepeat = new TfrmRepeat(&mainWindow);
    frmSensor = new TfrmSensor(&mainWindow);
    frmServo = new TfrmServo(&mainWindow);
    frmSetup = new TfrmSetup(&mainWindow);
    frmSpeed = new TfrmSpeed(&mainWindow);
    frmSubProg = new TfrmSubProg(&mainWindow);
    frmTimer = new TfrmTimer(&mainWindow);
    frmUss = new TfrmUss(&mainWindow);
    frmUssMoni = new TfrmUssMoni(&mainWindow);
    frmVar = new TfrmVar(&mainWindow);
    frmStartup = new TfrmStartup(&mainWindow);
    mainWindow.show();
    return app.exec();
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException(nullptr);
  }
  return 1;
}
