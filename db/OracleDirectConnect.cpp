// Opening a direct Oracle connection whose name may be a SID or a service name.
#include "db/OracleDirectConnect.h"

#include "platform/Exception.h"

#include <QStringList>

QString OpenOracleDirect(const QString& Server, const std::function<void(const QString& Server)>& Open)
{
    try {
        Open(Server);
        return Server;
    } catch (const std::exception& e) {
        // The error is recognised by its code appearing in the message text. Any other failure of
        // the first attempt goes straight to the caller.
        if (!exceptionMessage(e).contains(QLatin1String("12505")))
            throw;
    }
    // For 'db1:1521:ORCL', hostPort is 'db1:1521' and name is 'ORCL'. Colons after the second stay
    // in name, and missing parts become empty.
    const QStringList parts = Server.split(QLatin1Char(':'));
    const QString hostPort = parts.value(0) + QLatin1Char(':') + parts.value(1);
    const QString name = parts.mid(2).join(QLatin1Char(':'));
    const QString asService = hostPort + QStringLiteral(":sn=") + name;
    try {
        Open(asService);
        return asService;
    } catch (const std::exception& e) {
        const QString message = exceptionMessage(e);
        if (message.contains(QLatin1String("01109")) || message.contains(QLatin1String("01017")))
            throw;
    }
    const QString asSid = hostPort + QStringLiteral(":sid=") + name;
    // Not caught, so a failure here reaches the caller.
    Open(asSid);
    return asSid;
}
