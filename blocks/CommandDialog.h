#pragma once
// What every command dialog shares: a borderless modal form whose bevelled
// base panel sits at (2, 2) with the client area 4 pixels larger, an OK and a
// Cancel button, and a comment box beside its label. Enter on a focused
// button presses it; Enter in a text box moves the focus to OK, it never
// accepts the dialog. Esc and the close box act as Cancel.
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TCommandDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TCommandDialog(QWidget* parent = nullptr);

  QFrame* pnlBase = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

  // Shows the dialog modally (through the modal seam) and returns 1 for OK,
  // 2 for anything else.
  int ShowModal();

 protected:
  // Makes the comment label and box on `parent`; the box takes the Japanese
  // input method (where the platform has one).
  void CreateCommentBox(QWidget* parent, QLabel*& label, QLineEdit*& box);
  // Puts the box 4 pixels right of its label and stretches it to 8 pixels
  // short of the base panel's right edge.
  void PlaceCommentBox(QLabel* label, QLineEdit* box);
  // Call at the end of construction: the panel to (2, 2), the client area
  // to the panel's size + 4.
  void FitToBase();
  // Text boxes whose Enter key moves the focus to OK.
  void EnterMovesToOk(QWidget* box);

  void reject() override;  // Esc and the close box: Cancel
  bool eventFilter(QObject* watched, QEvent* event) override;
};
