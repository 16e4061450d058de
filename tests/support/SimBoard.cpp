/*
 * Plays the robot board on the master side of a pseudo-terminal. One thread repeats a short cycle:
 * it takes the received bytes, assembles lines, hands them to the firmware or the loader depending
 * on the mode, and writes queued output that has come due. Tests change settings and read records
 * from their own thread, so the state they share with the loop is guarded by one mutex, which
 * public methods take and the private helpers expect to be held. The helpers at the end keep the
 * program's event loop running while a test waits.
 */
#include "tests/support/SimBoard.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "platform/Clock.h"
#include "platform/SerialPort.h"

namespace {

constexpr char kSoh = 0x01;
constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;

// Intel HEX: ':' and pairs of hex digits whose bytes sum to 0 modulo 256.
bool HexChecksumOk(const QByteArray& line) {
  // The shortest record is the colon plus five bytes: count, two address bytes, type and checksum,
  // so 11 characters. In ":00000001FF" the bytes sum to 0x100, whose low byte is 0.
  if (line.size() < 11 || (line.size() - 1) % 2 != 0) return false;
  unsigned sum = 0;
  for (int i = 1; i + 1 < line.size(); i += 2) {
    bool ok = false;
    sum += line.mid(i, 2).toUInt(&ok, 16);
    if (!ok) return false;
  }
  return (sum & 0xFF) == 0;
}

const int kDefaultValues[10] = {512, 1023, 0, 350, 1500, 255, 500, 499, 100, 900};

}  // namespace

QByteArray SimBoard::SensorLine(const int values[10], const char leds[3]) {
  QByteArray line;
  for (int i = 0; i < 10; ++i) {
    if (i > 0) line += ',';
    // Values are padded to four digits, so 512 for index 0 gives "CN1=0512".
    line += QByteArray("CN") + QByteArray::number(i + 1) + '=' + QByteArray::number(values[i]).rightJustified(4, '0');
  }
  line += ",LED:";
  line.append(leds, 3);
  return line;
}

QByteArray SimBoard::HexFile(int records) {
  QByteArray hex = ":020000040000FA\r\n";
  for (int r = 0; r < records; ++r) {
    const int address = r * 16;
    QByteArray line = QByteArray(":10") + QByteArray::number(address, 16).rightJustified(4, '0').toUpper() + "00";
    int sum = 0x10 + (address >> 8) + (address & 0xFF);
    for (int i = 0; i < 16; ++i) {
      const int byte = (r * 16 + i) & 0xFF;
      sum += byte;
      line += QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
    }
    // The checksum brings the total to a multiple of 256. Record 1 sums to 0x10 + 0x10 + 376 =
    // 408, which leaves 152, so it gets 104, or 68 in hex. The outer modulo turns 256 into 0 when
    // the sum is already a multiple.
    line += QByteArray::number((256 - sum % 256) % 256, 16).rightJustified(2, '0').toUpper();
    hex += line + "\r\n";
  }
  return hex + ":00000001FF\r\n";
}

SimBoard::SimBoard() {
  char name[256] = {};
  if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    // With no terminal the thread is never started, and IsOk reports the failure.
    master_ = slave_ = -1;
    return;
  }
  slavePath_ = QString::fromLocal8Bit(name);
  // Raw mode stops the terminal from echoing bytes and translating line ends. The master is made
  // non-blocking so that Poll can read until nothing is left, and a full buffer cannot stall Flush
  // while it holds the mutex.
  struct termios tio {};
  ::tcgetattr(slave_, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(slave_, TCSANOW, &tio);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

  // Filled before the thread starts, so no lock is needed here.
  streamLine_[0] = SensorLine(kDefaultValues, "101");
  streamLine_[1] = "D:045,090,090";
  streamLine_[2] = "P:0000";
  streamLine_[3] = "U:0123,0000,3000,0050";
  streamLine_[4] = "#Pixy:001,160,100,020,020 ";
  thread_ = std::thread([this] { Run(); });
}

