/*
 * Builds generated C in a folder and examines what comes out. HostCompile copies the build folder
 * to a temporary directory, adds V_Type.h and User.c and calls RunBuildScript, which judges the
 * run by its exit code and its HEX file. MissingDefines compiles nothing: it searches the C text
 * for calls and looks up the defines they need. ParseIntelHex turns HEX text into bytes by
 * address, and HexImage strings those bytes together.
 */
#include "tests/support/HostBuild.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "tests/support/TestEnv.h"

bool CopyBuildFolder(const QString& folder) {
  const QDir source(InstallDir() + QStringLiteral("Build/Build_V190617"));
  if (!QDir().mkpath(folder)) return false;
  for (const QString& name : source.entryList(QDir::Files)) {
    // QFile::copy does not overwrite, so a file left from an earlier copy has to go first.
    QFile::remove(folder + "/" + name);
    if (!QFile::copy(source.filePath(name), folder + "/" + name)) return false;
  }
  return true;
}

QStringList MissingDefines(const QByteArray& userC, const QByteArray& typeH) {
  QSet<QString> defined;
  // The name ends at the first white space: "#define CN3_OUT 1" enters CN3_OUT in the set.
  for (const QString& line : QString::fromLatin1(typeH).split(QStringLiteral("\r\n")))
    if (line.startsWith(QLatin1String("#define "))) defined << line.mid(8).section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
  // A use, by the text it calls, and the defines that serve it (%1: the CN number).
  struct Use {
    const char* call;
    QStringList defines;
  };
  // Where a define contains %1, its pattern must capture the connector number as group 1. Several
  // defines in one row are alternatives, and one of them is enough.
  const Use uses[] = {
      {R"(\b[sg]et_Lat\(CN(\d+))", {"CN%1_OUT", "CN%1_OUTH"}},
      {R"(\bcn(\d+)_servo\()", {"CN%1_SERVO"}},
      {R"(\bget_temp\(gAD\[CN(\d+)\]\))", {"CN%1_THM"}},
      {R"(\bget_ping\(CN(\d+)\))", {"PING_CN%1"}},
      {R"(\blcd_\w+\()", {"USE_LCD"}},
      {R"(\bpwm_out\(|\bgPwm\[)", {"USE_MCB"}},
      {R"(\b[sg]et_Uss\()", {"USE_USS"}},
      {R"(\b\w+_vxk5830\()", {"USE_VXK5830"}},
      {R"(pixy\w*\()", {"USE_PIXY"}},
      {R"(\b\w+_hmc\()", {"USE_HMC"}},
      {R"(\b\w+_dir\()", {"USE_DIR"}},
      {R"(\b\w+_bno\()", {"USE_BNO"}},
      {R"(\bsub_io_\w+\()", {"USE_SUBIO"}},
  };
  QStringList missing;
  for (const QString& line : QString::fromLatin1(userC).split(QStringLiteral("\r\n"))) {
    // Lines that start with a comment, such as the header with its CN names, are not uses.
    if (line.trimmed().startsWith(QLatin1String("//"))) continue;
    for (const Use& use : uses) {
      auto matches = QRegularExpression(QString::fromLatin1(use.call)).globalMatch(line);
      while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        QStringList wanted;
        // For set_Lat(CN9, HIGH) the captured 9 gives CN9_OUT and CN9_OUTH; with neither defined,
        // the entry reads "CN9_OUT / CN9_OUTH". Names without %1 skip arg(), which would warn
        // about the missing place marker.
        for (const QString& d : use.defines) wanted << (d.contains(QLatin1String("%1")) ? d.arg(m.captured(1)) : d);
        if (std::none_of(wanted.begin(), wanted.end(), [&](const QString& d) { return defined.contains(d); }))
          missing << wanted.join(QStringLiteral(" / "));
      }
    }
  }
  return missing;
}

HostBuildResult RunBuildScript(const QString& folder, const QString& script) {
  HostBuildResult r;
  QProcess p;
  // The script's name is relative, so the shell finds it only with this folder as its working
  // directory.
  p.setWorkingDirectory(folder);
  p.setStandardOutputFile(folder + QStringLiteral("/err.txt"));
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("/bin/sh"), {script});
  // False after 60 seconds or when the shell did not start; either way r.ok becomes false.
  const bool finished = p.waitForFinished(60000);
  r.output = QString::fromLocal8Bit(ReadFileBytes(folder + QStringLiteral("/err.txt")));
  r.hex = ReadFileBytes(folder + QStringLiteral("/User.Hex"));
  // An exit code of 0 is not enough: an empty HEX result also counts as a failed build.
  r.ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && !r.hex.isEmpty();
  return r;
}

