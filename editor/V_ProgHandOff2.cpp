// The openers of the sensor, direction, PWM, servo, receiver, ultrasonic and
// camera dialogs (the common pattern of V_ProgHandOff.cpp).
#include "blocks/V_DirSens.h"
#include "blocks/V_Pixy.h"
#include "blocks/V_Pwm.h"
#include "blocks/V_Sensor.h"
#include "blocks/V_Servo.h"
#include "blocks/V_Uss.h"
#include "blocks/V_VXK5830.h"
#include "editor/V_Prog.h"

void TfrmProg::EditSensorBlock(int p) {
  RunBlockDialog(frmSensor, p, kCopyCno | kCopyVal1 | kCopyVal2 | kCopyVal3 | kCopyCmt);
}

void TfrmProg::EditDirBlock(int p) { RunBlockDialog(frmDir, p, kCopyCno | kCopyVal1 | kCopyVal2 | kCopyCmt); }

void TfrmProg::EditPwmBlock(int p) {
  RunBlockDialog(frmPwm, p, kCopySno | kCopyCno | kCopyVal1 | kCopyVal2 | kCopyVal3 | kCopyCmt);
}

void TfrmProg::EditServoBlock(int p) { RunBlockDialog(frmServo, p, kCopySno | kCopyCno | kCopyVal1 | kCopyCmt); }

void TfrmProg::EditVXK5830Block(int p) {
  RunBlockDialog(frmVXK5830, p, kCopyCno | kCopyVal1 | kCopyVal2 | kCopyCmt);
}

void TfrmProg::EditUssBlock(int p) { RunBlockDialog(frmUss, p, kCopyCno | kCopyVal1 | kCopyVal2 | kCopyCmt); }

void TfrmProg::EditPixyBlock(int p) {
  if (EditBuf.val1 == 0) {
    EditBuf.val1 = 122200;
    EditBuf.val2 = 50050;
    EditBuf.val3 = 0;
  }
  RunBlockDialog(frmPixy, p, kCopyCno | kCopyVal1 | kCopyVal2 | kCopyVal3 | kCopyCmt);
}
