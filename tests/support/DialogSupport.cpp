/*
 * Drives command dialogs without a user: a modal handler clicks the controls and gives the result.
 * RunDialog installs a handler for one dialog and afterwards leaves AcceptDialog in force;
 * ShowAndOk and ShowAndCancel are RunDialog with a fixed last click. Edited blocks come out of the
 * shared EditBuf, are collected by AppendEdited and are turned into C and built by CompileBlocks.
 */
#include "tests/support/DialogSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "core/BuildSource.h"
#include "core/CodeGen.h"
#include "blocks/CommandDialog.h"
#include "blocks/DialogKit.h"
#include "blocks/V_Condition.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"

int RunDialog(TCommandDialog* dialog, const std::function<void()>& act, QAbstractButton* finish) {
  SetModalHandler([&](QWidget* form) {
    if (act) act();
    // act may already have closed the dialog, so finish is clicked only while it is visible. A
    // dialog that stays open even after that click answers mrCancel.
    if (form->isVisible() && finish) QTest::mouseClick(finish, Qt::LeftButton);
    return form->isVisible() ? mrCancel : static_cast<QDialog*>(form)->result();
  });
  const int result = dialog->ShowModal();
  SetModalHandler(AcceptDialog);  // the main window fixture's answer
  return result;
}

int AcceptDialog(QWidget* form) {
  auto* dialog = qobject_cast<TCommandDialog*>(form);
  if (!dialog) return mrCancel;
  QAbstractButton* choice = dialog->btnOk;
  if (auto* chooser = qobject_cast<TfrmCondition*>(form)) {
    // Finds the topmost visible condition button: the first visible one replaces OK, a later one
    // wins only with a smaller y. Buttons at y 40, 10 and 70 give the one at 10; with none
    // visible, OK is clicked.
    for (QPushButton* b : chooser->ConditionButtons())
      if (b->isVisible() && (choice == dialog->btnOk || b->y() < choice->y())) choice = b;
  }
  QTest::mouseClick(choice, Qt::LeftButton);
  return dialog->isVisible() ? mrCancel : dialog->result();
}

int ShowAndOk(TCommandDialog* dialog) { return RunDialog(dialog, nullptr, dialog->btnOk); }
int ShowAndCancel(TCommandDialog* dialog) { return RunDialog(dialog, nullptr, dialog->btnCancel); }

void ChooseItem(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  // Qt does not send activated for setCurrentIndex, so code that listens for the user's choice
  // would miss the change without this.
  emit list->activated(index);
}

TrackFill VerticalTrackFill(QSlider* bar) {
  const QImage image = bar->grab().toImage();
  const int fillHue = bar->palette().color(QPalette::Highlight).hsvHue();
  TrackFill fill;
  // A row is in the upper half while twice its number is below the height: of 101 rows, 0 to 50
  // are upper and 51 to 100 lower.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = image.width() / 3; x < image.width() * 2 / 3; ++x) {  // the groove, not the ticks
      const QColor pixel = image.pixelColor(x, y);
      // Grey and pale pixels are skipped by their low saturation, as their hue says little about
      // the fill.
      if (pixel.hsvSaturation() < 80 || std::abs(pixel.hsvHue() - fillHue) > 30) continue;
      (2 * y < image.height() ? fill.upper : fill.lower) += 1;
    }
  }
  return fill;
}

bool ShowsNameWithinWidth(const TNameLabel* label, const QString& name) {
  return label->text() == name && label->toolTip() == name &&
         label->fontMetrics().horizontalAdvance(label->ShownText()) <= label->contentsRect().width();
}

QWEAVE BlockFromEditBuf() {
  QWEAVE b;
  CopyBlockContent(b, EditBuf);
  return b;
}

void AppendEdited(std::vector<QWEAVE>& blocks) {
  const QWEAVE block = BlockFromEditBuf();
  blocks.push_back(block);
  if (block.sno != kIf && block.sno != kWhile) return;
  QWEAVE end;
  end.sno = kEnd;
  // The END's cno must match the structure that it closes, so it follows the block's sno.
  end.cno = block.sno == kWhile ? kEndOfWhile : kEndOfIf;
  blocks.push_back(end);
}

HostBuildResult CompileBlocks(const std::vector<QWEAVE>& blocks) {
  // The pointers lead into blocks, which must stay unchanged until the source is generated.
  std::vector<const QWEAVE*> refs;
  for (const QWEAVE& b : blocks) refs.push_back(&b);
  CodeGen::Listing listing(true, TAB_Spc_);
  CodeGen::GenerateViewSource({refs.data(), static_cast<int>(refs.size()), QStringLiteral("Main - [ Test ]"), {}}, 0,
                              BoardSetup, listing);
  QString text;
  // The view listing's line prefix is taken off before the text goes to the compiler.
  for (const QString& line : listing.Lines()) text += CodeGen::StripLinePrefix(line) + QStringLiteral("\r\n");
  return HostCompile(ToAnsi(text), CodeGen::DefineHeaderLines(BoardSetup, ProductNo, false));
}
