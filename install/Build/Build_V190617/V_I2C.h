/*
 * V_I2C.h: robot library of the HX9P board, I2C devices (host stand-in):
 * the 4-channel ultrasonic sensor, the Pixy camera and the VXK5830
 * controller receiver.
 */
#ifndef V_I2C_H
#define V_I2C_H

#include "V_Main.h"

/* 4-channel ultrasonic sensor: distances in centimetres. */
#define USS1 0
#define USS2 1
#define USS3 2
#define USS4 3
#define I2C_WCMD_STOP 0
#define I2C_WCMD_START 1
void set_Uss(int command);
int get_Uss(int channel);

/* Pixy camera: colour signatures 1..7, position cells as a 3x3 bit mask. */
int i2c_get_pixy(void);
int chk_pixydat_p(int sig, UINT cells);
UINT get_pixydat_s(int sig);

/* VXK5830 controller receiver: button bits. */
#define PSx_R1 0x0001
#define PSx_R2 0x0002
#define PSx_L1 0x0004
#define PSx_L2 0x0008
#define PSx_LU 0x0010
#define PSx_LR 0x0020
#define PSx_LD 0x0040
#define PSx_LL 0x0080
#define PSx_RU 0x0100
#define PSx_RR 0x0200
#define PSx_RD 0x0400
#define PSx_RL 0x0800
#define PSx_R3 0x2000
#define PSx_L3 0x8000
/* A tilted stick: the stick bit with the direction 1..8 above bit 15. */
#define PSx_RJ0 0x01000L
#define PSx_RJ1 0x11000L
#define PSx_RJ2 0x21000L
#define PSx_RJ3 0x31000L
#define PSx_RJ4 0x41000L
#define PSx_RJ5 0x51000L
#define PSx_RJ6 0x61000L
#define PSx_RJ7 0x71000L
#define PSx_RJ8 0x81000L
#define PSx_LJ0 0x04000L
#define PSx_LJ1 0x14000L
#define PSx_LJ2 0x24000L
#define PSx_LJ3 0x34000L
#define PSx_LJ4 0x44000L
#define PSx_LJ5 0x54000L
#define PSx_LJ6 0x64000L
#define PSx_LJ7 0x74000L
#define PSx_LJ8 0x84000L
void stt_vxk5830(void);
int chk_vxk5830(long keys);

#endif
