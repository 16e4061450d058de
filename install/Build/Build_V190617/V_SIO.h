/*
 * V_SIO.h: robot library of the HX9P board, sub-I/O boards chained over I2C
 * (host stand-in). Boards are numbered 1..8.
 */
#ifndef V_SIO_H
#define V_SIO_H

#include "V_Main.h"

int sub_io_get_sensor(int board, int cn);
int sub_io_get_gV(int board, int var);
long sub_io_get_gT(int board, int timer);
void sub_io_set_gV(int board, int var, int value);

#endif
