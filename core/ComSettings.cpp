/*
 * Defines the program's serial record and copies such records, with or without the link state.
 */
#include "core/ComSettings.h"

RS232C ComSet;

// Fields are listed by hand: a new setting missing here is also lost in operator=, which copies
// the settings through this method.
void RS232C::CopySettingsFrom(const RS232C& other) {
  PortName = other.PortName;
  BaudRate = other.BaudRate;
  ByteSize = other.ByteSize;
  StopBits = other.StopBits;
  Parity = other.Parity;
  SendHead = other.SendHead;
  SendDlmt = other.SendDlmt;
  RecvHead = other.RecvHead;
  RecvDlmt = other.RecvDlmt;
  RecvTout = other.RecvTout;
  SendTout = other.SendTout;
  Ack_Tout = other.Ack_Tout;
  RtsControl = other.RtsControl;
}

RS232C& RS232C::operator=(const RS232C& other) {
  if (this == &other) return *this;
  CopySettingsFrom(other);
  Opened = other.Opened;
  ThreadRunning = other.ThreadRunning.load();
  LinkError = other.LinkError.load();
  return *this;
}
