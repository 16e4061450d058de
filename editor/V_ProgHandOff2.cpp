// The openers of the sensor, direction, PWM, servo, receiver, ultrasonic and
// camera dialogs (the common pattern of V_ProgHandOff.cpp).
#include "blocks/V_DirSens.h"
#include "blocks/V_Pixy.h"
#include "blocks/V_Pwm.h"
#include "blocks/V_Sensor.h"
#include "blocks/V_Servo.h"
#include "blocks/V_Uss.h"
#include "blocks/V_VXK5830.h"
#include "core/BlockCodecs.h"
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

// A camera block that has no camera condition yet (a new block, or one whose
// condition kind was just changed) starts from signature 1 in the middle
// column at 50 x 50. A stored camera block with all values 0 is a "Get Pixy"
// and reopens as one.
void TfrmProg::EditPixyBlock(int p) {
  const QWEAVE* b = BlockAt(p);
  if (!b) return;
  if (b->cno != kCondCamera && EditBuf.val1 == 0) {
    StoreValues(EditBuf, EncodeCamera(NewCameraFields()));
  }
  RunBlockDialog(frmPixy, p, kCopyCno | kCopyVal1 | kCopyVal2 | kCopyVal3 | kCopyCmt);
}
