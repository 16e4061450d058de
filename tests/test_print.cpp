// Printing of pages: the sheet arithmetic, the flow-page and C-text printouts
// drawn on images, and the Print command through the print-dialog seam.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>

#include "editor/PagePrint.h"
#include "editor/PageWidgets.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Dialogs.h"
#include "shared/Glyphs.h"
#include "core/Globals.h"
#include "tests/support/MainWindowFixture.h"

namespace {

constexpr QSize kA4At150(1240, 1754);
constexpr int kDpi = 150;

TEST(PrintLayout, MetricsOfAJob) {
  struct Case {
    int dpi;
    QSize page;
    int h, w;
    bool flow;
    PrintMetrics k;  // lw, m, R, T, B, h, w, rowHeight, boxWidth, inset, textOffset, rowTop
  };
  const Case cases[] = {
      {600, {4800, 6600}, 100, 80, true, {4, 240, 4560, 330, 6270, 100, 80, 164, 437, 67, 32, 350}},
      {600, {4800, 6600}, 100, 80, false, {4, 240, 4560, 330, 6270, 100, 80, 132, 352, 54, 16, 350}},
      {96, {794, 1123}, 16, 12, true, {1, 39, 755, 56, 1067, 16, 12, 32, 85, 14, 8, 67}},
      {300, {2480, 3508}, 50, 40, true, {2, 124, 2356, 175, 3333, 50, 40, 82, 218, 34, 16, 189}},
  };
  for (const Case& c : cases) {
    const PrintMetrics k = MakePrintMetrics(c.dpi, c.page, c.h, c.w, c.flow);
    const int got[] = {k.lw, k.m, k.R, k.T, k.B, k.h, k.w, k.rowHeight, k.boxWidth, k.inset, k.textOffset, k.rowTop};
    const int want[] = {c.k.lw, c.k.m, c.k.R, c.k.T, c.k.B, c.k.h, c.k.w,
                        c.k.rowHeight, c.k.boxWidth, c.k.inset, c.k.textOffset, c.k.rowTop};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(got[i], want[i]) << c.dpi << " flow " << c.flow << " field " << i;
  }
}

TEST(PrintLayout, RowsAndSheets) {
  // Rows of 10 starting at 10, bottom edge 60: y1 = 10 i + 17, and the sheet
  // ends after a row when y1 + 10 > 60, so a sheet holds five rows.
  PrintMetrics k;
  k.lw = 1;
  k.rowHeight = 10;
  k.rowTop = 10;
  k.B = 60;
  struct Case {
    int rows, sheets;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{6, 2}, Case{10, 3}, Case{11, 3}})
    EXPECT_EQ(PrintSheetCount(k, c.rows), c.sheets) << c.rows;

  const std::vector<PrintRowPlace> places = PlacePrintRows(k, 7);
  ASSERT_EQ(places.size(), 7u);
  EXPECT_TRUE(places[0].opensSheet);
  EXPECT_EQ(places[0].y0, 10);
  EXPECT_EQ(places[0].y1, 17);
  EXPECT_TRUE(places[4].endsSheet);
  EXPECT_EQ(places[4].y0, 50);
  EXPECT_TRUE(places[5].opensSheet);
  EXPECT_EQ(places[5].sheet, 2);
  EXPECT_EQ(places[5].y0, 10);
  EXPECT_EQ(places[6].y0, 20);
  EXPECT_FALSE(places[6].endsSheet);

  // A page so short that no row fits still moves on, one row a sheet.
  k.B = 5;
  EXPECT_EQ(PrintSheetCount(k, 3), 4);
}

