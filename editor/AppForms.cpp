/*
 * Keeps one list of the form variables and runs both creation and deletion over it, so the two
 * cannot drift apart. Each variable's own type picks the class to construct, which is why the full
 * header of each form is included here. After DeleteForms the listed variables are null.
 */
#include "editor/AppForms.h"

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
#include "shared/V_MsgBox.h"
#include "editor/V_Startup.h"
#include "link/V_Cmps.h"
#include "link/V_DownLoad.h"
#include "link/V_Moni.h"
#include "link/V_MotBal.h"
#include "link/V_PixyMoni.h"
#include "link/V_UssMoni.h"

namespace {

// Calls `visit` with each form variable, in the order the windows are created.
template <typename Visit>
void ForEachForm(Visit&& visit) {
  // A form missing from this list is neither created nor deleted here.
  visit(frmCmps);
  visit(frmCode);
  visit(frmCondition);
  visit(frmDir);
  visit(frmDownLoad);
  visit(frmVXK5830);
  visit(frmHelp);
  visit(frmLanguage);
  visit(frmLed);
  visit(frmLcd);
  visit(frmMoni);
  visit(frmMotBal);
  visit(frmMsgBox);
  visit(frmOutCn);
  visit(frmPixy);
  visit(frmPixyMoni);
  visit(frmPwm);
  visit(frmRepeat);
  visit(frmSensor);
  visit(frmServo);
  visit(frmSetup);
  visit(frmSpeed);
  visit(frmSubProg);
  visit(frmTimer);
  visit(frmUss);
  visit(frmUssMoni);
  visit(frmVar);
  visit(frmStartup);
}

}  // namespace

void CreateForms(TfrmMain& owner) {
  ForEachForm([&owner]<typename Form>(Form*& form) { form = new Form(&owner); });
}

void DeleteForms() {
  ForEachForm([]<typename Form>(Form*& form) {
    Form* window = form;
    // Emptied before the delete, so code that runs during the window's destruction finds null in
    // the variable. Deleting a null pointer does nothing, so a form that was not created is no
    // problem.
    form = nullptr;
    delete window;
  });
}
