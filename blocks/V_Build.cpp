/*
 * Carries a program from its page to a HEX file. A click on the start button prepares the sources,
 * generated from flow pages or copied from a C page, and RunBuild then runs the script in BuildDir
 * and judges it by whether User.Hex appears. FormShow must have set BuildDir and ProgFile before
 * that. The outcome travels in HexReady, the download box and the dialog result. Events are still
 * handled while the script's progress bar runs, so building_ keeps the dialog from being closed or
 * started twice.
 */
#include "blocks/V_Build.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/BuildSource.h"
#include "core/CodeGen.h"
#include "core/FileNames.h"
#include "core/PageLoad.h"
#include "core/Settings.h"
#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "platform/Forms.h"
#include "platform/Process.h"
#include "platform/StatusBar.h"
#include "shared/MainFrame.h"
#include "core/Globals.h"
#include "core/SetupData.h"

// The destructor resets this to null when it points to the form being destroyed.
TfrmBuild* frmBuild = nullptr;

namespace {

constexpr int kTopHeight = 65;
constexpr int kErrorPaneHeight = 150;
const QString kFileError = QStringLiteral("File Error");

// The pages as the build reaches them: the Main page and the current page are
// page windows; the sub-programs are read from their files into documents.
// An open sub-program page is built as it stands and closed afterwards, and
// the Main page's blocks are read again from its file, as a build always did.
// None of these reads touches the set-up the build is made with.
class PageWindows : public CodeGen::PageAccess {
 public:
  CodeGen::PageRef Page(int page) override { return MainFrame ? MainFrame->PageSource(page) : CodeGen::PageRef{}; }
  bool LoadSubProgram(int page, const QString& fileName, TPageDoc& doc) override {
    // The document is copied, so the generator works on its own `doc` and edits not yet saved on
    // the open page are built too.
    if (const TPageDoc* open = MainFrame->PageDocument(page)) {
      doc = *open;
      return true;
    }
    const QString path = SubProgramPath(fileName, MainFrame->ProgramFolder());
    // An empty path or a result other than Loaded counts as a sub-program that could not be read.
    return !path.isEmpty() && LoadFlowDocument(path, doc, *MainFrame, LoadSetup::Keep) == PageLoad::Loaded;
  }
  void CloseSubProgram(int page) override { MainFrame->ClosePage(page); }
  bool ReloadMain() override { return MainFrame->ReloadMainPage(); }
};

QString ChangeFileExt(const QString& path, const QString& ext) { return RemoveFileExt(path) + ext; }

// The first line of a text file without its line end ("" when unreadable).
QString FirstLine(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  // readLine keeps the line end; the loop below strips CR LF as well as a lone LF.
  QByteArray line = file.readLine();
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return FromAnsi(line);
}

// The first line of the list of blocks that do not fit the set-up.
QString MisfitHeading() {
  return LangNo == 0 ? QString::fromUtf8("次のブロックは I/O 設定に合っていません (ページ 行: 必要な設定):")
                     : QStringLiteral("These blocks do not fit the I/O setup (page row: what they need):");
}

// setPlainText puts the view back to the top, so the scroll position is saved first and restored
// afterwards. If the new listing is shorter, the scroll bar clamps the value to its range.
void ShowListing(QPlainTextEdit* memo, const CodeGen::Listing& listing) {
  const int scroll = memo->verticalScrollBar()->value();
  memo->setPlainText(listing.Text());
  memo->verticalScrollBar()->setValue(scroll);
}

// A copy written as every file of the program is: the old `to` is replaced
// only once the copy is complete.
bool CopyReplacing(const QString& from, const QString& to) {
  // The source is read completely before `to` is touched, so a read error leaves the old target as
  // it was.
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = source.readAll();
  if (source.error() != QFileDevice::NoError) return false;
  return SaveFileBytes(to, bytes);
}

}  // namespace

