#pragma once
// Small pieces the monitor windows share: their colours, display panels and
// the box that says no board answered.
#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// Colours of the windows, 0x00BBGGRR.
constexpr unsigned clBlack = 0x000000;
constexpr unsigned clWhite = 0xFFFFFF;
constexpr unsigned clRed = 0x0000FF;
constexpr unsigned clLime = 0x00FF00;
constexpr unsigned clBlue = 0xFF0000;
constexpr unsigned clYellow = 0x00FFFF;
constexpr unsigned clSkyBlue = 0xF0CAA6;
constexpr unsigned clMoneyGreen = 0xC0DCC0;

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