HostBuildResult HostCompile(const QByteArray& userC, const QStringList& defines) {
  // The directory is deleted when this function returns, so the output and the HEX bytes are read
  // into the result before that.
  QTemporaryDir dir;
  const QString folder = dir.path();
  if (!CopyBuildFolder(folder)) return {};
  // Written after the copy, so that the generated text is what the script finds under these two
  // names.
  WriteFileBytes(folder + QStringLiteral("/V_Type.h"), (defines.join(QStringLiteral("\r\n")) + "\r\n").toLatin1());
  WriteFileBytes(folder + QStringLiteral("/User.c"), userC);
  HostBuildResult r = RunBuildScript(folder);
  // A failed build carries its source along, as the folder will be gone when the message is read.
  if (!r.ok) r.output += QStringLiteral("\n--- User.c ---\n") + QString::fromLocal8Bit(userC);
  return r;
}

namespace {
int HexByte(const QByteArray& line, int at, bool* ok) {
  // Fewer than two characters left gives 0 and a cleared ok.
  if (at + 2 > line.size()) {
    *ok = false;
    return 0;
  }
  return line.mid(at, 2).toInt(ok, 16);
}
}  // namespace

bool ParseIntelHex(const QByteArray& hex, std::map<unsigned, unsigned char>* memory, QString* error) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  unsigned base = 0;
  bool sawEnd = false;
  int number = 0;
  // Splitting at the line feed leaves a carriage return on CR LF text, which trimmed() removes.
  for (QByteArray line : hex.split('\n')) {
    ++number;
    line = line.trimmed();
    if (line.isEmpty()) continue;
    if (sawEnd) return fail(QStringLiteral("data after the end record, line %1").arg(number));
    // The shortest record is a colon and ten digits, 11 characters. The colon also makes the
    // length of a whole record odd.
    if (line[0] != ':' || line.size() < 11 || line.size() % 2 == 0) return fail(QStringLiteral("bad record, line %1").arg(number));
    bool ok = true;
    const int count = HexByte(line, 1, &ok);
    // The count covers the data bytes alone: 16 of them need 11 + 32 = 43 characters.
    if (!ok || line.size() != 11 + 2 * count) return fail(QStringLiteral("bad length, line %1").arg(number));
    int sum = 0;
    for (int i = 1; i < line.size(); i += 2) sum += HexByte(line, i, &ok);
    if (!ok) return fail(QStringLiteral("bad digits, line %1").arg(number));
    // The last byte brings the sum of all bytes to a multiple of 256: in :02000000A05A04 it is 2 +
    // 160 + 90 + 4 = 256, whose low byte is 0.
    if ((sum & 0xFF) != 0) return fail(QStringLiteral("bad checksum, line %1").arg(number));
    const unsigned address = (HexByte(line, 3, &ok) << 8) | HexByte(line, 5, &ok);
    const int type = HexByte(line, 7, &ok);
    switch (type) {
      case 0:
        for (int i = 0; i < count; ++i)
          if (memory) (*memory)[base + address + i] = static_cast<unsigned char>(HexByte(line, 9 + 2 * i, &ok));
        break;
      case 1: sawEnd = true; break;
      case 4:
        if (count != 2) return fail(QStringLiteral("bad extended address, line %1").arg(number));
        // Data 0030 makes the base 0x300000, which is added to the address of the data records
        // after it until another record of this type comes.
        base = ((HexByte(line, 9, &ok) << 8) | HexByte(line, 11, &ok)) << 16;
        break;
      default: return fail(QStringLiteral("unexpected record type %1, line %2").arg(type).arg(number));
    }
  }
  // Text cut off between two records passes every check above; only the missing end record shows
  // it.
  if (!sawEnd) return fail(QStringLiteral("no end-of-file record"));
  return true;
}

QByteArray HexImage(const std::map<unsigned, unsigned char>& memory) {
  QByteArray bytes;
  // The map runs in address order. Bytes at addresses 0 and 4 end up side by side, so a position
  // in the result is not an address.
  for (const auto& [address, value] : memory) bytes.append(static_cast<char>(value));
  return bytes;
}
