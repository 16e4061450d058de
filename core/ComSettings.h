#pragma once
// Serial settings and link state: one record, `ComSet`, for the whole program.
// The settings fields are kept in the settings file (section COMPORT).
#include <QString>

#include <atomic>

struct RS232C {
  RS232C() = default;
  // A copy holds every field, the link flags by their present values.
  RS232C(const RS232C& other) { *this = other; }
  RS232C& operator=(const RS232C& other);
  // Takes the settings fields of `other`; the link state stays as it is.
  void CopySettingsFrom(const RS232C& other);

  QString PortName = QStringLiteral("COM1");
  int BaudRate = 115200;
  int ByteSize = 8;  // 8, anything else means 7
  int StopBits = 1;  // 1, anything else means 2
  QString Parity = QStringLiteral("NONE");      // "ODD", "EVEN", else none
  QString SendHead = QStringLiteral("NONE");    // "SOH", "STX" or "NONE"
  QString SendDlmt = QStringLiteral("CRLF");    // "ETX", "CR", "LF", "CRLF" or "NONE"
  QString RecvHead = QStringLiteral("NONE");    // kept, never used
  QString RecvDlmt = QStringLiteral("CRLF");    // "ETX" ends a received line at 0x03
  int RecvTout = 100;  // ms of silence that ends a received line
  int SendTout = 0;    // ms pause before each HEX line
  int Ack_Tout = 500;  // ms wait for each HEX line's acknowledge
  bool Opened = false;
  // Read by the receive thread, written on the UI thread.
  std::atomic<bool> ThreadRunning{false};
  std::atomic<bool> LinkError{false};
  bool RtsControl = false;  // RTS/CTS flow control
};

extern RS232C ComSet;
