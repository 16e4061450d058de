// Draws the installation's pictures: the wallpapers, the product pictures, the
// logos and the robot top views of the sensor monitor. All of them are drawn
// here in code; run it once after changing a drawing and commit the results.
//
// Build and run (from the repository root):
//   g++ -std=c++20 -O2 -fPIC tools/make_pictures.cpp -o /tmp/make_pictures $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/make_pictures install
//
// The argument is the output folder (default "install"). Text is set in
// DejaVu Sans (package fonts-dejavu-core); with another font the pictures
// differ slightly but stay usable. The output is the same on every run.
//
// Sizes: wallpapers 1280 x 1024 (shown stretched behind the pages), product
// pictures 272 x 204 and logos 272 x 80 (shown at half size in the side
// panel), robot top views 240 x 240 as 24-bit BMP on one flat background
// colour, so that the bottom-left pixel can serve as the transparent colour.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTransform>
#include <QVector3D>
#include <QtMath>
#include <array>
#include <cstdio>
#include <functional>

namespace {

// The program runs from main, which creates the application object and sets OutDir, to MakeAll,
// which hands colours, texts and coordinates to one function per kind of picture. Each of those
// fills an image, opens a painter on it, paints from back to front through the Paint and Draw
// helpers, ends the painter and passes the image to Save. Nothing sorts by depth, so the order of
// calls decides what covers what. The helpers leave their last pen, brush and font on the painter,
// so code that follows them sets its own. OutDir is the only changeable state the pictures share,
// and it must be set before the first Save.
QString OutDir;
constexpr int kJpegQuality = 90;

// --- Small helpers ---------------------------------------------------------------------------

QFont Font(int pixelSize, int weight = QFont::Normal) {
  QFont f(QStringLiteral("DejaVu Sans"));
  // A size in pixels does not depend on the screen's resolution, so text keeps its proportion to
  // the shapes placed around it by hand.
  f.setPixelSize(pixelSize);
  f.setWeight(QFont::Weight(weight));
  f.setStyleStrategy(QFont::PreferAntialias);
  // Hinting would pull the glyphs onto the pixel grid. Without it the board's labels scale evenly
  // when the same drawing is made at different magnifications.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// The colour arrives by value, so the caller's own colour keeps its alpha and one ink can be
// reused at many strengths.
QColor Alpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

QImage NewImage(int w, int h, const QColor& fill) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

// Render hints belong to one painter, so every new QPainter needs this call before it draws.
// Without it slanted edges and the resized board images would look jagged.
void Begin(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

bool Save(const QImage& image, const QString& name) {
  const QString path = QDir(OutDir).filePath(name);
  // The name alone picks the format: .jpg in upper or lower case gives JPEG, any other ending
  // gives BMP. The top views need BMP because JPEG loss could alter their flat background colour.
  const bool jpeg = name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
  // RGB32 has no alpha. The callers start from an opaque fill, so flattening changes nothing that
  // can be seen.
  const QImage flat = image.convertToFormat(QImage::Format_RGB32);
  const bool ok = jpeg ? flat.save(path, "JPEG", kJpegQuality) : flat.save(path, "BMP");
  std::printf("%-22s %4dx%-4d %s\n", qPrintable(name), image.width(), image.height(), ok ? "written" : "FAILED");
  return ok;
}

// --- Wallpapers ------------------------------------------------------------------------------

enum class Motif { Weave, Circuit, Cloud };

struct WallpaperTheme {
  QString file;
  QString word;
  QColor light;  // top left
  QColor deep;   // bottom right
  Motif motif;
};

void PaintWallpaperBase(QPainter& p, const QSize& size, const WallpaperTheme& t) {
  QLinearGradient base(0, 0, size.width(), size.height());
  base.setColorAt(0.0, t.light);
  base.setColorAt(1.0, t.deep);
  p.fillRect(QRect(QPoint(), size), base);

  // A soft light pool in the upper left, where the pages usually sit.
  QRadialGradient glow(size.width() * 0.28, size.height() * 0.25, size.width() * 0.75);
  glow.setColorAt(0.0, QColor(255, 255, 255, 70));
  glow.setColorAt(1.0, QColor(255, 255, 255, 0));
  // At 1280 x 1024 the pool centres near (358, 256) and reaches out 960 pixels. Past that radius
  // the gradient holds its last stop, which is fully transparent, so filling the whole picture
  // leaves no visible rim.
  p.fillRect(QRect(QPoint(), size), glow);
}

// Two families of wavy threads crossing each other, like a loose knit.
void PaintWeave(QPainter& p, const QSize& size, const QColor& ink) {
  const int w = size.width(), h = size.height();
  // Samples a sine curve every 8 pixels along x or along y and joins the points. The offset places
  // the thread and also shifts its phase, so neighbours do not run in step: 62 pixels of offset
  // shift it by about 0.8 radians. The terms in s alone give each family its slant.
  auto thread = [&](double offset, double amplitude, double wavelength, bool across) {
    QPainterPath path;
    const int length = across ? w : h;
    // Starting and ending 20 pixels outside the picture hides the round line ends.
    for (int s = -20; s <= length + 20; s += 8) {
      const double wave = offset + amplitude * std::sin(2 * M_PI * s / wavelength + offset * 0.013);
      const QPointF pt = across ? QPointF(s, wave + s * 0.18) : QPointF(wave - s * 0.30, s);
      if (s == -20) path.moveTo(pt); else path.lineTo(pt);
    }
    return path;
  };
  // These threads sink by 0.18 pixels per pixel, about 230 over the width of 1280. Starting at
  // offset -496, well above the top edge, keeps the upper right corner covered.
  for (int i = -8; i < 22; ++i) {
    // The amplitude cycles through 10, 16 and 22; adding 8 keeps the remainder from going
    // negative. In the pen below, i % 2 is -1 for odd negative i, which still counts as true and
    // gives the broad thread.
    const QPainterPath path = thread(i * 62.0, 10 + (i + 8) % 3 * 6, 260, true);
    p.setPen(QPen(QColor(255, 255, 255, 60), i % 2 ? 7 : 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(Alpha(ink, 20), 1.4));
    p.drawPath(path.translated(0, 5));
  }
  // The upright threads drift about 307 pixels to the left over the height of 1024, so the offsets
  // run on to 2090 to fill the lower right corner.
  for (int i = 0; i < 20; ++i) {
    const QPainterPath path = thread(i * 110.0, 14, 300, false);
    p.setPen(QPen(QColor(255, 255, 255, 40), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(Alpha(ink, 14), 1.2));
    p.drawPath(path.translated(3, 0));
  }
}

// Circuit traces: runs of straight lines with 45-degree bends ending in pads.
void PaintCircuit(QPainter& p, const QSize& size, const QColor& ink) {
  // A fixed seed repeats the same numbers on every run. The chips further down draw from this
  // generator too, so one more or one fewer call in the trace loop changes everything painted
  // after it.
  QRandomGenerator rng(20190706);
  const int grid = 32;
  const int cols = size.width() / grid, rows = size.height() / grid;
  for (int n = 0; n < 95; ++n) {
    // With 40 columns and 32 rows the start lies on a grid point from 32 to 1248 across and 32 to
    // 992 down, never on the picture's edge. The trace may leave the picture later, where it is
    // simply clipped.
    QPointF pt((1 + rng.bounded(cols - 1)) * grid, (1 + rng.bounded(rows - 1)) * grid);
    QPainterPath path(pt);
    int dir = rng.bounded(4);  // 0 right, 1 down, 2 left, 3 up
    const int segments = 2 + rng.bounded(4);
    for (int s = 0; s < segments; ++s) {
      // bounded leaves out its upper limit, so a run is 2 to 7 grid cells, 64 to 224 pixels.
      const double run = grid * (2 + rng.bounded(6));
      static const QPointF step[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
      pt += step[dir] * run;
      path.lineTo(pt);
      if (s + 1 < segments) {  // a 45-degree corner into the next direction
        // Adding 1 or 3 modulo 4 gives a quarter turn to either side, never straight on or back.
        // From 0 (right) the result is 1 (down) or 3 (up).
        const int turn = (dir + (rng.bounded(2) ? 1 : 3)) % 4;
        // The two unit steps are at right angles, so their sum is a diagonal. Half a cell makes it
        // 16 pixels on each axis, for example right and down together when dir is 0 and turn is 1.
        pt += (step[dir] + step[turn]) * (grid / 2.0);
        path.lineTo(pt);
        dir = turn;
      }
    }
    // By now pt has walked to the far end of the trace, so the first path element supplies the
    // position of the other pad.
    const QPointF start = path.elementAt(0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Alpha(ink, 20), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path.translated(1.5, 2));
    p.setPen(QPen(QColor(255, 255, 255, 85), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    for (const QPointF& pad : {start, pt}) {
      p.setPen(QPen(QColor(255, 255, 255, 100), 2.5));
      p.setBrush(Alpha(ink, 14));
      p.drawEllipse(pad, 7, 7);
    }
  }
  // A few faint chip outlines.
  for (int n = 0; n < 7; ++n) {
    // A chip is 128 x 64 pixels. The limits keep its right edge at 1216 or less and its bottom at
    // 960 or less, which leaves room for the 8-pixel legs. A larger chip needs smaller limits.
    const QRectF chip((1 + rng.bounded(cols - 6)) * grid, (1 + rng.bounded(rows - 4)) * grid, grid * 4, grid * 2);
    p.setPen(QPen(QColor(255, 255, 255, 80), 2.5));
    p.setBrush(Alpha(ink, 10));
    p.drawRoundedRect(chip, 6, 6);
    // Counting from 1 to 7 puts the legs 16 pixels apart and leaves the rounded corners free.
    for (int k = 1; k < 8; ++k) {
      const double x = chip.left() + k * chip.width() / 8;
      p.drawLine(QPointF(x, chip.top() - 8), QPointF(x, chip.top()));
      p.drawLine(QPointF(x, chip.bottom()), QPointF(x, chip.bottom() + 8));
    }
  }
}

// Broad soft bands drifting across, like layers of cloud.
void PaintCloud(QPainter& p, const QSize& size, const QColor& ink) {
  const int w = size.width(), h = size.height();
  for (int i = 0; i < 9; ++i) {
    // The nine bands start at 8 % of the height and step by 11.5 %, so the last one begins exactly
    // at the bottom edge.
    const double y0 = h * (0.08 + i * 0.115);
    QPainterPath band;
    band.moveTo(-50, y0);
    // The upper edge runs left to right with its ends 50 pixels outside the picture, so the
    // outline of the ends stays out of sight. The terms in i pull the control points in from -110
    // to -38 and from 120 to 64, which makes the lower bands flatter.
    band.cubicTo(w * 0.30, y0 - 110 + i * 9, w * 0.62, y0 + 120 - i * 7, w + 50, y0 - 30);
    band.lineTo(w + 50, y0 + 40);
    // The lower edge returns right to left, so its control points come in reverse order. They lie
    // 50 and 60 pixels below those of the upper edge; keeping them below it stops the band from
    // crossing itself.
    band.cubicTo(w * 0.62, y0 + 170 - i * 7, w * 0.30, y0 - 50 + i * 9, -50, y0 + 50);
    band.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, i % 2 ? 34 : 22));
    p.drawPath(band);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Alpha(ink, 18), 1.5));
    p.drawPath(band);
  }
  QRandomGenerator rng(7);
  p.setPen(Qt::NoPen);
  for (int n = 0; n < 160; ++n) {
    // Radii run from 2 to 6 and the alpha from 40 to 89.
    const double r = 2 + rng.bounded(5);
    p.setBrush(QColor(255, 255, 255, 40 + rng.bounded(50)));
    p.drawEllipse(QPointF(rng.bounded(w), rng.bounded(h)), r, r);
  }
}

void PaintCornerWord(QPainter& p, const QSize& size, const QString& word, const QColor& ink) {
  // The box ends 56 pixels before the right edge and 40 before the bottom. The word is aligned to
  // that corner, so a longer word grows to the left.
  const QRect box(0, 0, size.width() - 56, size.height() - 40);
  p.setFont(Font(112, QFont::Bold));
  p.setPen(Alpha(ink, 26));
  // The dark copy, moved 3 right and 4 down, has to come first so that the white word lies over it
  // like raised lettering.
  p.drawText(box.translated(3, 4), Qt::AlignRight | Qt::AlignBottom, word);
  p.setPen(QColor(255, 255, 255, 120));
  p.drawText(box, Qt::AlignRight | Qt::AlignBottom, word);
}

void MakeWallpaper(const WallpaperTheme& t) {
  const QSize size(1280, 1024);
  QImage image = NewImage(size.width(), size.height(), t.light);
  QPainter p(&image);
  Begin(p);
  PaintWallpaperBase(p, size, t);
  // darker(170) divides the brightness by 1.7, so a deep colour with a brightness of 228 gives an
  // ink of about 134. The motif and the word share this ink and stay in the wallpaper's own hue.
  const QColor ink = t.deep.darker(170);
  switch (t.motif) {
    case Motif::Weave: PaintWeave(p, size, ink); break;
    case Motif::Circuit: PaintCircuit(p, size, ink); break;
    case Motif::Cloud: PaintCloud(p, size, ink); break;
  }
  PaintCornerWord(p, size, t.word, ink);
  // Ending the painter finishes all work on the image before Save reads it.
  p.end();
  Save(image, t.file);
}

// --- Controller board ------------------------------------------------------------------------
// Drawn in its own units: 240 x 150, the top edge being the back of the board.

constexpr QSizeF kBoardSize(240, 150);

// The one colour pcb also yields the board's edge, its traces and the stripe above the caption.
// The LCD pads are drawn only when lcdHeader is set.
struct BoardTheme {
  QColor pcb;
  QString chipText;
  bool lcdHeader = false;
};

const QColor kGold(214, 178, 92);
const QColor kSilk(240, 244, 236);
const QColor kPlastic(34, 34, 38);

void DrawPin(QPainter& p, const QPointF& centre) {
  p.setPen(QPen(kGold.darker(140), 0.6));
  p.setBrush(kGold);
  p.drawRect(QRectF(centre - QPointF(2.2, 2.2), QSizeF(4.4, 4.4)));
}

// A 3-pin header seen from above with its label on the side away from the edge.
void DrawConnector(QPainter& p, const QPointF& topLeft, const QString& label, bool labelBelow) {
  const QRectF housing(topLeft, QSizeF(26, 9));
  p.setPen(QPen(kPlastic.lighter(160), 0.8));
  p.setBrush(kPlastic);
  p.drawRoundedRect(housing, 1.2, 1.2);
  // The pins sit at 5, 13 and 21 in a housing 26 wide, which leaves equal margins. DrawPin changes
  // pen and brush, so the label's pen is set after this loop.
  for (int i = 0; i < 3; ++i) DrawPin(p, QPointF(housing.left() + 5 + i * 8, housing.center().y()));
  p.setPen(kSilk);
  p.setFont(Font(8, QFont::Bold));
  // The label box is 12 wider than the housing, so a four-character label has room. It is 10 high
  // and keeps a gap of 1 on either side of the housing, which is why the upper case subtracts 11.
  const QRectF text(housing.left() - 6, labelBelow ? housing.bottom() + 1 : housing.top() - 11, housing.width() + 12, 10);
  p.drawText(text, Qt::AlignCenter, label);
}

void DrawLed(QPainter& p, const QPointF& centre, const QColor& colour, const QString& label) {
  p.setPen(QPen(colour.darker(170), 1));
  // The bright centre is moved to the upper left, as if lit from there. The lower right rim is
  // about 7 units away from it, beyond the radius of 6, and so takes the darkest stop.
  QRadialGradient lens(centre - QPointF(1.5, 1.5), 6);
  lens.setColorAt(0.0, colour.lighter(170));
  lens.setColorAt(0.6, colour);
  lens.setColorAt(1.0, colour.darker(130));
  p.setBrush(lens);
  p.drawEllipse(centre, 5, 5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 190));
  p.drawEllipse(centre - QPointF(1.8, 1.8), 1.4, 1.4);
  p.setPen(kSilk);
  p.setFont(Font(7, QFont::Bold));
  p.drawText(QRectF(centre.x() + 7, centre.y() - 5, 30, 10), Qt::AlignLeft | Qt::AlignVCenter, label);
}

void DrawChip(QPainter& p, const QRectF& body, const QString& text) {
  const int pinsPerSide = 14;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 204, 210));
  for (int i = 0; i < pinsPerSide; ++i) {
    // The first and last legs are centred 4 units in from the ends and the rest spread evenly. A
    // body 108 wide gives a spacing of 100 / 13, about 7.7. Subtracting 1.3, half a leg, turns the
    // centre into a left edge.
    const double x = body.left() + 4 + i * (body.width() - 8) / (pinsPerSide - 1) - 1.3;
    p.drawRect(QRectF(x, body.top() - 3.5, 2.6, 3.5));
    p.drawRect(QRectF(x, body.bottom(), 2.6, 3.5));
  }
  QLinearGradient shade(body.topLeft(), body.bottomLeft());
  shade.setColorAt(0, QColor(58, 58, 64));
  shade.setColorAt(1, QColor(24, 24, 28));
  p.setBrush(shade);
  p.setPen(QPen(QColor(10, 10, 12), 0.8));
  p.drawRoundedRect(body, 1.5, 1.5);
  p.setBrush(QColor(14, 14, 16));
  p.setPen(Qt::NoPen);
  // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock. Starting at
  // -90 and sweeping 180 gives the right half of a circle centred on the left edge, so the notch
  // lies inside the body.
  p.drawPie(QRectF(body.left() - 3.5, body.center().y() - 3.5, 7, 7), -90 * 16, 180 * 16);  // notch
  p.setPen(QColor(150, 150, 160));
  p.setFont(Font(8, QFont::Bold));
  p.drawText(body, Qt::AlignCenter, text);
}

void DrawCapacitor(QPainter& p, const QPointF& centre, double r) {
  p.setPen(QPen(QColor(40, 50, 80), 0.8));
  QRadialGradient can(centre - QPointF(r * 0.3, r * 0.3), r * 1.2);
  can.setColorAt(0, QColor(110, 130, 190));
  can.setColorAt(1, QColor(40, 60, 120));
  p.setBrush(can);
  p.drawEllipse(centre, r, r);
  p.setPen(QPen(QColor(210, 215, 230), 0.8));
  // Half the radius on both axes puts the ends of the cross at about 0.7 r from the centre, inside
  // the can.
  p.drawLine(centre + QPointF(-r * 0.5, -r * 0.5), centre + QPointF(r * 0.5, r * 0.5));
  p.drawLine(centre + QPointF(-r * 0.5, r * 0.5), centre + QPointF(r * 0.5, -r * 0.5));
}

void DrawTerminal(QPainter& p, const QRectF& block, const QString& label) {
  p.setPen(QPen(QColor(20, 90, 60), 0.8));
  p.setBrush(QColor(44, 150, 98));
  p.drawRoundedRect(block, 1.5, 1.5);
  p.setBrush(QColor(190, 196, 200));
  p.setPen(QPen(QColor(90, 96, 100), 0.6));
  const int screws = 2;
  for (int i = 0; i < screws; ++i) {
    // The half step centres each screw in its share of the block: at a height of 24 they sit at 6
    // and 18.
    const QPointF c(block.center().x(), block.top() + block.height() * (i + 0.5) / screws);
    p.drawEllipse(c, 3.2, 3.2);
    p.drawLine(c - QPointF(2, 0), c + QPointF(2, 0));
  }
  p.setPen(kSilk);
  p.setFont(Font(7, QFont::Bold));
  // The text is aligned to the right and ends 2 units before the block.
  p.drawText(QRectF(block.left() - 20, block.top(), 18, block.height()), Qt::AlignRight | Qt::AlignVCenter, label);
}

void DrawBoard(QPainter& p, const BoardTheme& t) {
  const QRectF board(QPointF(0, 0), kBoardSize);
  QLinearGradient pcb(board.topLeft(), board.bottomRight());
  pcb.setColorAt(0, t.pcb.lighter(112));
  pcb.setColorAt(1, t.pcb.darker(108));
  p.setPen(QPen(t.pcb.darker(160), 1.2));
  p.setBrush(pcb);
  // The inset of 0.6 is half the pen width. Without it the outer half of the outline would fall
  // outside 240 x 150 and be cut off in BoardImage.
  p.drawRoundedRect(board.adjusted(0.6, 0.6, -0.6, -0.6), 7, 7);

  // Faint copper traces under the solder mask.
  p.setPen(QPen(t.pcb.lighter(125), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 5; ++i) {
    // This is the middle of connector i, which starts at 20 + i * 42 and is 26 wide: 33, 75, 117,
    // 159 and 201. Moving the connectors means moving this as well.
    const double x = 33 + i * 42;
    // The sideways step is 6, 3, 0, -3 and -6, so the outer traces bend towards the chip and the
    // middle one stays straight. They end at 58, just short of the chip's legs at 58.5.
    p.drawPolyline(QPolygonF({{x, 20}, {x, 34}, {x + 6 - i * 3, 40}, {x + 6 - i * 3, 58}}));
    // The same trace mirrored about the board's middle line, y = 75: 20 becomes 130 and 58 becomes
    // 92.
    p.drawPolyline(QPolygonF({{x, 130}, {x, 116}, {x + 6 - i * 3, 110}, {x + 6 - i * 3, 92}}));
  }
  p.drawPolyline(QPolygonF({{18, 75}, {40, 75}, {46, 69}, {66, 69}}));
  p.drawPolyline(QPolygonF({{174, 69}, {196, 69}, {202, 63}, {202, 58}}));

  // Mounting holes.
  for (const QPointF& c : {QPointF(9, 9), QPointF(231, 9), QPointF(9, 141), QPointF(231, 141)}) {
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawEllipse(c, 5, 5);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(c, 2.8, 2.8);
  }

  // Ten sensor connectors, CN1..CN5 along the back edge, CN6..CN10 along the front.
  for (int i = 0; i < 5; ++i) {
    DrawConnector(p, QPointF(20 + i * 42, 8), QStringLiteral("CN%1").arg(i + 1), true);
    DrawConnector(p, QPointF(20 + i * 42, 133), QStringLiteral("CN%1").arg(i + 6), false);
  }

  DrawChip(p, QRectF(66, 62, 108, 26), t.chipText);

  // Crystal next to the chip.
  p.setPen(QPen(QColor(120, 124, 130), 0.8));
  p.setBrush(QColor(206, 210, 216));
  p.drawRoundedRect(QRectF(74, 95, 20, 7), 3.5, 3.5);

  DrawCapacitor(p, QPointF(44, 96), 6);
  DrawCapacitor(p, QPointF(190, 112), 5);

  // Reset button.
  p.setPen(QPen(QColor(60, 60, 60), 0.8));
  p.setBrush(QColor(225, 225, 225));
  p.drawRect(QRectF(120, 94, 13, 13));
  p.setBrush(QColor(50, 50, 55));
  p.drawEllipse(QPointF(126.5, 100.5), 4, 4);
  p.setPen(kSilk);
  p.setFont(Font(6, QFont::Bold));
  p.drawText(QRectF(136, 96, 26, 9), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RESET"));

  // Serial header on the left edge.
  const QRectF serial(6, 50, 10, 42);
  p.setPen(QPen(QColor(150, 150, 150), 0.8));
  p.setBrush(QColor(236, 236, 232));
  p.drawRoundedRect(serial, 1.2, 1.2);
  for (int i = 0; i < 4; ++i) DrawPin(p, QPointF(serial.center().x(), serial.top() + 6 + i * 10));
  // Saving and restoring keeps the turned coordinates to this one label. The new origin (23, 71)
  // is level with the middle of the header, so the text is centred beside it and reads upwards.
  p.save();
  p.translate(23, 71);
  p.rotate(-90);
  p.setPen(kSilk);
  p.setFont(Font(7, QFont::Bold));
  p.drawText(QRectF(-20, -5, 40, 10), Qt::AlignCenter, QStringLiteral("SERIAL"));
  p.restore();

  DrawLed(p, QPointF(186, 62), QColor(235, 50, 45), QStringLiteral("RED"));
  DrawLed(p, QPointF(186, 88), QColor(60, 200, 80), QStringLiteral("GRN"));

  DrawTerminal(p, QRectF(220, 34, 14, 24), QStringLiteral("M1"));
  DrawTerminal(p, QRectF(220, 62, 14, 24), QStringLiteral("M2"));
  DrawTerminal(p, QRectF(220, 90, 14, 24), QStringLiteral("BAT"));

  if (t.lcdHeader) {  // a row of pads for a character display
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    for (int i = 0; i < 8; ++i) p.drawEllipse(QPointF(88 + i * 8, 48), 2.2, 2.2);
    p.setPen(kSilk);
    p.setFont(Font(6, QFont::Bold));
    p.drawText(QRectF(50, 43, 30, 10), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("LCD"));
  }
}

QImage BoardImage(const BoardTheme& t, double scale) {
  // Rounding up keeps a last partly covered row or column in the image. Scale 4, for example,
  // gives 960 x 600.
  QImage image(qCeil(kBoardSize.width() * scale), qCeil(kBoardSize.height() * scale), QImage::Format_ARGB32_Premultiplied);
  // The area outside the rounded corners must stay clear, because MakeBoardPicture turns this
  // image's alpha into a shadow.
  image.fill(Qt::transparent);
  QPainter p(&image);
  Begin(p);
  // The scale lets DrawBoard keep its own units at any size. Shapes and text are drawn afresh at
  // the final resolution and not enlarged from pixels.
  p.scale(scale, scale);
  DrawBoard(p, t);
  return image;
}

// --- Product pictures ------------------------------------------------------------------------

constexpr QSize kProductSize(272, 204);
constexpr int kCaptionHeight = 46;

void PaintProductBackground(QPainter& p) {
  QLinearGradient back(0, 0, 0, kProductSize.height());
  back.setColorAt(0, QColor(252, 253, 255));
  back.setColorAt(1, QColor(226, 232, 240));
  p.fillRect(QRect(QPoint(), kProductSize), back);
}

void PaintCaption(QPainter& p, const QString& caption, const QColor& accent) {
  // The strip takes rows 158 to 204. It is opaque and painted last, so it covers whatever part of
  // a product reaches down that far.
  const QRectF strip(0, kProductSize.height() - kCaptionHeight, kProductSize.width(), kCaptionHeight);
  p.fillRect(strip, QColor(255, 255, 255));
  p.fillRect(QRectF(strip.left(), strip.top(), strip.width(), 3), accent);
  p.setFont(Font(27, QFont::Bold));
  p.setPen(QColor(36, 44, 60));
  // Leaving out the 3-pixel stripe centres the text in the white part alone.
  p.drawText(strip.adjusted(0, 3, 0, 0), Qt::AlignCenter, caption);
}

void PaintShadow(QPainter& p, const QRectF& area) {
  QRadialGradient shadow(area.center(), area.width() / 2);
  shadow.setColorAt(0, QColor(0, 0, 0, 70));
  shadow.setColorAt(1, QColor(0, 0, 0, 0));
  p.save();
  // The three steps act on a point in reverse order: the centre goes to the origin, the height is
  // squeezed, and the centre goes back. For an area of 260 x 52 the factor is 0.2, which turns the
  // round gradient into a flat ellipse.
  p.translate(area.center());
  p.scale(1, area.height() / area.width());
  p.translate(-area.center());
  p.setPen(Qt::NoPen);
  p.setBrush(shadow);
  p.drawEllipse(area.center(), area.width() / 2, area.width() / 2);
  p.restore();
}

void MakeBoardPicture(const QString& file, const QString& caption, const BoardTheme& t) {
  QImage image = NewImage(kProductSize.width(), kProductSize.height(), Qt::white);
  QPainter p(&image);
  Begin(p);
  PaintProductBackground(p);
  // The board is shown 228 wide, a scale of 0.95, and so 142.5 high. From y = 6 it ends at 148.5,
  // above the caption strip at 158.
  const double scale = 228.0 / kBoardSize.width();
  const QImage board = BoardImage(t, scale * 2);  // drawn at twice the size, then scaled down
  const QRectF target((kProductSize.width() - 228) / 2.0, 6, 228, kBoardSize.height() * scale);
  PaintShadow(p, QRectF(target.left() - 4, target.bottom() - 16, target.width() + 8, 28));
  // Going through Alpha8 drops the colours and keeps the coverage, so converting back gives a
  // black silhouette. Drawn 2 right and 3 down and then covered by the board, it shows only as a
  // dark rim.
  p.drawImage(target.translated(2, 3), board.convertToFormat(QImage::Format_Alpha8).convertToFormat(QImage::Format_ARGB32));
  p.drawImage(target, board);
  PaintCaption(p, caption, t.pcb);
  p.end();
  Save(image, file);
}

// The robot picture: a cabinet projection of a small two-wheeled robot.
// World axes: x to the robot's right, y forward, z up.
struct Projection {
  // ex, ey and ez are the picture steps for one world unit along each axis, and a point is the
  // origin plus their weighted sum. There is no perspective, so parallel edges stay parallel and
  // equal lengths along an axis draw equally long anywhere.
  QPointF origin, ex, ey, ez;
  QPointF operator()(double x, double y, double z) const { return origin + ex * x + ey * y + ez * z; }
};

void DrawWheel(QPainter& p, const Projection& pr, double x0, double width, double radius, double zAxle) {
  // A cylinder along x: stacked discs for the tread, the last one the face we see.
  auto disc = [&](double x) {
    const QPointF centre = pr(x, 0, zAxle);
    // Maps the wheel's own plane to the picture: local x follows the world's y and local y follows
    // z. Plain circles drawn under this transform come out as the right ellipses.
    return QTransform(pr.ey.x(), pr.ey.y(), pr.ez.x(), pr.ez.y(), centre.x(), centre.y());
  };
  const int steps = 16;
  const double from = x0, to = x0 + width;
  p.setPen(Qt::NoPen);
  for (int i = 0; i <= steps; ++i) {
    // setTransform replaces the painter's whole transform, and the function ends with a reset. A
    // caller therefore must not rely on a transform of its own across this call.
    p.setTransform(disc(from + (to - from) * i / steps));
    // The discs advance from low x to high x, towards the viewer. The last of the 17 lies on top
    // and takes the lighter colour of the face.
    p.setBrush(i == steps ? QColor(50, 52, 58) : QColor(28, 29, 33));
    p.drawEllipse(QPointF(0, 0), radius, radius);
  }
  p.setTransform(disc(to));
  p.setPen(QPen(QColor(78, 80, 88), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(0, 0), radius - 3, radius - 3);
  p.setPen(QPen(QColor(150, 40, 30), 0.8));
  p.setBrush(QColor(232, 92, 60));
  p.drawEllipse(QPointF(0, 0), radius * 0.56, radius * 0.56);
  p.setPen(QPen(QColor(176, 58, 38), 2.2, Qt::SolidLine, Qt::RoundCap));
  for (int k = 0; k < 5; ++k) {
    const double a = k * 2 * M_PI / 5 + 0.3;
    p.drawLine(QPointF(0, 0), QPointF(std::cos(a), std::sin(a)) * radius * 0.5);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(214, 216, 222));
  p.drawEllipse(QPointF(0, 0), radius * 0.16, radius * 0.16);
  p.resetTransform();
}

void MakeRobotPicture(const QString& file, const QString& caption, const BoardTheme& t) {
  QImage image = NewImage(kProductSize.width(), kProductSize.height(), Qt::white);
  QPainter p(&image);
  Begin(p);
  PaintProductBackground(p);

  // Seen from the front right and above; the robot's front points to the lower left.
  Projection pr;
  const double zoom = 1.25;
  pr.origin = QPointF(140, 100);
  pr.ex = QPointF(1.0, 0.14) * zoom;
  pr.ey = QPointF(-0.36, 0.58) * zoom;
  // Picture y grows downwards, so height needs a negative step. In ey the negative x and positive
  // y send forward points to the lower left. For example pr(0, 4, 0) is (138.2, 102.9).
  pr.ez = QPointF(0, -0.80) * zoom;
  auto poly = [&](std::initializer_list<std::array<double, 3>> pts) {
    QPolygonF out;
    for (const auto& v : pts) out << pr(v[0], v[1], v[2]);
    return out;
  };
  // A box given by its x, y and z ranges: front, right side and top faces.
  auto box = [&](double x0, double x1, double y0, double y1, double z0, double z1, const QColor& colour) {
    // The other three faces point away from the viewer and are left out. This holds only when each
    // range is given low to high, and boxes have to be drawn from far to near.
    p.setPen(QPen(colour.darker(170), 0.8));
    p.setBrush(colour.darker(128));
    p.drawPolygon(poly({{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}));
    p.setBrush(colour.darker(112));
    p.drawPolygon(poly({{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}));
    p.setBrush(colour);
    p.drawPolygon(poly({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}));
  };

  const double halfW = 62, halfL = 48;   // chassis plate
  const double zPlate = 14, plate = 7;
  const double wheelR = 27, wheelW = 13, wheelGap = 3;

  const QPointF ground = pr(0, 4, 0);
  PaintShadow(p, QRectF(ground.x() - 130, ground.y() - 24, 260, 52));

  // This wheel spans x from -78 to -65 and is furthest away, so it comes before the plate. Its
  // partner, from 65 to 78, follows after the board. The axle height equals the radius, so both
  // wheels stand on z = 0.
  DrawWheel(p, pr, -halfW - wheelGap - wheelW, wheelW, wheelR, wheelR);
  box(-halfW, halfW, -halfL, halfL, zPlate, zPlate + plate, QColor(236, 150, 52));

  // Front bumper switches.
  for (double x : {-halfW + 6.0, halfW - 20.0}) {
    box(x, x + 14, halfL - 10, halfL - 2, zPlate + plate, zPlate + plate + 6, QColor(70, 74, 84));
    p.setPen(QPen(QColor(205, 208, 214), 1.6, Qt::SolidLine, Qt::RoundCap));
    // The lever starts on the switch at y = 46 and ends at y = 55, in front of the plate's edge at
    // 48.
    p.drawLine(pr(x + 2, halfL - 2, zPlate + plate + 5), pr(x + 13, halfL + 7, zPlate + plate + 4));
  }

  // The board on four spacers.
  const double zBoard = zPlate + plate + 14;
  // Taking the length from kBoardSize keeps the drawn board undistorted: 108 * 150 / 240 = 67.5.
  const double bw = 108, bl = bw * kBoardSize.height() / kBoardSize.width();
  const double by0 = -bl / 2 - 6;  // a little towards the back
  // Three spacers are drawn; one at the back left would be hidden by the board. Here the y of each
  // point is a world coordinate, not a picture row.
  for (const QPointF& c : {QPointF(-bw / 2 + 5, by0 + bl - 5), QPointF(bw / 2 - 5, by0 + bl - 5), QPointF(bw / 2 - 5, by0 + 5)})
    box(c.x() - 1.5, c.x() + 1.5, c.y() - 1.5, c.y() + 1.5, zPlate + plate, zBoard - 2, QColor(214, 214, 218));
  box(-bw / 2, bw / 2, by0, by0 + bl, zBoard - 2.5, zBoard, t.pcb.darker(120));
  const double scale = 4;
  const QImage board = BoardImage(t, scale);
  const QPointF corner = pr(-bw / 2, by0, zBoard);
  // World units per image pixel: 108 / 960 = 0.1125. The image's 600 rows then cover 67.5 units,
  // exactly the board's length.
  const double unit = bw / (kBoardSize.width() * scale);
  // Lays the flat image on the board's top face, with image x along ex, image y along ey and its
  // first pixel at the back left corner. The reset after drawing it matters because the caption
  // uses plain picture coordinates.
  p.setTransform(QTransform(pr.ex.x() * unit, pr.ex.y() * unit, pr.ey.x() * unit, pr.ey.y() * unit, corner.x(), corner.y()));
  p.drawImage(QPointF(0, 0), board);
  p.resetTransform();

  DrawWheel(p, pr, halfW + wheelGap, wheelW, wheelR, wheelR);

  PaintCaption(p, caption, t.pcb);
  p.end();
  Save(image, file);
}

// --- Logos -----------------------------------------------------------------------------------

constexpr QSize kLogoSize(272, 80);
const QColor kNavy(34, 50, 78);
const QColor kTeal(22, 150, 160);
const QColor kOrange(240, 140, 40);

// Two ribbons each way, over and under, turned to stand on a corner.
void DrawWeaveMark(QPainter& p, const QPointF& centre, double side) {
  p.save();
  p.translate(centre);
  p.rotate(45);
  const QRectF box(-side / 2, -side / 2, side, side);
  const double band = side * 0.26;
  // The two positions lie evenly about the middle. With a side of 42 each ribbon is about 10.9
  // wide and the opening between the pair about 6.7.
  const double pos[2] = {side * 0.29, side * 0.71};
  auto vertical = [&](int i) { return QRectF(box.left() + pos[i] - band / 2, box.top(), band, box.height()); };
  auto horizontal = [&](int j) { return QRectF(box.left(), box.top() + pos[j] - band / 2, box.width(), band); };
  const QPen gap(Qt::white, 2.2);
  p.setPen(gap);
  p.setBrush(kOrange);
  for (int i = 0; i < 2; ++i) p.drawRoundedRect(vertical(i), band / 2, band / 2);
  p.setBrush(kTeal);
  // These cover the vertical ribbons at all four crossings, and the loop below turns two of them
  // round.
  for (int j = 0; j < 2; ++j) p.drawRoundedRect(horizontal(j), band / 2, band / 2);
  // Where the vertical ribbon is the upper one, lay it over again.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      if ((i + j) % 2 == 0) {
        // The patch reaches 30 % of a ribbon's width beyond the crossing at both ends, to hide the
        // white outline the horizontal ribbon left across the vertical one.
        const QRectF cross = vertical(i).intersected(horizontal(j)).adjusted(0, -band * 0.3, 0, band * 0.3);
        p.setPen(Qt::NoPen);
        p.setBrush(kOrange);
        p.drawRect(cross);
        p.setPen(gap);
        // Only the long sides get a white line again. A line across the ends would cut the upper
        // ribbon into pieces.
        p.drawLine(cross.topLeft(), cross.bottomLeft());
        p.drawLine(cross.topRight(), cross.bottomRight());
      }
  p.restore();
}

// Joined together the parts must spell the word that WordmarkSize measures, or the fitted size no
// longer suits what DrawWordmark draws.
const QString kWordParts[3] = {QStringLiteral("Q"), QStringLiteral("-"), QStringLiteral("Weave")};

// The largest bold size, up to maxPixels, at which "Q-Weave" fits into width.
int WordmarkSize(double width, int maxPixels) {
  // The size drops one pixel at a time until the word fits. It stops at 8 even when the word is
  // still too wide.
  int size = maxPixels;
  while (size > 8 && QFontMetricsF(Font(size, QFont::Bold)).horizontalAdvance(QStringLiteral("Q-Weave")) > width) --size;
  return size;
}

// Draws "Q-Weave" with the hyphen in the accent colour; returns its right end.
double DrawWordmark(QPainter& p, const QPointF& baseline, int pixelSize) {
  p.setFont(Font(pixelSize, QFont::Bold));
  const QFontMetricsF fm(p.font());
  const QColor colours[3] = {kNavy, kOrange, kNavy};
  double x = baseline.x();
  for (int i = 0; i < 3; ++i) {
    p.setPen(colours[i]);
    p.drawText(QPointF(x, baseline.y()), kWordParts[i]);
    x += fm.horizontalAdvance(kWordParts[i]);
  }
  return x;
}

// Text is placed by its baseline, so half the cap height below the middle centres the capitals. A
// cap height of 28 would put the baseline at 54 and the tops at 26 in a logo 80 high.
double CapHeight(int pixelSize, int weight = QFont::Bold) { return QFontMetricsF(Font(pixelSize, weight)).capHeight(); }

enum class LogoKind { Plain, RM, Nimbus };

void MakeLogo(const QString& file, LogoKind kind) {
  QImage image = NewImage(kLogoSize.width(), kLogoSize.height(), Qt::white);
  QPainter p(&image);
  Begin(p);
  const double middle = kLogoSize.height() / 2.0;
  DrawWeaveMark(p, QPointF(42, middle), 42);
  const double left = 80, right = kLogoSize.width() - 10;
  switch (kind) {
    case LogoKind::Plain: {
      const int size = WordmarkSize(right - left, 40);
      DrawWordmark(p, QPointF(left, middle + CapHeight(size) / 2), size);
      break;
    }
    case LogoKind::RM: {
      const double badgeW = 42;
      // The badge and its gap are taken off before fitting: 182 - 42 - 6 leaves 134 pixels for the
      // word, so the badge ends within the right margin.
      const int size = WordmarkSize(right - left - badgeW - 6, 40);
      const double end = DrawWordmark(p, QPointF(left, middle + CapHeight(size) / 2), size);
      const QRectF badge(end + 6, middle - 16, badgeW, 32);
      p.setPen(Qt::NoPen);
      p.setBrush(kTeal);
      p.drawRoundedRect(badge, 6, 6);
      p.setPen(Qt::white);
      p.setFont(Font(21, QFont::Bold));
      p.drawText(badge, Qt::AlignCenter, QStringLiteral("RM"));
      break;
    }
    case LogoKind::Nimbus: {
      const int size = WordmarkSize(right - left, 34);
      DrawWordmark(p, QPointF(left, middle + 1), size);
      p.setFont(Font(19, QFont::DemiBold));
      p.setPen(kTeal);
      // The cap height cancels out, so the capitals start at y = 48, 7 pixels below the first
      // line's baseline at 41, whatever the font's proportions are.
      p.drawText(QPointF(left + 2, middle + 4 + CapHeight(19, QFont::DemiBold) + 4), QStringLiteral("e-Nimbus"));
      break;
    }
  }
  p.end();
  Save(image, file);
}

// --- Robot top views for the sensor monitor --------------------------------------------------
// The background is one flat colour: the bottom-left pixel is the key colour
// a viewer may treat as transparent.

constexpr int kTopSize = 240;
const QColor kTopBack(240, 240, 240);

// Both points are picture pixels, not offsets from the chassis, so they have to be changed
// together with the body rectangle.
struct TopSensor {
  QString label;
  QPointF at;       // sensor position
  QPointF labelAt;  // centre of its label
  QColor colour;
  bool underneath;  // seen through the chassis
};

enum class ChassisShape { Rounded, Circle, Octagon };

QPainterPath ChassisPath(ChassisShape shape, const QRectF& r) {
  QPainterPath path;
  switch (shape) {
    case ChassisShape::Rounded: path.addRoundedRect(r, 22, 22); break;
    case ChassisShape::Circle: path.addEllipse(r); break;
    case ChassisShape::Octagon: {
      // The cut is taken from the width and used on both axes. For the 148-pixel body it is about
      // 38.5, which leaves straight sides of about 71.
      const double c = r.width() * 0.26;
      path.addPolygon(QPolygonF({{r.left() + c, r.top()}, {r.right() - c, r.top()}, {r.right(), r.top() + c},
                                 {r.right(), r.bottom() - c}, {r.right() - c, r.bottom()}, {r.left() + c, r.bottom()},
                                 {r.left(), r.bottom() - c}, {r.left(), r.top() + c}}));
      // addPolygon leaves the shape open; without this the outline would lack its upper left edge.
      path.closeSubpath();
      break;
    }
  }
  return path;
}

void DrawTopWheel(QPainter& p, const QRectF& r) {
  p.setPen(QPen(QColor(20, 20, 24), 1));
  p.setBrush(QColor(52, 54, 60));
  p.drawRoundedRect(r, 5, 5);
  p.setPen(QPen(QColor(90, 92, 100), 1.4));
  // Grooves lie 6 pixels apart and stop before the rounded end. A wheel 62 long gets ten of them,
  // at 5 to 59 from its top.
  for (double y = r.top() + 5; y < r.bottom() - 2; y += 6) p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// The board as a simple shape: at this size silk-screen text would only blur.
void DrawPlainBoard(QPainter& p, const QRectF& r, const QColor& pcb) {
  p.setPen(QPen(pcb.darker(160), 1));
  p.setBrush(pcb);
  p.drawRoundedRect(r, 4, 4);
  // All measures of the parts along the edges are fractions of the board, apart from the 4-pixel
  // inset, so the layout follows any rectangle.
  const double housingW = r.width() * 0.13, housingH = r.height() * 0.11;
  p.setPen(Qt::NoPen);
  p.setBrush(kPlastic);
  for (int i = 0; i < 5; ++i) {
    const double x = r.left() + r.width() * (0.09 + i * 0.175);
    p.drawRect(QRectF(x, r.top() + 4, housingW, housingH));
    p.drawRect(QRectF(x, r.bottom() - 4 - housingH, housingW, housingH));
  }
  const QRectF chip(r.left() + r.width() * 0.28, r.center().y() - r.height() * 0.09, r.width() * 0.44, r.height() * 0.18);
  p.setBrush(QColor(30, 30, 34));
  p.drawRoundedRect(chip, 1.5, 1.5);
  p.setBrush(QColor(235, 50, 45));
  p.drawEllipse(QPointF(r.right() - r.width() * 0.16, r.center().y() - r.height() * 0.12), 2.6, 2.6);
  p.setBrush(QColor(60, 200, 80));
  p.drawEllipse(QPointF(r.right() - r.width() * 0.16, r.center().y() + r.height() * 0.12), 2.6, 2.6);
}

void DrawTag(QPainter& p, const QPointF& centre, const QString& text, const QColor& border) {
  // The width is measured with the font already on the painter, so the caller must set the label
  // font first. The 10 extra pixels are the margins on both sides.
  const QFontMetricsF fm(p.font());
  const double w = fm.horizontalAdvance(text) + 10, h = 17;
  const QRectF tag(centre.x() - w / 2, centre.y() - h / 2, w, h);
  p.setPen(QPen(border, 1.2));
  p.setBrush(Qt::white);
  p.drawRoundedRect(tag, 4, 4);
  p.setPen(QColor(30, 30, 30));
  p.drawText(tag, Qt::AlignCenter, text);
}

void MakeTopView(const QString& file, ChassisShape shape, const QRectF& body, const QColor& plate, const QColor& pcb,
                 const QVector<TopSensor>& sensors) {
  // The fill alone must reach the bottom-left pixel. The bodies and wheels used here stay well
  // clear of that corner, and a larger drawing has to do the same.
  QImage image = NewImage(kTopSize, kTopSize, kTopBack);
  QPainter p(&image);
  Begin(p);

  // Forward arrow above the robot.
  const QPointF tip(body.center().x(), 4);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 124, 132));
  p.drawPolygon(QPolygonF({tip, tip + QPointF(-10, 12), tip + QPointF(-3.5, 12), tip + QPointF(-3.5, 24),
                           tip + QPointF(3.5, 24), tip + QPointF(3.5, 12), tip + QPointF(10, 12)}));

  // Starting 8 above the middle with a length of 62 puts most of each wheel in the rear half. They
  // stand 2 pixels off the body.
  const double wheelTop = body.center().y() - 8;
  DrawTopWheel(p, QRectF(body.left() - 19, wheelTop, 17, 62));
  DrawTopWheel(p, QRectF(body.right() + 2, wheelTop, 17, 62));

  p.setPen(QPen(plate.darker(150), 1.6));
  p.setBrush(plate);
  p.drawPath(ChassisPath(shape, body));
  // A ball caster at the rear.
  p.setPen(QPen(plate.darker(170), 1));
  p.setBrush(plate.darker(118));
  p.drawEllipse(QPointF(body.center().x(), body.bottom() - 13), 6, 6);

  const double bw = body.width() * 0.62, bh = bw * 0.62;
  // The board ends 24 pixels before the rear edge, clear of the caster, whose top is 19 from it.
  // For a body 136 wide it measures about 84 x 52.
  DrawPlainBoard(p, QRectF(body.center().x() - bw / 2, body.bottom() - 24 - bh, bw, bh), pcb);

  p.setFont(Font(12, QFont::Bold));
  // The leader lines get a loop of their own so that no line crosses a sensor or tag already
  // drawn.
  for (const TopSensor& s : sensors) {
    p.setPen(QPen(QColor(70, 70, 70), 1.2, Qt::DotLine));
    p.drawLine(s.at, s.labelAt);
  }
  for (const TopSensor& s : sensors) {
    p.setPen(QPen(s.colour.darker(170), 1.4, s.underneath ? Qt::DashLine : Qt::SolidLine));
    p.setBrush(s.underneath ? Alpha(s.colour, 140) : s.colour);
    p.drawEllipse(s.at, 6.5, 6.5);
    DrawTag(p, s.labelAt, s.label, s.colour.darker(150));
  }
  p.end();
  Save(image, file);
}

// --- The set ---------------------------------------------------------------------------------

void MakeAll() {
  MakeWallpaper({QStringLiteral("pKni_Wallpaper.jpg"), QStringLiteral("p-Knit"), QColor(246, 236, 226), QColor(222, 196, 178), Motif::Weave});
  MakeWallpaper({QStringLiteral("HX9P_Wallpaper.jpg"), QStringLiteral("HX9P"), QColor(232, 240, 248), QColor(188, 208, 228), Motif::Circuit});
  MakeWallpaper({QStringLiteral("NBX_Wallpaper.jpg"), QStringLiteral("e-Nimbus"), QColor(238, 234, 248), QColor(200, 192, 228), Motif::Cloud});
  MakeWallpaper({QStringLiteral("NBQ_Wallpaper.jpg"), QStringLiteral("e-Nimbus"), QColor(230, 244, 242), QColor(180, 214, 210), Motif::Cloud});

  // Each board theme serves both its product picture and its top view, so a colour changed here
  // changes them together.
  const BoardTheme hx9p{QColor(30, 118, 72), QStringLiteral("MCU"), false};
  const BoardTheme nimbus{QColor(30, 70, 140), QStringLiteral("MCU"), true};
  const BoardTheme knit{QColor(168, 44, 48), QStringLiteral("MCU"), false};
  MakeBoardPicture(QStringLiteral("p-Knit.jpg"), QStringLiteral("p-Knit"), knit);
  MakeBoardPicture(QStringLiteral("HX9P-GK.jpg"), QStringLiteral("HX9P"), hx9p);
  MakeRobotPicture(QStringLiteral("HX9P-RM.jpg"), QStringLiteral("HX9P-RM"), hx9p);
  MakeBoardPicture(QStringLiteral("NB-Core.jpg"), QStringLiteral("e-Nimbus CORE"), nimbus);

  MakeLogo(QStringLiteral("VELMOR_Logo.jpg"), LogoKind::Plain);
  MakeLogo(QStringLiteral("RM_Logo.jpg"), LogoKind::RM);
  MakeLogo(QStringLiteral("NBQ_Logo.jpg"), LogoKind::Nimbus);

  const QColor ball(250, 170, 40), line(60, 160, 230), touch(230, 70, 70), other(140, 110, 220);
  const QColor hxPlate(236, 150, 52), nbPlate(170, 178, 196), knitPlate(120, 190, 170);
  // Sensors: CN1 ball (front centre), CN2 line (underneath), CN3 and CN4 left
  // and right touch (front corners), on the HX9P also CN5 centre touch.
  const QRectF box(52, 40, 136, 166), round(46, 44, 148, 148);
  MakeTopView(QStringLiteral("HX9P_TopView.bmp"), ChassisShape::Rounded, box, hxPlate, hx9p.pcb,
              {{QStringLiteral("CN5"), {120, 42}, {152, 42}, other, false},
               {QStringLiteral("CN3"), {57, 54}, {24, 70}, touch, false},
               {QStringLiteral("CN4"), {183, 54}, {216, 70}, touch, false},
               {QStringLiteral("CN1"), {120, 70}, {154, 70}, ball, false},
               {QStringLiteral("CN2"), {120, 98}, {154, 98}, line, true}});
  MakeTopView(QStringLiteral("NB_TopView.bmp"), ChassisShape::Octagon, round, nbPlate, nimbus.pcb,
              {{QStringLiteral("CN3"), {55, 74}, {24, 74}, touch, false},
               {QStringLiteral("CN4"), {185, 74}, {216, 74}, touch, false},
               {QStringLiteral("CN1"), {120, 52}, {154, 52}, ball, false},
               {QStringLiteral("CN2"), {120, 84}, {154, 84}, line, true}});
  // On the round body the touch sensors follow the rim: (62, 74) lies about 73 from the centre
  // (120, 118), just inside the radius of 74.
  MakeTopView(QStringLiteral("TopView_pKnit.bmp"), ChassisShape::Circle, round, knitPlate, knit.pcb,
              {{QStringLiteral("CN3"), {62, 74}, {24, 74}, touch, false},
               {QStringLiteral("CN4"), {178, 74}, {216, 74}, touch, false},
               {QStringLiteral("CN1"), {120, 54}, {154, 54}, ball, false},
               {QStringLiteral("CN2"), {120, 86}, {154, 86}, line, true}});
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts and their metrics need this object, so it comes before any drawing.
  QGuiApplication app(argc, argv);
  OutDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("install");
  // mkpath also succeeds when the folder already exists, so repeated runs write into the same
  // place.
  if (!QDir().mkpath(OutDir)) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(OutDir));
    return 1;
  }
  MakeAll();
  return 0;
}