// Creates the controls and connects them; the texts that depend on language and settings are set
// in FormShow. FormCreate comes last because it uses memoErr and ckPwrOnRun.
TfrmBuild::TfrmBuild(QWidget* owner) : QDialog(owner) {
  EnterPressesFocusedButton(this);
  setObjectName(QStringLiteral("frmBuild"));
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);

  pnlTop = new QWidget(this);
  pnlTop->setFixedHeight(kTopHeight);
  btnOk = new QPushButton(pnlTop);
  btnOk->setGeometry(8, 8, 89, 27);
  // Push buttons in a QDialog are auto-default unless told otherwise; EnterPressesFocusedButton
  // above deals with the Enter key instead.
  btnOk->setAutoDefault(false);
  pnlQwfFname = new QLabel(pnlTop);
  pnlQwfFname->setGeometry(104, 8, 300, 27);
  pnlQwfFname->setFrameShape(QFrame::Panel);
  pnlQwfFname->setFrameShadow(QFrame::Sunken);
  btnCancel = new QToolButton(pnlTop);
  btnCancel->setGeometry(460, 8, 89, 27);
  btnCancel->setFocusPolicy(Qt::NoFocus);
  prgBar = new QProgressBar(pnlTop);
  prgBar->setTextVisible(false);
  ckDownLoad = new QCheckBox(QStringLiteral("DownLoad"), pnlTop);
  ckPwrOnRun = new QCheckBox(QStringLiteral("PwrOn Run"), pnlTop);

  spltErr = new QSplitter(Qt::Vertical, this);
  spltErr->setHandleWidth(4);
  spltErr->setChildrenCollapsible(false);
  QFont listingFont(QStringLiteral("ＭＳ 明朝"));
  listingFont.setStyleHint(QFont::TypeWriter);
  memoBuild = new QPlainTextEdit(spltErr);
  memoBuild->setFont(listingFont);
  memoBuild->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoBuild->setReadOnly(true);
  memoErr = new QPlainTextEdit(spltErr);
  memoErr->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoErr->setReadOnly(true);
  // Mouse events of a text edit arrive at its viewport, so a filter on memoErr itself would miss
  // the clicks.
  memoErr->viewport()->installEventFilter(this);
  spltErr->addWidget(memoBuild);
  spltErr->addWidget(memoErr);
  // Index 0 is the listing, which takes the extra height when the dialog grows; ShowResultView
  // relies on the same order of the two panes.
  spltErr->setStretchFactor(0, 1);

  sBar = new TStatusPanels({60, 50}, this);
  sBar->installEventFilter(this);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(pnlTop);
  column->addWidget(spltErr, 1);
  column->addWidget(sBar);

  connect(btnOk, &QPushButton::clicked, this, &TfrmBuild::btnOkClick);
  connect(btnCancel, &QToolButton::clicked, this, &TfrmBuild::btnCancelClick);
  resize(560, 495);
  FormCreate();
}

TfrmBuild::~TfrmBuild() {
  if (frmBuild == this) frmBuild = nullptr;
}

// Without a main window the flow style is assumed.
bool TfrmBuild::FlowStyle() const { return !MainFrame || MainFrame->FlowStyle(); }

QString TfrmBuild::DefaultBuildDir() const { return ExtractFilePath(NativePath(BatFile_)); }

void TfrmBuild::FormCreate() {
  setWindowTitle(QStringLiteral("Q-Weave Build"));
  memoErr->hide();
  // Cleared here and not in FormShow, so a tick set by the user is still there when the dialog is
  // shown again.
  ckPwrOnRun->setChecked(false);
}

// Prepares the dialog afresh at each showing: size, program name, build folder, captions and empty
// panes. A C-Code page gets a window of just the top panel and the status bar until ShowResultView
// enlarges it.
void TfrmBuild::FormShow() {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const int height = FlowStyle() ? 460 : pnlTop->height() + sBar->sizeHint().height();
  resize(width(), height);
  MoveOnScreen(this, QPoint(x(), screen.top() + screen.height() / 2 - frameGeometry().height() / 2));

  ProgFile = MainFrame ? MainFrame->PageSource(CurPage).filePath : QString();
  pnlQwfFname->setText(ExtractFileName(ProgFile));
  BuildDir = DefaultBuildDir();

  sBar->SetText(0, Mcu2620 == 1 ? QStringLiteral("18F2620") : QStringLiteral("18F2520"));
  sBar->SetText(1, BuildDir);
  sBarTag = 0;

  btnOk->setText(Msg(kMsgStartBuild));
  btnCancel->setText(Msg(kMsgBuildCancel));
  LayoutTopPanel();

  // Download starts ticked and locked; a double click on the status bar unlocks it. The power-on
  // box further down stays hidden unless it is still ticked from an earlier showing.
  ckDownLoad->setChecked(true);
  ckDownLoad->setEnabled(false);
  memoBuild->clear();
  memoErr->clear();
  memoErr->hide();
  prgBar->hide();
  ckPwrOnRun->setVisible(ckPwrOnRun->isChecked());

  btnOk->setEnabled(true);
  btnOk->setFocus();
}

