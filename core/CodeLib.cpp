/*
 * Cuts the lines of the C-code library into their parts, and takes apart and rebuilds the text of
 * a C-code block. ReadCodeLib decodes the whole file and hands it line by line to
 * ParseCodeLibLine, which moves one index from left to right over the type, code, value and
 * comment. The functions for block texts work on their argument alone and keep no state.
 */
#include "core/CodeLib.h"

#include <QFile>

#include "platform/Cp932.h"

namespace {

bool IsBlank(QChar c) { return c.unicode() <= u' '; }

int SkipBlanks(const QString& s, int i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

// Index of `c` from `from`, or the end of the text.
int UpTo(const QString& s, QChar c, int from) {
  const int at = s.indexOf(c, from);
  return at < 0 ? s.size() : at;
}

}  // namespace

std::optional<CodeLibEntry> ParseCodeLibLine(const QString& text) {
  const QString line = text.left(kCodeLibLineMax);
  if (line.isEmpty() || line[0].unicode() < u' ' || line[0] == u'/') return std::nullopt;

  CodeLibEntry e;
  const int space = line.indexOf(u' ');
  int i = space < 0 ? line.size() : space + 1;
  QString type = line.left(i);
  // The index already stands behind the first space here, so "const int x" gives "const " first
  // and then takes "int" up to the next space: the type becomes "const int".
  if (type.contains(QLatin1String("const")) || type.contains(QLatin1String("volatile"))) {
    const int end = UpTo(line, u' ', i);
    type += line.mid(i, end - i);
    i = end;
  }
  e.type = type.trimmed();

  i = SkipBlanks(line, i);
  const int codeEnd = UpTo(line, u'\t', i);
  e.code = line.mid(i, codeEnd - i).trimmed();

  // A run of TABs counts as one separator, because all blanks before the next column are skipped.
  i = SkipBlanks(line, codeEnd);
  const int thirdEnd = UpTo(line, u'\t', i);
  const QString third = line.mid(i, thirdEnd - i);
  if (third.contains(QLatin1String("//"))) {
    e.comment = third.trimmed();
  } else {
    e.value = third.trimmed();
    e.comment = line.mid(SkipBlanks(line, thirdEnd)).trimmed();
  }

  if (e.type.contains(QLatin1String("#define")))
    e.tab = CodeLibTab::Define;
  else if (e.code.contains(u'('))
    e.tab = CodeLibTab::Function;
  else
    e.tab = CodeLibTab::Variable;
  return e;
}

bool ReadCodeLib(const QString& path, std::vector<CodeLibEntry>& entries) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QString text = FromAnsi(file.readAll());
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  for (const QString& line : text.split(u'\n'))
    if (auto entry = ParseCodeLibLine(line)) entries.push_back(*entry);
  return true;
}

CodeText SplitCodeText(const QString& text) {
  const int at = text.indexOf(QLatin1String("\t// "));
  if (at < 0) return {text, QString()};
  // The 4 is the length of the searched TAB, two slashes and space; trimming the code removes the
  // two spaces JoinCodeText puts before them.
  return {text.left(at).trimmed(), text.mid(at + 4)};
}

QString JoinCodeText(const QString& code, const QString& comment) {
  return comment.isEmpty() ? code : code + kCodeCommentSeparator + comment;
}

QString BlankParameters(const QString& code) {
  QString text = code;
  for (int i = 0; i < text.size(); ++i) {
    const QChar open = text[i];
    if (open != u'(' && open != u'[') continue;
    const QChar close = open == u'(' ? u')' : u']';
    int j = i + 1;
    for (; j < text.size() && text[j] != close; ++j)
      if (open == u'[' || text[j] != u',') text[j] = u' ';
    // The first closing character ends the run: "f(a,b)" becomes "f( , )". Without one, the text
    // is blanked to its end.
    i = j;  // scanning goes on after the closing character
  }
  return text;
}

QString LibraryKey(const QString& codeText) {
  int at = codeText.indexOf(u'(');
  if (at < 0) at = codeText.indexOf(u'[');
  const QString key = at < 0 ? codeText : codeText.left(at);
  return key.isEmpty() ? QStringLiteral("wait_ms") : key;
}
