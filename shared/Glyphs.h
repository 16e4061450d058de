#pragma once
// The pictures of block kinds, palette buttons and the dialogs' picture
// buttons. Drawn in code (vector, antialiased) at the size asked for and kept
// in a cache; for a screen with a device pixel ratio above 1 the pixmap has
// that many more pixels and carries the ratio.
#include <QPixmap>
#include <QSize>
#include <QString>

// One picture per button that holds one. The names follow the buttons:
// GlyphId::Motor is the picture of btnMotor, GlyphId::EndIf that of btnEndIf.
enum class GlyphId : int {
  None = 0,
  // palette
  Motor, Wait, Led, Out, If, ElseIf, Else, Lcd, Timer, Var, Servo, While, For, Break,
  Mcb, Uss, Code, RS232C, Continue, SubProg, Return,
  // holders of kinds without a palette button of their own
  EndIf, EndWhile, EndFor, Stop, Fwd, Bwd, LSpin, RSpin, FlTurn, FrTurn, BlTurn, BrTurn,
  // holders of pictures that dialogs and monitors use
  Sensor, LTouch, RTouch, CTouch, CLTouch, Loop, RLedOn, RLedOff, GLedOn, GLedOff,
  // condition chooser buttons without a palette twin
  Dir, Pixy, VXK5830,
  Count
};

constexpr QSize kPageGlyphSize{80, 30};     // structure button of a block
constexpr QSize kPaletteGlyphSize{56, 36};  // palette button

// The picture of `id` filling `size` (logical pixels; transparent around the
// drawing). devicePixelRatio 0 takes the application's ratio. A null pixmap
// for GlyphId::None or an empty size.
QPixmap GlyphFor(GlyphId id, QSize size, qreal devicePixelRatio = 0);

// The picture of a block of kind `sno` with command number `cno` (the palette
// or holder button of the kind). An END (sno 0) takes the picture of its
// structure from its own cno: 2 END of IF, 3 END of WHILE, 4 END of FOR; other
// kinds ignore cno. GlyphId::None for kinds without one (8, 11..18, 32, 42,
// 43, above 44, and an END with another cno).
GlyphId KindGlyphId(int sno, int cno);
QPixmap KindGlyph(int sno, int cno, QSize size = kPageGlyphSize, qreal devicePixelRatio = 0);

// The button name of a picture ("btnMotor", "btnEndIf" ...) and back;
// GlyphId::None for a name that holds no picture.
QString GlyphButtonName(GlyphId id);
GlyphId GlyphByButtonName(const QString& name);
