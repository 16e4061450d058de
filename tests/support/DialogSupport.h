#pragma once
// Helpers of the command dialog tests: showing a dialog through the modal seam
// and acting on it while it is shown, and compiling the C of edited blocks.
#include <QString>

#include <functional>
#include <vector>

#include "core/QWeave.h"
#include "tests/support/HostBuild.h"

class QAbstractButton;
class QComboBox;
class QSlider;
class TNameLabel;
class QWidget;
class TCommandDialog;

// Shows `dialog` modally; `act` runs while it is shown (it may click OK or
// Cancel itself). When the dialog is still open afterwards, `finish` is
// clicked (null: the dialog answers 2 as if cancelled). Returns the result;
// afterwards AcceptDialog answers the modal forms.
int RunDialog(TCommandDialog* dialog, const std::function<void()>& act, QAbstractButton* finish);

// Clicks OK (or Cancel) of `dialog` with EditBuf as it stands and returns the
// modal result.
int ShowAndOk(TCommandDialog* dialog);
int ShowAndCancel(TCommandDialog* dialog);

// A modal handler that accepts every command dialog as it stands: clicks
// its OK, or in the condition chooser the first condition offered. Other
// forms are answered 2.
int AcceptDialog(QWidget* form);

// Chooses item `index` of a drop-down list as a user does (the list's
// activated signal follows).
void ChooseItem(QComboBox* list, int index);

// Pixels in the highlight colour (the filled part of the groove) that a
// vertical track bar draws in the middle third of its width (the groove, not
// the ticks), counted in its upper and in its lower half.
struct TrackFill {
  int upper = 0;
  int lower = 0;
};
TrackFill VerticalTrackFill(QSlider* bar);

// Whether a name label holds `name` whole for its tool tip and draws it
// within its width.
bool ShowsNameWithinWidth(const TNameLabel* label, const QString& name);

// The block as EditBuf holds it.
QWEAVE BlockFromEditBuf();

// Appends the block as EditBuf holds it; an IF or WHILE comes with the END
// that closes it.
void AppendEdited(std::vector<QWEAVE>& blocks);

// Compiles a Main page made of `blocks` (a structure's END included) with the
// stand-in toolchain, as the build does.
HostBuildResult CompileBlocks(const std::vector<QWEAVE>& blocks);
