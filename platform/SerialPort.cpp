/*
 * Maps port names to Linux devices and drives one terminal device through its descriptor. Open
 * takes the lock, sets raw mode and resets what Status remembers; SetLine then applies speed and
 * framing, and needs an open port. Status, ReadByte and Write all work on fd_, where -1 means
 * closed. Status also compares the driver's running error counts with those of the query before,
 * so each query uses up the errors it reports.
 */
#include "platform/SerialPort.h"

// termios2 (arbitrary speeds) comes from the kernel headers, which must not
// meet the C library's <termios.h> in this unit.
#include <asm/termbits.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>

namespace {

PortDeviceMap g_portMap;

// "COMn" with n 1..100 -> n, else 0.
int ComNumber(const QString& name) {
  if (name.size() < 4 || name.size() > 6 || !name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) return 0;
  // The size test leaves at most three digits, so n cannot pass 999 or overflow. Leading zeros are
  // accepted: "COM007" gives 7.
  int n = 0;
  for (int i = 3; i < name.size(); ++i) {
    if (!name[i].isDigit()) return 0;
    n = n * 10 + name[i].digitValue();
  }
  return n >= 1 && n <= 100 ? n : 0;
}

QString BuiltInDevice(const QString& name) {
  const int n = ComNumber(name);
  if (n == 0) return QString();
  if (n <= 32) return QStringLiteral("/dev/ttyUSB%1").arg(n - 1);
  if (n <= 64) return QStringLiteral("/dev/ttyACM%1").arg(n - 33);
  return QStringLiteral("/dev/ttyS%1").arg(n - 65);
}

tcflag_t SizeFlag(int dataBits) {
  switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

void MakeRaw(struct termios2& tio) {
  // These input flags would change, drop or act on certain byte values, which binary data may
  // contain. CLOCAL below makes the driver ignore the carrier line, so a cable without it still
  // works.
  tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
  tio.c_oflag &= ~OPOST;
  tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  tio.c_cflag &= ~(CSIZE | PARENB | CRTSCTS);
  tio.c_cflag |= CS8 | CREAD | CLOCAL;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
}

}  // namespace

QString PortDevice(const QString& portName) {
  if (portName.startsWith(QLatin1Char('/'))) return portName;
  return g_portMap ? g_portMap(portName) : BuiltInDevice(portName);
}

void SetPortDeviceMap(PortDeviceMap map) { g_portMap = std::move(map); }

namespace {
const QString kListGap = QStringLiteral("  ");
}

QString PortListText(const QString& portName) {
  const QString device = PortDevice(portName);
  return device.isEmpty() || device == portName ? portName : portName + kListGap + device;
}

QString PortNameOfListText(const QString& text) {
  const qsizetype gap = text.indexOf(kListGap);
  if (gap <= 0) return text;
  const QString name = text.left(gap);
  // The cut counts only if listing the name gives the same text again. "COM1  /dev/ttyUSB0" yields
  // "COM1" under the built-in table, while a typed path that happens to contain two spaces stays
  // whole.
  return PortListText(name) == text ? name : text;
}

TSerialPort::~TSerialPort() { Close(); }

bool TSerialPort::Open(const QString& device) {
  Close();
  if (device.isEmpty()) {
    errno = ENOENT;
    return false;
  }
  const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // The error is passed by value, so it is saved before close() can overwrite errno.
  auto fail = [fd](int error) {
    ::close(fd);
    errno = error;
    return false;
  };
  struct termios2 tio {};
  // Doubles as the test for a terminal: an ordinary file opens but fails here.
  if (::ioctl(fd, TCGETS2, &tio) != 0) return fail(ENOTTY);
  // TIOCEXCL keeps other programs out; the lock also keeps out a second
  // instance of ours running with privileges that TIOCEXCL does not stop.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(EBUSY);
  ::ioctl(fd, TIOCEXCL);
  MakeRaw(tio);
  if (::ioctl(fd, TCSETS2, &tio) != 0) return fail(errno);
  ::ioctl(fd, TCFLSH, TCIOFLUSH);
  // Set only after the steps that can fail, so a failed Open leaves the port closed.
  fd_ = fd;
  haveCounters_ = false;
  noCounters_ = noModemLines_ = false;
  return true;
}

void TSerialPort::Close() {
  if (fd_ < 0) return;
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
}

bool TSerialPort::SetLine(const TSerialLine& line) {
  if (fd_ < 0) return false;
  struct termios2 tio {};
  if (::ioctl(fd_, TCGETS2, &tio) != 0) return false;
  MakeRaw(tio);
  // CSIZE is a field of several bits, not a flag: CS7 or-ed onto the CS8 from MakeRaw would still
  // read as CS8. The old speed code must go too, since BOTHER takes its place and tells the kernel
  // to use the numbers in c_ispeed and c_ospeed.
  tio.c_cflag &= ~(CBAUD | CIBAUD | CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
  tio.c_cflag |= BOTHER | SizeFlag(line.dataBits);
  tio.c_ispeed = tio.c_ospeed = static_cast<speed_t>(line.baudRate);
  if (line.twoStopBits) tio.c_cflag |= CSTOPB;
  // PARENB alone means even parity; PARODD turns it into odd.
  if (line.parity != TParity::None) tio.c_cflag |= PARENB;
  if (line.parity == TParity::Odd) tio.c_cflag |= PARODD;
  return ::ioctl(fd_, TCSETS2, &tio) == 0;
}

void TSerialPort::SetRts(bool on) {
  if (fd_ < 0) return;
  int bits = TIOCM_RTS;
  ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits);
}

void TSerialPort::SetDtr(bool on) {
  if (fd_ < 0) return;
  int bits = TIOCM_DTR;
  ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits);
}

