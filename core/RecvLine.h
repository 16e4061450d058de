#pragma once
// Received bytes become lines: the rules for each byte as it arrives, and the
// text in which a finished line is shown and routed.
#include <QByteArray>
#include <QString>

#include <cstdint>

constexpr int kRecvBufSize = 4100;
// A line is complete once it holds more bytes than this, line end or not.
constexpr int kMaxRecvLine = 4096;

// What the windows say about the meaning of a byte at the moment it arrives.
struct TRecvContext {
  int downloadState = 0;         // the download dialog's state (0 when there is none)
  bool updateQueryOpen = false;  // the download dialog is shown with its Start button enabled
  bool etxEndsLine = false;      // the receive delimiter is ETX
};

struct TByteResult {
  bool ack = false;           // a download acknowledge: a '.' after nothing but line ends,
                              // which are discarded with it
  bool answerUpdate = false;  // the loader asked "Update?(y/n):": answer 'y'
  bool complete = false;      // the buffered bytes are a line now
};

// The line being received: bytes as they came, no terminator stored.
struct TRecvLine {
  char RecvBuf[kRecvBufSize] = {};
  int RecvCount = 0;

  TByteResult Take(uint8_t byte, const TRecvContext& context);
  QByteArray Bytes() const { return QByteArray(RecvBuf, RecvCount); }
};

// The text in which a line is logged and routed. Binary: every byte as
// " XXh". Text: control bytes as " XXh", other bytes (Shift-JIS included) as
// they are, with a blank before the first one that follows a control byte.
QString DisplayText(const QByteArray& bytes, bool binary);
