#pragma once
// Rules of the connector set-up dialog that need no window: which modes the
// connector menu offers on each connector, the name a connector takes with a
// new mode, and the texts and colours a connector is shown with.
#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

// Text on a connector's mode panel: "Out (L)", "Input", ... "Thermis" for
// modes 0..6; a mode outside 0..6 (from a damaged file) shows `name` itself.
QString ConnModePanelText(int mode, const QString& name);

// "CN%02d" of connector i (0..9): "CN01".."CN10".
QString ConnLabel(int i);

// Caption of connector i's group box: its label, followed by " Out (L)",
// " Out (H)" or " PING-In" for modes 0, 2 and 3.
QString ConnGroupCaption(int i, int mode);

// Background of a connector's name box: light green for outputs and servo
// (modes 0, 2, 4), sky blue for every other mode.
QColor ConnNameColor(int mode);

// What the connector menu offers on connector i (0..9), given the modes of
// all ten. "Others" are Output (L), Output (H), Input, Input 2-Wire and
// Thermistor. PING-In connectors form one run ending at CN10 that grows and
// shrinks only at its low end; a servo fits on CN7 and CN8 only.
struct ConnectorMenuRule {
  bool pingShown = false;
  bool pingEnabled = false;
  bool servoShown = false;
  bool servoEnabled = false;
  bool othersEnabled = true;
};
ConnectorMenuRule ConnectorMenuFor(int i, const int* modes);

// The name connector i takes when the menu gives it `newMode`. Outputs and
// inputs keep their name only when the mode stays (and CN9, CN10 are named
// "RED3", "RED2" as outputs on every edition but 0); thermistor, PING and
// servo always take their device's name.
QString ConnNameAfterChoice(int i, int oldMode, int newMode, const QString& oldName, int edition);

// Screen position of connector i's menu: beside its mode panel, counted from
// the form's top left, the I/O group's position in the form, the panel's
// position in its group box and the size of one connector's group box.
QPoint ConnectorMenuPos(QPoint formTopLeft, QPoint ioGroupPos, QPoint panelPos, QSize connectorBox, int i);
