#include "db/SqlExecutor.h"

#include "app/Log.h"
#include "db/DBUtils.h"
#include "platform/Exception.h"
#include "platform/dac/Script.h"

#include <QRegularExpression>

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

QString TUniSqlExecutor::MaskPasswords(const QString& SQL)
{
    // A password is a quoted name, a string literal (IDENTIFIED BY VALUES '...') or a word.
    static const QString secret = QStringLiteral(R"("(?:[^"]|"")*"?|'(?:[^']|'')*'?|[^\s;'"]+)");
    static const QRegularExpression identifiedBy(
        QStringLiteral(R"(\b(IDENTIFIED\s+BY\s+(?:VALUES\s+)?)(?:%1)(?:(\s+REPLACE\s+)(?:%1))?)").arg(secret),
        QRegularExpression::CaseInsensitiveOption);
    const QString mask = QStringLiteral("***");
    QString result;
    qsizetype last = 0;
    auto matches = identifiedBy.globalMatch(SQL);
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        result += SQL.mid(last, m.capturedStart() - last) + m.captured(1) + mask;
        if (m.capturedLength(2) > 0)
            result += m.captured(2) + mask;
        last = m.capturedEnd();
    }
    return result + SQL.mid(last);
}
