/*
 * Finds the local Oracle client's tnsnames.ora and lists the net service names declared in it.
 * GetOracleHome and GetTnsAdmin read the Oracle home's recorded values. TnsNamesCandidates turns
 * those values and the configured client library into an ordered list of paths, and
 * GetTnsNamesPath picks the first path that is an existing file. LoadTnsAliases reads that file
 * without its '#' comment lines and passes the text to aliasesOf, which tokenizes it and keeps the
 * names written before each '=' at parenthesis depth zero. Nothing is cached, so every call reads
 * the settings and the file again.
 */
#include "db/NetServiceNames.h"

#include "app/Log.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/dac/Configuration.h"
#include "platform/os/OracleHome.h"
#include "platform/os/PathRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <vector>

namespace {

// The file name appended to every candidate folder.
const QString tnsNamesFile = QStringLiteral("tnsnames.ora");

// One lexical unit. A Symbol token always holds exactly one character, which isSymbol relies on
// when it reads text.at(0).
struct Token {
    enum Kind { Identifier, Number, String, Symbol };
    Kind kind;
    QString text;
};

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool startsIdentifier(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// '$' and '#' may continue a name but cannot start one, so 'A#1' is a single identifier.
bool continuesIdentifier(QChar c)
{
    return c.isLetter() || isAsciiDigit(c) || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Identifiers, digit runs, quoted strings ('...' or "...", the quote doubled inside) and single
// characters as symbols. Blanks, control characters and /* ... */ comments give no tokens; an
// unterminated string or comment runs to the end of the text.
std::vector<Token> tokenize(const QString& text)
{
    std::vector<Token> tokens;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // Every code point up to 0x20 counts as blank, so tabs, line breaks and other control
        // characters only separate tokens.
        if (c.unicode() <= 0x20) {
            ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment swallows the rest of the text: end is -1, so i jumps to n.
            i = end < 0 ? n : end + 2;
        } else if (startsIdentifier(c)) {
            const qsizetype start = i;
            while (i < n && continuesIdentifier(text.at(i)))
                ++i;
            tokens.push_back({Token::Identifier, text.mid(start, i - start)});
        } else if (isAsciiDigit(c)) {
            const qsizetype start = i;
            while (i < n && isAsciiDigit(text.at(i)))
                ++i;
            tokens.push_back({Token::Number, text.mid(start, i - start)});
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // The token keeps its quotes, and a doubled quote stays inside it, so 'it''s' is one
            // String token of seven characters.
            const qsizetype start = i++;
            while (i < n) {
                if (text.at(i) != c) {
                    ++i;
                } else if (i + 1 < n && text.at(i + 1) == c) {
                    i += 2;
                } else {
                    ++i;
                    break;
                }
            }
            tokens.push_back({Token::String, text.mid(start, i - start)});
        } else {
            tokens.push_back({Token::Symbol, QString(c)});
            ++i;
        }
    }
    return tokens;
}

bool isSymbol(const Token& token, char symbol)
{
    return token.kind == Token::Symbol && token.text.at(0) == QLatin1Char(symbol);
}

// The names before "=" outside all parentheses. A name is glued together from the identifiers,
// numbers and "-" between two such "="; ".WORLD" is left out.
QStringList aliasesOf(const QString& text)
{
    QStringList aliases;
    QString alias;
    // depth counts open parentheses. Only tokens at depth 0 can belong to a name, so everything
    // inside a description is ignored.
    int depth = 0;
    Token previous{Token::Symbol, QString()};
    for (const Token& token : tokenize(text)) {
        if (isSymbol(token, '('))
            ++depth;
        else if (isSymbol(token, ')'))
            --depth;
        else if (isSymbol(token, '=') && depth == 0) {
            // Each top-level '=' closes the name gathered since the previous one, even an empty
            // one: 'A = (...) = (...)' gives 'A' and then an empty name.
            aliases << alias;
            alias.clear();
        }
        // Quoted strings and symbols other than '-' are skipped, and so is the '.' itself, which
        // is added back before the next part. For example, 'sales-1.WORLD = (...)' gives 'sales-1'
        // and 'hr.example = (...)' gives 'hr.example'; WORLD is matched in any case.
        if (depth == 0
            && (token.kind == Token::Identifier || token.kind == Token::Number || isSymbol(token, '-'))) {
            if (previous.kind == Token::Symbol && previous.text == QLatin1String(".")) {
                if (token.text.toUpper() != QLatin1String("WORLD"))
                    alias += QLatin1Char('.') + token.text;
            } else {
                alias += token.text;
            }
        }
        previous = token;
    }
    return aliases;
}

// The text of the file without its comment lines (first non-blank character "#").
QString readWithoutCommentLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(file.errorString());

    // Only opening and reading raise FileError here; the decoding step raises nothing.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    QStringList kept;
    for (const QString& line : SplitLines(text)) {
        // The line is trimmed before the test, so indented comment lines are dropped too. A '#'
        // that follows other text on a line is kept.
        if (!Trim(line).startsWith(QLatin1Char('#')))
            kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

} // namespace

QString ReadOracleRegValue(const QString& ValueName)
{
    return oracleHomeSource().value(ValueName);
}

QString GetOracleHome()
{
    // Backslashes in the recorded value become '/', matching the path rules of the other
    // functions.
    return QDir::fromNativeSeparators(ReadOracleRegValue(QStringLiteral("ORACLE_HOME")));
}

QString GetTnsAdmin()
{
    QString folder = ReadOracleRegValue(QStringLiteral("TNS_ADMIN"));
    // The environment is consulted only when the recorded value is empty.
    if (folder.isEmpty())
        folder = qEnvironmentVariable("TNS_ADMIN");
    return QDir::fromNativeSeparators(folder);
}

QStringList TnsNamesCandidates()
{
    QStringList candidates;
    const QString tnsAdmin = GetTnsAdmin();
    if (!tnsAdmin.isEmpty())
        candidates << JoinPathName(tnsAdmin, tnsNamesFile);
    const QString home = GetOracleHome();
    if (!home.isEmpty()) {
        candidates << JoinPathName(home, QStringLiteral("network/admin/") + tnsNamesFile);
        candidates << JoinPathName(home, QStringLiteral("net80/admin/") + tnsNamesFile);
    }
    // An Instant Client has no home: its network/admin lies beside the library.
    const QString library = dac::configuration().oracleClientLibrary;
    if (!library.isEmpty()) {
        const QFileInfo info(library);
        // The setting may name the library file or its folder. For '/opt/ic/libclient.so' the
        // candidate is '/opt/ic/network/admin/tnsnames.ora'.
        const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
        candidates << JoinPathName(folder, QStringLiteral("network/admin/") + tnsNamesFile);
    }
    return candidates;
}

QString GetTnsNamesPath()
{
    for (const QString& candidate : TnsNamesCandidates()) {
        // isFile is false for folders and missing paths, so a folder named tnsnames.ora is passed
        // over.
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

void LoadTnsAliases(QStringList& List)
{
    // Cleared first, so every early return leaves List empty.
    List.clear();
    const QString path = GetTnsNamesPath();
    if (path.isEmpty())
        return;
    QString text;
    try {
        text = readWithoutCommentLines(path);
    } catch (const FileError& e) {
        TLog::GetGlobalLogger()->Log(
            llWarn, QStringLiteral("Cannot read the net service names from \"%1\": %2").arg(path, e.message()));
        return;
    }
    List = aliasesOf(text);
}

QString JoinPathName(const QString& Folder, const QString& FileName)
{
    // Folder.back() is read only after the emptiness test. ('/etc/oracle', 'tnsnames.ora') gives
    // '/etc/oracle/tnsnames.ora', and ('', 'x.ora') gives 'x.ora'.
    if (Folder.isEmpty() || os::isDirSeparator(Folder.back()))
        return Folder + FileName;
    return Folder + QLatin1Char('/') + FileName;
}