// The cancel button at the right end of the first row; the progress bar and
// the two boxes share the second row, each box as wide as its caption.
void TfrmBuild::LayoutTopPanel() {
  const int right = pnlTop->width() - 8;
  btnCancel->move(right - btnCancel->width(), btnCancel->y());
  constexpr int kRowTop = 41, kRowHeight = 18, kGap = 8;
  const QSize pwr = ckPwrOnRun->sizeHint();
  const QSize down = ckDownLoad->sizeHint();
  // The boxes are at least 18 high and at most 65 - 41 = 24, so they end within the top panel: a
  // hint of 15 gives 18, a hint of 30 gives 24.
  const int boxHeight = std::clamp(std::max(pwr.height(), down.height()), kRowHeight, kTopHeight - kRowTop);
  ckPwrOnRun->setGeometry(right - pwr.width(), kRowTop, pwr.width(), boxHeight);
  ckDownLoad->setGeometry(ckPwrOnRun->x() - kGap - down.width(), kRowTop, down.width(), boxHeight);
  // The bar takes what is left of the row, from 8 to one gap before the download box, so both
  // boxes must be placed first.
  prgBar->setGeometry(8, kRowTop, ckDownLoad->x() - kGap - 8, kRowHeight);
}

// The flag matters besides the disabled buttons: the wait in RunHiddenAndWait processes events,
// and Esc or the close box do not go through a button. reject, closeEvent and both click handlers
// test it.
void TfrmBuild::SetBuilding(bool building) {
  building_ = building;
  btnOk->setEnabled(!building);
  btnCancel->setEnabled(!building);
  const QCursor cursor = building ? QCursor(Qt::WaitCursor) : QCursor();
  btnOk->setCursor(cursor);
  pnlTop->setCursor(cursor);
}

void TfrmBuild::btnOkClick() {
  if (building_) return;
  // With no build folder the click leads to the file dialog instead of a build. Once a folder is
  // chosen the user has to press the button again.
  if (BuildDir.isEmpty() || !QDir(BuildDir).exists()) {
    AppMessageBox(Msg(kMsgBuildFolderMissing), Msg(kMsgAttention), MB_OK | MB_ICONWARNING);
    BatFile_ = DefaultBatFile();
    ChooseBuildPath();
    return;
  }
  SetBuilding(true);
  QDir::setCurrent(DatPath_);
  // Set again only in GenerateBuildSource, when misfits are reported. Copying a C page never sets
  // it, so a count left from an earlier build would show up in this build's message.
  misfits_ = 0;

  // RunBuild is skipped when the sources could not be prepared. It is also what deletes the old
  // User.Hex, so in that case the file may still exist, and HexReady = 0 marks that there is no
  // new result.
  const bool generated = FlowStyle() ? GenerateBuildSource() : CopyCodeSource(memoBuild);
  const bool good = generated && RunBuild();
  if (!generated) {
    HexReady = 0;
    ckDownLoad->setChecked(false);
  }

  SetBuilding(false);
  // RunBuild unticks the download box when it fails. With the box ticked after a good build the
  // dialog closes at once; otherwise it stays open with the listing and the error pane.
  if (good && ckDownLoad->isChecked()) {
    done(mrOk);
    return;
  }
  // This caption also decides the dialog result: btnCancelClick compares it to tell closing after
  // a good build from cancelling.
  if (good) btnCancel->setText(Msg(kMsgBuildClose));
  ShowResultView();
}

void TfrmBuild::ShowResultView() {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The height is 200 less than the free screen height, but at least 65 + 150 + 100 = 315, which
  // leaves room for the listing above the error pane. A screen of 1040 gives 840, one of 500 gives
  // 315.
  resize(width(), std::max(pnlTop->height() + kErrorPaneHeight + 100, screen.height() - 200));
  MoveOnScreen(this, QPoint(x(), screen.top() + screen.height() / 2 - frameGeometry().height() / 2));
  memoErr->show();
  const int total = spltErr->height();
  // A splitter 700 high gives the listing 700 - 150 - 4 = 546; the 4 is the handle between the
  // panes.
  spltErr->setSizes({std::max(0, total - kErrorPaneHeight - spltErr->handleWidth()), kErrorPaneHeight});
}

