// tnsnames.ora: any file gives a list of names, none of them holding what separates names
// and descriptors.

#include "db/NetServiceNames.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("TNS_ADMIN", fuzzFolder().toLocal8Bit());
    qunsetenv("ORACLE_HOME");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    writeFuzzFile(fuzzPath(QStringLiteral("tnsnames.ora")), bytes);
    QStringList aliases;
    LoadTnsAliases(aliases);
    for (const QString& alias : aliases) {
        for (QChar c : alias)
            fuzzCheck(!c.isSpace() && c != u'=' && c != u'(' && c != u')' && c != u',',
                      "a name holds no blank, separator or parenthesis", alias);
    }
    return 0;
}
