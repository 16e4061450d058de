/*
 * Builds the labels, buttons and bars of the monitor windows and recolours them through their
 * palettes. Every widget made here belongs to the parent passed in, which deletes it. A colour set
 * on a panel stays in its palette, so it can be read back from there later.
 */
#include "link/MonitorForms.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/Globals.h"

QLabel* ValuePanel(QWidget* parent, const QRect& place, Qt::Alignment align) {
  auto* panel = new QLabel(parent);
  panel->setGeometry(place);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setAlignment(align);
  panel->setContentsMargins(2, 0, 2, 0);
  return panel;
}

void SetPanelColours(QWidget* panel, unsigned text, unsigned background) {
  QPalette palette = panel->palette();
  palette.setColor(QPalette::WindowText, ColorFromValue(text));
  palette.setColor(QPalette::Window, ColorFromValue(background));
  panel->setPalette(palette);
  // Without this a child widget leaves its Window colour unpainted and the parent shows through.
  panel->setAutoFillBackground(true);
}

void SetPanelBackground(QWidget* panel, unsigned background) {
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, ColorFromValue(background));
  panel->setPalette(palette);
  panel->setAutoFillBackground(true);
}

unsigned PanelBackground(const QWidget* panel) { return ValueFromColor(panel->palette().color(QPalette::Window)); }

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

QPushButton* FormButton(QWidget* parent, const QString& caption, const QRect& place) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(place);
  // Push buttons in a dialog are auto-default, so Enter could otherwise press one that lacks the
  // focus.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

QProgressBar* ValueBar(QWidget* parent, const QRect& place) {
  auto* bar = new QProgressBar(parent);
  bar->setGeometry(place);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  return bar;
}

void SetBarPosition(QProgressBar* bar, int position) {
  // QProgressBar ignores a value outside its range: 130 on a 0 to 100 bar would leave the old
  // reading standing, while clamped it shows 100.
  bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

void ShowNoBoardBox(const QString& caption) {
  AppMessageBox(Msg(kMsgNoBoard) + QStringLiteral("\r\n") + Msg(kMsgCheckCable), caption, MB_OK | MB_ICONWARNING);
}
