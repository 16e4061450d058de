/*
 * V_EIO.h: robot library of the HX9P board, extension boards (host stand-in):
 * the 6-channel motor control board.
 */
#ifndef V_EIO_H
#define V_EIO_H

#include "V_Main.h"

/* Six PWM channels: bits 0..6 the duty, bit 7 the direction. */
extern UCHAR gPwm[6];
void pwm_out(void);

#endif
