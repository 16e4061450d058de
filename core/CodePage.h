#pragma once
// The text of a C-Code page: its comment header (title, build folder and the
// I/O set-up, so that the set-up travels with the file), the template of a new
// page, and reading and writing the file (CP932, CR LF).
//
//   //--------...                       rule: "//" and 80 hyphens
//   // Title: Main - [ Line.c ]
//   // Build:VELMOR Q-Weave for HX9P  [ Ver.20190706 ] - [ Build_V190617 ]
//   //--------...
//   // SetupVal:111111-110000-000000,cmt:
//   // CN01:Ball                        ten connector names
//   //--------...
//   #include "V_Main.h"                 four includes
//   //--------...
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/SetupData.h"
#include "platform/Cp932.h"

// What the header of a C file says about the set-up. Columns are counted in
// CP932 bytes, as the file holds them.
struct CodeHeaderValues {
  bool hasSetup = false;  // a "SetupVal:" line was found
  int val[3] = {};        // a field that is no number reads as its default
  QString cmt;            // at most 255 bytes
  bool nameSet[kConnCount] = {};
  QString name[kConnCount];  // at most 255 bytes each
};

// Reads the lines from the first one on until a line begins with "#include".
// A "SetupVal:" line (columns 4..12) gives the values (13..18, 20..25, 27..32)
// and the comment (from 38); a "CN" line (columns 4..5) gives the name (from 9)
// of connector n (6..7; 1 when no number). A connector number outside 1..10 is
// ignored; a later line wins over an earlier one.
CodeHeaderValues ReadCodeHeader(const QStringList& lines);

// The set-up record a header line gives: cno 8 when val2 / 10 is not 0, else 7.
TSetupRec SetupRecFromHeader(const CodeHeaderValues& header);

// The text with its header rewritten as `header` (the header writer's lines):
// only the lines the header writer produced are replaced, each where it
// stands; a line of the new header that the old one lacks is put where it
// belongs among them. Every other line stays where it was: a note above the
// header, an include of the user's among or below the header's includes.
// The old header runs from the top to the rule after its first include that
// `header` holds too (to its last such include when no rule follows); a set-up
// or connector-name line in it that finds no place in the new header is an
// old header's and goes, since it would be read back. A text without the
// header's includes has no header: the new one goes on top.
QStringList WithNewCodeHeader(const QStringList& lines, const QStringList& header);


// The page calls the timer interrupt: a line holds "void user_sub_30(void)".
bool TextHasInterruptSub(const QString& text);

// The lines of a text as a memo holds them (no extra line for a final line end).
QStringList TextLines(const QString& text);

// How a C file is written back: in the encoding it was read in (a UTF-8 file
// keeps its byte-order mark), and every line that still reads as it was read
// with the bytes it was read from, so that the lines the user did not touch
// come back byte for byte (also where CP932 has two codes for a character, or
// a byte that was no character). A new page's file is CP932.
struct CodeFileForm {
  TextEncoding encoding = TextEncoding::Ansi;
  // The bytes of the file's lines by their text; a text on several lines
  // keeps the bytes of each, in order.
  QHash<QString, QList<QByteArray>> lineBytes;
};

// Reads a C file: CP932 or UTF-8 (DetectTextEncoding), CR LF, LF or CR line
// ends. False with the reason when it cannot be read. `form` (when given)
// gets what writing the text back needs.
bool ReadCodeFile(const QString& path, QString& text, QString* error = nullptr, CodeFileForm* form = nullptr);

struct CodeWriteResult {
  bool written = false;
  int unheldLine = -1;  // the first line (from 0) the encoding cannot hold: nothing written
  QString error;        // why the file could not be written
  explicit operator bool() const { return written; }
};
// Writes the lines with CR LF as `form` says (a new page's form when none is
// given), the previous file kept on failure. When a line holds a character
// the encoding cannot hold, nothing is written. Once written, `form`
// describes the file as it now is.
CodeWriteResult WriteCodeFile(const QString& path, const QStringList& lines, CodeFileForm* form = nullptr);

// The file's modification time (invalid when there is no file).
QDateTime FileAge(const QString& path);
// Whether the file at `path` was changed after `stamp` (never for an invalid
// stamp, which stands for a page that no file has been read into yet).
bool FileChangedSince(const QString& path, const QDateTime& stamp);
