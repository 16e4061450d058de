/*
 * V_Main.h: robot library of the HX9P board, core part (host stand-in).
 * Declares what generated programs use: the board set-up from V_Type.h,
 * variables A..Z, timers, connectors, motors, LEDs, outputs, the LCD, servos,
 * PING and thermistor inputs and the direction sensors.
 */
#ifndef V_MAIN_H
#define V_MAIN_H

#include "V_Type.h"

#if !defined(MCU_2620) && !defined(MCU_2520)
#error "V_Type.h names no MCU"
#endif

typedef unsigned int UINT;
typedef unsigned char UCHAR;
typedef unsigned long ULONG;
typedef const char ROMC;

#define TRUE 1
#define FALSE 0

/* Variables A..Z: gV[VAR_A] .. gV[VAR_Z]. */
#define VAR_A 0
#define VAR_B 1
#define VAR_C 2
#define VAR_D 3
#define VAR_E 4
#define VAR_F 5
#define VAR_G 6
#define VAR_H 7
#define VAR_I 8
#define VAR_J 9
#define VAR_K 10
#define VAR_L 11
#define VAR_M 12
#define VAR_N 13
#define VAR_O 14
#define VAR_P 15
#define VAR_Q 16
#define VAR_R 17
#define VAR_S 18
#define VAR_T 19
#define VAR_U 20
#define VAR_V 21
#define VAR_W 22
#define VAR_X 23
#define VAR_Y 24
#define VAR_Z 25
extern int gV[26];
extern UINT gTmpUint;

/* Timers T1..T4, counting milliseconds. */
#define T1 0
#define T2 1
#define T3 2
#define T4 3
void clr_timer(int timer);
long get_timer(int timer);
void wait_ms(UINT ms);

/* Connectors CN1..CN10 and their analog readings. */
#define CN1 0
#define CN2 1
#define CN3 2
#define CN4 3
#define CN5 4
#define CN6 5
#define CN7 6
#define CN8 7
#define CN9 8
#define CN10 9
extern int gAD[10];
#define LOW 0
#define HIGH 1
void set_Lat(int cn, int level);
int get_Lat(int cn);
int get_ping(int cn);
int get_temp(int ad);

/* Motors: speeds in percent, negative backwards. */
void motor(int left, int right);

/* LEDs. */
#define LED_OFF 0
#define LED_ON 1
void set_Led(int led, int state);
int get_Led(int led);

/* Servos on CN7 and CN8: pulse width in microseconds. */
void cn7_servo(int pulse);
void cn8_servo(int pulse);

/* 16x2 character LCD. */
void lcd_putX(int line, ROMC *text);
void lcd_puts_var1(int line, int a);
void lcd_puts_var2(int line, int a, int b);
void lcd_puts_var3(int line, int a, int b, int c);
void lcd_puts_var4(int line, int a, int b, int c, int d);
void lcd_puts_sensor(int line, int a, int b, int c, int d);

/* Direction sensors: HMC6352 compass, 6-axis and 9-axis compasses. */
int get_hmc(void);
int get_dir(int axis);
int get_bno(int axis);
int judge_hmc(int target, int range);
int judge_dir(int axis, int target, int range);
int judge_bno(int axis, int target, int range);

/* The program: the library calls user_main; user_sub_30 runs on the timer
   interrupt when USER_INTR is defined. */
void user_main(void);
#ifdef USER_INTR
void user_sub_30(void);
#endif

#endif
