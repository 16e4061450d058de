/*
 * Lays out and draws numbered rows, either flow blocks or text lines, on the sheets of a canvas
 * that is a printer or a set of images. PrintRows runs the job: it begins the canvas, measures the
 * font, has PlacePrintRows give each row its sheet and height, then draws row by row through the
 * callback it was given. Measuring needs an active painter, so it comes after BeginJob.
 * PrintSheetCount uses the same placement, so its count agrees with what PrintRows lays out.
 */
#include "editor/PagePrint.h"

#include <QFontMetrics>
#include <QPrinter>

#include "shared/Glyphs.h"
#include "core/QWeave.h"

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);

QString RowNumber(int i) { return QString::asprintf("%03d:", i + 1); }

// Black text on white, a black solid pen of the line width, a white brush.
void ApplyStyle(QPainter& p, const QFont& font, int lw) {
  p.setFont(font);
  p.setPen(QPen(Qt::black, lw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::white);
  p.setBackground(Qt::white);
  // Text paints its own white background, so grid dots do not run through numbers and captions.
  p.setBackgroundMode(Qt::OpaqueMode);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Text with its cell's top-left corner at (x, y).
void TextOut(QPainter& p, int x, int y, const QString& text) { p.drawText(x, y + p.fontMetrics().ascent(), text); }

int TextWidth(QPainter& p, const QString& text) { return p.fontMetrics().horizontalAdvance(text); }

// A rectangle from (x0, y0) to (x1, y1), the right and bottom edges excluded.
void Rectangle(QPainter& p, int x0, int y0, int x1, int y1) {
  p.drawRect(QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)));
}

void DrawHeader(QPainter& p, const PrintMetrics& k, const PrintJobText& job) {
  TextOut(p, k.m, k.T - 2 * k.h, QStringLiteral("File:") + job.fileCaption);
  const QString date = QStringLiteral("Date:") + job.time.toString(QStringLiteral("yyyy/MM/dd  hh:mm"));
  TextOut(p, k.R - TextWidth(p, date) - 10, k.T - 2 * k.h, date);
}

void DrawSheetNumber(QPainter& p, const PrintMetrics& k, int sheet) {
  const QString text = QString::asprintf("Page:%d", sheet);
  TextOut(p, k.R - TextWidth(p, text) - 10, k.B + k.h, text);
}

