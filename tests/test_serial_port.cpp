// The serial port on a terminal device: names, raw mode, exclusivity, speeds,
// the status query and a closed port.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "platform/SerialPort.h"
#include "tests/support/TtyProbe.h"

namespace {

// A pseudo-terminal pair left in the kernel's default (cooked) mode.
class Pty {
 public:
  Pty() {
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) path = QString::fromLocal8Bit(name);
  }
  ~Pty() {
    CloseMaster();
    if (slave >= 0) ::close(slave);
  }
  void CloseMaster() {
    if (master >= 0) ::close(master);
    master = -1;
  }
  int master = -1;
  int slave = -1;
  QString path;
};

TEST(SerialPortNames, ComNamesMapThroughOneTable) {
  SetPortDeviceMap(nullptr);
  const struct {
    const char* name;
    const char* device;
  } cases[] = {
      {"COM1", "/dev/ttyUSB0"},   {"com12", "/dev/ttyUSB11"}, {"COM32", "/dev/ttyUSB31"},
      {"COM33", "/dev/ttyACM0"},  {"COM64", "/dev/ttyACM31"}, {"COM65", "/dev/ttyS0"},
      {"COM100", "/dev/ttyS35"},  {"COM0", ""},               {"COM101", ""},
      {"COM", ""},                {"COMx", ""},               {"COM+5", ""},
      {"", ""},                   {"\\\\.\\COM10", ""},       {"LPT1", ""},
      {"/dev/pts/7", "/dev/pts/7"},
  };
  for (const auto& c : cases) EXPECT_EQ(PortDevice(QString::fromUtf8(c.name)), QString::fromUtf8(c.device)) << c.name;
}

TEST(SerialPortNames, TestMapReplacesTheTableButNotPaths) {
  SetPortDeviceMap([](const QString& name) { return name == "COM3" ? QStringLiteral("/tmp/x") : QString(); });
  EXPECT_EQ(PortDevice("COM3"), "/tmp/x");
  EXPECT_EQ(PortDevice("COM1"), "");
  EXPECT_EQ(PortDevice("/dev/ttyS4"), "/dev/ttyS4");
  SetPortDeviceMap(nullptr);
  EXPECT_EQ(PortDevice("COM3"), "/dev/ttyUSB2");
}

TEST(SerialPortNames, ListTextShowsTheDeviceAndGivesBackTheName) {
  SetPortDeviceMap(nullptr);
  const struct {
    const char* text;  // as listed or typed
    const char* listed;
    const char* name;  // what is stored
  } cases[] = {
      {"COM1", "COM1  /dev/ttyUSB0", "COM1"},
      {"COM33", "COM33  /dev/ttyACM0", "COM33"},
      {"COM100", "COM100  /dev/ttyS35", "COM100"},
      {"com2", "com2  /dev/ttyUSB1", "com2"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB0"},  // a path is its own device
      {"COM101", "COM101", "COM101"},                    // no device: the name alone
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PortListText(c.text), c.listed) << c.text;
    EXPECT_EQ(PortNameOfListText(c.listed), c.name) << c.text;
  }
  // Typed texts that are no listing stay as typed.
  for (const char* typed : {"COM1  /dev/ttyUSB5", "COM1 ", "  COM1  /dev/ttyUSB0", "/dev/serial/by-id/x  y"})
    EXPECT_EQ(PortNameOfListText(typed), typed);
}

