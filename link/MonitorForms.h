#pragma once
// Small pieces the monitor windows share: their colours, display panels and
// the box that says no board answered.
#include <QColor>
#include <QRect>
#include <QString>

#include "platform/Forms.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;


// A sunken panel that shows a text: the value and read-out panels.
QLabel* ValuePanel(QWidget* parent, const QRect& place, Qt::Alignment align = Qt::AlignCenter);
// The panel's colours (text and background).
void SetPanelColours(QWidget* panel, unsigned text, unsigned background);
void SetPanelBackground(QWidget* panel, unsigned background);
unsigned PanelBackground(const QWidget* panel);
// A text colour of a widget (a group box's caption, a label).
void SetTextColour(QWidget* widget, const QColor& colour);

QPushButton* FormButton(QWidget* parent, const QString& caption, const QRect& place);
QProgressBar* ValueBar(QWidget* parent, const QRect& place);
// A progress bar's position, clamped to its range first.
void SetBarPosition(QProgressBar* bar, int position);

// "Comport Search" box: no board answered.
void ShowNoBoardBox(const QString& caption);
