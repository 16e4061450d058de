// Received bytes: line assembly byte by byte, the dispatcher, and the parsers
// of every report line the monitor windows read. The first byte picks the
// receive context.
#include "fuzz/FuzzSupport.h"
#include "core/MonitorLines.h"
#include "core/RecvLine.h"
#include "link/V_Com.h"
#include "core/SetupData.h"

namespace {

void ReadLine(const QByteArray& bytes, bool binary) {
  DispatchReceivedLine(bytes);
  const QString line = DisplayText(bytes, binary);
  if (const auto reading = ParseSensorReading(line))
    for (int i = 0; i < kConnCount; ++i) {
      ConnValue(ConnMode[i], reading->raw[i]);
      for (int mode = -1; mode <= 7; ++mode) ConnValue(mode, reading->raw[i]);
    }
  if (const auto config = ParseConnConfigLine(line)) {
    ApplyConnConfig(*config);
    for (int i = 0; i < kConnCount; ++i) ConnCaption(KnownMode(ConnMode[i]), i + 1);
  }
  for (const int fallback : {90, 360}) {
    const TCompassReading r = ParseCompassLine(line, fallback);
    BarLight(r.pitch / 20);
    BarLight(r.pitch / 40);
    BarLight(r.roll / 20);
  }
  ParseUssDistances(line);
  for (const TPixyBlock& block : ParsePixyBlocks(line)) PixyBlockText(block);
  const TBalance b = ParseBalanceLine(line);
  BalanceCommand(b.left, b.step);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TRecvContext context;
  context.downloadState = data[0] & 3;
  context.updateQueryOpen = (data[0] & 4) != 0;
  context.etxEndsLine = (data[0] & 8) != 0;
  const bool binary = (data[0] & 16) != 0;
  TRecvLine line;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) continue;  // the receive step never passes a NUL on
    const TByteResult r = line.Take(data[i], context);
    if (r.complete) {
      ReadLine(line.Bytes(), binary);
      line.RecvCount = 0;
    }
  }
  if (line.RecvCount > 0) ReadLine(line.Bytes(), binary);
  return 0;
}
