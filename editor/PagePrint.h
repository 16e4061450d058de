#pragma once
// Printouts of a page: a flow page as a picture of its blocks, or the C text of
// a C-Code page. Both share one sheet frame: a header with the page's name and
// the date, numbered rows, and the sheet number at the bottom right.
//
// The drawing goes to a print canvas: the system's printer, or images (tests,
// previews). All measures are in the canvas's pixels, integer arithmetic.
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPageRanges>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class QPrinter;

struct PrintMetrics {
  int lw = 1;          // line unit and pen width: dpi / 150, at least 1
  int m = 0;           // left margin, 5 % of the page width
  int R = 0;           // right edge
  int T = 0;           // top edge, 5 % of the page height
  int B = 0;           // bottom edge
  int h = 0;           // height of "W" in the print font
  int w = 0;           // width of "W"
  int rowHeight = 0;   // lw x 16 + h (flow page) or lw x 8 + h (C text)
  int boxWidth = 0;    // structure box of a block: row height x 80 / 30
  int inset = 0;       // glyph inset inside the structure box
  int textOffset = 0;  // (row height - h) / 2
  int rowTop = 0;      // top of a sheet's first row: T + 3 lw + 8
};
PrintMetrics MakePrintMetrics(int dpiX, QSize page, int textHeight, int letterWidth, bool flowPage);

// Where a row stands: its sheet (from 1), its top and bottom, whether it opens
// the sheet (the header is drawn with it) and whether the sheet ends after it.
struct PrintRowPlace {
  int sheet = 1;
  int y0 = 0;
  int y1 = 0;
  bool opensSheet = false;
  bool endsSheet = false;
};
std::vector<PrintRowPlace> PlacePrintRows(const PrintMetrics& metrics, int rows);
// Sheets of a job of `rows` rows. A sheet that ends after its last row is
// followed by one that carries only its number; a job without rows has one.
int PrintSheetCount(const PrintMetrics& metrics, int rows);

// The surface of one print job.
class TPrintCanvas {
 public:
  virtual ~TPrintCanvas() = default;
  // The sheets (numbered from 1) that go on paper; every sheet when empty. A
  // sheet left out is not drawn and takes no paper; the sheets printed keep
  // their own numbers.
  void SetSheetRanges(const QPageRanges& ranges) { ranges_ = ranges; }
  bool PrintsSheet(int sheet) const { return ranges_.isEmpty() || ranges_.contains(sheet); }
  // Starts the job; false when it cannot be started.
  virtual bool BeginJob(const QString& title) = 0;
  virtual QPainter& Painter() = 0;
  // Ends the current sheet and starts the next (the painter's settings are
  // not kept across sheets).
  virtual bool NewSheet() = 0;
  virtual void EndJob() = 0;
  virtual int DpiX() const = 0;
  virtual QSize PageSize() const = 0;

 private:
  QPageRanges ranges_;
};

// Prints the pages chosen in the print dialog (all, or its page range).
class TPrinterCanvas : public TPrintCanvas {
 public:
  explicit TPrinterCanvas(QPrinter& printer);
  bool BeginJob(const QString& title) override;
  QPainter& Painter() override { return painter_; }
  bool NewSheet() override;
  void EndJob() override;
  int DpiX() const override;
  QSize PageSize() const override;

 private:
  QPrinter& printer_;
  QPainter painter_;
};

// Every sheet becomes a white image of the page size at the given resolution.
class TImageCanvas : public TPrintCanvas {
 public:
  TImageCanvas(QSize pageSize, int dpi) : size_(pageSize), dpi_(dpi) {}
  bool BeginJob(const QString& title) override;
  QPainter& Painter() override { return painter_; }
  bool NewSheet() override;
  void EndJob() override;
  int DpiX() const override { return dpi_; }
  QSize PageSize() const override { return size_; }

  const std::vector<QImage>& Sheets() const { return sheets_; }
  const QString& Title() const { return title_; }

 private:
  void StartSheet();
  QSize size_;
  int dpi_;
  QString title_;
  std::vector<QImage> sheets_;
  QPainter painter_;
};

struct PrintJobText {
  QString title;        // the print job's name
  QString fileCaption;  // shown as "File:%s"
  QDateTime time;       // shown as "Date:yyyy/mm/dd  hh:mm"
  QFont font;           // the print font (drawn in black)
};

// One block of a flow page as printed.
struct PrintFlowRow {
  int sno = 0;
  int cno = 0;
  int level = 0;
  QString caption;  // no caption box when empty
};

// Print a job; false (nothing printed) when the canvas could not start it.
bool PrintFlowRows(TPrintCanvas& canvas, const PrintJobText& job, const std::vector<PrintFlowRow>& rows, bool grid);
bool PrintTextLines(TPrintCanvas& canvas, const PrintJobText& job, const QStringList& lines);

// The measures a canvas gives for a job's font (the painter must be active).
PrintMetrics MeasurePrint(TPrintCanvas& canvas, const QFont& font, bool flowPage);
// The print font: the page font with its size in points, so that it keeps its
// size on any resolution.
QFont PrintFont(const QFont& font);
