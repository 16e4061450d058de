/*
 * Converts between QString and the bytes of text files, in CP932 through iconv and in UTF-8
 * through Qt. Pure ASCII skips iconv in both directions. Other text goes through in buffer-sized
 * pieces, and what cannot be converted is replaced and skipped so that the loop reaches the end.
 * Detecting an encoding builds on the same conversions, by checking whether the bytes survive a
 * round trip.
 */
#include "platform/Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace {

// iconv descriptors are opened once and reused; the conversions run on the UI
// thread, the mutex only guards against a test calling from elsewhere.
struct Converter {
  iconv_t handle;
  std::mutex lock;
  Converter(const char* to, const char* from) : handle(iconv_open(to, from)) {}
  ~Converter() {
    // iconv_open reports failure as -1, which must not be closed.
    if (handle != reinterpret_cast<iconv_t>(-1)) iconv_close(handle);
  }
};

Converter& Decoder() {
  // UTF-16LE is named with its byte order so that iconv writes no byte-order mark; the units are
  // then used directly as QString characters.
  static Converter c("UTF-16LE", "CP932");
  return c;
}
Converter& Encoder() {
  static Converter c("CP932", "UTF-16LE");
  return c;
}

}  // namespace

QString FromAnsi(const char* bytes, int length) {
  if (length <= 0) return QString();
  // Plain ASCII needs no converter.
  bool ascii = true;
  for (int i = 0; i < length; ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) { ascii = false; break; }
  if (ascii) return QString::fromLatin1(bytes, length);

  Converter& c = Decoder();
  // A descriptor carries conversion state, so only one conversion may use it at a time.
  std::lock_guard<std::mutex> guard(c.lock);
  QString out;
  out.reserve(length);
  char* in = const_cast<char*>(bytes);
  size_t inLeft = static_cast<size_t>(length);
  char16_t buffer[512];
  while (inLeft > 0) {
    char* outPtr = reinterpret_cast<char*>(buffer);
    size_t outLeft = sizeof buffer;
    // iconv moves the pointers and lowers the counts itself. E2BIG only means that the buffer is
    // full, and the next round goes on from there.
    size_t r = iconv(c.handle, &in, &inLeft, &outPtr, &outLeft);
    out.append(QStringView(buffer, (sizeof buffer - outLeft) / 2));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // An invalid or cut-off sequence: one replacement character, skip a byte.
      out.append(QChar(0xFFFD));
      ++in;
      --inLeft;
      // Puts the descriptor back in its initial state before the next byte is tried.
      iconv(c.handle, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

QString FromAnsi(const QByteArray& bytes) { return FromAnsi(bytes.constData(), bytes.size()); }

QString FromUtf8OrAnsi(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // Assigning to a QString makes the decoding happen; hasError() means nothing before that.
  QString text = utf8.decode(bytes);
  return utf8.hasError() ? FromAnsi(bytes) : text;
}

QByteArray ToAnsi(const QString& text, bool* held) {
  if (held) *held = true;
  bool ascii = true;
  for (QChar ch : text)
    if (ch.unicode() >= 0x80) { ascii = false; break; }
  if (ascii) return text.toLatin1();

  Converter& c = Encoder();
  std::lock_guard<std::mutex> guard(c.lock);
  QByteArray out;
  // Enough for two bytes per UTF-16 unit, the longest CP932 character.
  out.reserve(text.size() * 2);
  char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.constData()));
  size_t inLeft = static_cast<size_t>(text.size()) * 2;
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t r = iconv(c.handle, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<int>(sizeof buffer - outLeft));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // A character CP932 cannot hold (or half a surrogate pair).
      out.append('?');
      if (held) *held = false;
      const QChar* at = reinterpret_cast<const QChar*>(in);
      // A whole surrogate pair is skipped at once, so an emoji becomes one '?' and not two. A lone
      // half skips 2 bytes.
      int skip = (at->isHighSurrogate() && inLeft >= 4) ? 4 : 2;
      in += skip;
      inLeft -= skip;
      iconv(c.handle, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

// A character CP932 cannot hold counts as the one byte of its '?'.
int AnsiLength(const QString& text) { return ToAnsi(text).size(); }

namespace {
bool ValidUtf8(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);  // decoded only once made a string
  return !utf8.hasError();
}
}  // namespace

TextEncoding DetectTextEncoding(const QByteArray& bytes) {
  if (bytes.startsWith(kUtf8Bom)) return TextEncoding::Utf8Bom;
  // Valid UTF-8 alone does not decide. ASCII comes back unchanged and counts as CP932, while E3 81
  // 82 reads as one character and a cut-off byte, which returns as '?' and so means UTF-8.
  if (ValidUtf8(bytes) && ToAnsi(FromAnsi(bytes)) != bytes) return TextEncoding::Utf8;
  return TextEncoding::Ansi;
}

QString DecodeText(const QByteArray& bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::Ansi) return FromAnsi(bytes);
  // Stateless and without dropping a mark: a U+FEFF inside the text stays.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  return utf8.decode(bytes);
}

QByteArray EncodeText(const QString& text, TextEncoding encoding, bool* held) {
  if (encoding == TextEncoding::Ansi) return ToAnsi(text, held);
  // Writes no mark for Utf8Bom either; the caller puts kUtf8Bom in front.
  QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
  QByteArray out = utf8.encode(text);
  if (held) *held = !utf8.hasError();  // half a surrogate pair
  return out;
}

QString TextEncodingName(TextEncoding encoding) {
  return encoding == TextEncoding::Ansi ? QStringLiteral("Shift-JIS") : QStringLiteral("UTF-8");
}