// Geometry of a printout on images, measured the way the printout measures.
class PrintImageTest : public ::testing::Test {
 protected:
  PrintJobText Job() const {
    PrintJobText job;
    job.title = "Job";
    job.fileCaption = "Main - [ Line.Qwf ]";
    job.time = QDateTime(QDate(2019, 7, 6), QTime(12, 34));
    job.font = QFont(QStringLiteral("DejaVu Sans"), 10);
    job.font.setBold(true);
    return job;
  }
  PrintMetrics Measure(bool flow) {
    TImageCanvas canvas(kA4At150, kDpi);
    canvas.BeginJob(QString());
    const PrintMetrics k = MeasurePrint(canvas, PrintFont(Job().font), flow);
    canvas.EndJob();
    return k;
  }
  int NumberWidth() {
    TImageCanvas canvas(kA4At150, kDpi);
    canvas.BeginJob(QString());
    canvas.Painter().setFont(PrintFont(Job().font));
    const int width = canvas.Painter().fontMetrics().horizontalAdvance(QStringLiteral("001:"));
    canvas.EndJob();
    return width;
  }
  static bool Blank(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
  }
  static bool HasColour(const QImage& image, int x, int top, int bottom, QRgb colour) {
    for (int y = top; y <= bottom; ++y)
      if (image.pixel(x, y) == colour) return true;
    return false;
  }
  // How many rows fill the first sheet exactly.
  static int RowsPerSheet(const PrintMetrics& k) {
    int rows = 1;
    while (!PlacePrintRows(k, rows).back().endsSheet) ++rows;
    return rows;
  }
};

TEST_F(PrintImageTest, FullSheetIsFollowedByASheetWithOnlyItsNumber) {
  const PrintMetrics k = Measure(true);
  const int rows = RowsPerSheet(k);
  ASSERT_GT(rows, 10);
  std::vector<PrintFlowRow> flow(rows, PrintFlowRow{kMotorFwd, kMotorFwd, 0, "Forward"});
  TImageCanvas canvas(kA4At150, kDpi);
  ASSERT_TRUE(PrintFlowRows(canvas, Job(), flow, false));
  EXPECT_EQ(canvas.Title(), "Job");
  ASSERT_EQ(canvas.Sheets().size(), 2u);
  const QImage& second = canvas.Sheets()[1];
  // Only the number at the bottom right: everything above the bottom edge is blank.
  EXPECT_TRUE(Blank(second, QRect(0, 0, second.width(), k.B + k.h - 1)));
  EXPECT_FALSE(Blank(second, QRect(k.R / 2, k.B + k.h, k.R / 2, k.h)));
  // One row fewer: one sheet.
  flow.pop_back();
  TImageCanvas single(kA4At150, kDpi);
  ASSERT_TRUE(PrintFlowRows(single, Job(), flow, false));
  EXPECT_EQ(single.Sheets().size(), 1u);
}

TEST_F(PrintImageTest, BoxesCaptionsAndLevels) {
  const PrintMetrics k = Measure(true);
  const std::vector<PrintFlowRow> flow = {
      {kWhile, kWhile, 0, "While CN1"}, {kMotorFwd, kMotorFwd, 1, "Forward"}, {kEnd, 3, 0, ""}};
  TImageCanvas canvas(kA4At150, kDpi);
  ASSERT_TRUE(PrintFlowRows(canvas, Job(), flow, false));
  ASSERT_EQ(canvas.Sheets().size(), 1u);
  const QImage& sheet = canvas.Sheets()[0];
  const int numberWidth = NumberWidth();
  const std::vector<PrintRowPlace> places = PlacePrintRows(k, 3);
  for (int i = 0; i < 3; ++i) {
    const int x0 = k.m + numberWidth + flow[i].level * (k.boxWidth / 2) + 24;
    const int x1 = x0 + k.boxWidth;
    const int yMid = (places[i].y0 + places[i].y1) / 2;
    // The structure box: its left edge is drawn, just outside it is blank.
    EXPECT_NE(sheet.pixel(x0, yMid), qRgb(255, 255, 255)) << i;
    EXPECT_EQ(sheet.pixel(x0 - k.lw - 2, yMid), qRgb(255, 255, 255)) << i;
    // The caption box stands 2 lw right of it, only for a caption.
    const QRect captionEdge(x1 + 2 * k.lw, places[i].y0 + 2, k.lw, places[i].y1 - places[i].y0 - 4);
    EXPECT_EQ(Blank(sheet, captionEdge), flow[i].caption.isEmpty()) << i;
  }
  // The header on the first sheet, the sheet number at the bottom.
  EXPECT_FALSE(Blank(sheet, QRect(k.m, k.T - 2 * k.h, k.R / 3, k.h)));
  EXPECT_FALSE(Blank(sheet, QRect(k.R / 2, k.B + k.h, k.R / 2, k.h)));
}

