#include "core/RecvLine.h"

#include <cstring>

#include "platform/Cp932.h"

namespace {
constexpr char kUpdateQuery[] = "Update?(y/n)";
constexpr int kUpdateQueryLength = 12;

bool IsControl(uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// True when the first `count` bytes are line ends (CR, LF) only, or none.
bool OnlyLineEnds(const char* bytes, int count) {
  for (int i = 0; i < count; ++i)
    if (bytes[i] != '\r' && bytes[i] != '\n') return false;
  return true;
}
}  // namespace

TByteResult TRecvLine::Take(uint8_t byte, const TRecvContext& context) {
  // A complete line is taken before the next byte; never write past the buffer.
  if (RecvCount > kMaxRecvLine) RecvCount = 0;
  TByteResult result;
  RecvBuf[RecvCount++] = static_cast<char>(byte);
  result.complete = RecvCount > kMaxRecvLine;

  // While sending, a '.' on a line of its own is the loader's acknowledge; a
  // '.' inside a line ("Checksum error.") belongs to that line.
  if (byte == '.' && context.downloadState == 2 && OnlyLineEnds(RecvBuf, RecvCount - 1)) {
    result.ack = true;
    result.complete = false;
    RecvCount = 0;
  } else if (byte == ':' && context.updateQueryOpen && context.downloadState < 2 &&
             RecvCount > kUpdateQueryLength && std::memcmp(RecvBuf, kUpdateQuery, kUpdateQueryLength) == 0) {
    result.answerUpdate = true;
    result.complete = true;
  } else if (byte == 0x03 && context.etxEndsLine) {
    result.complete = true;
  } else if (byte == 0x0A && RecvCount >= 2 && RecvBuf[RecvCount - 2] == 0x0D) {
    RecvCount -= 2;
    if (RecvCount == 0) {
      std::memcpy(RecvBuf, "<CRLF>", 6);
      RecvCount = 6;
    }
    result.complete = true;
  }
  return result;
}

QString DisplayText(const QByteArray& bytes, bool binary) {
  QByteArray text;
  text.reserve(bytes.size() * 2);
  bool afterControl = false;
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (binary || IsControl(byte)) {
      static const char kHex[] = "0123456789ABCDEF";
      const char hex[] = {' ', kHex[byte >> 4], kHex[byte & 0xF], 'h'};
      text.append(hex, 4);
      afterControl = true;
      continue;
    }
    if (afterControl) text += ' ';
    afterControl = false;
    text += c;
  }
  return FromAnsi(text);
}
