#pragma once
// Message-list files: one screen text a line, "[nnn]:text", in CP932.
//
// Reading: a line is read as at most 255 bytes including its line end (the
// rest of a longer line is a line of its own); only a line that starts with
// "[" is a message line; its characters 2 to 4 are the number (leading blanks
// allowed, anything else counts as 0) and only 1..159 are taken; its text
// starts at the 7th character; a later line with the same number wins.
//
// Writing: a separator, "// " and the language's title, a separator, then
// "[nnn]:text" for 1 up to one past the last non-empty message, where an empty
// message is written as its number line followed by a separator (a divider
// between groups of messages), and a closing separator. Lines end in CR LF.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/Globals.h"

using LangTexts = QString[kMsgCount];

// Texts of a list file's bytes; entries outside 1..159 stay empty.
void ParseLangList(const QByteArray& bytes, LangTexts& texts);
// The bytes the writer produces for a language (0 Japanese, 1 English).
QByteArray LangListBytes(int lang, const LangTexts& texts);

// The language's column title: "日本語" or "English".
QString LangTitle(int lang);

// The longest message text, in CP932 bytes, that the reader takes back whole:
// its 255 bytes a line less the "[nnn]:" in front of the text.
constexpr int kMaxMessageBytes = 249;
// Whether a message line of `text` reads back whole.
bool MessageFitsLine(const QString& text);

// Both list files moved into `folder` (ending in a separator), each keeping
// its own file name.
void ListFilesIn(const QString& folder, QString (&files)[2]);
// The files a save of both lists into `folder` would replace that are not
// the current lists themselves: another project's lists, for example.
QStringList OtherListFilesIn(const QString& folder);

// Empties MsgTbl[lang] and fills it from LangFile[lang]; false (table left
// empty, nothing reported) when the file cannot be opened or lang is no
// language.
bool LoadLangList(int lang);
// Writes MsgTbl[lang] to LangFile[lang] anew; false (the old file kept, `error`
// saying why) when it cannot be written whole.
bool WriteLangList(int lang, QString* error = nullptr);

// Text of message n for a caption of the main window: the current language's
// text, else the other language's, else a built-in English caption for the
// main menu and the top bar. Without its message lists the program still shows
// menus that can be read and clicked.
QString CaptionText(int n);
