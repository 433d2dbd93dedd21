// The masking of script logs: no password after IDENTIFIED BY reaches the log, whatever
// surrounds it and however long it is.
//
// The input is cut into pieces at NUL bytes; between two pieces stands a statement that sets
// a password made of a marker. The pieces never hold the marker's letter, so any marker in the
// masked text is a password that got through.

#include "db/SqlExecutor.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QStringList>

namespace {

const QChar markerLetter = QLatin1Char('Z');

QString password(int kind, int length)
{
    const QString secret = QString(length, markerLetter);
    switch (kind % 4) {
    case 0: return secret;
    case 1: return QLatin1Char('"') + secret + QStringLiteral("\"\"") + secret + QLatin1Char('"');
    case 2: return QStringLiteral("values '") + secret + QLatin1Char('\'');
    default: return secret + QStringLiteral(" replace \"") + secret + QLatin1Char('"');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QList<QByteArray> pieces = bytes.split('\0');
    QString script;
    int longPasswords = 0; // a few per input: more only make the script slow to build, not new
    for (int i = 0; i < pieces.size(); ++i) {
        QString piece = QString::fromUtf8(pieces[i]);
        piece.remove(markerLetter);
        script += piece;
        if (i + 1 < pieces.size()) {
            // The first byte of the next piece chooses the password's form and length.
            const uchar choice = pieces[i + 1].isEmpty() ? 0 : uchar(pieces[i + 1].front());
            const bool isLong = choice >= 0xF0 && longPasswords++ < 2;
            const int length = 1 + (choice >> 2) * (isLong ? 400 : 1);
            script += QStringLiteral("\nalter user u identified by ") + password(choice, length) + QStringLiteral(";\n");
        }
    }
    const QString masked = TUniSqlExecutor::MaskPasswords(script);
    fuzzCheck(!masked.contains(markerLetter), "no password reaches the log", masked);
    return 0;
}