SimBoard::~SimBoard() {
  stop_ = true;
  // The thread must have ended before the descriptors it polls are closed.
  if (thread_.joinable()) thread_.join();
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

unsigned SimBoard::Now() const { return TickCount(); }

// --- Knobs ---------------------------------------------------------------------------------------

void SimBoard::SetFirmwareBanner(const QByteArray& line) {
  std::lock_guard lock(mutex_);
  firmwareBanner_ = line;
}
void SimBoard::SetLoaderBanner(const QByteArray& line) {
  std::lock_guard lock(mutex_);
  loaderBanner_ = line;
}
void SimBoard::SetConnConfigLine(const QByteArray& line) {
  std::lock_guard lock(mutex_);
  connConfig_ = line;
}
void SimBoard::SetAnswerVer(bool answer) {
  std::lock_guard lock(mutex_);
  answerVer_ = answer;
}
void SimBoard::SetReplyDelay(int ms) {
  std::lock_guard lock(mutex_);
  replyDelay_ = ms;
}
void SimBoard::SetLoaderWait(int ms) {
  std::lock_guard lock(mutex_);
  loaderWait_ = ms;
}
void SimBoard::SetStreamLine(int report, const QByteArray& line) {
  std::lock_guard lock(mutex_);
  if (report >= 0 && report < 5) streamLine_[report] = line;
}
void SimBoard::SetStreamPeriod(int ms) {
  std::lock_guard lock(mutex_);
  streamPeriod_ = ms;
}
void SimBoard::LoseAcks(int count) {
  std::lock_guard lock(mutex_);
  loseAcks_ = count;
}
void SimBoard::SetHexReply(int lineIndex, const QByteArray& reply) {
  std::lock_guard lock(mutex_);
  // The index counts the records held in hexLines_, which restarts at 0 with the answer 'y' and
  // also with ClearRecords.
  hexReplies_[lineIndex] = reply;
}

void SimBoard::SetSentenceErrors(bool on) {
  std::lock_guard lock(mutex_);
  sentenceErrors_ = on;
}
void SimBoard::SetProgramTop(int top) {
  std::lock_guard lock(mutex_);
  programTop_ = top;
}

// --- Actions -------------------------------------------------------------------------------------

void SimBoard::Send(const QByteArray& bytes) {
  std::lock_guard lock(mutex_);
  Queue(bytes, 0);
}

void SimBoard::SendSplit(const QByteArray& bytes, int piece, int gapMs) {
  std::lock_guard lock(mutex_);
  int delay = 0;
  for (int i = 0; i < bytes.size(); i += piece, delay += gapMs) {
    // Each piece gets its own due time: five bytes in pieces of 2 with a gap of 10 go out at 0, 10
    // and 20 ms. The piece size is the loop's step, so it must be above zero.
    out_.emplace_back(Now() + static_cast<unsigned>(delay), bytes.mid(i, piece));
  }
}

void SimBoard::PressReset() {
  std::lock_guard lock(mutex_);
  StartLoader();
}

// The board's thread closes the master side itself: a close while its poll
// still holds the descriptor would hang the line up only after that poll.
void SimBoard::PullCable() {
  pull_ = true;
  // Waits for the board's thread to act, but gives up after 1000 short sleeps.
  for (int i = 0; i < 1000 && CurrentMode() != Mode::Unplugged; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SimBoard::Unplug() {
  std::lock_guard lock(mutex_);
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = -1;
  mode_ = Mode::Unplugged;
  out_.clear();
}

// --- Records -------------------------------------------------------------------------------------

SimBoard::Mode SimBoard::CurrentMode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}
QList<QByteArray> SimBoard::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}
QByteArray SimBoard::Bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}
QList<QByteArray> SimBoard::HexLines() const {
  std::lock_guard lock(mutex_);
  return hexLines_;
}
int SimBoard::YAnswers() const {
  std::lock_guard lock(mutex_);
  return yAnswers_;
}
bool SimBoard::RunReceived() const {
  std::lock_guard lock(mutex_);
  return runReceived_;
}
bool SimBoard::ReportOn(int report) const {
  std::lock_guard lock(mutex_);
  return report >= 0 && report < 5 && streamOn_[report];
}
void SimBoard::ClearRecords() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  bytes_.clear();
  hexLines_.clear();
  yAnswers_ = 0;
  runReceived_ = false;
}

// --- The board's loop ----------------------------------------------------------------------------

