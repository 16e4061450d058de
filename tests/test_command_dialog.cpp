// The behaviour every command dialog shares.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "blocks/CommandDialog.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace {

// These tests drive a small command dialog through the geometry and key handling inherited from
// its base class. The constructor sizes the base panel and places its controls first, then
// FitToBase wraps the dialog around the panel. The label needs its text and position before
// PlaceCommentBox, because the edit box starts from the label's right edge.
class SampleDialog : public TCommandDialog {
 public:
  SampleDialog() {
    pnlBase->resize(300, 120);
    CreateCommentBox(pnlBase, lblCmt, edtCmt);
    lblCmt->setText(QStringLiteral("Comment:"));
    lblCmt->move(8, 60);
    edtCmt->move(0, 56);
    PlaceCommentBox(lblCmt, edtCmt);
    btnOk->setGeometry(120, 88, 80, 26);
    btnCancel->setGeometry(210, 88, 80, 26);
    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    FitToBase();
  }
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;
};

TEST(CommandDialog, BasePanelAndCommentBoxGeometry) {
  SampleDialog d;
  EXPECT_EQ(d.pnlBase->pos(), QPoint(2, 2));
  EXPECT_EQ(d.size(), QSize(304, 124));
  // QRect::right() is x + width - 1, so the added 1 gives the true edge before the 4 pixel gap.
  EXPECT_EQ(d.edtCmt->x(), d.lblCmt->geometry().right() + 1 + 4);
  EXPECT_EQ(d.edtCmt->geometry().right() + 1, 300 - 8);
}

TEST(CommandDialog, EnterMovesToOkAndEscCancels) {
  struct Case {
    int key;
    int result;
  };
  for (const Case c : {Case{Qt::Key_Return, mrOk}, Case{Qt::Key_Escape, mrCancel}}) {
    SampleDialog d;
    // The handler stands in for the modal loop, and what it returns becomes ShowModal's result.
    SetModalHandler([&](QWidget*) {
      d.activateWindow();
      d.edtCmt->setFocus();
      QTest::keyClick(d.edtCmt, static_cast<Qt::Key>(c.key));
      if (c.key == Qt::Key_Return) {
        EXPECT_EQ(d.focusWidget(), d.btnOk);
        EXPECT_TRUE(d.isVisible());  // Enter in a text box never accepts
        QTest::keyClick(d.btnOk, Qt::Key_Return);  // Enter on the focused OK presses it
      }
      return d.result();
    });
    EXPECT_EQ(d.ShowModal(), c.result);
    // The handler refers to d and c, so it must go before they do.
    SetModalHandler(nullptr);
  }
}

}  // namespace
