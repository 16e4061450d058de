#pragma once
// Numbers of the message-list texts that several units show.
enum MessageNo : int {
  kMsgDiscardChanges = 42,  // the program has changed: discard the changes?
  kMsgDiscardAndOpen = 43,  // the program has changed: discard them and open another file?
  kMsgAttention = 44,       // caption of warnings and refusals
  kMsgConfirmation = 45,    // caption of questions
  kMsgComment = 125,        // label of a dialog's comment box
  kMsgSeconds = 126,        // unit of a time
};