void SimBoard::Run() {
  // Named, so that a benchmark can tell the board's processor time from the program's.
  pthread_setname_np(pthread_self(), "SimBoard");
  while (!stop_) {
    // Handled at the top of the cycle, when this thread is not polling; the exchange also clears
    // the request, so one pull is carried out once.
    if (pull_.exchange(false)) Unplug();
    int fd;
    {
      // The descriptor is copied so that the mutex is not held during the poll, which would keep
      // tests waiting.
      std::lock_guard lock(mutex_);
      fd = master_;
    }
    if (fd < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    // The 2 ms timeout lets deadlines, reports and delayed replies be served even when no input
    // arrives.
    struct pollfd p {fd, POLLIN, 0};
    ::poll(&p, 1, 2);
    Poll();
  }
}

void SimBoard::Poll() {
  std::lock_guard lock(mutex_);
  if (master_ < 0) return;
  char buf[256];
  for (;;) {
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) TakeByte(buf[i]);
  }
  const unsigned now = Now();
  // The unsigned difference stays right when the tick counter wraps. With a deadline of 1000, tick
  // 1003 gives 3, so it has passed; tick 998 gives 0xFFFFFFFE, so it has not.
  if (mode_ == Mode::LoaderQuery && now - loaderDeadline_ < 0x80000000u) StartFirmware();
  if (mode_ == Mode::Firmware && now - nextStream_ < 0x80000000u) {
    for (int r = 0; r < 5; ++r)
      if (streamOn_[r]) out_.emplace_back(now, streamLine_[r] + "\r\n");
    // Counted from now rather than from the last due time, so missed periods are not made up in a
    // burst.
    nextStream_ = now + static_cast<unsigned>(streamPeriod_);
  }
  Flush();
}

void SimBoard::Flush() {
  const unsigned now = Now();
  while (!out_.empty() && master_ >= 0) {
    auto& [due, bytes] = out_.front();
    // Looking just at the front keeps the bytes in queue order: an undelayed entry waits behind a
    // delayed one queued before it.
    if (due - now < 0x80000000u && due != now) break;  // not due yet
    const ssize_t n = ::write(master_, bytes.constData(), static_cast<size_t>(bytes.size()));
    if (n < 0) break;  // the program is not reading: try again later
    if (n < bytes.size()) {
      // After a partial write the rest stays at the front and goes out in a later cycle.
      bytes.remove(0, static_cast<int>(n));
      break;
    }
    out_.pop_front();
  }
}

void SimBoard::Queue(const QByteArray& bytes, int delayMs) {
  out_.emplace_back(Now() + static_cast<unsigned>(delayMs), bytes);
}

void SimBoard::TakeByte(char c) {
  bytes_ += c;
  if (mode_ == Mode::LoaderQuery) {
    if (c == 'y') {
      ++yAnswers_;
      mode_ = Mode::LoaderReceive;
      // Starts the record index at 0 for this download.
      hexLines_.clear();
      lineBuf_.clear();
      Queue("\r\nPlease send [.hex] file.\r\n", replyDelay_);
    }
    return;
  }
  if (mode_ == Mode::LoaderDone) {
    if (c == 'R') {
      runReceived_ = true;
      StartFirmware();
    }
    return;
  }
  if (c == '\r' || c == '\n' || c == kEtx) {
    // An empty buffer yields no line, so CR LF ends one line and not two.
    if (!lineBuf_.isEmpty()) TakeLine(lineBuf_);
    lineBuf_.clear();
    return;
  }
  // A head byte is dropped just at the start of a line; later in the line it is kept as data.
  if ((c == kSoh || c == kStx) && lineBuf_.isEmpty()) return;
  lineBuf_ += c;
}

void SimBoard::TakeLine(const QByteArray& line) {
  // HEX records land here too, in addition to the loader's own list.
  lines_ += line;
  if (mode_ == Mode::Firmware) FirmwareLine(line);
  else if (mode_ == Mode::LoaderReceive) LoaderLine(line);
}

void SimBoard::FirmwareLine(const QByteArray& line) {
  if (line == "Ver") {
    if (!answerVer_) return;
    // Banner and connector line form one queue entry, so no report can come between them.
    QByteArray answer = firmwareBanner_ + "\r\n";
    if (!connConfig_.isEmpty()) answer += connConfig_ + "\r\n";
    Queue(answer, replyDelay_);
  } else if (line == "Reset") {
    StartLoader();
  } else if (line.size() == 4 && line[0] == 'S' && line[2] == ':' && line[1] >= '0' && line[1] <= '4') {
    // A last character other than '1' turns the report off.
    streamOn_[line[1] - '0'] = line[3] == '1';
  } else if (line == "B:?") {
    Queue(balance_ + "\r\n", replyDelay_);
  } else if (line.startsWith("B:") && line.size() == 13) {
    // The 13 characters are "B:" plus three groups of three with two commas, as in
    // "B:000,010,005". The digits themselves are not checked.
    balance_ = line;
    Queue(balance_ + "\r\n", replyDelay_);
  }
}

