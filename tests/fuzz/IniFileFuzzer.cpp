// The INI reader and writer on any file: every value read is written back unchanged, and a
// write touches no other key.

#include "platform/IniFile.h"
#include "platform/Text.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QFile>
#include <QHash>
#include <QPair>

namespace {

using Entries = QHash<QPair<QString, QString>, QString>;

// Each look-up scans the file, so checking every key of a long input costs the square of its
// lines; the first keys show what the reader does as well as all of them.
constexpr qsizetype kCheckedEntries = 256;

// (section, key) -> value for the first kCheckedEntries keys the reader sees; the first of
// repeated keys and sections wins.
Entries entriesOf(const IniFile& ini)
{
    Entries entries;
    for (const QString& section : ini.sections()) {
        for (const QString& key : ini.keys(section)) {
            if (entries.size() == kCheckedEntries)
                return entries;
            const auto id = qMakePair(section.toLower(), key.toLower());
            if (!entries.contains(id))
                entries.insert(id, ini.readString(section, key));
        }
    }
    return entries;
}

QString describe(const QString& section, const QString& key, const QString& expected, const QString& read)
{
    return QStringLiteral("[%1] %2: expected \"%3\", read \"%4\"").arg(section, key, expected, read);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = fuzzPath(QStringLiteral("settings.ini"));
    writeFuzzFile(path, bytes);

    IniFile original(path);
    const Entries before = entriesOf(original);
    for (const QString& section : original.sections())
        original.sectionValues(section);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        original.readBool(it.key().first, it.key().second, false);
        original.readInteger(it.key().first, it.key().second, 0);
    }

    // A value read from a file, written under a new key, reads back the same. The values go to
    // one fresh file under keys of their own, read once at the end.
    const QString section = QStringLiteral("Written");
    const QString key = QStringLiteral("Value");
    const QString copyPath = fuzzPath(QStringLiteral("copy.ini"));
    QFile::remove(copyPath);
    QList<QPair<QString, QString>> written;
    {
        IniFile copy(copyPath);
        for (auto it = before.cbegin(); it != before.cend() && written.size() < 8; ++it) {
            written.append(qMakePair(key + QString::number(written.size()), it.value()));
            copy.writeString(section, written.last().first, it.value());
        }
    }
    const IniFile copy(copyPath);
    for (const auto& [copyKey, value] : written) {
        const QString read = copy.readString(section, copyKey);
        fuzzCheck(read == value, "a value read is written back unchanged", describe(section, copyKey, value, read));
    }

    // Any text written into the file reads back as one trimmed line, and every other key keeps
    // its value.
    const QString text = QString::fromUtf8(bytes.left(200));
    // The original was only read so far: it writes what a fresh reader of the file would.
    original.writeString(section, key, text);
    QString expected = text;
    expected.replace(QLatin1String("\r\n"), QLatin1String(" "));
    expected.replace(QLatin1Char('\n'), QLatin1Char(' '));
    expected.replace(QLatin1Char('\r'), QLatin1Char(' '));
    expected = Trim(expected);
    const IniFile reread(path);
    const QString read = reread.readString(section, key);
    fuzzCheck(read == expected, "a written value reads back as one trimmed line", describe(section, key, expected, read));
    const Entries after = entriesOf(reread);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() == qMakePair(section.toLower(), key.toLower()))
            continue;
        const QString now = after.value(it.key());
        fuzzCheck(now == it.value(), "a write leaves the other keys alone",
                  describe(it.key().first, it.key().second, it.value(), now));
    }
    return 0;
}
