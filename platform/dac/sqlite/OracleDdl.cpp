// Oracle's forms of table and index definitions, rewritten for SQLite.
#include "platform/dac/sqlite/OracleDdl.h"

#include "platform/dac/SqlLexer.h"

#include <QList>

namespace dac::sqlite {

namespace {

// Each predicate returns false for an index past the last token, so lookahead at the end of a
// statement simply fails to match.
struct Words {
    QString text;
    QList<SqlToken> tokens; // without blanks and comments

    bool keyword(qsizetype i, QStringView word) const
    {
        return i < tokens.size() && isKeyword(text, tokens[i], word);
    }
    bool symbol(qsizetype i, QChar c) const
    {
        return i < tokens.size() && tokens[i].kind == SqlTokenKind::Symbol && text[tokens[i].begin] == c;
    }
    bool name(qsizetype i) const
    {
        return i < tokens.size() && (tokens[i].kind == SqlTokenKind::Word || tokens[i].kind == SqlTokenKind::QuotedName);
    }
    QString at(qsizetype i) const { return text.mid(tokens[i].begin, tokens[i].length()); }
};

QString moveIndexSchema(const Words& w, qsizetype i)
{
    if (w.keyword(i, u"UNIQUE"))
        ++i;
    if (!w.keyword(i, u"INDEX"))
        return w.text;
    ++i;
    if (w.keyword(i, u"IF") && w.keyword(i + 1, u"NOT") && w.keyword(i + 2, u"EXISTS"))
        i += 3;
    const qsizetype index = i;
    if (!w.name(index) || !w.keyword(index + 1, u"ON") || !w.name(index + 2) || !w.symbol(index + 3, QLatin1Char('.'))
        || !w.name(index + 4))
        return w.text;
    const SqlToken& schema = w.tokens[index + 2];
    const SqlToken& dot = w.tokens[index + 3];
    QString result = w.text;
    // The schema and its dot are removed first because they lie after the index name, so the
    // insert position stays valid: "CREATE INDEX ix ON s.t (a)" becomes "CREATE INDEX s.ix ON t
    // (a)".
    result.remove(schema.begin, dot.end - schema.begin);
    result.insert(w.tokens[index].begin, w.at(index + 2) + QLatin1Char('.'));
    return result;
}

QString localSysdate(const Words& w)
{
    // SQLite requires parentheses around a DEFAULT that is not a literal.
    static const QString now = QStringLiteral("(strftime('%Y-%m-%d %H:%M:%S','now','localtime'))");
    QString result = w.text;
    // Walking backwards keeps earlier token offsets valid while each replacement lengthens the
    // text; stopping above 0 leaves room for the DEFAULT before.
    for (qsizetype i = w.tokens.size() - 1; i > 0; --i) {
        if (w.keyword(i, u"SYSDATE") && w.keyword(i - 1, u"DEFAULT"))
            result.replace(w.tokens[i].begin, w.tokens[i].length(), now);
    }
    return result;
}

} // namespace

QString adaptOracleDdl(const QString& sql)
{
    Words w;
    w.text = sql;
    // Trivia are dropped so indices count only words and symbols, while offsets still point into
    // the original text.
    for (const SqlToken& token : tokenizeSql(sql, SqlDialect::SQLite)) {
        if (!token.isTrivia())
            w.tokens << token;
    }
    if (!w.keyword(0, u"CREATE"))
        return sql;
    if (w.keyword(1, u"TABLE"))
        return localSysdate(w);
    return moveIndexSchema(w, 1);
}

} // namespace dac::sqlite
