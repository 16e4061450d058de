/*
 * Asks the kernel through ioctl for a terminal's output speed and exclusive mode, reporting
 * failure as -1 or false.
 */
#include "tests/support/TtyProbe.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

int TtyOutputSpeed(int fd) {
  struct termios2 tio {};
  if (::ioctl(fd, TCGETS2, &tio) != 0) return -1;
  return static_cast<int>(tio.c_ospeed);
}

bool TtyExclusive(int fd) {
  int exclusive = 0;
  return ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}
