#pragma once
// Builds generated C with the installation's stand-in toolchain
// (install/Build/Build_V190617), as the build dialog does, and reads the HEX
// file it leaves.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

struct HostBuildResult {
  bool ok = false;     // the script ended with 0 and left User.Hex
  QString output;      // what it printed (err.txt)
  QByteArray hex;      // User.Hex
};

// Copies the stand-in build folder into `folder` (created when missing).
bool CopyBuildFolder(const QString& folder);

// Runs "/bin/sh <script>" in `folder`, output to err.txt.
HostBuildResult RunBuildScript(const QString& folder, const QString& script = QStringLiteral("cl2620.Bat"));

// Writes V_Type.h (the define lines) and User.c (CP932 bytes) into a fresh
// build folder and builds them.
HostBuildResult HostCompile(const QByteArray& userC, const QStringList& defines = {QStringLiteral("#define MCU_2620")});

// What the connectors and devices that User.c calls ask of V_Type.h and it
// lacks: one entry per use, its define ("CN3_OUT / CN3_OUTH" where either
// serves). Empty when the two files describe the same board.
QStringList MissingDefines(const QByteArray& userC, const QByteArray& typeH);

// Parses Intel HEX text: false on a malformed record, a wrong checksum or a
// missing end-of-file record. `memory` gets the data by absolute address.
bool ParseIntelHex(const QByteArray& hex, std::map<unsigned, unsigned char>* memory = nullptr,
                   QString* error = nullptr);

// The bytes of the image in address order (gaps left out).
QByteArray HexImage(const std::map<unsigned, unsigned char>& memory);
