// The SQL lexer, the script splitter, the parameter scanner and the statement analysis of the
// sqlite backend, in both dialects.

#include "platform/dac/Script.h"
#include "platform/dac/SqlLexer.h"
#include "platform/dac/SqlParams.h"
#include "platform/dac/sqlite/SqliteStatementText.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void checkTokens(const QString& text, dac::SqlDialect dialect)
{
    // Holds where the next token must begin, starting at the text's first character.
    qsizetype at = 0;
    for (const dac::SqlToken& token : dac::tokenizeSql(text, dialect)) {
        // Each token must start where the previous one ended and be non-empty, so blanks and
        // comments must come out as tokens as well.
        fuzzCheck(token.begin == at && token.end > token.begin, "tokens follow each other without gaps",
                  QStringLiteral("token at %1..%2, expected at %3").arg(token.begin).arg(token.end).arg(at));
        at = token.end;
    }
    // An empty text yields no tokens, leaves at zero and so passes.
    fuzzCheck(at == text.size(), "the tokens cover the whole text");
}

void checkParams(const QString& text, dac::SqlDialect dialect)
{
    const dac::ParsedSql parsed = dac::parseSql(text, dialect);
    qsizetype after = 0;
    for (const dac::SqlParamRef& ref : parsed.refs) {
        // Length two or more means the colon plus at least one name character; after is the
        // previous marker's end, so markers may not overlap.
        fuzzCheck(ref.offset >= after && ref.length >= 2 && ref.offset + ref.length <= text.size(),
                  "markers lie in order inside the text");
        fuzzCheck(text.at(ref.offset) == QLatin1Char(':'), "a marker starts with a colon");
        fuzzCheck(ref.index >= 0 && ref.index < parsed.names.size(), "a marker names a known parameter");
        // The name is compared case-insensitively, so ":id" and ":ID" can both refer to one
        // parameter.
        fuzzCheck(text.mid(ref.offset + 1, ref.length - 1).compare(parsed.names[ref.index], Qt::CaseInsensitive) == 0,
                  "a marker's name is its parameter's name");
        after = ref.offset + ref.length;
    }
    for (const QString& name : parsed.names)
        fuzzCheck(parsed.indexOf(name) >= 0, "every parameter is found by its name", name);
    // Markers replaced by themselves give the text back.
    const QString same = parsed.withMarkers([&](int index) { return QLatin1Char(':') + parsed.names[index]; });
    // Only the length is compared: names match case-insensitively, so putting back the stored name
    // may change letter case but never the size.
    fuzzCheck(same.size() == text.size(), "markers replaced by themselves keep the text's length");
    // With the third argument false the text is parsed as a script, which must report no markers
    // at all.
    fuzzCheck(dac::parseSql(text, dialect, false).refs.isEmpty(), "a script has no parameters");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzzText(data, size);
    // Every check runs once per dialect, since the two may lex the same text differently.
    for (const dac::SqlDialect dialect : {dac::SqlDialect::Oracle, dac::SqlDialect::SQLite}) {
        checkTokens(text, dialect);
        checkParams(text, dialect);
        for (const dac::ScriptStatement& statement : dac::splitScript(text, dialect)) {
            fuzzCheck(!statement.sql.isEmpty(), "no statement is empty");
            fuzzCheck(statement.line >= 1, "a statement has a line");
        }
    }

    // Three columns that differ in name and flag, one with an empty name, are handed to the row
    // address query.
    const QList<dac::sqlite::QueryColumn> columns = {{QStringLiteral("ID"), false}, {QStringLiteral("PIC"), true},
                                                     {QString(), false}};
    // The result is not checked: only a crash or a sanitizer report counts here.
    dac::sqlite::rowAddressQuery(text, columns, QStringLiteral("rowid"));
    if (const auto target = dac::sqlite::writeTarget(text)) {
        // When a write target is found, its end must fall in the range 1 to the text's length, and
        // each parameter key must be at least 1 with a non-empty column.
        fuzzCheck(target->end > 0 && target->end <= text.size(), "a statement's end lies inside the text");
        for (auto it = target->parameterColumns.cbegin(); it != target->parameterColumns.cend(); ++it)
            fuzzCheck(it.key() >= 1 && !it.value().isEmpty(), "a parameter fills some column");
    }
    // Called only to catch crashes on any text.
    dac::sqlite::unquoteName(text);
    return 0;
}
