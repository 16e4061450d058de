#pragma once
// A serial port on a Linux terminal device: fully raw, opened exclusively,
// read without blocking, written whole. Any speed the driver accepts can be
// set (56000 and 76800 included).
#include <QString>

#include <cstdint>
#include <functional>

// Error flags of a status query, with the values of the Windows communication
// errors so that a logged error mask reads the same as on Windows.
enum : uint32_t {
  CE_RXOVER = 0x0001,    // input buffer overflow
  CE_OVERRUN = 0x0002,   // character lost in the UART
  CE_RXPARITY = 0x0004,  // parity error
  CE_FRAME = 0x0008,     // framing error
  CE_BREAK = 0x0010,     // break received
  CE_IOE = 0x0400,       // the device failed or is gone (cable pulled, line hung up)
};

enum class TParity { None, Odd, Even };

struct TSerialLine {
  int baudRate = 9600;  // bits per second, any value the driver accepts
  int dataBits = 8;     // 5..8
  bool twoStopBits = false;
  TParity parity = TParity::None;
};

struct TCommStatus {
  uint32_t errors = 0;   // CE_* flags raised since the previous query
  int inQueue = 0;       // bytes waiting to be read
  bool ctsHold = false;  // the device holds CTS (known only where the driver reports modem lines)
};

class TSerialPort {
 public:
  TSerialPort() = default;
  ~TSerialPort();
  TSerialPort(const TSerialPort&) = delete;
  TSerialPort& operator=(const TSerialPort&) = delete;

  // Opens a terminal device for reading and writing: not as the controlling
  // terminal, exclusively (a second open fails, also from another program of
  // ours), raw, no flow control, with both queues emptied. False when the
  // device cannot be opened or is not a terminal; errno tells why.
  bool Open(const QString& device);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // Line settings; false when the driver refuses them.
  bool SetLine(const TSerialLine& line);
  // Modem control lines; a device without them (a pseudo-terminal) ignores this.
  void SetRts(bool on);
  void SetDtr(bool on);

  // Pending errors, bytes waiting, CTS. A closed port reports CE_IOE.
  TCommStatus Status();
  // One waiting byte: 1 read, 0 nothing waiting, -1 failed or closed.
  int ReadByte(uint8_t& byte);
  // Writes the whole buffer (waiting up to `timeoutMs` for room in the output
  // queue). A closed port is never written to: false.
  bool Write(const char* data, int count, int timeoutMs = 2000);

  int Handle() const { return fd_; }

 private:
  int fd_ = -1;
  bool haveCounters_ = false;
  bool noCounters_ = false;    // the driver keeps no line-error counters
  bool noModemLines_ = false;  // the driver reports no modem lines
  int counters_[5] = {};  // frame, overrun, parity, brk, buf_overrun at the last query
};

// Port names. "COM1".."COM100" (any letter case) map to devices through one
// table:
//   COM1..COM32   -> /dev/ttyUSB0..31   (USB serial adapters, the usual board cable)
//   COM33..COM64  -> /dev/ttyACM0..31   (USB CDC devices)
//   COM65..COM100 -> /dev/ttyS0..35     (built-in UARTs)
// A name that begins with '/' is a device path and is used as it is; any other
// name has no device (empty result).
QString PortDevice(const QString& portName);
// Replaces the table (tests map names to pseudo-terminals); the map's empty
// result means "no such port". nullptr restores the built-in table. Paths that
// begin with '/' still bypass the map.
using PortDeviceMap = std::function<QString(const QString& portName)>;
void SetPortDeviceMap(PortDeviceMap map);

// How a port is listed for the user: a COM name with the device it opens
// ("COM1  /dev/ttyUSB0"); a device path, or a name without a device, alone.
QString PortListText(const QString& portName);
// The port name in a listed or typed text: "COM1" of "COM1  /dev/ttyUSB0";
// any other text as it stands.
QString PortNameOfListText(const QString& text);
