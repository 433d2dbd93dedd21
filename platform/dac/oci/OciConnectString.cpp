/*
 * Turns the connection's server text into the text the Oracle client library is given to reach a
 * server, and turns a connect-mode option into an OCI session-mode flag. connectStringFor either
 * passes the text through or splits a host:port:name form into three pieces. It checks each piece
 * against a fixed character set with consistsOf and builds a connect descriptor from them. Both
 * functions report bad input by throwing DatabaseError.
 */
#include "platform/dac/oci/OciConnectString.h"

#include "platform/dac/DatabaseError.h"

#include <QStringList>

namespace dac::oci {

namespace {

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// True only for non-empty text whose every character is an ASCII letter or digit or appears in
// extra. An empty piece, such as the host in ":1521:ORCL", fails.
bool consistsOf(const QString& text, QStringView extra)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!isAsciiLetterOrDigit(c) && !extra.contains(c))
            return false;
    }
    return true;
}

} // namespace

QString connectStringFor(const QString& server, bool direct)
{
    const QString text = server.trimmed();
    // Without Direct, only text with two or more colons is parsed. "db1:1521:ORCL" is parsed,
    // while "orcl" and "db1:1521/orcl" are returned as given, untrimmed.
    if (!direct && text.count(u':') < 2)
        return server;

    const QString form = QStringLiteral(
        "The server \"%1\" is not of the form host:port:SID, host:port:sn=SERVICE or host:port:sid=SID")
                             .arg(server);
    const QStringList pieces = text.split(u':');
    if (pieces.size() != 3)
        throw DatabaseError(form);
    const QString& host = pieces[0];
    const QString& port = pieces[1];
    QString name = pieces[2];
    QString key = QStringLiteral("SID");
    // The prefix is matched without regard to case and then cut off, so "db1:1521:SN=pdb1" yields
    // SERVICE_NAME=pdb1. A name with no prefix stays a SID.
    if (name.startsWith(QLatin1String("sn="), Qt::CaseInsensitive)) {
        key = QStringLiteral("SERVICE_NAME");
        name = name.mid(3);
    } else if (name.startsWith(QLatin1String("sid="), Qt::CaseInsensitive)) {
        name = name.mid(4);
    }

    if (!consistsOf(host, u".-_"))
        throw DatabaseError(QStringLiteral(
            "%1: the host may hold only letters, digits, '.', '-' and '_'").arg(form));
    bool portIsNumber = false;
    const int portNumber = port.toInt(&portIsNumber);
    // Both checks are needed: the digit check refuses signs and blanks, and toInt refuses values
    // too large for an int. "01521" passes and is written as 1521.
    if (!consistsOf(port, u"") || !portIsNumber || portNumber < 1 || portNumber > 65535)
        throw DatabaseError(QStringLiteral("%1: the port must be a number from 1 to 65535").arg(form));
    if (!consistsOf(name, u"_.$#-"))
        throw DatabaseError(QStringLiteral(
            "%1: the SID or service name may hold only letters, digits, '_', '.', '$', '#' and '-'")
                                .arg(form));

    // The time-outs keep an unreachable host from holding the logon for minutes.
    return QStringLiteral("(DESCRIPTION=(CONNECT_TIMEOUT=20)(TRANSPORT_CONNECT_TIMEOUT=10)"
                          "(ADDRESS=(PROTOCOL=TCP)(HOST=%1)(PORT=%2))(CONNECT_DATA=(%3=%4)))")
        .arg(host, QString::number(portNumber), key, name);
}

ub4 sessionModeFor(const QString& connectMode)
{
    QString mode = connectMode.trimmed().toLower();
    // "cmSYSDBA" and "sysdba" both become "sysdba". A bare "cm" becomes empty and so means the
    // default mode.
    if (mode.startsWith(QLatin1String("cm")))
        mode = mode.mid(2);
    if (mode.isEmpty() || mode == QLatin1String("normal"))
        return OCI_DEFAULT;
    if (mode == QLatin1String("sysdba"))
        return OCI_SYSDBA;
    if (mode == QLatin1String("sysoper"))
        return OCI_SYSOPER;
    if (mode == QLatin1String("sysasm"))
        return OCI_SYSASM;
    if (mode == QLatin1String("sysbackup"))
        return OCI_SYSBKP;
    if (mode == QLatin1String("sysdg"))
        return OCI_SYSDGD;
    if (mode == QLatin1String("syskm"))
        return OCI_SYSKMT;
    throw DatabaseError(QStringLiteral("Unknown connect mode \"%1\"").arg(connectMode));
}

} // namespace dac::oci
