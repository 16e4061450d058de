#pragma once
// The windows the program creates at start-up and keeps for its whole run.
class TfrmMain;

// Creates every window besides the main window, in their fixed order, owned
// by `owner` (so they go when it goes), and points each form variable at its
// window.
void CreateForms(TfrmMain& owner);

// Deletes those windows of CreateForms that still exist (also one the program
// made on first use, such as the message-list editor) and empties their form
// variables. Whoever deletes the main window by hand calls it first.
void DeleteForms();
