/*
 * Works out what the connector set-up dialog shows and offers from a connector's index and mode.
 * Each function computes its result from its arguments and constants and keeps no state between
 * calls. The menu rule also looks at the neighbouring connectors, while the text, caption, colour
 * and name rules depend on one connector alone.
 */
#include "blocks/SetupRules.h"

#include "platform/Forms.h"

#include "core/SetupData.h"

namespace {

// Indexed by mode number, so the order must follow modes 0..6.
const char* const kPanelText[] = {"Out (L)", "Input", "Out (H)", "PING-In", "Servo", "2Wire-In", "Thermis"};
constexpr int kPanelTextCount = sizeof(kPanelText) / sizeof(kPanelText[0]);

bool IsPing(const int* modes, int i) { return i >= 0 && i < kConnCount && modes[i] == kModePing; }

}  // namespace

QString ConnModePanelText(int mode, const QString& name) {
  if (mode < 0 || mode >= kPanelTextCount) return name;
  return QString::fromLatin1(kPanelText[mode]);
}

QString ConnLabel(int i) { return QStringLiteral("CN%1").arg(i + 1, 2, 10, QLatin1Char('0')); }

QString ConnGroupCaption(int i, int mode) {
  const QString label = ConnLabel(i);
  switch (mode) {
    case kModeOutL: return label + QStringLiteral(" Out (L)");
    case kModeOutH: return label + QStringLiteral(" Out (H)");
    case kModePing: return label + QStringLiteral(" PING-In");
    default: return label;
  }
}

QColor ConnNameColor(int mode) {
  const bool output = mode == kModeOutL || mode == kModeOutH || mode == kModeServo;
  return ColorFromValue(output ? clMoneyGreen : clSkyBlue);
}

// `modes` must hold all kConnCount entries. PING-In opens on a connector once the next higher one
// has it, and the other modes close while the next lower one has it. With PING-In on CN9 and CN10
// alone, CN8 may join, CN7 may not, and CN10 cannot leave before CN9.
ConnectorMenuRule ConnectorMenuFor(int i, const int* modes) {
  ConnectorMenuRule r;
  switch (i) {
    case 6:  // CN7
      r.pingShown = true;
      r.pingEnabled = IsPing(modes, 7);
      r.servoShown = r.servoEnabled = true;
      break;
    case 7:  // CN8
      r.pingShown = true;
      r.pingEnabled = IsPing(modes, 8);
      r.servoShown = true;
      r.servoEnabled = !IsPing(modes, 6);
      r.othersEnabled = !IsPing(modes, 6);
      break;
    case 8:  // CN9
      r.pingShown = true;
      r.pingEnabled = IsPing(modes, 9);
      r.othersEnabled = !IsPing(modes, 7);
      break;
    case 9:  // CN10
      r.pingShown = r.pingEnabled = true;
      r.othersEnabled = !IsPing(modes, 8);
      break;
    default: break;  // CN1..CN6: inputs and outputs only
  }
  return r;
}

QString ConnNameAfterChoice(int i, int oldMode, int newMode, const QString& oldName, int edition) {
  switch (newMode) {
    case kModeThermistor: return QStringLiteral("Thermistor");
    case kModePing: return QStringLiteral("PING");
    case kModeServo: return QStringLiteral("Servo");
    default: break;
  }
  // A changed mode drops the old name; the RED names below replace even a kept one.
  QString name = oldMode == newMode ? oldName : QString();
  const bool output = newMode == kModeOutL || newMode == kModeOutH;
  if (output && edition != 0) {
    if (i == 8) name = QStringLiteral("RED3");
    if (i == 9) name = QStringLiteral("RED2");
  }
  return name;
}

QPoint ConnectorMenuPos(QPoint formTopLeft, QPoint ioGroupPos, QPoint panelPos, QSize connectorBox, int i) {
  // Connectors lie in two columns: i = 5 is column 1, row 2, which adds one box width and two box
  // heights.
  const int x = formTopLeft.x() + ioGroupPos.x() + panelPos.x() + 60 + (i % 2) * connectorBox.width();
  const int y = formTopLeft.y() + ioGroupPos.y() + panelPos.y() + 45 + (i / 2) * connectorBox.height();
  return {x, y};
}