TCommStatus TSerialPort::Status() {
  TCommStatus status;
  if (fd_ < 0) {
    status.errors = CE_IOE;
    return status;
  }
  struct pollfd p {fd_, POLLIN, 0};
  // A zero timeout makes this a query without waiting. Hang-up and error bits are reported even
  // though only POLLIN was asked for.
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) status.errors |= CE_IOE;
  int waiting = 0;
  if (::ioctl(fd_, FIONREAD, &waiting) == 0)
    status.inQueue = waiting;
  else
    status.errors |= CE_IOE;

  // A driver without line counters or modem lines (a pseudo-terminal) says
  // so once; it is not asked again on every query.
  auto unsupported = [] { return errno == ENOTTY || errno == EINVAL; };

  // Line errors: the driver counts them; a count that grew since the last
  // query is an error now.
  struct serial_icounter_struct counts {};
  bool counted = false;
  if (!noCounters_) {
    counted = ::ioctl(fd_, TIOCGICOUNT, &counts) == 0;
    // Only an "unsupported" answer is remembered; after another failure the next query asks again.
    noCounters_ = !counted && unsupported();
  }
  if (counted) {
    const int now[5] = {counts.frame, counts.overrun, counts.parity, counts.brk, counts.buf_overrun};
    const uint32_t flags[5] = {CE_FRAME, CE_OVERRUN, CE_RXPARITY, CE_BREAK, CE_RXOVER};
    // The three arrays share one order. The first query after Open only records: a frame count of
    // 3 raises nothing then, and 4 at the next query raises CE_FRAME.
    for (int i = 0; i < 5; ++i) {
      if (haveCounters_ && now[i] != counters_[i]) status.errors |= flags[i];
      counters_[i] = now[i];
    }
    haveCounters_ = true;
  }
  int modem = 0;
  if (!noModemLines_) {
    if (::ioctl(fd_, TIOCMGET, &modem) == 0)
      status.ctsHold = (modem & TIOCM_CTS) == 0;
    else
      noModemLines_ = unsupported();
  }
  return status;
}

int TSerialPort::ReadByte(uint8_t& byte) {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t n = ::read(fd_, &byte, 1);
    if (n == 1) return 1;
    if (n < 0 && errno == EINTR) continue;
    // Raw mode without a minimum count reads 0 bytes when none wait.
    if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    return -1;
  }
}

// The time limit covers the whole buffer and does not start again when some bytes go out. Each
// wait counts as 10 ms even if poll returns sooner, so 2000 allows at most 200 waits. False can
// therefore mean that part of the data was already written.
bool TSerialPort::Write(const char* data, int count, int timeoutMs) {
  if (fd_ < 0) return false;
  int done = 0;
  int waited = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, data + done, static_cast<size_t>(count - done));
    if (n > 0) {
      done += static_cast<int>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waited < timeoutMs) {
      struct pollfd p {fd_, POLLOUT, 0};
      ::poll(&p, 1, 10);
      waited += 10;
      continue;
    }
    return false;
  }
  return true;
}