TEST_F(PrintImageTest, EndPrintsTheGlyphOfItsOwnStructure) {
  const PrintMetrics k = Measure(true);
  const int numberWidth = NumberWidth();
  const int x0 = k.m + numberWidth + 24;
  const std::vector<PrintRowPlace> places = PlacePrintRows(k, 1);
  const QRect glyphRect(QPoint(x0 + k.lw + k.inset, places[0].y0 + k.lw + 1),
                        QPoint(x0 + k.boxWidth - k.lw - k.inset, places[0].y1 - k.lw - 1));
  EditBuf.cno = 99;
  QImage printed[3];
  const int structures[3] = {2, 3, 4};  // the cno of an END of IF, WHILE and FOR
  for (int s = 0; s < 3; ++s) {
    TImageCanvas canvas(kA4At150, kDpi);
    ASSERT_TRUE(PrintFlowRows(canvas, Job(), {{kEnd, structures[s], 0, ""}}, false));
    printed[s] = canvas.Sheets()[0].copy(glyphRect);
    // What that END glyph looks like on white.
    QImage expected(glyphRect.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
      QPainter p(&expected);
      p.drawPixmap(0, 0, KindGlyph(kEnd, structures[s], glyphRect.size(), 1.0));
    }
    EXPECT_EQ(printed[s], expected) << structures[s];
    EXPECT_FALSE(Blank(printed[s], printed[s].rect()));
  }
  EXPECT_NE(printed[0], printed[1]);
  EXPECT_NE(printed[1], printed[2]);
  EXPECT_EQ(EditBuf.cno, 99);  // the hand-off record is left as it was
}

TEST_F(PrintImageTest, GridOnEverySheetUnderTheBlocks) {
  const PrintMetrics k = Measure(true);
  const int rows = RowsPerSheet(k) + 3;
  const std::vector<PrintFlowRow> flow(rows, PrintFlowRow{kMotorFwd, kMotorFwd, 0, ""});
  const QRgb silver = qRgb(0xC0, 0xC0, 0xC0);
  TImageCanvas canvas(kA4At150, kDpi);
  ASSERT_TRUE(PrintFlowRows(canvas, Job(), flow, true));
  ASSERT_EQ(canvas.Sheets().size(), 2u);
  const int first = k.m + NumberWidth() + 24;  // "000:" and "001:" measure alike
  const int step = k.boxWidth / 2;
  int far = first;
  while (far + step < k.R) far += step;
  for (const QImage& sheet : canvas.Sheets()) {
    EXPECT_TRUE(HasColour(sheet, far, k.rowTop, k.B - 1, silver));
    // A line through the middle of a structure box is hidden by the box.
    const std::vector<PrintRowPlace> places = PlacePrintRows(k, 1);
    EXPECT_FALSE(HasColour(sheet, first + step, places[0].y0 + k.lw + 1, places[0].y1 - k.lw - 2, silver));
  }
  TImageCanvas plain(kA4At150, kDpi);
  ASSERT_TRUE(PrintFlowRows(plain, Job(), flow, false));
  EXPECT_FALSE(HasColour(plain.Sheets()[0], far, k.rowTop, k.B - 1, silver));
}

