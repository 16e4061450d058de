#pragma once
// The buttons a block shows on a page: a structure button with the kind's glyph
// and a command button with the caption, both able to stay down (selection).
#include <QAbstractButton>
#include <QPixmap>

class TBlockButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TBlockButton(QWidget* parent);

  int Tag = 0;         // the block index
  int GroupIndex = 0;  // non-zero while the button is held down as part of a selection
  int Margin = -1;     // text margin from the left edge; -1 centres the content

  void SetGlyph(const QPixmap& glyph);
  // After a click the button keeps the state of its mark: only a marked
  // button stands down.
  void KeepMark() { setChecked(GroupIndex != 0); }
  const QPixmap& Glyph() const { return glyph_; }
  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap glyph_;
};

// The line number beside a block: a light widget that paints "%03d".
class TLineLabel : public QWidget {
  Q_OBJECT
 public:
  explicit TLineLabel(QWidget* parent);
  void setText(const QString& text);
  QString text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};
