#include "db/SqlExecutor.h"

#include "app/Log.h"
#include "db/DBUtils.h"
#include "platform/Exception.h"
#include "platform/dac/Script.h"

#include <algorithm>
#include <vector>

TUniSqlExecutor::TUniSqlExecutor() : Script(std::make_unique<dac::Script>())
{
    Script->setOnError([this](const dac::DatabaseError&, const dac::ScriptStatement& Statement) {
        Succeeded = false;
        FailedAt = QStringLiteral(" (statement %1, line %2)").arg(Statement.number).arg(Statement.line);
        return dac::Script::ErrorAction::Fail;
    });
}

TUniSqlExecutor::~TUniSqlExecutor() = default;

void TUniSqlExecutor::SetConnection(dac::Connection* Connection)
{
    this->Connection = Connection;
}

bool TUniSqlExecutor::Execute(const QString& SQL)
{
    TLog::GetGlobalLogger()->Debug(MaskPasswords(SQL));
    Succeeded = true;
    Script->setConnection(Connection);
    Script->setSql(SQL);
    try {
        Script->execute();
    } catch (const dac::DatabaseError& e) {
        if (Succeeded)
            throw; // not a statement's failure (no connection, say): the layer's own error
        raiseWithContext(e, {}, FailedAt);
    }
    if (Succeeded && Connection)
        ReconnectIfDBF(*Connection);
    return Succeeded;
}

namespace {

// The masking scans the raw text by hand, in linear steps, so that it cannot give up half way:
// every IDENTIFIED BY is found, inside comments and literals as well (masking too much is
// harmless; masking too little puts a password in the log).

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// The position after the blanks and comments that start at pos.
qsizetype skipTrivia(const QString& sql, qsizetype pos)
{
    const qsizetype n = sql.size();
    while (pos < n) {
        if (sql[pos].isSpace()) {
            ++pos;
        } else if (sql[pos] == u'-' && pos + 1 < n && sql[pos + 1] == u'-') {
            while (pos < n && sql[pos] != u'\n' && sql[pos] != u'\r')
                ++pos;
        } else if (sql[pos] == u'/' && pos + 1 < n && sql[pos + 1] == u'*') {
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), pos + 2);
            pos = close < 0 ? n : close + 2;
        } else {
            break;
        }
    }
    return pos;
}

// The end of keyword when it is the whole word at pos (any case), otherwise -1.
qsizetype keywordEnd(const QString& sql, qsizetype pos, QLatin1StringView keyword)
{
    const qsizetype end = pos + keyword.size();
    if (end > sql.size() || QStringView(sql).mid(pos, keyword.size()).compare(keyword, Qt::CaseInsensitive) != 0)
        return -1;
    if (end < sql.size() && isWordChar(sql[end]))
        return -1;
    return end;
}

// The end of the secret at pos: a quoted name or literal up to its closing quote (doubled
// quotes inside; the rest of the text when it is not closed), otherwise the run of
// characters up to a blank, ';' or quote. pos itself when nothing is there.
qsizetype secretEnd(const QString& sql, qsizetype pos)
{
    const qsizetype n = sql.size();
    if (pos >= n)
        return pos;
    const QChar quote = sql[pos];
    if (quote == u'"' || quote == u'\'') {
        qsizetype i = pos + 1;
        while (i < n) {
            if (sql[i] != quote) {
                ++i;
            } else if (i + 1 < n && sql[i + 1] == quote) {
                i += 2;
            } else {
                return i + 1;
            }
        }
        return n;
    }
    qsizetype i = pos;
    while (i < n && !sql[i].isSpace() && sql[i] != u';' && sql[i] != u'\'' && sql[i] != u'"')
        ++i;
    return i;
}

struct Range {
    qsizetype begin;
    qsizetype end;
};

// The secrets of the IDENTIFIED BY [VALUES] secret [REPLACE secret] that starts at pos.
void collectSecrets(const QString& sql, qsizetype pos, std::vector<Range>& secrets)
{
    qsizetype at = keywordEnd(sql, pos, QLatin1StringView("IDENTIFIED"));
    if (at < 0)
        return;
    at = keywordEnd(sql, skipTrivia(sql, at), QLatin1StringView("BY"));
    if (at < 0)
        return;
    at = skipTrivia(sql, at);
    if (const qsizetype values = keywordEnd(sql, at, QLatin1StringView("VALUES")); values >= 0)
        at = skipTrivia(sql, values);
    qsizetype end = secretEnd(sql, at);
    if (end == at)
        return;
    secrets.push_back({at, end});
    at = keywordEnd(sql, skipTrivia(sql, end), QLatin1StringView("REPLACE"));
    if (at < 0)
        return;
    at = skipTrivia(sql, at);
    end = secretEnd(sql, at);
    if (end > at)
        secrets.push_back({at, end});
}

} // namespace

QString TUniSqlExecutor::MaskPasswords(const QString& SQL)
{
    std::vector<Range> secrets;
    for (qsizetype i = 0; i < SQL.size(); ++i) {
        if ((SQL[i] == u'i' || SQL[i] == u'I') && (i == 0 || !isWordChar(SQL[i - 1])))
            collectSecrets(SQL, i, secrets);
    }
    // Secrets can overlap (a secret that is itself IDENTIFIED): each run of covered text
    // becomes one mask.
    std::sort(secrets.begin(), secrets.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
    const QString mask = QStringLiteral("***");
    QString result;
    qsizetype last = 0;
    for (size_t k = 0; k < secrets.size();) {
        const qsizetype begin = secrets[k].begin;
        qsizetype end = secrets[k].end;
        for (++k; k < secrets.size() && secrets[k].begin <= end; ++k)
            end = std::max(end, secrets[k].end);
        result.append(QStringView(SQL).mid(last, begin - last));
        result.append(mask);
        last = end;
    }
    result.append(QStringView(SQL).mid(last));
    return result;
}