TEST_F(PrintImageTest, TextLinesAndAnEmptyJob) {
  const PrintMetrics k = Measure(false);
  QStringList lines;
  for (int i = 0; i < RowsPerSheet(k) + 1; ++i) lines << QStringLiteral("int x%1;").arg(i);
  TImageCanvas canvas(kA4At150, kDpi);
  ASSERT_TRUE(PrintTextLines(canvas, Job(), lines));
  EXPECT_EQ(canvas.Sheets().size(), 2u);

  TImageCanvas empty(kA4At150, kDpi);
  ASSERT_TRUE(PrintTextLines(empty, Job(), {}));
  ASSERT_EQ(empty.Sheets().size(), 1u);
  EXPECT_TRUE(Blank(empty.Sheets()[0], QRect(0, 0, kA4At150.width(), k.B + k.h - 1)));
  EXPECT_FALSE(Blank(empty.Sheets()[0], QRect(0, k.B + k.h, kA4At150.width(), k.h)));

  TImageCanvas broken(QSize(), kDpi);  // a canvas that cannot start prints nothing
  EXPECT_FALSE(PrintTextLines(broken, Job(), lines));
}

// A page range prints those sheets alone, each as the whole printout has it
// (its rows, header, grid and number), on paper of its own.
TEST_F(PrintImageTest, PageRangePrintsThoseSheetsAlone) {
  const PrintMetrics text = Measure(false);
  QStringList lines;  // two full sheets, then one with only its number
  for (int i = 0; i < 2 * RowsPerSheet(text); ++i) lines << QStringLiteral("int x%1;").arg(i);
  TImageCanvas whole(kA4At150, kDpi);
  ASSERT_TRUE(PrintTextLines(whole, Job(), lines));
  ASSERT_EQ(whole.Sheets().size(), 3u);

  const struct {
    const char* range;
    std::vector<int> sheets;  // 1-based sheets of the whole printout
  } cases[] = {{"2-2", {2}}, {"1-1", {1}}, {"2-3", {2, 3}}, {"3-3", {3}}, {"1,3", {1, 3}}, {"1-9", {1, 2, 3}}};
  for (const auto& c : cases) {
    TImageCanvas part(kA4At150, kDpi);
    part.SetSheetRanges(QPageRanges::fromString(QString::fromLatin1(c.range)));
    ASSERT_TRUE(PrintTextLines(part, Job(), lines));
    ASSERT_EQ(part.Sheets().size(), c.sheets.size()) << c.range;
    for (size_t i = 0; i < c.sheets.size(); ++i)
      EXPECT_TRUE(part.Sheets()[i] == whole.Sheets()[c.sheets[i] - 1]) << c.range << " sheet " << c.sheets[i];
  }

  // A range past the printout draws nothing.
  TImageCanvas past(kA4At150, kDpi);
  past.SetSheetRanges(QPageRanges::fromString("5-6"));
  ASSERT_TRUE(PrintTextLines(past, Job(), lines));
  ASSERT_EQ(past.Sheets().size(), 1u);
  EXPECT_TRUE(Blank(past.Sheets()[0], past.Sheets()[0].rect()));

  // A flow page with its grid: the second sheet alone.
  const PrintMetrics flow = Measure(true);
  const std::vector<PrintFlowRow> blocks(RowsPerSheet(flow) + 2, PrintFlowRow{kMotorFwd, kMotorFwd, 1, "Forward"});
  TImageCanvas flowWhole(kA4At150, kDpi), flowPart(kA4At150, kDpi);
  ASSERT_TRUE(PrintFlowRows(flowWhole, Job(), blocks, true));
  ASSERT_EQ(flowWhole.Sheets().size(), 2u);
  flowPart.SetSheetRanges(QPageRanges::fromString("2"));
  ASSERT_TRUE(PrintFlowRows(flowPart, Job(), blocks, true));
  ASSERT_EQ(flowPart.Sheets().size(), 1u);
  EXPECT_TRUE(flowPart.Sheets()[0] == flowWhole.Sheets()[1]);
}