TEST(SerialPort, OpenMakesTheTerminalRawAndExclusive) {
  Pty pty;
  ASSERT_FALSE(pty.path.isEmpty());
  struct termios before {};
  ASSERT_EQ(::tcgetattr(pty.slave, &before), 0);
  ASSERT_TRUE(before.c_lflag & ICANON);  // the kernel's default is cooked

  TSerialPort port;
  ASSERT_TRUE(port.Open(pty.path));
  struct termios t {};
  ASSERT_EQ(::tcgetattr(port.Handle(), &t), 0);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
  EXPECT_EQ(t.c_cc[VMIN], 0);
  EXPECT_EQ(t.c_cc[VTIME], 0);
  EXPECT_TRUE(TtyExclusive(port.Handle()));
  EXPECT_TRUE(::fcntl(port.Handle(), F_GETFD) & FD_CLOEXEC);  // not inherited by the build run

  // Bytes pass untouched both ways: no CR/LF translation, no echo.
  const char out[] = "A\r\nB\n\x03";
  ASSERT_TRUE(port.Write(out, 6));
  char got[16] = {};
  usleep(20000);
  ASSERT_EQ(::read(pty.master, got, sizeof got), 6);
  EXPECT_EQ(QByteArray(got, 6), QByteArray(out, 6));
  ASSERT_EQ(::write(pty.master, "x\r\n", 3), 3);
  usleep(20000);
  EXPECT_EQ(port.Status().inQueue, 3);
  uint8_t b = 0;
  QByteArray in;
  while (port.ReadByte(b) == 1) in += static_cast<char>(b);
  EXPECT_EQ(in, QByteArray("x\r\n"));
  EXPECT_EQ(port.ReadByte(b), 0);  // nothing waiting: no block

  port.Close();
  EXPECT_FALSE(TtyExclusive(pty.slave));
}

TEST(SerialPort, SecondOpenOfTheSameDeviceFails) {
  Pty pty;
  TSerialPort first, second;
  ASSERT_TRUE(first.Open(pty.path));
  EXPECT_FALSE(second.Open(pty.path));
  EXPECT_EQ(errno, EBUSY);
  first.Close();
  EXPECT_TRUE(second.Open(pty.path));
}

TEST(SerialPort, NonTerminalsAndMissingDevicesDoNotOpen) {
  TSerialPort port;
  EXPECT_FALSE(port.Open(""));
  EXPECT_FALSE(port.Open("/nonexistent/ttyUSB9"));
  EXPECT_FALSE(port.Open("/dev/null"));  // not a terminal
  EXPECT_FALSE(port.IsOpen());
}

// A pseudo-terminal keeps speed and stop bits but always reports 8 data bits
// and no parity, so those two are checked where ComSet becomes a TSerialLine.
TEST(SerialPort, SpeedsWithoutAConstantAndStopBits) {
  Pty pty;
  TSerialPort port;
  ASSERT_TRUE(port.Open(pty.path));
  const TSerialLine cases[] = {
      {56000, 8, false, TParity::None},
      {76800, 7, true, TParity::Odd},
      {115200, 8, false, TParity::Even},
      {1200, 7, true, TParity::None},
  };
  for (const TSerialLine& line : cases) {
    ASSERT_TRUE(port.SetLine(line));
    EXPECT_EQ(TtyOutputSpeed(port.Handle()), line.baudRate);
    struct termios t {};
    ::tcgetattr(port.Handle(), &t);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, line.twoStopBits) << line.baudRate;
    EXPECT_EQ(t.c_lflag & ICANON, 0u);
  }
}

TEST(SerialPort, HangUpIsAnErrorAndAClosedPortIsNeverWritten) {
  Pty pty;
  TSerialPort port;
  ASSERT_TRUE(port.Open(pty.path));
  // The second query knows that a pseudo-terminal keeps no line counters.
  for (int query = 0; query < 2; ++query) EXPECT_EQ(port.Status().errors, 0u) << query;
  pty.CloseMaster();
  ::close(pty.slave);
  pty.slave = -1;
  for (int query = 0; query < 2; ++query) EXPECT_NE(port.Status().errors & CE_IOE, 0u) << query;

  port.Close();
  EXPECT_FALSE(port.Write("x", 1));
  uint8_t b = 0;
  EXPECT_EQ(port.ReadByte(b), -1);
  EXPECT_EQ(port.Status().errors, static_cast<uint32_t>(CE_IOE));
  port.SetRts(true);  // harmless on a closed port
  EXPECT_FALSE(port.SetLine({}));
}

}  // namespace