void TfrmBuild::btnCancelClick() {
  if (building_) return;
  // mrOk after a good build even though this is the cancel button, because its caption has been
  // changed to the closing one by then.
  done(btnCancel->text() == Msg(kMsgBuildClose) ? mrOk : mrCancel);
}

void TfrmBuild::reject() {
  if (!building_) QDialog::reject();
}

void TfrmBuild::closeEvent(QCloseEvent* event) {
  if (building_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// The double click on the status bar is consumed here. The mouse release in the error pane is
// passed on, so the text edit can finish its own handling; the press before it has already placed
// the cursor that ShowErrorLine reads.
bool TfrmBuild::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sBar && event->type() == QEvent::MouseButtonDblClick) {
    sBarDblClick();
    return true;
  }
  if (watched == memoErr->viewport() && event->type() == QEvent::MouseButtonRelease) memoErrClick();
  return QDialog::eventFilter(watched, event);
}

void TfrmBuild::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored. Running FormShow for them would clear the listing and the error pane.
  if (!event->spontaneous()) FormShow();
}

// --- The build run -----------------------------------------------------------------------

void TfrmBuild::ShowFailure(const QString& text) { AppMessageBox(text, kFileError, MB_OK | MB_ICONWARNING); }

bool TfrmBuild::RunBuild() {
  // BatFile_ supplies the folder and, if its first line starts with "PATH=", a path for the run:
  // "PATH=/opt/tools" gives "/opt/tools". The script that is run is the cl2620 or cl2520 one
  // chosen below.
  const QString line = FirstLine(NativePath(BatFile_));
  const QString pathPrefix = line.startsWith(QLatin1String("PATH=")) ? line.mid(5) : QString();

  const QString hex = BuildDir + QStringLiteral("User.Hex");
  QFile::remove(BuildDir + QStringLiteral("User.o"));
  // The existence of User.Hex is the one sign of success after the run. A file left from an
  // earlier build would pass for a new one, so the build stops if it cannot be deleted.
  if (QFileInfo::exists(hex) && !QFile::remove(hex)) {
    HexReady = 0;
    ckDownLoad->setChecked(false);
    ShowFailure(QStringLiteral("Can't delete ") + hex);
    memoErr->setPlainText(QStringLiteral("Can't delete ") + hex);
    return false;
  }
  BatName = Mcu2620 == 1 ? QStringLiteral("cl2620.Bat") : QStringLiteral("cl2520.Bat");

  // Handed to RunHiddenAndWait through the member and cleared afterwards, so that it applies to
  // this run alone.
  runPathPrefix_ = pathPrefix;
  // The result is not needed here: if the script could not be started, User.Hex, deleted above, is
  // still absent and the build counts as failed.
  RunHiddenAndWait(BatName, BuildDir + QStringLiteral("err.txt"));
  runPathPrefix_.clear();

  bool good = QFileInfo::exists(hex);
  QString copyFailure;
  // Copies the HEX file, and for flow pages the generated C source, beside the program under its
  // own name. In C-Code style User.c was itself made from the page's file, so it is not copied
  // back. After a failed HEX copy the source is not tried, and a failed copy makes the whole build
  // fail.
  if (good && !ProgFile.isEmpty()) {
    const QString hexCopy = ChangeFileExt(ProgFile, QStringLiteral(".Hex"));
    if (!CopyReplacing(hex, hexCopy)) copyFailure = hexCopy;
    const QString source = ChangeFileExt(ProgFile, QStringLiteral(".c"));
    if (copyFailure.isEmpty() && FlowStyle() && !CopyReplacing(BuildDir + QStringLiteral("User.c"), source))
      copyFailure = source;
    good = copyFailure.isEmpty();
  }
  if (good && misfits_ > 0) {
    // Built, but not for the board as it is set up.
    HexReady = 1;
    const QString note = LangNo == 0 ? QString::fromUtf8("ただし、I/O 設定に合わないブロックが %1 個あります。")
                                     : QStringLiteral("But %1 blocks do not fit the I/O setup.");
    AppMessageBox(Msg(kMsgBuildDone) + QStringLiteral("\r\n") + note.arg(misfits_), QStringLiteral("Warning!"),
                  MB_OK | MB_ICONWARNING);
  } else if (good) {
    HexReady = 1;
    AppMessageBox(Msg(kMsgBuildDone), QStringLiteral("Complete!"), MB_OK | MB_ICONINFORMATION);
  } else {
    HexReady = 0;
    ckDownLoad->setChecked(false);
    if (!copyFailure.isEmpty())
      ShowFailure(CodeGen::WriteFailureText(copyFailure));
    else
      AppMessageBox(Msg(kMsgBuildFailed), QStringLiteral("Warning!"), MB_OK | MB_ICONWARNING);
  }
  prgBar->hide();
  LoadErrorPane(BuildDir + QStringLiteral("err.txt"), true);
  return good;
}

