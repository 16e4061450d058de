#pragma once
// Texts of blocks: the caption on a block's command button, and the texts of
// variable blocks and their operands, both as shown and as C.
//
// Everything here is derived from a block's kind, command number and three
// values alone (plus the comment where it is the payload), and from what the
// caller hands in: the board set-up (connector modes, set-up flags) and, for
// captions, the language, the unit text and the current page. Nothing is
// stored. Values read from a file are not trusted: every
// lookup is bounded, and a value outside its range shows as "?" (or as
// nothing where the number itself is not shown).
#include <QString>

#include "core/BoardSetup.h"
#include "core/QWeave.h"

// What a block's caption depends on besides the block.
struct CaptionContext {
  const TBoardSetup& setup;
  int langNo = 0;       // 0 Japanese, else English (the unconditional loop)
  QString secondsUnit;  // unit after the seconds of a wait or timer (message 126)
  int curPage = 0;      // the current page: on the timer page a PING value is in %
};

// Operator texts of the variable block, by the index stored in its value:
// the relation (0 "=" assignment, 1..6 comparisons) and the arithmetic
// operator (1..5; index 0 is "none", whose word comes from the message table
// and never appears in a block's text).
constexpr int kVarRelationCount = 7;
constexpr int kVarArithCount = 6;
extern const QString VarRelationText[kVarRelationCount];  // "=", "==", "!=", "<", "<=", ">", ">="
extern const QString VarArithText[kVarArithCount];        // "", "+", "-", "*", "/", "%"

// Operand codes of variable blocks and conditions.
constexpr int kOperandTimer1 = 27;  // 27..30 T1..T4
constexpr int kOperandCn1 = 31;     // 31..40 CN1..CN10
constexpr int kOperandDir = 41;     // 41 direction, 42 pitch, 43 roll
constexpr int kOperandUss1 = 44;    // 44.. USS1..

// The letter of a variable code 1..26 ("A".."Z"); "?" for any other code.
QString VarLetter(int code);

// Caption of a block's command button. It is button text: every "&" in it
// is doubled ("&&" shows as "&" on a button with mnemonics, Qt::TextShowMnemonic);
// undo with replace("&&", "&") to draw it as plain text (printing).
QString BlockCaption(const QWEAVE& b, const CaptionContext& context);

// Caption of a camera condition (cno 45), as button text like BlockCaption:
// "PixySig1: Pos:[1][2] &&&& Size < (w: 10 x h: 20)".
QString CameraCaption(const QWEAVE& b);

// Text of a variable statement (sno 31) or variable condition (cno 31, 32 on
// IF, ELSE-IF, WHILE): the caption when asC is false, the C text when true.
// A statement's C text ends with ";", a condition's does not.
QString VarBlockText(const QWEAVE& b, bool asC, const TBoardSetup& setup);

// C text of one operand code: "gV[VAR_A]", "get_timer(T1)", "gAD[CN1]",
// "get_ping(CN3)", "get_hmc()", "get_Uss(USS1)" ... A code below 1 counts
// as 1 (variable A).
QString OperandText(int code, const TBoardSetup& setup);