void DrawGrid(QPainter& p, const PrintMetrics& k) {
  p.setPen(QPen(kSilver, k.lw, Qt::DotLine));
  // Half a box is also the indent of one level, so the lines match the left edges of the boxes. At
  // least 1, or the loop would not advance.
  const int step = std::max(1, k.boxWidth / 2);
  for (int x = k.m + TextWidth(p, QStringLiteral("000:")) + 24; x < k.R; x += step)
    p.drawLine(x, k.rowTop, x, k.B);
  p.setPen(QPen(Qt::black, k.lw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}


void DrawFlowRow(QPainter& p, const PrintMetrics& k, const PrintFlowRow& row, const QString& number, int y0,
                 int y1) {
  // With a box width of 192, level 2 starts 192 pixels further right than level 0; a negative
  // level counts as 0.
  const int x0 = k.m + TextWidth(p, number) + std::max(0, row.level) * (k.boxWidth / 2) + 24;
  const int x1 = x0 + k.boxWidth;
  Rectangle(p, x0, y0, x1, y1);
  const QRect glyphRect(QPoint(x0 + k.lw + k.inset, y0 + k.lw + 1), QPoint(x1 - k.lw - k.inset, y1 - k.lw - 1));
  if (glyphRect.width() > 0 && glyphRect.height() > 0) {
    const QPixmap glyph = KindGlyph(row.sno, row.cno, glyphRect.size(), 1.0);
    if (!glyph.isNull()) p.drawPixmap(glyphRect, glyph);
  }
  if (row.caption.isEmpty()) return;
  const int left = x1 + 2 * k.lw;
  Rectangle(p, left, y0, left + TextWidth(p, row.caption) + 2 * k.w, y1);
  TextOut(p, left + k.w, y0 + k.textOffset, row.caption);
}

// The sheet frame around `rows` rows; drawRow draws row i between y0 and y1.
// Only the sheets the canvas prints are drawn, each on a sheet of paper of
// its own.
template <typename DrawRow>
bool PrintRows(TPrintCanvas& canvas, const PrintJobText& job, int rows, bool flowPage, bool grid, DrawRow drawRow) {
  if (!canvas.BeginJob(job.title)) return false;
  const QFont font = PrintFont(job.font);
  const PrintMetrics k = MeasurePrint(canvas, font, flowPage);
  const std::vector<PrintRowPlace> places = PlacePrintRows(k, rows);
  int printed = 0;
  // Puts the sheet on paper when the canvas prints it; false when it is left out.
  auto openSheet = [&](int sheet) {
    if (!canvas.PrintsSheet(sheet)) return false;
    // BeginJob has already supplied the first sheet, so a new one is taken only from the second
    // printed sheet on. Printing sheets 3 and 4 calls NewSheet once, and they keep their numbers.
    if (printed++ > 0) canvas.NewSheet();
    // A new sheet can start with a fresh painter, as in TImageCanvas, so the style is set again.
    ApplyStyle(canvas.Painter(), font, k.lw);
    return true;
  };
  int sheet = 1;
  bool shown = false;
  for (int i = 0; i < rows; ++i) {
    const PrintRowPlace& place = places[i];
    QPainter& p = canvas.Painter();
    if (place.opensSheet) {
      shown = openSheet(sheet);
      if (shown) {
        DrawHeader(p, k, job);
        if (grid) DrawGrid(p, k);
      }
    }
    if (shown) {
      const QString number = RowNumber(i);
      TextOut(p, k.m, place.y0 + k.textOffset, number);
      drawRow(p, k, i, number, place.y0, place.y1);
    }
    if (place.endsSheet) {
      if (shown) DrawSheetNumber(p, k, sheet);
      shown = false;
      ++sheet;
    }
  }
  // The last sheet: the one of the last row, or one that carries only its
  // number (after a full sheet, or of a job without rows).
  if (rows == 0 || places.back().endsSheet) shown = openSheet(sheet);
  if (shown) {
    QPainter& p = canvas.Painter();
    ApplyStyle(p, font, k.lw);
    DrawSheetNumber(p, k, sheet);
  }
  canvas.EndJob();
  return true;
}

}  // namespace

// Derives the lengths from resolution, page and font. At 300 dpi on 2400 x 3200 with text 40 high,
// a flow page gets lw 2, margins 120 and 160, rowHeight 2 * 16 + 40 = 72, boxWidth 192, inset 30,
// textOffset 16 and rowTop 174.
PrintMetrics MakePrintMetrics(int dpiX, QSize page, int textHeight, int letterWidth, bool flowPage) {
  PrintMetrics k;
  k.lw = std::max(1, dpiX / 150);
  k.m = page.width() * 5 / 100;
  k.R = page.width() - k.m;
  k.T = page.height() * 5 / 100;
  k.B = page.height() - k.T;
  k.h = textHeight;
  k.w = letterWidth;
  k.rowHeight = (flowPage ? k.lw * 16 : k.lw * 8) + k.h;
  k.boxWidth = k.rowHeight * 80 / 30;
  k.inset = (k.boxWidth - k.rowHeight * 52 / 28) / 2 + 1;
  k.textOffset = (k.rowHeight - k.h) / 2;
  k.rowTop = k.T + 3 * k.lw + 8;
  return k;
}

std::vector<PrintRowPlace> PlacePrintRows(const PrintMetrics& k, int rows) {
  std::vector<PrintRowPlace> places;
  places.reserve(std::max(0, rows));
  int first = 0;
  int sheet = 1;
  for (int i = 0; i < rows; ++i) {
    PrintRowPlace place;
    place.sheet = sheet;
    place.opensSheet = i == first;
    place.y0 = (i - first) * k.rowHeight + k.rowTop;
    place.y1 = place.y0 + k.rowHeight - 3 * k.lw;
    // A row closes its sheet when another would pass the bottom margin. With rowHeight 72, rowTop
    // 174, lw 2 and B 3040, the 39th row ends at 2976, and 2976 + 72 is too far. The test looks at
    // the next row, so a sheet takes at least one row however short the page.
    if (place.y1 + k.rowHeight > k.B) {
      place.endsSheet = true;
      ++sheet;
      first = i + 1;
    }
    places.push_back(place);
  }
  return places;
}

int PrintSheetCount(const PrintMetrics& k, int rows) {
  const std::vector<PrintRowPlace> places = PlacePrintRows(k, rows);
  if (places.empty()) return 1;
  // A last row that closes its sheet is followed by one with only its number, which PrintRows lays
  // out too.
  return places.back().sheet + (places.back().endsSheet ? 1 : 0);
}

QFont PrintFont(const QFont& font) {
  QFont f = font;
  // A font sized in pixels would come out tiny on a fine printer, so it becomes points at 96
  // pixels per inch: 16 pixels give 12 points.
  if (f.pointSizeF() <= 0 && f.pixelSize() > 0) f.setPointSizeF(f.pixelSize() * 72.0 / 96.0);
  return f;
}

PrintMetrics MeasurePrint(TPrintCanvas& canvas, const QFont& font, bool flowPage) {
  QPainter& p = canvas.Painter();
  p.setFont(font);
  const QFontMetrics fm = p.fontMetrics();
  return MakePrintMetrics(canvas.DpiX(), canvas.PageSize(), fm.height(), fm.horizontalAdvance(QLatin1Char('W')),
                          flowPage);
}

bool PrintFlowRows(TPrintCanvas& canvas, const PrintJobText& job, const std::vector<PrintFlowRow>& rows, bool grid) {
  return PrintRows(canvas, job, static_cast<int>(rows.size()), true, grid,
                   [&rows](QPainter& p, const PrintMetrics& k, int i, const QString& number, int y0, int y1) {
                     DrawFlowRow(p, k, rows[i], number, y0, y1);
                   });
}

bool PrintTextLines(TPrintCanvas& canvas, const PrintJobText& job, const QStringList& lines) {
  return PrintRows(canvas, job, static_cast<int>(lines.size()), false, false,
                   [&lines](QPainter& p, const PrintMetrics& k, int i, const QString& number, int y0, int) {
                     TextOut(p, k.m + TextWidth(p, number) + 24, y0 + k.textOffset, lines[i]);
                   });
}

// --- Canvases -----------------------------------------------------------------------------

TPrinterCanvas::TPrinterCanvas(QPrinter& printer) : printer_(printer) { SetSheetRanges(printer.pageRanges()); }

bool TPrinterCanvas::BeginJob(const QString& title) {
  // The name is set before painting begins, which is when the print job is opened.
  printer_.setDocName(title);
  return painter_.begin(&printer_);
}
bool TPrinterCanvas::NewSheet() { return printer_.newPage(); }
void TPrinterCanvas::EndJob() { painter_.end(); }
int TPrinterCanvas::DpiX() const { return printer_.logicalDpiX(); }
QSize TPrinterCanvas::PageSize() const { return {printer_.width(), printer_.height()}; }

void TImageCanvas::StartSheet() {
  QImage sheet(size_, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  // Dots per inch to dots per metre: 300 becomes 11811. Set before the painter starts, so that
  // point sizes follow it.
  const int dotsPerMeter = qRound(dpi_ / 0.0254);
  sheet.setDotsPerMeterX(dotsPerMeter);
  sheet.setDotsPerMeterY(dotsPerMeter);
  sheets_.push_back(std::move(sheet));
  // Begins on the stored image, not on the local one that was moved from.
  painter_.begin(&sheets_.back());
}

bool TImageCanvas::BeginJob(const QString& title) {
  // An empty size or a resolution of 0 or less fails the job before an earlier job's sheets are
  // dropped.
  if (size_.isEmpty() || dpi_ <= 0) return false;
  title_ = title;
  sheets_.clear();
  StartSheet();
  return true;
}

bool TImageCanvas::NewSheet() {
  // The painter ends before the sheets grow, since it is still tied to the last image.
  painter_.end();
  StartSheet();
  return true;
}

void TImageCanvas::EndJob() { painter_.end(); }
