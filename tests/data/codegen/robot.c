//--------------------------------------------------------------------------------
// Title: Main - [ Robot ]
// Build:VELMOR Q-Weave for HX9P Ver.20190706 - [ Build_V190617 ]
//--------------------------------------------------------------------------------
// SetupVal:111111-111100-000000,cmt:robot
// CN01:Ball
// CN02:
// CN03:
// CN04:
// CN05:
// CN06:
// CN07:
// CN08:
// CN09:
// CN10:
//--------------------------------------------------------------------------------
#include "V_Main.h"
#include "V_I2C.h"
#include "V_SIO.h"
#include "V_EIO.h"
//--------------------------------------------------------------------------------
// Program Name : Robot.C
//--------------------------------------------------------------------------------
void user_main(void)
{
  int n1;
  lcd_putX(1, (ROMC *)"Ready");
  clr_timer(0);
  while (TRUE) {
    if (gAD[CN3] > 511) {
      motor(60, 60);
    } else if (get_timer(T1) > 3000L) {
      motor(-40, 40);
      for (n1 = 0; n1 < 3; n1++) {
        set_Led(1, LED_ON);
        wait_ms(200);
        set_Led(1, LED_OFF);
        wait_ms(200);
      }
    } else {
      motor(0, 0);
      if (gV[VAR_A] < 10) {
        break;
      }
      gV[VAR_A] = gV[VAR_A] + 1;
    }
  }
  set_Lat(CN9, HIGH);
  gV[VAR_B] = gAD[CN1] / 4;
}
//--------------------------------------------------------------------------------
