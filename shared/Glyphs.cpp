/*
 * Draws the program's pictograms as vector shapes and hands them out as cached pixmaps. A request
 * enters through GlyphFor, or through KindGlyph, which first maps a step's kind to a picture id.
 * On a cache miss Render scales the 60 x 36 canvas into the requested size and Draw picks the
 * routine for the id. Small helpers for text, arrows and arcs are shared by the routines. A name
 * table also links ids to button names in both directions. The drawing routines set pen and brush
 * before use, as the painter keeps the last ones.
 */
#include "shared/Glyphs.h"

#include <QFont>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

#include "core/QWeave.h"

// Every picture is drawn on a design canvas of 60 x 36 units, scaled evenly
// into the size asked for and centred. Forward is up; the outline colour,
// stroke widths and fonts are shared so the set looks like one family.
namespace {

// The coordinates below are written for this canvas, so these two numbers cannot change without
// redrawing the set. y grows downwards, as usual in Qt.
constexpr qreal kW = 60;
constexpr qreal kH = 36;

const QColor kInk(0x26, 0x32, 0x38);
const QColor kWhite(Qt::white);
const QColor kArrow(0xFF, 0x6D, 0x00);
const QColor kRobotBody(0xCF, 0xD8, 0xDC);
const QColor kWheel(0x37, 0x47, 0x4F);
const QColor kIfFill(0xFF, 0xA7, 0x26);
const QColor kElseIfFill(0xFF, 0xCC, 0x80);
const QColor kElseFill(0xFF, 0xE9, 0xC4);
const QColor kIfInk(0x4E, 0x24, 0x00);
const QColor kWhileColor(0x8E, 0x24, 0xAA);
const QColor kForColor(0x2E, 0x7D, 0x32);
const QColor kLoopColor(0x1E, 0x88, 0xE5);
const QColor kBreakColor(0xE5, 0x39, 0x35);
const QColor kContinueColor(0x00, 0x97, 0xA7);
const QColor kSubColor(0x8D, 0x6E, 0x63);
const QColor kTimeColor(0x00, 0x89, 0x7B);
const QColor kSand(0xFF, 0xB3, 0x00);
const QColor kVarColor(0x15, 0x65, 0xC0);
const QColor kCodeBg(0x26, 0x32, 0x38);
const QColor kCodeInk(0x76, 0xFF, 0x03);
const QColor kOutColor(0xD8, 0x1B, 0x60);
const QColor kPanel(0x54, 0x6E, 0x7A);
const QColor kGold(0xFF, 0xC1, 0x07);
const QColor kGreenOn(0x00, 0xE6, 0x76);
const QColor kGreenOff(0x2E, 0x5E, 0x3A);
const QColor kRedOn(0xFF, 0x17, 0x44);
const QColor kRedOff(0x6D, 0x2A, 0x2A);

constexpr qreal kLine = 1.6;  // outline width

// Round caps and joins keep thin outlines free of spikes when the picture is scaled down.
QPen InkPen(qreal width = kLine, const QColor& color = kInk) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QFont LabelFont(qreal px, bool mono = false, bool condensed = false) {
  QFont f(mono ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
  if (condensed) f.setStretch(QFont::Condensed);
  f.setStyleHint(mono ? QFont::Monospace : QFont::SansSerif);
  f.setBold(true);
  // Qt takes whole pixel sizes above zero only, so 10.5 becomes 11 and 8.8 becomes 9. The canvas
  // scale is applied afterwards.
  f.setPixelSize(qMax(1, qRound(px)));
  // The text is turned into an outline and scaled; hinting would fit the letters to the pixel grid
  // of the small design size and distort them.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// A text centred on `center`, filled with `color` over a halo of `halo`
// (none when transparent).
void Label(QPainter& p, QPointF center, const QString& text, qreal px, const QColor& color,
           const QColor& halo = Qt::transparent, bool mono = false, qreal haloWidth = 2.2, bool condensed = false) {
  // Text is drawn as a path so that it can be centred by its real ink and not by the font's line
  // box; otherwise "x=" would not sit in the middle.
  QPainterPath path;
  path.addText(0, 0, LabelFont(px, mono, condensed), text);
  const QRectF r = path.boundingRect();
  path.translate(center - r.center());
  // The halo is stroked first and the fill covers its inner half, so a width of 2.2 shows as 1.1
  // around the letters.
  if (halo.alpha() > 0) p.strokePath(path, QPen(halo, haloWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.fillPath(path, color);
}

// The points of `path` up to `fraction` of its length.
QPolygonF Sample(const QPainterPath& path, qreal fraction) {
  QPolygonF pts;
  constexpr int kSteps = 48;
  // 48 steps give 49 points including both ends, enough for a curve to look smooth at icon size.
  for (int k = 0; k <= kSteps; ++k) pts << path.pointAtPercent(fraction * k / kSteps);
  return pts;
}

// An arrow along `path` with its head at the end; a white halo keeps it
// readable over any picture.
void Arrow(QPainter& p, const QPainterPath& path, const QColor& color, qreal width = 3.4, qreal head = 7.5,
           bool halo = true) {
  const qreal len = path.length();
  // Without length there is no direction for the head, so nothing is drawn.
  if (len <= 0) return;
  const QPointF tip = path.pointAtPercent(1);
  // How far before the tip the shaft stops. A line of length 29 with a head of 9 stops 6.75 short;
  // the cap of 60 percent keeps some shaft on very short paths.
  const qreal back = qMin(head * 0.75, len * 0.6);
  const QPointF base = path.pointAtPercent(path.percentAtLength(len - back));
  const qreal dist = std::hypot(tip.x() - base.x(), tip.y() - base.y());
  if (head <= 0 || dist <= 0) {  // a plain stroke
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    return;
  }
  // The head points along the chord from base to tip. On an arc it therefore follows the last
  // stretch of the curve and not the tangent at the very end.
  const QPointF dir = (tip - base) / dist;
  const QPointF normal(-dir.y(), dir.x());
  const QPointF headBase = tip - dir * head;
  // The head is 1.24 times as wide as it is long: a head of 9 reaches 5.58 to either side.
  QPolygonF tri{tip, headBase + normal * head * 0.62, headBase - normal * head * 0.62};
  // Positions on a path with curves are not proportional to length, so the distance is converted
  // by percentAtLength before sampling.
  const QPolygonF shaft = Sample(path, path.percentAtLength(len - back));
  if (halo) {
    // Shaft and head both get their white under-layer, 1.3 wider on each side, before any colour
    // is drawn. Done one after the other, the head's halo would cut into the coloured shaft.
    p.setPen(QPen(kWhite, width + 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(shaft);
    p.setBrush(kWhite);
    p.drawPolygon(tri);
  }
  // The flat cap ends inside the head: on a straight path the shaft stops at 0.75 of the head
  // length behind the tip, while the head starts at its full length, so they overlap and no gap
  // shows.
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(shaft);
  p.setPen(QPen(color, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(color);
  p.drawPolygon(tri);
}

QPainterPath Line(QPointF a, QPointF b) {
  QPainterPath path(a);
  path.lineTo(b);
  return path;
}

QPainterPath Curve(QPointF a, QPointF c, QPointF b) {
  QPainterPath path(a);
  path.quadTo(c, b);
  return path;
}

// An arc of a circle from `startDeg` sweeping `sweepDeg` (counter-clockwise
// positive, 0 at three o'clock).
QPainterPath Arc(QPointF center, qreal r, qreal startDeg, qreal sweepDeg) {
  const QRectF box(center.x() - r, center.y() - r, 2 * r, 2 * r);
  QPainterPath path;
  // Without this move arcTo would first draw a line from the path's origin to the start of the
  // arc.
  path.arcMoveTo(box, startDeg);
  path.arcTo(box, startDeg, sweepDeg);
  return path;
}

// ---- robot and motor pictures ------------------------------------------------

// A small robot seen from above, front up.
void Robot(QPainter& p, QPointF c = {30, 18}, qreal scale = 1.0) {
  // The shape is drawn around its own origin; save and restore keep the shift and scale from
  // reaching later drawing.
  p.save();
  p.translate(c);
  p.scale(scale, scale);
  p.setPen(InkPen());
  p.setBrush(kWheel);
  // Wheels go first so that the body, reaching out to 9.5, covers their inner edges at 9.
  p.drawRoundedRect(QRectF(-15, -7, 6, 15), 1.5, 1.5);
  p.drawRoundedRect(QRectF(9, -7, 6, 15), 1.5, 1.5);
  p.setBrush(kRobotBody);
  p.drawRoundedRect(QRectF(-9.5, -13, 19, 26), 4, 4);
  // front sensor bar marks which way is forward
  p.setBrush(kInk);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(-5.5, -11.5, 11, 3), 1.2, 1.2);
  p.restore();
}

void MotorArrow(QPainter& p, GlyphId id) {
  switch (id) {
    case GlyphId::Fwd:
      // Forward means a falling y, from 31 up to 2.
      Arrow(p, Line({30, 31}, {30, 2}), kArrow, 4.2, 9);
      break;
    case GlyphId::Bwd:
      Arrow(p, Line({30, 5}, {30, 34}), kArrow, 4.2, 9);
      break;
    case GlyphId::LSpin:
      // Counter-clockwise from -60 to 200 degrees. The right spin below is its mirror image, from
      // 240 down to -20.
      Arrow(p, Arc({30, 18}, 14.5, -60, 260), kArrow, 3.4, 8);
      break;
    case GlyphId::RSpin:
      Arrow(p, Arc({30, 18}, 14.5, 240, -260), kArrow, 3.4, 8);
      break;
    case GlyphId::FlTurn:
      // Runs up and bends to the left. The other three turns mirror these points: 60 - x swaps
      // left and right, 36 - y swaps forward and backward.
      Arrow(p, Curve({36, 33}, {36, 7}, {9, 7}), kArrow, 3.8, 8.5);
      break;
    case GlyphId::FrTurn:
      Arrow(p, Curve({24, 33}, {24, 7}, {51, 7}), kArrow, 3.8, 8.5);
      break;
    case GlyphId::BlTurn:
      Arrow(p, Curve({36, 3}, {36, 29}, {9, 29}), kArrow, 3.8, 8.5);
      break;
    case GlyphId::BrTurn:
      Arrow(p, Curve({24, 3}, {24, 29}, {51, 29}), kArrow, 3.8, 8.5);
      break;
    case GlyphId::Motor:
      // Two arrows from the centre, since this picture stands for the motor in general and not for
      // one direction.
      Arrow(p, Line({30, 18}, {30, 2}), kArrow, 3.8, 8);
      Arrow(p, Line({30, 18}, {30, 34}), kArrow, 3.8, 8);
      break;
    default:
      break;
  }
}

void StopSign(QPainter& p, QPointF c, qreal r) {
  QPolygonF oct;
  for (int k = 0; k < 8; ++k) {
    // The offset of 22.5 degrees puts flat sides at the top, bottom, left and right; without it
    // the octagon would stand on a corner.
    const qreal a = (22.5 + 45 * k) * M_PI / 180;
    oct << c + QPointF(r * std::cos(a), r * std::sin(a));
  }
  p.setPen(QPen(kWhite, 2.4));
  p.setBrush(kBreakColor);
  p.drawPolygon(oct);
  // The thin dark line runs over the middle of the white one, leaving white on both sides of it to
  // set the sign off from the robot.
  p.setPen(InkPen(0.9));
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(oct);
  p.setPen(Qt::NoPen);
  p.setBrush(kWhite);
  p.drawRect(QRectF(c.x() - r * 0.55, c.y() - r * 0.2, r * 1.1, r * 0.4));
}

void DrawMotor(QPainter& p, GlyphId id) {
  Robot(p);
  if (id == GlyphId::Stop)
    StopSign(p, {30, 19}, 10);
  else
    MotorArrow(p, id);
}

// ---- time ----------------------------------------------------------------

void DrawWait(QPainter& p) {
  const qreal cx = 30;
  // The outline is two bulbs that meet in a waist 4 units wide at y = 18. It is used twice: filled
  // before the sand and stroked after it, so the sand never covers the glass edge.
  QPainterPath glass;
  glass.moveTo(cx - 9, 5);
  glass.lineTo(cx + 9, 5);
  glass.cubicTo(cx + 9, 13, cx + 2, 15, cx + 2, 18);
  glass.cubicTo(cx + 2, 21, cx + 9, 23, cx + 9, 31);
  glass.lineTo(cx - 9, 31);
  glass.cubicTo(cx - 9, 23, cx - 2, 21, cx - 2, 18);
  glass.cubicTo(cx - 2, 15, cx - 9, 13, cx - 9, 5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xE3, 0xF2, 0xFD));
  p.drawPath(glass);
  // sand: a little left on top, a heap below, a thin stream between
  p.setBrush(kSand);
  QPainterPath top;
  top.moveTo(cx - 5.5, 11);
  top.lineTo(cx + 5.5, 11);
  top.lineTo(cx, 17);
  top.closeSubpath();
  p.drawPath(top);
  QPainterPath heap;
  heap.moveTo(cx - 8.5, 30.5);
  heap.quadTo(cx, 20, cx + 8.5, 30.5);
  heap.closeSubpath();
  p.drawPath(heap);
  p.setPen(QPen(kSand, 1.2));
  p.drawLine(QPointF(cx, 17), QPointF(cx, 26));
  p.setPen(InkPen());
  p.setBrush(Qt::NoBrush);
  p.drawPath(glass);
  p.setBrush(QColor(0x8D, 0x6E, 0x63));
  // The two end plates come last and hide the glass's straight edges at 5 and 31.
  p.drawRoundedRect(QRectF(cx - 12, 2, 24, 3.5), 1.5, 1.5);
  p.drawRoundedRect(QRectF(cx - 12, 30.5, 24, 3.5), 1.5, 1.5);
}

void Stopwatch(QPainter& p, QPointF c, qreal r, const QColor& rim) {
  p.setPen(InkPen());
  p.setBrush(rim);
  p.drawRoundedRect(QRectF(c.x() - 3, c.y() - r - 5, 6, 4), 1, 1);
  // Turns the side button by 45 degrees to the upper right; restoring stops the turn from
  // affecting the dial.
  p.save();
  p.translate(c);
  p.rotate(45);
  p.drawRoundedRect(QRectF(-2, -r - 3.5, 4, 3.5), 1, 1);
  p.restore();
  p.drawEllipse(c, r, r);
  // The white face is 3 smaller in radius than the filled circle, and what remains of that circle
  // is the coloured rim.
  p.setBrush(kWhite);
  p.drawEllipse(c, r - 3, r - 3);
  p.setPen(InkPen(1.1));
  // Only k = 0, 3, 6 and 9 are visited, giving ticks at the four quarters. Here sine is x and
  // minus cosine is y, so angles start at the top and run clockwise.
  for (int k = 0; k < 12; k += 3) {
    const qreal a = k * 30 * M_PI / 180;
    const QPointF d(std::sin(a), -std::cos(a));
    p.drawLine(c + d * (r - 4.5), c + d * (r - 6.5));
  }
  // a filled sector for the time that has run, and the hand
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(rim.red(), rim.green(), rim.blue(), 90));
  // drawPie counts in sixteenths of a degree from three o'clock, counter-clockwise. Starting at 90
  // and sweeping -120 therefore goes clockwise from twelve to four, where the hand drawn below
  // also ends.
  p.drawPie(QRectF(c.x() - r + 3, c.y() - r + 3, 2 * r - 6, 2 * r - 6), 90 * 16, -120 * 16);
  p.setPen(InkPen(2.0, kBreakColor));
  const qreal a = 120 * M_PI / 180;
  p.drawLine(c, c + QPointF(std::sin(a), -std::cos(a)) * (r - 5));
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(c, 1.8, 1.8);
}

// The values fill the canvas height: the crown starts at 20.5 - 13.5 - 5 = 2 and the rim ends at
// 34.
void DrawTimer(QPainter& p) { Stopwatch(p, {30, 20.5}, 13.5, kTimeColor); }

// ---- structures -----------------------------------------------------------

QPolygonF Diamond(QRectF r) {
  return QPolygonF{QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                   QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())};
}

void DrawCondition(QPainter& p, GlyphId id) {
  const QRectF box(2.5, 1.5, 55, 33);
  p.setPen(InkPen(1.8));
  // The three branches share one box, so the signs have equal size in a flow, and differ in fill,
  // text and outline.
  if (id == GlyphId::If) {
    p.setBrush(kIfFill);
    p.drawPolygon(Diamond(box));
    Label(p, {30, 18.5}, QStringLiteral("IF"), 15, kIfInk);
  } else if (id == GlyphId::ElseIf) {
    p.setBrush(kElseIfFill);
    p.drawPolygon(Diamond(box));
    Label(p, {30, 13.2}, QStringLiteral("ELSE"), 8.8, kIfInk);
    Label(p, {30, 23.2}, QStringLiteral("IF"), 10.5, kIfInk);
  } else {
    p.setBrush(kElseFill);
    QPen dashed = InkPen(1.8);
    // Dash lengths count in pen widths: at 1.8 the pattern is about 4 units on and 2.9 off, before
    // the round caps lengthen the dashes.
    dashed.setDashPattern({2.2, 1.6});
    p.setPen(dashed);
    p.drawPolygon(Diamond(box));
    Label(p, {30, 18.5}, QStringLiteral("ELSE"), 10.5, kIfInk);
  }
}

// A round arrow going clockwise almost all the way round `c`.
void LoopArrow(QPainter& p, QPointF c, qreal r, const QColor& color, qreal width = 3.4) {
  // Starts at 60 degrees and goes 300 degrees clockwise to 120, which leaves a gap of 60 degrees
  // at the top where the head shows.
  Arrow(p, Arc(c, r, 60, -300), color, width, 7.5);
}

void DrawLoopKind(QPainter& p, GlyphId id) {
  const QPointF c(30, 18);
  switch (id) {
    case GlyphId::While: {
      // The ring is drawn before its inner sign in all three cases, so the halo of the arrow
      // cannot wipe out part of the sign.
      LoopArrow(p, c, 13.5, kWhileColor);
      const QRectF d(c.x() - 8, c.y() - 7, 16, 14);
      p.setPen(InkPen(1.2));
      p.setBrush(kIfFill);
      p.drawPolygon(Diamond(d));
      Label(p, c + QPointF(0, 0.3), QStringLiteral("?"), 9.5, kIfInk);
      break;
    }
    case GlyphId::For:
      LoopArrow(p, c, 13.5, kForColor);
      Label(p, c + QPointF(0, 0.3), QStringLiteral("×n"), 10.5, kForColor);
      break;
    case GlyphId::Loop:
      LoopArrow(p, c, 13.5, kLoopColor);
      Label(p, c + QPointF(0, 0.5), QStringLiteral("∞"), 15, kLoopColor);
      break;
    default:
      break;
  }
}

// END of a structure: a closing bracket in the structure's colour with the
// word END and a small sign of the structure it closes.
void DrawEnd(QPainter& p, GlyphId id) {
  // The last colour serves as the fallback: an id that is neither EndIf nor EndWhile is drawn as
  // the end of a FOR loop. Draw passes only the three END ids.
  const QColor color = id == GlyphId::EndIf ? kIfFill : id == GlyphId::EndWhile ? kWhileColor : kForColor;
  const QColor ink = id == GlyphId::EndIf ? kIfInk : kWhite;
  QPainterPath bracket;
  bracket.addRoundedRect(QRectF(3, 8, 54, 22), 5, 5);
  p.setPen(InkPen(1.8));
  p.setBrush(color);
  p.drawPath(bracket);
  // the bracket's upstroke on both ends ties it to the structure above
  p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(6, 2), QPointF(6, 8));
  p.drawLine(QPointF(54, 2), QPointF(54, 8));
  Label(p, {21.5, 19.3}, QStringLiteral("END"), 10.5, ink);
  const QPointF sign(46, 19);
  if (id == GlyphId::EndIf) {
    p.setPen(InkPen(1.1));
    p.setBrush(kWhite);
    p.drawPolygon(Diamond(QRectF(sign.x() - 6.5, sign.y() - 6, 13, 12)));
  } else {
    p.setPen(QPen(kWhite, 2.2, Qt::SolidLine, Qt::FlatCap));
    // A white arrow on a coloured ground needs no white halo, so it is switched off. The EndWhile
    // sign is this bare ring; EndFor adds an n inside it.
    Arrow(p, Arc(sign, 5.6, 70, -290), kWhite, 2.0, 4.5, false);
    if (id == GlyphId::EndFor) Label(p, sign, QStringLiteral("n"), 6.5, kWhite);
  }
}

// BREAK and CONTINUE: a small loop with the jump that leaves it (BREAK, out
// to the right) or starts its next round (CONTINUE, back to its top), and
// the word below.
void LoopRing(QPainter& p, QPointF c, qreal r) {
  // The same sweep as LoopArrow, but thin, grey and without a halo, so the coloured jump arrow
  // stands out.
  Arrow(p, Arc(c, r, 60, -300), QColor(0x90, 0xA4, 0xAE), 2.6, 5.5, false);
}

void DrawBreak(QPainter& p) {
  LoopRing(p, {14, 12}, 8.5);
  // Starts in the ring's centre and crosses its right edge at 22.5; the arrow's halo cuts the ring
  // there, which shows the jump leaving the loop.
  Arrow(p, Line({14, 12}, {55, 12}), kBreakColor, 3.8, 8.5);
  Label(p, {30, 29}, QStringLiteral("BREAK"), 10.5, kBreakColor);
}

void DrawContinue(QPainter& p) {
  LoopRing(p, {14, 12}, 8.5);
  // Climbs on the right, rounds the corner and runs left to (17, 2), just above the ring's top at
  // 3.5.
  QPainterPath back(QPointF(54, 19));
  back.lineTo(54, 8);
  back.quadTo(54, 2, 46, 2);
  back.lineTo(17, 2);
  Arrow(p, back, kContinueColor, 3.6, 8);
  // The longest word in the set: it takes a condensed face and a smaller size to stay within the
  // 60 units. The halo arguments are passed only to reach that last switch.
  Label(p, {30, 29}, QStringLiteral("CONTINUE"), 9.5, kContinueColor, Qt::transparent, false, 0, true);
}

// ---- program structure ------------------------------------------------------

void DrawSubProg(QPainter& p) {
  const QRectF r(6, 6, 48, 24);
  p.setPen(InkPen(1.8));
  p.setBrush(kSubColor);
  p.drawRoundedRect(r, 2, 2);
  // The doubled side lines are the usual flowchart sign for a subroutine.
  p.drawLine(QPointF(12, 6), QPointF(12, 30));
  p.drawLine(QPointF(48, 6), QPointF(48, 30));
  Label(p, r.center() + QPointF(0, 0.5), QStringLiteral("SUB"), 11, kWhite);
}

void DrawReturn(QPainter& p) {
  QPainterPath path(QPointF(46, 4));
  path.lineTo(46, 22);
  path.quadTo(46, 27, 41, 27);
  path.lineTo(10, 27);
  Arrow(p, path, kSubColor, 5.0, 11);
  Label(p, {26, 13}, QStringLiteral("RET"), 9.5, kSubColor);
}

void DrawVar(QPainter& p) {
  p.setPen(InkPen(1.6));
  p.setBrush(kVarColor);
  p.drawRoundedRect(QRectF(8, 4, 44, 28), 6, 6);
  Label(p, {30, 17}, QStringLiteral("x="), 18, kWhite);
}

void DrawCode(QPainter& p) {
  p.setPen(InkPen(1.6));
  p.setBrush(kCodeBg);
  p.drawRoundedRect(QRectF(7, 4, 46, 28), 5, 5);
  Label(p, {30, 18}, QStringLiteral("{ }"), 17, kCodeInk, Qt::transparent, true);
}

// ---- board outputs --------------------------------------------------------

void Lamp(QPainter& p, QPointF c, qreal s, const QColor& on, const QColor& off, bool lit) {
  // The lamp is designed around its own origin and reaches from -11 at the dome to 17 at the
  // longer leg. Scale and position come from the caller, so one lamp or two side by side use the
  // same code.
  p.save();
  p.translate(c);
  p.scale(s, s);
  if (lit) {
    // The light fades from alpha 170 in the middle to 0 at radius 17. It is drawn first, behind
    // the lamp body.
    QRadialGradient glow(QPointF(0, -4), 17);
    glow.setColorAt(0, QColor(on.red(), on.green(), on.blue(), 170));
    glow.setColorAt(1, QColor(on.red(), on.green(), on.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(0, -4), 17, 17);
    p.setPen(QPen(on.darker(110), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Five rays at -76, -38, 0, 38 and 76 degrees from straight up, which keeps them clear of the
    // legs.
    for (int k = -2; k <= 2; ++k) {
      const qreal a = k * 38 * M_PI / 180;
      const QPointF d(std::sin(a), -std::cos(a));
      p.drawLine(QPointF(0, -5) + d * 12, QPointF(0, -5) + d * 15.5);
    }
  }
  // legs
  p.setPen(QPen(QColor(0x78, 0x90, 0x9C), 1.6, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(-3, 10), QPointF(-3, 17));
  // Shorter than the other leg, as on a real LED, whose leads differ in length.
  p.drawLine(QPointF(3, 10), QPointF(3, 15));
  // dome
  QPainterPath dome;
  dome.moveTo(-7, 8);
  dome.lineTo(-7, -4);
  // Half a turn clockwise over the top, from (-7, -4) to (7, -4), joining the two straight sides.
  dome.arcTo(QRectF(-7, -11, 14, 14), 180, -180);
  dome.lineTo(7, 8);
  dome.closeSubpath();
  QLinearGradient shade(-7, 0, 7, 0);
  const QColor body = lit ? on : off;
  // Shading runs from a lighter left to a darker right; for a lit lamp the lighter side is pushed
  // further.
  shade.setColorAt(0, body.lighter(lit ? 130 : 115));
  shade.setColorAt(1, body.darker(lit ? 115 : 125));
  p.setPen(InkPen(1.3));
  p.setBrush(shade);
  p.drawPath(dome);
  p.setBrush(body.darker(lit ? 120 : 140));
  p.drawRoundedRect(QRectF(-8.5, 7, 17, 3.5), 1, 1);
  // highlight
  p.setPen(QPen(QColor(255, 255, 255, lit ? 200 : 90), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(-3.8, -4.5), QPointF(-3.8, 3));
  p.restore();
}

void DrawLed(QPainter& p, GlyphId id) {
  switch (id) {
    case GlyphId::GLedOn:
      Lamp(p, {30, 17}, 1.0, kGreenOn, kGreenOff, true);
      break;
    case GlyphId::GLedOff:
      Lamp(p, {30, 17}, 1.0, kGreenOn, kGreenOff, false);
      break;
    case GlyphId::RLedOn:
      Lamp(p, {30, 17}, 1.0, kRedOn, kRedOff, true);
      break;
    case GlyphId::RLedOff:
      Lamp(p, {30, 17}, 1.0, kRedOn, kRedOff, false);
      break;
    default:  // the palette's LED: a lit green and a dark red lamp
      Lamp(p, {21, 17}, 0.95, kGreenOn, kGreenOff, true);
      Lamp(p, {41, 17}, 0.95, kRedOn, kRedOff, false);
      break;
  }
}

// A pin header of three pins seen from above.
void Header(QPainter& p, QRectF r) {
  p.setPen(InkPen(1.3));
  p.setBrush(QColor(0x21, 0x21, 0x21));
  p.drawRoundedRect(r, 1.5, 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  // Splits the header into equal cells with a pin in the middle of each: a height of 24 gives
  // cells of 8 and pin centres at 4, 12 and 20.
  const qreal step = r.height() / 3;
  for (int k = 0; k < 3; ++k) p.drawRect(QRectF(r.center().x() - 2, r.top() + step * k + step / 2 - 2, 4, 4));
}

void DrawOut(QPainter& p) {
  Header(p, QRectF(6, 6, 11, 24));
  Arrow(p, Line({19, 18}, {55, 18}), kOutColor, 4.4, 10);
  // a high/low pulse above the arrow
  QPainterPath pulse(QPointF(22, 11));
  // A smaller y is the high level: the signal rises from 11 to 4 and falls back.
  pulse.lineTo(28, 11);
  pulse.lineTo(28, 4);
  pulse.lineTo(38, 4);
  pulse.lineTo(38, 11);
  pulse.lineTo(44, 11);
  p.setPen(InkPen(1.6, kOutColor));
  p.setBrush(Qt::NoBrush);
  p.drawPath(pulse);
}

void DrawMcb(QPainter& p) {
  p.setPen(InkPen(1.6));
  p.setBrush(kPanel);
  p.drawRoundedRect(QRectF(4, 5, 52, 26), 4, 4);
  QPainterPath wave(QPointF(9, 25));
  // Pulse widths within equal periods of 14, so the high share grows from pulse to pulse. The
  // periods start at 9, 23 and 37, and the wave ends at 51.
  const qreal highs[] = {4, 7, 10};
  qreal x = 9;
  for (qreal h : highs) {
    wave.lineTo(x, 11);
    wave.lineTo(x + h, 11);
    wave.lineTo(x + h, 25);
    x += 14;
    wave.lineTo(x, 25);
  }
  // Mitred joins and square caps keep the signal's corners sharp, unlike the rounded ink pen.
  p.setPen(QPen(kGold, 2.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(wave);
}

void DrawServo(QPainter& p) {
  // body with its mounting ears seen from above, the output shaft with its
  // horn, the horn's other positions faint, and its swing
  p.setPen(InkPen(1.5));
  p.setBrush(QColor(0x45, 0x5A, 0x64));
  p.drawRoundedRect(QRectF(3, 23, 46, 8), 1.5, 1.5);
  p.setBrush(QColor(0x60, 0x7D, 0x8B));
  p.drawRoundedRect(QRectF(9, 18, 34, 17), 2.5, 2.5);
  const QPointF shaft(17, 25);
  auto horn = [&](qreal angle, const QColor& fill, const QPen& pen) {
    p.save();
    p.translate(shaft);
    // QPainter turns clockwise for positive angles; the minus sign makes the horn use the same
    // counter-clockwise degrees as Arc.
    p.rotate(-angle);
    p.setPen(pen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(-3.5, -3.5, 18, 7), 3.5, 3.5);
    p.restore();
  };
  // The two faint end positions come before the solid horn so that it lies on top where they meet
  // at the shaft.
  horn(80, QColor(255, 255, 255, 110), Qt::NoPen);
  horn(10, QColor(255, 255, 255, 110), Qt::NoPen);
  horn(45, kWhite, InkPen(1.5));
  p.setPen(InkPen(1.5));
  p.setBrush(kGold);
  p.drawEllipse(shaft, 3.2, 3.2);
  // From the horn's 45 degrees the arrows run to 78 and to 7, close to the faint positions at 80
  // and 10. Their radius of 21 clears the horn, which ends at 14.5.
  Arrow(p, Arc(shaft, 21, 45, 33), kArrow, 2.4, 6);
  Arrow(p, Arc(shaft, 21, 45, -38), kArrow, 2.4, 6);
}

void DrawLcd(QPainter& p) {
  p.setPen(InkPen(1.6));
  p.setBrush(QColor(0x37, 0x47, 0x4F));
  p.drawRoundedRect(QRectF(3, 4, 54, 28), 3.5, 3.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xAE, 0xD5, 0x81));
  p.drawRect(QRectF(7, 8, 46, 20));
  // Both rows have three characters in a fixed-pitch font, so they stand in columns like the cells
  // of a character display.
  Label(p, {30, 14}, QStringLiteral("ABC"), 8.5, QColor(0x1B, 0x3A, 0x1E), Qt::transparent, true);
  Label(p, {30, 23}, QStringLiteral("123"), 8.5, QColor(0x1B, 0x3A, 0x1E), Qt::transparent, true);
}

// ---- sensors ----------------------------------------------------------------

void DrawUss(QPainter& p) {
  p.setPen(InkPen(1.4));
  p.setBrush(QColor(0x19, 0x76, 0xD2));
  p.drawRoundedRect(QRectF(3, 4, 18, 28), 2, 2);
  for (qreal y : {11.5, 24.5}) {
    p.setBrush(QColor(0xCF, 0xD8, 0xDC));
    p.drawEllipse(QPointF(12, y), 6, 6);
    p.setBrush(QColor(0x45, 0x5A, 0x64));
    p.drawEllipse(QPointF(12, y), 2.6, 2.6);
  }
  p.setBrush(Qt::NoBrush);
  for (int k = 0; k < 3; ++k) {
    // Radii 9, 17 and 25 with thinner strokes further out suggest a spreading wave. The arcs open
    // 40 degrees above and below three o'clock.
    const qreal r = 9 + 8 * k;
    p.setPen(QPen(kLoopColor, 2.6 - 0.4 * k, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(14 - r, 18 - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
  }
}

void DrawSensor(QPainter& p) {
  // a meter: the connector's value on a dial
  const QPointF c(30, 29);
  const qreal r = 24;
  p.setPen(InkPen(1.6));
  p.setBrush(QColor(0xFF, 0xF5, 0x9D));
  p.drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 0, 180 * 16);
  p.setPen(InkPen(1.2));
  for (int k = 1; k < 6; ++k) {
    const qreal a = k * 30 * M_PI / 180;
    // With both signs negative, 0 degrees is the left end of the scale and angles rise over the
    // top to the right. The five ticks stand at 30 to 150.
    const QPointF d(-std::cos(a), -std::sin(a));
    p.drawLine(c + d * (r - 1.5), c + d * (r - 6));
  }
  QPainterPath band;
  band.arcMoveTo(QRectF(c.x() - r + 3, c.y() - r + 3, 2 * (r - 3), 2 * (r - 3)), 45);
  // Arc angles start on the right instead, so 45 down to 0 marks the upper end of the scale.
  band.arcTo(QRectF(c.x() - r + 3, c.y() - r + 3, 2 * (r - 3), 2 * (r - 3)), 45, -45);
  p.setPen(QPen(kBreakColor, 3.2, Qt::SolidLine, Qt::FlatCap));
  p.drawPath(band);
  // In the scale's direction, 60 of 180 degrees: the needle stands at one third.
  const qreal a = 60 * M_PI / 180;
  p.setPen(InkPen(2.4, kInk));
  p.drawLine(c, c + QPointF(-std::cos(a), -std::sin(a)) * (r - 5));
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(c, 3, 3);
  p.setPen(InkPen(1.6));
  // Drawn last to give the dial a clean lower edge over the hub and the needle's foot.
  p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
}

// A robot with its front bumper; the parts in `hit` are pressed.
void DrawTouch(QPainter& p, bool left, bool centre, bool right) {
  // Scaled to 0.8 and moved down to make room for the bumper: the body's front edge lies at 23 -
  // 13 * 0.8 = 12.6, just below where the struts end.
  Robot(p, {30, 23}, 0.8);
  const QColor idle(0x78, 0x90, 0x9C);
  const QRectF parts[3] = {QRectF(10, 3, 12, 5), QRectF(24, 1.5, 12, 5), QRectF(38, 3, 12, 5)};
  const bool hit[3] = {left, centre, right};
  for (int k = 0; k < 3; ++k) {
    p.setPen(InkPen(1.2));
    p.setBrush(hit[k] ? kBreakColor : idle);
    p.drawRoundedRect(parts[k], 2, 2);
    p.setPen(InkPen(1.2, kInk));
    const qreal x = parts[k].center().x();
    // Each strut leans 35 percent of the way towards the middle: from 16 it goes to 20.9, from 44
    // to 39.1, and the centre one stays upright.
    p.drawLine(QPointF(x, parts[k].bottom()), QPointF(x + (30 - x) * 0.35, 12));
    if (hit[k]) {
      p.setPen(QPen(kBreakColor, 1.5, Qt::SolidLine, Qt::RoundCap));
      const QPointF c = parts[k].center();
      for (int j = -1; j <= 1; ++j) {
        // -90 points up and the rays fan out 40 degrees to either side. The last term tilts the
        // fan outwards by the part's position, so the left part gets -160, -120 and -80.
        const qreal a = (j * 40 - 90 + (k - 1) * 30) * M_PI / 180;
        const QPointF d(std::cos(a), std::sin(a));
        p.drawLine(c + d * 5, c + d * 8.5);
      }
    }
  }
}

void DrawDir(QPainter& p) {
  const QPointF c(30, 18);
  p.setPen(InkPen(1.6));
  p.setBrush(QColor(0xEC, 0xEF, 0xF1));
  p.drawEllipse(c, 15.5, 15.5);
  p.setPen(InkPen(1.0));
  for (int k = 0; k < 8; ++k) {
    const qreal a = k * 45 * M_PI / 180;
    const QPointF d(std::sin(a), -std::cos(a));
    // Even steps are the four main directions and get ticks 3 long; the ones between get 1.5.
    p.drawLine(c + d * 13.5, c + d * (k % 2 ? 12 : 10.5));
  }
  p.setPen(InkPen(0.9));
  p.setBrush(kBreakColor);
  // The two halves share the base line through the centre, red for the end that points up and
  // white for the opposite one.
  p.drawPolygon(QPolygonF{c + QPointF(0, -12), c + QPointF(4, 0), c + QPointF(-4, 0)});
  p.setBrush(kWhite);
  p.drawPolygon(QPolygonF{c + QPointF(0, 12), c + QPointF(4, 0), c + QPointF(-4, 0)});
  p.setBrush(kInk);
  p.drawEllipse(c, 1.6, 1.6);
  Label(p, c + QPointF(-10.5, -9.5), QStringLiteral("N"), 7, kBreakColor);
}

void DrawPixy(QPainter& p) {
  p.setPen(InkPen(1.6));
  p.setBrush(QColor(0x45, 0x5A, 0x64));
  p.drawRoundedRect(QRectF(6, 8, 48, 24), 4, 4);
  p.drawRoundedRect(QRectF(12, 4, 12, 5), 1.5, 1.5);
  p.setBrush(QColor(0x90, 0xA4, 0xAE));
  p.drawEllipse(QPointF(30, 20), 9.5, 9.5);
  p.setBrush(QColor(0x1A, 0x23, 0x7E));
  p.drawEllipse(QPointF(30, 20), 5.5, 5.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 200));
  p.drawEllipse(QPointF(28, 18), 1.6, 1.6);
  // the colour signatures the camera learns
  const QColor dots[3] = {kRedOn, kGreenOn, kLoopColor};
  // The dots stand in a column at 13, 19 and 25, to the right of the lens.
  for (int k = 0; k < 3; ++k) {
    p.setBrush(dots[k]);
    p.drawEllipse(QPointF(46.5, 13 + 6 * k), 2.1, 2.1);
  }
}

void DrawVXK5830(QPainter& p) {
  QPainterPath pad;
  // The outline is symmetrical about x = 30: each x on one side has a partner 60 - x on the other,
  // so edit the points in pairs.
  pad.moveTo(14, 7);
  pad.lineTo(46, 7);
  pad.cubicTo(56, 7, 60, 30, 52, 32);
  pad.cubicTo(47, 33, 44, 25, 38, 25);
  pad.lineTo(22, 25);
  pad.cubicTo(16, 25, 13, 33, 8, 32);
  pad.cubicTo(0, 30, 4, 7, 14, 7);
  p.setPen(InkPen(1.6));
  p.setBrush(QColor(0x45, 0x5A, 0x64));
  p.drawPath(pad);
  // direction pad
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xEC, 0xEF, 0xF1));
  // Two bars of 3 x 9 and 9 x 3 with the common centre (13, 15.5) form the cross. It is level with
  // the four buttons opposite.
  p.drawRect(QRectF(11.5, 11, 3, 9));
  p.drawRect(QRectF(8.5, 14, 9, 3));
  // four buttons
  const QPointF c(46, 15.5);
  const QColor colors[4] = {kGreenOn, kRedOn, kLoopColor, kGold};
  // Offsets from the group's centre in the order top, right, bottom, left, matched by index with
  // the colours above.
  const QPointF at[4] = {{0, -3.5}, {3.5, 0}, {0, 3.5}, {-3.5, 0}};
  for (int k = 0; k < 4; ++k) {
    p.setBrush(colors[k]);
    p.drawEllipse(c + at[k], 1.9, 1.9);
  }
  // sticks
  p.setBrush(QColor(0x21, 0x21, 0x21));
  p.drawEllipse(QPointF(23, 20), 3.3, 3.3);
  p.drawEllipse(QPointF(37, 20), 3.3, 3.3);
}

void DrawRS232C(QPainter& p) {
  QPolygonF shell{{5, 9}, {55, 9}, {50, 29}, {10, 29}};
  p.setPen(InkPen(1.6));
  p.setBrush(QColor(0x90, 0xA4, 0xAE));
  p.drawPolygon(shell);
  QPolygonF face{{10, 12}, {50, 12}, {46.5, 26}, {13.5, 26}};
  p.setBrush(QColor(0x37, 0x47, 0x4F));
  p.drawPolygon(face);
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  // Five contacts over four, the lower row shifted by half the spacing of 6.5, as in a nine-pin
  // serial connector.
  for (int k = 0; k < 5; ++k) p.drawEllipse(QPointF(17 + 6.5 * k, 16.5), 1.7, 1.7);
  for (int k = 0; k < 4; ++k) p.drawEllipse(QPointF(20.25 + 6.5 * k, 22), 1.7, 1.7);
}

void Draw(QPainter& p, GlyphId id) {
  // There is no default branch, so a compiler with switch warnings on can point out an id that has
  // no picture here. None and Count are listed only to complete the set and draw nothing.
  switch (id) {
    case GlyphId::Motor:
    case GlyphId::Stop:
    case GlyphId::Fwd:
    case GlyphId::Bwd:
    case GlyphId::LSpin:
    case GlyphId::RSpin:
    case GlyphId::FlTurn:
    case GlyphId::FrTurn:
    case GlyphId::BlTurn:
    case GlyphId::BrTurn:
      return DrawMotor(p, id);
    case GlyphId::Wait:
      return DrawWait(p);
    case GlyphId::Timer:
      return DrawTimer(p);
    case GlyphId::Led:
    case GlyphId::GLedOn:
    case GlyphId::GLedOff:
    case GlyphId::RLedOn:
    case GlyphId::RLedOff:
      return DrawLed(p, id);
    case GlyphId::Out:
      return DrawOut(p);
    case GlyphId::If:
    case GlyphId::ElseIf:
    case GlyphId::Else:
      return DrawCondition(p, id);
    case GlyphId::While:
    case GlyphId::For:
    case GlyphId::Loop:
      return DrawLoopKind(p, id);
    case GlyphId::EndIf:
    case GlyphId::EndWhile:
    case GlyphId::EndFor:
      return DrawEnd(p, id);
    case GlyphId::Break:
      return DrawBreak(p);
    case GlyphId::Continue:
      return DrawContinue(p);
    case GlyphId::Lcd:
      return DrawLcd(p);
    case GlyphId::Var:
      return DrawVar(p);
    case GlyphId::Servo:
      return DrawServo(p);
    case GlyphId::Mcb:
      return DrawMcb(p);
    case GlyphId::Uss:
      return DrawUss(p);
    case GlyphId::Code:
      return DrawCode(p);
    case GlyphId::RS232C:
      return DrawRS232C(p);
    case GlyphId::SubProg:
      return DrawSubProg(p);
    case GlyphId::Return:
      return DrawReturn(p);
    case GlyphId::Sensor:
      return DrawSensor(p);
    case GlyphId::LTouch:
      return DrawTouch(p, true, false, false);
    case GlyphId::RTouch:
      return DrawTouch(p, false, false, true);
    case GlyphId::CTouch:
      return DrawTouch(p, false, true, false);
    case GlyphId::CLTouch:
      // The general touch picture: the same bumper with no part pressed.
      return DrawTouch(p, false, false, false);
    case GlyphId::Dir:
      return DrawDir(p);
    case GlyphId::Pixy:
      return DrawPixy(p);
    case GlyphId::VXK5830:
      return DrawVXK5830(p);
    case GlyphId::None:
    case GlyphId::Count:
      return;
  }
}

QPixmap Render(GlyphId id, QSize size, qreal dpr) {
  // The size is in logical pixels, and rounding up keeps fractions from being cut: 50 x 30 at a
  // ratio of 1.25 needs 63 x 38 real pixels.
  QPixmap pm(QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)));
  // Set before the painter is created, so that it works in logical units and the ratio is not
  // applied a second time in the scale below.
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The smaller factor keeps the proportions, and the rest becomes an equal margin on both sides:
  // 100 x 36 gives a scale of 1 and a shift of 20 to the right.
  const qreal scale = qMin(size.width() / kW, size.height() / kH);
  p.translate((size.width() - kW * scale) / 2, (size.height() - kH * scale) / 2);
  p.scale(scale, scale);
  Draw(p, id);
  return pm;
}

struct Name {
  GlyphId id;
  const char* button;
};
// Searched in both directions by the two lookup functions, so an id and a name should each occur
// once. Order has no effect on the result.
constexpr Name kNames[] = {
    {GlyphId::Motor, "btnMotor"},       {GlyphId::Wait, "btnWait"},         {GlyphId::Led, "btnLed"},
    {GlyphId::Out, "btnOut"},           {GlyphId::If, "btnIf"},             {GlyphId::ElseIf, "btnElseIf"},
    {GlyphId::Else, "btnElse"},         {GlyphId::Lcd, "btnLcd"},           {GlyphId::Timer, "btnTimer"},
    {GlyphId::Var, "btnVar"},           {GlyphId::Servo, "btnServo"},       {GlyphId::While, "btnWhile"},
    {GlyphId::For, "btnFor"},           {GlyphId::Break, "btnBreak"},       {GlyphId::Mcb, "btnMcb"},
    {GlyphId::Uss, "btnUss"},           {GlyphId::Code, "btnCode"},         {GlyphId::RS232C, "btnRS232C"},
    {GlyphId::Continue, "btnContinue"}, {GlyphId::SubProg, "btnSubProg"},   {GlyphId::Return, "btnReturn"},
    {GlyphId::EndIf, "btnEndIf"},       {GlyphId::EndWhile, "btnEndWhile"}, {GlyphId::EndFor, "btnEndFor"},
    {GlyphId::Stop, "btnStop"},         {GlyphId::Fwd, "btnFwd"},           {GlyphId::Bwd, "btnBwd"},
    {GlyphId::LSpin, "btnLSpin"},       {GlyphId::RSpin, "btnRSpin"},       {GlyphId::FlTurn, "btnFlTurn"},
    {GlyphId::FrTurn, "btnFrTurn"},     {GlyphId::BlTurn, "btnBlTurn"},     {GlyphId::BrTurn, "btnBrTurn"},
    {GlyphId::Sensor, "btnSensor"},     {GlyphId::LTouch, "btnLTouch"},     {GlyphId::RTouch, "btnRTouch"},
    {GlyphId::CTouch, "btnCTouch"},     {GlyphId::CLTouch, "btnCLTouch"},   {GlyphId::Loop, "btnLoop"},
    {GlyphId::RLedOn, "btnRLedOn"},     {GlyphId::RLedOff, "btnRLedOff"},   {GlyphId::GLedOn, "btnGLedOn"},
    {GlyphId::GLedOff, "btnGLedOff"},   {GlyphId::Dir, "btnDir"},           {GlyphId::Pixy, "btnPixy"},
    {GlyphId::VXK5830, "btnVXK5830"},
};
// Counts the rows against the enum with None left out, so a new id and its row must be added
// together or the build stops.
static_assert(std::size(kNames) == static_cast<int>(GlyphId::Count) - 1, "every picture has a button name");

}  // namespace

QPixmap GlyphFor(GlyphId id, QSize size, qreal devicePixelRatio) {
  // Relies on None being the first value of the enum and Count the last. Such ids and empty sizes
  // give a null pixmap and never enter the cache.
  if (id <= GlyphId::None || id >= GlyphId::Count || size.isEmpty()) return QPixmap();
  qreal dpr = devicePixelRatio;
  // A ratio of zero or less means that the caller has none; the application's is used, or 1 when
  // no application object exists.
  if (dpr <= 0) dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  // One cache for the application's life; pictures are few and small. It is
  // emptied with the application object, before pixmaps may no longer exist.
  static QHash<QString, QPixmap> cache;
  // A static initialiser runs once, so the clean-up routine is registered on the first valid call
  // only. Qt runs it while the application object is being destroyed.
  static const bool cleanup = [] {
    qAddPostRoutine([] { cache.clear(); });
    return true;
  }();
  Q_UNUSED(cleanup);
  const QString key = QStringLiteral("%1/%2x%3@%4").arg(static_cast<int>(id)).arg(size.width()).arg(size.height()).arg(dpr);
  auto it = cache.constFind(key);
  if (it != cache.constEnd()) return *it;
  QPixmap pm = Render(id, size, dpr);
  cache.insert(key, pm);
  // Pixmaps share their data implicitly, so the caller's copy costs little and painting on it does
  // not alter the cached one.
  return pm;
}

// cno matters only for an END step, where it tells which structure is closed. Unlisted numbers
// give None, for which GlyphFor returns a null pixmap.
GlyphId KindGlyphId(int sno, int cno) {
  switch (sno) {
    case kEnd:
      switch (cno) {
        case kEndOfIf: return GlyphId::EndIf;
        case kEndOfWhile: return GlyphId::EndWhile;
        case kEndOfFor: return GlyphId::EndFor;
        default: return GlyphId::None;
      }
    case kIf: return GlyphId::If;
    case kElseIf: return GlyphId::ElseIf;
    case kElse: return GlyphId::Else;
    case kWhile: return GlyphId::While;
    case kFor: return GlyphId::For;
    case kContinue: return GlyphId::Continue;
    case kBreak: return GlyphId::Break;
    case kSubCall: return GlyphId::SubProg;
    case kReturn: return GlyphId::Return;
    case kMotorVar: return GlyphId::Motor;
    case kMotorStop: return GlyphId::Stop;
    case kMotorFwd: return GlyphId::Fwd;
    case kMotorBwd: return GlyphId::Bwd;
    case kSpinLeft: return GlyphId::LSpin;
    case kSpinRight: return GlyphId::RSpin;
    case kTurnFwdLeft: return GlyphId::FlTurn;
    case kTurnFwdRight: return GlyphId::FrTurn;
    case kTurnBwdLeft: return GlyphId::BlTurn;
    case kTurnBwdRight: return GlyphId::BrTurn;
    case kWait: return GlyphId::Wait;
    case kTimer: return GlyphId::Timer;
    case kVar: return GlyphId::Var;
    case kCode: return GlyphId::Code;
    case kLedGreenOff: return GlyphId::GLedOff;
    case kLedGreenOn: return GlyphId::GLedOn;
    case kLedRedOff: return GlyphId::RLedOff;
    case kLedRedOn: return GlyphId::RLedOn;
    case kPwm: return GlyphId::Mcb;
    case kServo: return GlyphId::Servo;
    case kOut: return GlyphId::Out;
    case kLcd: return GlyphId::Lcd;
    case kUss: return GlyphId::Uss;
    default: return GlyphId::None;
  }
}

QPixmap KindGlyph(int sno, int cno, QSize size, qreal devicePixelRatio) {
  return GlyphFor(KindGlyphId(sno, cno), size, devicePixelRatio);
}

// An id without a row, such as None, gives a null string.
QString GlyphButtonName(GlyphId id) {
  for (const Name& n : kNames)
    if (n.id == id) return QString::fromLatin1(n.button);
  return QString();
}

// The name must match exactly, including case; an unknown or empty one gives None.
GlyphId GlyphByButtonName(const QString& name) {
  for (const Name& n : kNames)
    if (name == QLatin1String(n.button)) return n.id;
  return GlyphId::None;
}
