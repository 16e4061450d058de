#pragma once
// A page of the program: Main (0) or Sub-1..Sub-30, one MDI child window each.
// The flow style shows the blocks as a column of buttons on a large scrollable
// panel; the C-Code style shows the page's C text in a memo instead.
#include <QMdiSubWindow>
#include <QPointer>

#include <vector>

#include "core/PageDoc.h"
#include "core/PageLoad.h"
#include "core/QWeave.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QScrollBar;
class QSplitter;
class QWidget;
class TBlockButton;
class TCommandDialog;
class TLayoutPanel;
class TGridImage;
class TLineLabel;
class TPageBase;
class TStatusPanels;

// The controls that show one block: its line-number label, its structure
// button and, for the kinds that have one, its command button.
struct TBlockControls {
  TLineLabel* lblNo = nullptr;
  TBlockButton* btnStruct = nullptr;
  TBlockButton* btnCmd = nullptr;
};

class TfrmProg : public QMdiSubWindow {
  Q_OBJECT
 public:
  explicit TfrmProg(QWidget* owner);
  ~TfrmProg() override;

  int Tag = 0;  // page number, fixed at creation
  // The page as data: its blocks, its file and whether it holds changes. The
  // window shows it; every change of the blocks goes through it.
  TPageDoc Doc;
  // The document's records and modified flag under the page's own names.
  const std::vector<QWEAVE*>& Blocks = Doc.Blocks();
  bool& Modified = Doc.Modified;
  // Blocks on a flow page; on a C-Code page the lines of memoCode.
  int BlockCount() const;
  int CodeLines = 0;  // lines of memoCode, counted while the page shows C code
  // The controls of each block, in the order of Blocks; an entry stays empty
  // until the page is first shown.
  std::vector<TBlockControls> Controls;

  // Controls.
  TPageBase* pnlBase = nullptr;
  TLayoutPanel* pnlLayout = nullptr;
  TGridImage* imgGrid = nullptr;
  QScrollBar* scrVerBar = nullptr;
  QScrollBar* scrHorBar = nullptr;
  TStatusPanels* sBar = nullptr;
  QPlainTextEdit* memoCode = nullptr;
  QPlainTextEdit* memoCodeView = nullptr;
  QSplitter* splCodeView = nullptr;
  QMenu* ppEditMenu = nullptr;
  int ppEditMenuTag = 0;  // the block index the popup was opened for
  QAction* pmCnd = nullptr;
  QAction* pmCut = nullptr;
  QAction* pmCopy = nullptr;
  QAction* pmPaste = nullptr;
  QAction* pmDel = nullptr;
  QAction* pmErase = nullptr;
  QAction* pmCancel = nullptr;

  // Blocks and their controls.
  // A new block of `kind` at `index` (see TPageDoc::CreateBlock), the blocks
  // from `index` on moving one row down; an END takes `endKind` (kEndOfIf,
  // kEndOfWhile, kEndOfFor: the structure it closes) as its command number.
  void CreateBlock(int index, int kind, int endKind = 0);
  // A new block at `index` holding what its kind keeps of a record (a loaded
  // block), drawn with it.
  void CreateBlockFrom(int index, const QWEAVE& record);
  // Moves the controls of the blocks from `index` to the last one row down,
  // freeing the row at `index`; records and levels are not touched.
  void ShiftBlocksDown(int index);
  void RedrawBlock(int index);
  void SetBlockGlyph(int index);
  // Number of blocks: BlockCount on a flow page; 0 on a C-Code page, whose
  // BlockCount counts lines.
  int FlowCount() const;
  // Frees block i with its controls, the blocks below moving up (their levels
  // and rows are put right by RelayoutBlocks); closes the page a sub-program
  // call names first.
  void DeleteOneBlock(int index);
  // Every block deleted, BlockCount 0.
  void ClearPage();
  // Puts block i's controls where its index and level say.
  void PlaceBlock(int index);

  // The page's flow-program file (V_ProgFile.cpp). SavePage writes the page
  // to `path`; LoadPage replaces the blocks by those of the file (".Qwf" is
  // added to a path without extension). Both return false on failure. A file
  // loaded into the Main page brings its set-up along, one loaded into a sub
  // page never does (core/PageLoad.h).
  bool SavePage(const QString& path);
  bool LoadPage(const QString& path);
  bool LoadPage(const QString& path, LoadSetup setup);

  // Placing, removing and copying blocks (V_ProgEdit.cpp).
  bool CanInsert(int p, int kind) const;
  void InsertBlock(int p, int kind);
  // False when the user keeps a called sub-program page open (save question).
  bool DeleteBlock(int p);
  // Puts the controls of the blocks from p on where the document's relaid
  // blocks stand.
  void RelayoutBlocks(int p);
  bool CutBlocks(int p);
  bool CopyBlocks(int p);
  void PasteBlocks(int p);
  void MarkBlocks(int p);
  void UnmarkBlocks();

