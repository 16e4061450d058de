#pragma once
// Text on disk is Shift-JIS with the Windows extensions (code page 932).
// In memory every text is a QString; these convert at the file boundary.
#include <QByteArray>
#include <QString>

// Bytes in CP932 -> text. Bytes that are not valid CP932 become U+FFFD, so a
// damaged file never stops a reader.
QString FromAnsi(const QByteArray& bytes);
QString FromAnsi(const char* bytes, int length);

// Bytes that may come from either side: as UTF-8 when they are valid UTF-8
// (what Linux tools write), else as CP932.
QString FromUtf8OrAnsi(const QByteArray& bytes);

// Text -> CP932 bytes. A character CP932 cannot hold becomes '?'; `held`
// (when given) tells whether every character was held.
QByteArray ToAnsi(const QString& text, bool* held = nullptr);

// Length of the text in CP932 bytes (what an 8-bit string would count).
int AnsiLength(const QString& text);

// The encoding a text file of the user's is kept in. Our own files are CP932;
// a file written elsewhere (a C file from a Linux editor) may be UTF-8, with or
// without a byte-order mark.
enum class TextEncoding { Ansi, Utf8, Utf8Bom };

// The encoding of a file's bytes: UTF-8 with a mark when they begin with the
// UTF-8 byte-order mark; UTF-8 when they are valid UTF-8 and would not come
// back unchanged through CP932; else CP932 (plain ASCII among them).
TextEncoding DetectTextEncoding(const QByteArray& bytes);
// Bytes in an encoding -> text. The byte-order mark is no part of the text:
// give the bytes after it.
QString DecodeText(const QByteArray& bytes, TextEncoding encoding);
// Text -> bytes in an encoding (without a byte-order mark); `held` as ToAnsi.
QByteArray EncodeText(const QString& text, TextEncoding encoding, bool* held = nullptr);
// The name of an encoding for the user ("Shift-JIS", "UTF-8").
QString TextEncodingName(TextEncoding encoding);
// The UTF-8 byte-order mark.
inline const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