// The bar shows activity, not measured progress: `advance`, which RunHidden gets as its callback,
// adds one step and stops at 100. On a failed start the bar stays visible until RunBuild hides it.
bool TfrmBuild::RunHiddenAndWait(const QString& file, const QString& outputFile) {
  prgBar->setMaximum(100);
  prgBar->setValue(0);
  prgBar->show();
  auto advance = [this] {
    if (prgBar->value() < prgBar->maximum()) prgBar->setValue(prgBar->value() + 1);
  };
  const HiddenRun run{QStringLiteral("/bin/sh"), {file}, BuildDir, outputFile, runPathPrefix_};
  const HiddenRunResult result = RunHidden(run, advance);
  if (result != HiddenRunResult::Finished) {
    AppMessageBox(QStringLiteral("Prosess Error!"), AppTitle, MB_OK);
    return false;
  }
  // The bar runs on to its end, 10 ms a step.
  QElapsedTimer clock;
  clock.start();
  // `next` grows by 10 from its last value, not from the current time, so late steps are caught
  // up: at 35 ms with `next` at 10, three passes in a row advance the bar. A bar at 40 needs 60
  // steps, about 600 ms.
  qint64 next = 10;
  while (prgBar->value() < prgBar->maximum()) {
    if (clock.elapsed() >= next) {
      advance();
      next += 10;
    }
    // Without this call the window would not repaint the moving bar or react to the system during
    // the loop.
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

void TfrmBuild::LoadErrorPane(const QString& path, bool toolOutput) {
  // The build output comes from the toolchain, which on Linux writes paths and
  // messages in UTF-8 (a Windows toolchain: CP932); V_Type.h is ours, CP932.
  QFile file(path);
  // A file that cannot be opened leaves the pane empty instead of showing the text from before.
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  QString text = toolOutput ? FromUtf8OrAnsi(bytes) : FromAnsi(bytes);
  memoErr->setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void TfrmBuild::ChooseBuildPath() {
  FileDialogCall call;
  call.title = QStringLiteral("Build Path");
  call.folder = ExtractFilePath(NativePath(BatFile_));
  call.fileName = NativePath(BatFile_);
  call.filter = QStringLiteral("Batch Files (B*.Bat);;All Files (*)");
  const QString chosen = AppFileDialog(call);
  // Cancelling changes nothing here; a choice updates BatFile_, the folder and both displays
  // before WriteIni runs with the new value.
  if (chosen.isEmpty()) return;
  BatFile_ = chosen;
  BuildDir = ExtractFilePath(NativePath(chosen));
  sBar->SetText(1, BuildDir);
  if (MainFrame) MainFrame->ShowBuildPath(BuildDir);
  WriteIni();
}

// The first double click unlocks the download box and shows the power-on box, and does no more
// than that. Later ones switch the error pane between the build output and V_Type.h, provided the
// pane is visible.
void TfrmBuild::sBarDblClick() {
  if (!ckDownLoad->isEnabled()) {
    ckDownLoad->setEnabled(true);
    ckPwrOnRun->show();
    return;
  }
  if (!memoErr->isVisible()) return;
  if (sBarTag == 0) {
    LoadErrorPane(BuildDir + QStringLiteral("V_Type.h"), false);
    sBarTag = 1;
  } else {
    LoadErrorPane(BuildDir + QStringLiteral("err.txt"), true);
    sBarTag = 0;
  }
}

void TfrmBuild::memoErrClick() { ShowErrorLine(); }

void TfrmBuild::ShowErrorLine() {
  const QTextCursor cursor = memoErr->textCursor();
  // Line and column count from 1, whereas Qt counts both from 0. This replaces the chip name,
  // which comes back at the next FormShow.
  sBar->SetText(0, QString::asprintf("%6d:%3d", cursor.blockNumber() + 1, cursor.positionInBlock() + 1));
  sBar->SetText(1, QString());
  const QString line = cursor.block().text();
  const int at = line.indexOf(QLatin1String("User.c:"));
  if (!line.contains(QLatin1String("Error:")) || at < 0) return;
  // 7 is the length of "User.c:". For "User.c:120:5: Error: x" the rest starts with "120", and
  // after the subtraction below the panel shows 119. Text that is no number, or a 0, gives 0.
  const QString rest = line.mid(at + 7);
  bool ok = false;
  int number = rest.section(QLatin1Char(':'), 0, 0).toInt(&ok);
  if (!ok) number = 0;
  if (number > 0) --number;
  sBar->SetText(1, QString::number(number));
}

// --- Sources ---------------------------------------------------------------------------------

bool TfrmBuild::WriteDefineHeader() {
  const QString path = BuildDir + QStringLiteral("V_Type.h");
  const QStringList lines = CodeGen::DefineHeaderLines(BoardSetup, ProductNo, ckPwrOnRun->isChecked());
  // A failure is reported in a message box and also kept in the error pane, which ShowResultView
  // opens after the click handler.
  if (CodeGen::SaveCodeLines(lines, path)) return true;
  const QString text = CodeGen::WriteFailureText(path);
  ShowFailure(text);
  memoErr->setPlainText(text);
  return false;
}

// Collects the settings, lets CodeGen do the generating and shows its outcome. The listing is
// shown on failure too, so the user sees how far it came.
bool TfrmBuild::GenerateBuildSource() {
  PageWindows pages;
  CodeGen::BuildSettings settings;
  settings.buildDir = BuildDir;
  settings.mainCaption = MainFrame ? MainFrame->MainCaption() : QString();
  settings.powerOnRun = ckPwrOnRun->isChecked();
  settings.curPage = CurPage;
  settings.productNo = ProductNo;
  QStringList misfitLines;
  // Called back during the generation below, possibly with more blocks than the question box can
  // name. It holds references to locals of this method, so `settings` must not outlive the call.
  settings.goOnWithMisfits = [&](const std::vector<SetupMisfit>& misfits) {
    for (const SetupMisfit& misfit : misfits) misfitLines << SetupMisfitLine(misfit);
    misfits_ = static_cast<int>(misfits.size());
    return GoOnWithMisfits(misfits_, misfitLines);
  };
  CodeGen::Listing listing(true, TAB_Spc_);
  CodeGen::BuildFailure failure;
  const bool ok = CodeGen::GenerateBuildSource(pages, settings, BoardSetup, listing, failure);
  memoBuild->setPlainText(listing.Text());
  // A stop chosen by the user gets no error box; the pane receives the full list of blocks
  // instead.
  if (failure.cancelled) {
    memoErr->setPlainText(MisfitHeading() + QLatin1Char('\n') + misfitLines.join(QLatin1Char('\n')));
  } else if (!ok) {
    ShowFailure(failure.text);
    memoErr->setPlainText(failure.text);
  }
  return ok;
}

bool TfrmBuild::GoOnWithMisfits(int count, const QStringList& lines) {
  // The box names the first blocks; the error pane lists them all when the
  // build is stopped.
  constexpr int kShown = 15;
  // With 18 blocks the box names the first 15 and adds "... and 3 more".
  QString text = MisfitHeading() + QStringLiteral("\r\n") + lines.mid(0, kShown).join(QStringLiteral("\r\n"));
  if (count > kShown) {
    const QString more = LangNo == 0 ? QString::fromUtf8("... ほか %1 個") : QStringLiteral("... and %1 more");
    text += QStringLiteral("\r\n") + more.arg(count - kShown);
  }
  text += QStringLiteral("\r\n\r\n") + (LangNo == 0 ? QString::fromUtf8("このままビルドしますか？「いいえ」でビルドを中止します。")
                                                   : QStringLiteral("Build them as they stand? \"No\" stops the build."));
  // Only Yes goes on; every other answer stops the build.
  return AppMessageBox(text, Msg(kMsgAttention), MB_YESNO | MB_ICONWARNING) == IDYES;
}

void TfrmBuild::GenerateFlowSource(QPlainTextEdit* memo) {
  if (memo == memoBuild) {
    GenerateBuildSource();
    return;
  }
  // Finds the page whose C view is `memo` and regenerates that view, keeping its scroll position.
  // A memo that belongs to no page is left alone, and the null test keeps a null memo from
  // matching a page that has no view.
  for (int p = 0; MainFrame && p < kMaxPages; ++p) {
    if (memo && MainFrame->PageCodeView(p) == memo) {
      CodeGen::Listing listing(true, TAB_Spc_);
      CodeGen::GenerateViewSource(MainFrame->PageSource(p), p, BoardSetup, listing);
      ShowListing(memo, listing);
      return;
    }
  }
}

void TfrmBuild::WriteSourceHeader(QPlainTextEdit* memo) {
  // The page's own code memo holds source the user goes on editing, so the listing flag is off for
  // it, just as AddCodeLine adds plain text there.
  const bool raw = MainFrame && memo == MainFrame->PageCodeMemo(CurPage);
  CodeGen::Listing listing(!raw, TAB_Spc_);
  CodeGen::SourceHeaderText header;
  header.viewOnly = MainFrame && memo == MainFrame->PageCodeView(CurPage);
  header.title = MainFrame ? MainFrame->PageSource(CurPage).caption : QString();
  header.mainCaption = MainFrame ? MainFrame->MainCaption() : QString();
  // BuildDir is empty until the dialog has been shown or a path chosen, while page windows may ask
  // for a header before that.
  header.buildDir = BuildDir.isEmpty() ? DefaultBuildDir() : BuildDir;
  CodeGen::WriteSourceHeader(header, BoardSetup, listing);
  memo->setPlainText(listing.Text());
}

void TfrmBuild::AddCodeLine(int level, const QString& text, QPlainTextEdit* memo) {
  if (MainFrame && memo == MainFrame->PageCodeMemo(CurPage)) {
    memo->appendPlainText(text);
    return;
  }
  // The number is the memo's line count plus one, padded to three digits: after 11 lines comes
  // "012|". The indent follows the number; for the page's code memo above, `level` is ignored.
  memo->appendPlainText(QString::asprintf("%03d|", MemoLineCount(memo) + 1) + CodeGen::IndentBlanks(level, TAB_Spc_) +
                        text);
}

bool TfrmBuild::CopyCodeSource(QPlainTextEdit* memo) {
  if (!WriteDefineHeader()) return false;
  const QString source = MainFrame ? MainFrame->PageSource(CurPage).filePath : QString();
  const QString target = BuildDir + QStringLiteral("User.c");
  QFile copy(target);
  // The order of the tests matters: no copy is tried without a source, and User.c is opened only
  // after it was written, so the listing shows the file that will be built.
  if (source.isEmpty() || !CopyReplacing(source, target) || !copy.open(QIODevice::ReadOnly)) {
    const QString text = QStringLiteral("Can't perform one of the following file operations: Open, Seek, Read, Close.\r\n") +
                         (source.isEmpty() ? target : source);
    AppMessageBox(text, kFileError, MB_OKCANCEL);
    memoErr->setPlainText(text);
    return false;
  }
  const QByteArray bytes = copy.readAll();
  QStringList lines;
  QByteArray line;
  auto flush = [&] {
    lines << QString::asprintf("%04d|", static_cast<int>(lines.size()) + 1) + QString::fromLatin1(line);
    line.clear();
  };
  for (int i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // Tabs become blanks of one indent level. Bytes outside 32..127 are left out of the listing
    // only; the copied file keeps them.
    if (c == '\t') {
      line += CodeGen::IndentBlanks(1, TAB_Spc_).toLatin1();
    } else if (c == '\r' || c == '\n') {
      // CR LF counts as one line end, a lone CR or LF as one each, so the line numbers match the
      // file.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      flush();
    } else if (c >= 32 && c <= 127) {
      line += static_cast<char>(c);
    }
  }
  // Adds a last line that has no line end: "a\r\nb" lists as "0001|a" and "0002|b". A file that
  // ends with a line end gets no extra empty line.
  if (!line.isEmpty()) flush();
  memo->setPlainText(lines.join('\n'));
  return true;
}