  // Handing a block to its command dialog (V_ProgHandOff.cpp, V_ProgHandOff2.cpp).
  // Block p, or null when p is no block of the page.
  QWEAVE* BlockAt(int p) const;
  // Puts `dialog` beside block p's structure button, inside the screen.
  void PlaceDialog(QWidget* dialog, int p);
  // Where PlaceDialog puts a dialog of `size` whose wished top left corner is
  // `wished`: 40 pixels above the screen's bottom at the lowest, within the
  // virtual desktop's width.
  static QPoint DialogPosition(QPoint wished, QSize size, int screenHeight, const QRect& desktop);
  // The fields an opener takes back from EditBuf after OK.
  enum CopyField : unsigned {
    kCopySno = 1,  // the dialog may change the kind: the glyph is redrawn too
    kCopyCno = 2,
    kCopyVal1 = 4,
    kCopyVal2 = 8,
    kCopyVal3 = 16,
    kCopyCmt = 32,
  };
  // The openers' common pattern: places and shows `dialog` for block p; on
  // OK copies `fields` from EditBuf into the block, redraws it and marks the
  // page modified; otherwise deletes the block when it is new (by default:
  // its command number is still 0). Returns whether OK was chosen.
  bool RunBlockDialog(TCommandDialog* dialog, int p, unsigned fields);
  bool RunBlockDialog(TCommandDialog* dialog, int p, unsigned fields, bool isNew);
  // The openers, one per dialog; EditBuf holds the block when they are called.
  void EditConditionBlock(int p);
  void EditSubProgBlock(int p);
  void EditRepeatBlock(int p);
  void EditSpeedBlock(int p);
  void EditTimerBlock(int p);
  void EditVarBlock(int p);
  void EditCodeBlock(int p);
  void EditLedBlock(int p);
  void EditOutCnBlock(int p);
  void EditLcdBlock(int p);
  void EditSensorBlock(int p);
  void EditDirBlock(int p);
  void EditPwmBlock(int p);
  void EditServoBlock(int p);
  void EditVXK5830Block(int p);
  void EditUssBlock(int p);
  void EditPixyBlock(int p);

  // Status texts and captions.
  void SetModified(bool flag);
  void SetPageCaption(const QString& name);
  // The page's file: kept in the document and shown in status panel 2.
  void ShowPath(const QString& path);
  void UpdateSaveButton();
  void ShowBlockPos(int index);
  void ShowCaretPos();
  void DrawGrid();
  void ShowLineNumbers();

  // Scrolls so that block `index` stands in the middle of the view.
  void ScrollToBlock(int index);
  // The page's status-bar texts.
  QString StatusText(int panel) const;

  // Width of a command button for a caption of measured width w.
  static int CommandButtonWidth(int textWidth);
  // Spaces a Tab key inserts at caret column x (0-based) with tab width t.
  static int TabSpaces(int column, int tabWidth);

  // Puts a new page where a new child window goes by default, in the place of
  // the frame's cascade that follows the `openBefore` pages already open (one
  // title bar further down and to the right for each), and sizes it from
  // there to fit the frame's work area.
  void PlaceNewPage(int openBefore);

  // Event handlers.
  void FormActivate();
  void scrVerBarChange();
  void scrHorBarChange();
  void memoCodeChange();
  void memoCodeClick();
  bool memoCodeKeyPress(QChar key);
  void memoCodeKeyUp(int key);
  void pnlLayoutClick(const QPoint& pos);  // pos in pnlLayout's coordinates
  void btnStructClick(int index);
  void btnCmdClick(int index);
  void ppEditMenuPopup();
  void pmCndClick();
  void pmCutClick();
  void pmCopyClick();
  void pmPasteClick();
  void pmDelClick();
  void pmEraseClick();
  void pmCancelClick();

  // Whether a long page operation (block creation, loading) is running; while
  // it runs, pending events are processed but the page cannot be closed.
  static bool Busy();

 signals:
  void LayoutClicked(int y);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void FormCreate();
  void SizeToFrame();
  static void ClosePageWhenFree(int page);
  // Whether a call of `page` that goes from this page closes that page: a
  // sub page other than this one. A file from another program may call the
  // number its page has here; the call goes, the page being edited stays.
  bool ClosesCalledPage(int page) const;
  void CloseCalledPage(int page);
  void ConnectEditMenu();
  void OpenEditMenu(int p, QPoint at);
  void SetMarks(int first, int last, bool down);
  // Whether any block of the page is held down as marked.
  bool HasMarks() const;
  bool ConfirmCalledPagesClose(int first, int last);
  void CreateBlockControls(int index);
  // Controls for the `count` blocks the document has just got at `first`.
  void ShowNewBlocks(int first, int count);
  // Frees the controls of blocks first..last (a sub-program call closing its
  // page first when `closeCalled`); hand-offs on them lose their block.
  void FreeBlocks(int first, int last, bool closeCalled);
  // Block i's controls on row `row`.
  void PlaceBlockOnRow(int index, int row);
  TBlockControls* ControlsOf(int index);
  void MaterializeControls();
  void ProcessPendingMessages();
  bool controlsLive_ = false;  // block controls exist (the page has been shown)
};

// A block handed to its command dialog, followed while the hand-off runs.
// The dialog's modal loop (and every wait inside it) lets other commands run;
// the block may move (insertions above it), be freed (deleted, its page
// cleared) or lose its page (closed). A page whose hand-off is running is
// closed only when the hand-off has ended.
class TBlockHandOff {
 public:
  TBlockHandOff(TfrmProg* page, int index);
  ~TBlockHandOff();
  TBlockHandOff(const TBlockHandOff&) = delete;
  TBlockHandOff& operator=(const TBlockHandOff&) = delete;

  // The block's index on its page now, or -1 when the block or its page is gone.
  int Index() const;
  // Whether a hand-off runs (on `page`, or on any page when null).
  static bool Running(const TfrmProg* page = nullptr);
  // The record is about to be freed: hand-offs on it lose their block.
  static void Forget(const QWEAVE* record);
  // Deletes `page`, already taken out of the page tables, now or, while a
  // hand-off on it runs, once the last one has ended.
  static void DeletePage(TfrmProg* page);

 private:
  QPointer<TfrmProg> page_;
  const QWEAVE* record_ = nullptr;
};

// RAII marker of a long page operation that processes events while it runs.
class TPageBusy {
 public:
  TPageBusy();
  ~TPageBusy();
  TPageBusy(const TPageBusy&) = delete;
  TPageBusy& operator=(const TPageBusy&) = delete;
};