void SimBoard::LoaderLine(const QByteArray& line) {
  const int index = static_cast<int>(hexLines_.size());
  hexLines_ += line;
  auto error = [this](const char* plain, const char* sentence) {
    return "\r\n" + QByteArray(sentenceErrors_ ? sentence : plain) + "\r\n";
  };
  QByteArray reply = ".";
  // The order sets the priority: a scripted reply replaces the checks, and a lost acknowledgement
  // is counted just for a record that passed them.
  if (hexReplies_.contains(index)) {
    reply = "\r\n" + hexReplies_.value(index) + "\r\n";
  } else if (!line.startsWith(':')) {
    reply = error("format error", "Format error.");
  } else if (!HexChecksumOk(line)) {
    reply = error("checksum error", "Checksum error.");
  } else if (line.mid(7, 2) == "00" &&
             line.mid(3, 4).toInt(nullptr, 16) + line.mid(1, 2).toInt(nullptr, 16) > programTop_) {
    // Start plus length may equal the top but not exceed it. With a top of 0x1000, 16 bytes at
    // 0x0FF0 pass, while 16 bytes at 0x1000 reach 0x1010 and are refused.
    reply = error("address out of range", "Address error. out of range.");
  } else if (loseAcks_ > 0) {
    --loseAcks_;
    reply.clear();
  }
  if (!reply.isEmpty()) Queue(reply, replyDelay_);
  // The end record finishes the download whatever reply it got, even an error or none.
  if (line.size() >= 9 && line.mid(7, 2) == "01") mode_ = Mode::LoaderDone;
}

void SimBoard::StartLoader() {
  if (mode_ == Mode::Unplugged) return;
  for (bool& on : streamOn_) on = false;
  mode_ = Mode::LoaderQuery;
  // The reply delay is added so that the wait runs from when the prompt is due: 100 and 3000 give
  // 3100 ms.
  loaderDeadline_ = Now() + static_cast<unsigned>(replyDelay_ + loaderWait_);
  lineBuf_.clear();
  Queue("\r\n" + loaderBanner_ + "\r\nUpdate?(y/n):", replyDelay_);
}

void SimBoard::StartFirmware() {
  mode_ = Mode::Firmware;
  lineBuf_.clear();
  Queue(firmwareBanner_ + "\r\n", replyDelay_);
}

// --- Test helpers --------------------------------------------------------------------------------

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  // Every caller waits for something that must happen; a sanitized build on a
  // loaded machine may take several times longer, and a generous deadline costs
  // nothing when the condition comes in time.
  constexpr unsigned kLoadFactor = 5;
  // A timeout of 2000 therefore allows 10000 ms.
  const unsigned limit = static_cast<unsigned>(timeoutMs) * kLoadFactor;
  const unsigned start = TickCount();
  while (!done()) {
    // One last check catches a condition met during the final round of events.
    if (TickCount() - start > limit) return done();
    ProcessMessagesOnce(2);
  }
  return true;
}

void PumpFor(int ms) {
  const unsigned start = TickCount();
  while (TickCount() - start < static_cast<unsigned>(ms)) ProcessMessagesOnce(2);
}

ScopedPortMap::ScopedPortMap(QMap<QString, QString> ports)
    : ports_(std::make_shared<QMap<QString, QString>>(std::move(ports))) {
  // The handler shares the map, so a later Set affects following lookups. Names are upper-cased
  // when looked up but not in the constructor, so its keys must already be in upper case.
  auto ports_copy = ports_;
  SetPortDeviceMap([ports_copy](const QString& name) { return ports_copy->value(name.toUpper()); });
}

ScopedPortMap::~ScopedPortMap() { SetPortDeviceMap(nullptr); }

void ScopedPortMap::Set(const QString& name, const QString& path) { ports_->insert(name.toUpper(), path); }
