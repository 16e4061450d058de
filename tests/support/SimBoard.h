#pragma once
// A simulated robot board on a pseudo-terminal. The program's real serial
// layer opens the slave side (SlavePath) as it would open a COM port; the
// board runs in a thread of its own on the master side and answers as the
// board's monitor firmware and boot loader do:
//
// Firmware (the robot program, the state after start and after "R"):
//   "Ver"        -> the firmware banner line, then the connector line when set
//   "Reset"      -> the boot loader starts (as PressReset)
//   "Sn:1"/"Sn:0" -> report n on/off: its line every StreamPeriod ms
//                   (S0 sensors "CN1=...", S1 compass "D:", S2 receiver "P:",
//                    S3 ultrasonic "U:", S4 camera "#Pixy:")
//   "B:?"        -> the stored motor balance "B:lll,rrr,sss"
//   "B:lll,rrr,sss" -> stores it and answers with it
// Boot loader:
//   start        -> CR LF, loader banner, CR LF, "Update?(y/n):"
//   byte 'y'     -> CR LF "Please send [.hex] file." CR LF; then every line
//                   received is a HEX record answered by '.' (or by an error
//                   line: not ':' -> "format error", bad checksum ->
//                   "checksum error", a data record reaching the program top
//                   -> "address out of range"; worded as sentences the lines
//                   are "Format error.", "Checksum error." and
//                   "Address error. out of range."); after the end-of-file
//                   record the loader waits for the byte 'R' and starts the
//                   firmware (banner).
//   no 'y' within LoaderWait ms -> the firmware starts (banner).
// Lines from the program may carry a head (SOH/STX) and end in CR, LF, CR LF
// or ETX.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

class SimBoard {
 public:
  enum class Mode { Firmware, LoaderQuery, LoaderReceive, LoaderDone, Unplugged };

  SimBoard();
  ~SimBoard();
  SimBoard(const SimBoard&) = delete;
  SimBoard& operator=(const SimBoard&) = delete;

  bool IsOk() const { return master_ >= 0 || mode_ == Mode::Unplugged; }
  QString SlavePath() const { return slavePath_; }

  // --- Knobs (any time) ---
  void SetFirmwareBanner(const QByteArray& line);  // default "HX9P Monitor Ver1.20"
  void SetLoaderBanner(const QByteArray& line);    // default "HX9P Loader2620 Ver2.00"
  void SetConnConfigLine(const QByteArray& line);  // sent after the banner on "Ver" (none by default)
  void SetAnswerVer(bool answer);                  // false: the board stays silent on "Ver"
  void SetReplyDelay(int ms);                      // before every answer (default 0)
  void SetLoaderWait(int ms);                      // the loader's wait for 'y' (default 3000)
  void SetStreamLine(int report, const QByteArray& line);  // the line of report n (0..4)
  void SetStreamPeriod(int ms);                    // default 20
  void LoseAcks(int count);                        // the next `count` HEX lines get no '.'
  void SetHexReply(int lineIndex, const QByteArray& reply);  // HEX line n (0-based) answered by this line
  void SetSentenceErrors(bool on);                 // error lines worded as sentences, with full stops
  void SetProgramTop(int top);                     // first load offset out of range (default 0x10000)

  // --- Actions ---
  void Send(const QByteArray& bytes);  // raw bytes (garbage, partial lines)
  void SendLine(const QByteArray& text) { Send(text + "\r\n"); }
  // The bytes in pieces of `piece` bytes, `gapMs` apart.
  void SendSplit(const QByteArray& bytes, int piece, int gapMs);
  void PressReset();  // the board's reset button: the loader starts
  void PullCable();   // the master side closes: the program's port hangs up

  // --- What the board saw ---
  Mode CurrentMode() const;
  QList<QByteArray> Lines() const;     // command lines, framing removed
  QByteArray Bytes() const;            // every byte received
  QList<QByteArray> HexLines() const;  // records received by the loader
  int YAnswers() const;                // 'y' bytes taken by the loader
  bool RunReceived() const;            // the loader got 'R'
  void ClearRecords();
  bool ReportOn(int report) const;

  // The default report lines.
  static QByteArray SensorLine(const int values[10], const char leds[3]);
  // A sound HEX file: an extended-address record, `records` data records of
  // 16 bytes from address 0, the end-of-file record; CR LF line ends.
  static QByteArray HexFile(int records);

 private:
  void Run();  // the board's thread, named "SimBoard"
  void Poll();
  void TakeByte(char c);
  void TakeLine(const QByteArray& line);
  void FirmwareLine(const QByteArray& line);
  void LoaderLine(const QByteArray& line);
  void StartLoader();
  void StartFirmware();
  void Unplug();
  void Queue(const QByteArray& bytes, int delayMs);  // caller holds the lock
  void Flush();
  unsigned Now() const;

  int master_ = -1;
  int slave_ = -1;  // held open so that the master side never sees the slave closed
  QString slavePath_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> pull_{false};

  mutable std::mutex mutex_;
  Mode mode_ = Mode::Firmware;
  QByteArray firmwareBanner_ = "HX9P Monitor Ver1.20";
  QByteArray loaderBanner_ = "HX9P Loader2620 Ver2.00";
  QByteArray connConfig_;
  bool answerVer_ = true;
  int replyDelay_ = 0;
  int loaderWait_ = 3000;
  int streamPeriod_ = 20;
  QByteArray streamLine_[5];
  bool streamOn_[5] = {};
  unsigned nextStream_ = 0;
  int loseAcks_ = 0;
  QMap<int, QByteArray> hexReplies_;
  bool sentenceErrors_ = false;
  int programTop_ = 0x10000;
  QByteArray balance_ = "B:000,010,005";
  unsigned loaderDeadline_ = 0;

  QByteArray lineBuf_;
  QList<QByteArray> lines_;
  QByteArray bytes_;
  QList<QByteArray> hexLines_;
  int yAnswers_ = 0;
  bool runReceived_ = false;
  std::deque<std::pair<unsigned, QByteArray>> out_;  // due tick, bytes
};

// Runs the application's events until `done` is true, or gives up some time
// after `timeoutMs` (callers name the time the event ordinarily takes).
bool PumpUntil(const std::function<bool()>& done, int timeoutMs);
// Runs the application's events for `ms` milliseconds.
void PumpFor(int ms);

// Maps port names to device paths for the life of the object; every other
// name has no device, so a test never touches the machine's real ports.
class ScopedPortMap {
 public:
  explicit ScopedPortMap(QMap<QString, QString> ports);
  ~ScopedPortMap();
  void Set(const QString& name, const QString& path);

 private:
  std::shared_ptr<QMap<QString, QString>> ports_;
};
