#pragma once
// Small pieces the command dialogs share.
#include <QLabel>
#include <QRect>
#include <QString>

#include <functional>

#include "shared/Glyphs.h"

class QComboBox;
class QPushButton;
class QSlider;
class QToolButton;
class QWidget;

// Sets a track bar's position as a form's own code does: clamped to the bar's
// range, and its change handler (connected to valueChanged) runs also when
// the position stays where it was.
void SetTrackPosition(QSlider* bar, int position);

// A vertical track bar whose value is the value it shows: the largest value
// at the top, the groove filled from the bottom up to the thumb, and a
// position set in code is the value itself.
QSlider* NewValueTrackBar(QWidget* parent, const QString& name, int minimum, int maximum, int pageStep,
                          int tickInterval);

// The list item of variable `code` 1..26: message 130, a blank and the letter
// ("Var A").
QString VarItemText(int code);
// Appends the 26 variable items A..Z to a list.
void AddVarItems(QComboBox* list);

// Selects item `index` of a list when the list has it, else item 0 (an index
// from a damaged file must not leave the list without a selection).
void SelectItemOrFirst(QComboBox* list, int index);

// A dialog's flat picture button, which never takes the focus.
QToolButton* NewGlyphButton(QWidget* parent, const char* name, const QRect& geometry,
                            QSize iconSize = kPaletteGlyphSize);

// A connector's name under its list: a name wider than the label ends in
// "…" and the whole name is the label's tool tip; text() keeps the whole name.
class TNameLabel : public QLabel {
 public:
  using QLabel::QLabel;
  void SetName(const QString& name);
  // The text as the label draws it.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// One of the step buttons beside a track bar ("<<-", "<-", "->", "->>"):
// never the default button; a click runs `step`.
QPushButton* NewStepButton(QWidget* parent, const char* caption, const QRect& geometry, std::function<void()> step);
