#pragma once
// The C-code library file and the text of a C-code block.
//
// Library file "C-CodeLib.Txt" (CP932), one entry a line:
//   <type words> <code><TAB><value><TAB><comment>
//   <type words> <code><TAB>// <comment>
// A line that begins with '/' or with a character below the space (an empty
// line, a TAB) is no entry. The type is the first word, and with "const" or
// "volatile" in it the next word too. An entry whose type holds "#define" is a
// define, else one whose code holds "(" a function, else a variable.
#include <QString>

#include <optional>
#include <vector>

enum class CodeLibTab : int { Function = 0, Define = 1, Variable = 2 };

struct CodeLibEntry {
  QString type;
  QString code;
  QString value;
  QString comment;
  CodeLibTab tab = CodeLibTab::Variable;
};

// Longest line the reader takes; the rest of a longer line is ignored.
constexpr int kCodeLibLineMax = 1022;

// One line of the library file; nothing for a line that is no entry.
std::optional<CodeLibEntry> ParseCodeLibLine(const QString& line);

// The entries of the file in order; false when it cannot be read.
bool ReadCodeLib(const QString& path, std::vector<CodeLibEntry>& entries);

// The text of a C-code block: the code, and a comment after "  \t// ".
inline const QString kCodeCommentSeparator = QStringLiteral("  \t// ");
struct CodeText {
  QString code;
  QString comment;
};
CodeText SplitCodeText(const QString& text);
QString JoinCodeText(const QString& code, const QString& comment);

// The code with its parameters blanked: between "(" and ")" every character
// but "," becomes a space, between "[" and "]" every character; the length
// stays the same.
QString BlankParameters(const QString& code);

// The name a code box text is looked up by in the library: the text before
// its first "(", else before its first "[", else the whole text; "wait_ms"
// for an empty text.
QString LibraryKey(const QString& codeText);