// --- The Print command -----------------------------------------------------------------------

class PrintCommandTest : public MainWindowTest {
 protected:
  void TearDown() override {
    SetPrintDialogHandler(nullptr);
    EdtStyle = false;
    MainWindowTest::TearDown();
  }
  // The dialog prints into a PDF file.
  void PrintToPdf(const QString& path, bool confirm = true) {
    SetPrintDialogHandler([path, confirm](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      return confirm;
    });
  }
  static int PdfPages(const QByteArray& pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
  }
};

TEST_F(PrintCommandTest, PrintsTheCurrentFlowPage) {
  TfrmProg* page = MainPage();
  for (int i = 0; i < 3; ++i) {
    page->CreateBlock(i, kMotorFwd);
    page->Blocks[i]->cno = kMotorFwd;
  }
  const QString pdf = dir_->file("page.pdf");
  PrintToPdf(pdf, false);
  main_->mmPrint->trigger();
  EXPECT_FALSE(QFile::exists(pdf));  // cancelled

  PrintToPdf(pdf);
  main_->mmPrint->trigger();
  const QByteArray bytes = ReadFileBytes(pdf);
  ASSERT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_EQ(PdfPages(bytes), 1);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(PrintCommandTest, FlowPageOnImagesCarriesItsCaptions) {
  TfrmProg* page = MainPage();
  page->CreateBlock(0, kMotorFwd);
  page->Blocks[0]->cno = kMotorFwd;
  page->Blocks[0]->val1 = page->Blocks[0]->val2 = 50;
  ASSERT_FALSE(main_->BlockCaption(0, 0).isEmpty());
  TImageCanvas canvas(kA4At150, kDpi);
  main_->PrintFlowPage(0, canvas);
  ASSERT_EQ(canvas.Sheets().size(), 1u);
  EXPECT_EQ(canvas.Title(), AppTitle + " - [ " + page->windowTitle() + " ]");

  // A page that is not open prints nothing.
  TImageCanvas none(kA4At150, kDpi);
  main_->PrintFlowPage(5, none);
  EXPECT_TRUE(none.Sheets().empty());
}

TEST_F(PrintCommandTest, CodeStylePrintsTheMainPageText) {
  EdtStyle = true;
  QStringList lines;
  for (int i = 0; i < 200; ++i) lines << QStringLiteral("int x%1;").arg(i);
  MainPage()->memoCode->setPlainText(lines.join('\n') + '\n');
  const QString pdf = dir_->file("code.pdf");
  PrintToPdf(pdf);
  main_->mmPrint->trigger();
  const QByteArray bytes = ReadFileBytes(pdf);
  ASSERT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_GE(PdfPages(bytes), 2);

  // The page range chosen in the print dialog: pages 2 to 2 give one sheet.
  const QString second = dir_->file("second.pdf");
  SetPrintDialogHandler([second](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(second);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    return true;
  });
  main_->mmPrint->trigger();
  EXPECT_EQ(PdfPages(ReadFileBytes(second)), 1);
  QPrinter chosen;
  chosen.setFromTo(2, 2);
  const TPrinterCanvas onPaper(chosen);
  EXPECT_FALSE(onPaper.PrintsSheet(1));
  EXPECT_TRUE(onPaper.PrintsSheet(2));
  EXPECT_FALSE(onPaper.PrintsSheet(3));

  TImageCanvas canvas(kA4At150, kDpi);
  main_->PrintCodePage(canvas);
  TImageCanvas direct(kA4At150, kDpi);
  PrintJobText job;
  job.font = MainPage()->pnlLayout->font();
  ASSERT_TRUE(PrintTextLines(direct, job, lines));
  EXPECT_EQ(canvas.Sheets().size(), direct.Sheets().size());  // the final line end adds no row
}

}  // namespace
