// Reading and writing INI settings and task files: sections, keys and values.
#include "platform/IniFile.h"

#include "platform/Exception.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// The look-ups below run over every line for every key read: they work on views and allocate
// nothing.

bool isSectionLine(QStringView line)
{
    const QStringView t = TrimmedView(line);
    return t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'));
}

QStringView sectionName(QStringView line)
{
    const QStringView t = TrimmedView(line);
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    return TrimmedView(t.sliced(1, close - 1));
}

bool isComment(QStringView line)
{
    const QStringView t = TrimmedView(line);
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// The key of a "key=value" line; empty for lines that hold no key.
QStringView keyOf(QStringView line)
{
    if (isComment(line) || isSectionLine(line))
        return {};
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QStringView() : TrimmedView(line.first(eq));
}

// The value of a "key=value" line.
QString valueOf(QStringView line)
{
    return TrimmedView(line.sliced(line.indexOf(QLatin1Char('=')) + 1)).toString();
}

// Splits "key=value"; false for lines that hold no key.
bool splitKeyLine(const QString& line, QString* key, QString* value)
{
    const QStringView name = keyOf(line);
    if (name.isEmpty())
        return false;
    *key = name.toString();
    if (value)
        *value = valueOf(line);
    return true;
}

// One value must stay on one line: every line break becomes one blank.
QString oneLine(const QString& value)
{
    QString out = value;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return out;
}

QString tooLarge(qint64 size)
{
    return QStringLiteral("it is larger than %1 MiB (%2 bytes)").arg(kMaxSettingsFileBytes / (1024 * 1024)).arg(size);
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The text of a settings file: one leading byte-order mark is dropped, any further U+FEFF is
// text of the first line and stays (save() writes it back behind a mark of its own).
QString settingsText(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        bytes = bytes.sliced(kUtf8Bom.size());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

FileError cannotRead(const QString& fileName, const QString& problem)
{
    return FileError(QStringLiteral("Cannot read \"%1\": %2.").arg(fileName, problem));
}

} // namespace

QString SettingsFileProblem(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (info.isDir())
        return QStringLiteral("it is a folder");
    if (!info.isFile())
        return QStringLiteral("it is not a regular file");
    if (info.size() > kMaxSettingsFileBytes)
        return tooLarge(info.size());
    return {};
}

void CheckSettingsFile(const QString& fileName)
{
    const QString problem = SettingsFileProblem(fileName);
    if (!problem.isEmpty())
        throw cannotRead(fileName, problem);
}

QByteArray ReadSettingsFile(const QString& fileName)
{
    CheckSettingsFile(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, file.errorString()));
    // Read no more than the limit allows, even when the file grew since it was checked; read in
    // pieces, since one read of the whole limit would set that much memory aside for any file.
    // The first piece is the size the file has now, plus one byte to see it grew; a piece that
    // comes back shorter than asked ends the file.
    constexpr qint64 kPiece = 64 * 1024;
    qint64 pieceSize = qMin(file.size(), kMaxSettingsFileBytes) + 1;
    QByteArray bytes;
    while (bytes.size() <= kMaxSettingsFileBytes) {
        const qint64 asked = qMin<qint64>(pieceSize, kMaxSettingsFileBytes + 1 - bytes.size());
        const QByteArray piece = file.read(asked);
        if (file.error() != QFileDevice::NoError)
            throw FileError(QStringLiteral("Cannot read file \"%1\": %2").arg(fileName, file.errorString()));
        bytes += piece;
        if (piece.size() < asked)
            break;
        pieceSize = kPiece;
    }
    if (bytes.size() > kMaxSettingsFileBytes)
        throw cannotRead(fileName, tooLarge(file.size()));
    return bytes;
}

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName))
{
    if (!QFileInfo::exists(fileName_))
        return;
    lines_ = SplitLines(settingsText(ReadSettingsFile(fileName_)));
}

IniFile::Range IniFile::findSection(const QString& section) const
{
    Range range;
    for (int i = 0; i < lines_.size(); ++i) {
        if (!isSectionLine(lines_[i]))
            continue;
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (sectionName(lines_[i]).compare(section, Qt::CaseInsensitive) == 0)
            range.header = i;
    }
    if (range.header >= 0)
        range.end = int(lines_.size());
    return range;
}

int IniFile::findKey(const Range& range, const QString& key) const
{
    if (range.header < 0)
        return -1;
    for (int i = range.header + 1; i < range.end; ++i) {
        const QStringView name = keyOf(lines_[i]);
        if (!name.isEmpty() && name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int i = findKey(findSection(section), key);
    if (i < 0)
        return defaultValue;
    return valueOf(lines_[i]);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    const QString value = readString(section, key);
    if (value.isEmpty())
        return defaultValue;
    return value.at(0) == QLatin1Char('1');
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    const int value = readString(section, key).toInt(&ok);
    return ok ? value : defaultValue;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString line = key + QLatin1Char('=') + oneLine(value);
    const Range range = findSection(section);
    if (range.header < 0) {
        if (!lines_.isEmpty() && !Trim(lines_.last()).isEmpty())
            lines_ << QString();
        lines_ << QLatin1Char('[') + section + QLatin1Char(']') << line;
    } else if (const int i = findKey(range, key); i >= 0) {
        QString oldKey;
        splitKeyLine(lines_[i], &oldKey, nullptr);
        lines_[i] = oldKey + QLatin1Char('=') + oneLine(value);
    } else {
        int insertAt = range.end;
        while (insertAt > range.header + 1 && Trim(lines_[insertAt - 1]).isEmpty())
            --insertAt;
        lines_.insert(insertAt, line);
    }
    save();
}

QString IniFile::storedValue(const QString& value)
{
    return Trim(oneLine(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section).header >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findKey(findSection(section), key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const QString& line : lines_) {
        if (isSectionLine(line))
            names << sectionName(line).toString();
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    const Range range = findSection(section);
    QString name;
    for (int i = range.header + 1; range.header >= 0 && i < range.end; ++i) {
        if (splitKeyLine(lines_[i], &name, nullptr))
            names << name;
    }
    return names;
}

QStringList IniFile::sectionValues(const QString& section) const
{
    QStringList pairs;
    const Range range = findSection(section);
    QString name;
    QString value;
    for (int i = range.header + 1; range.header >= 0 && i < range.end; ++i) {
        if (splitKeyLine(lines_[i], &name, &value))
            pairs << name + QLatin1Char('=') + value;
    }
    return pairs;
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    const int i = findKey(findSection(section), key);
    if (i < 0)
        return;
    lines_.removeAt(i);
    save();
}

void IniFile::eraseSection(const QString& section)
{
    const Range range = findSection(section);
    if (range.header < 0)
        return;
    lines_.remove(range.header, range.end - range.header);
    save();
}

void IniFile::writeTogether(const std::function<void()>& writes)
{
    const QStringList before = lines_;
    ++holds_;
    try {
        writes();
    } catch (...) {
        --holds_;
        lines_ = before; // the object keeps agreeing with the file
        throw;
    }
    if (--holds_ == 0)
        save();
}

void IniFile::save()
{
    if (holds_ > 0)
        return;
    const QFileInfo info(fileName_);
    if (!QDir().mkpath(info.absolutePath()))
        throw FileError(QStringLiteral("Cannot create folder \"%1\"").arg(info.absolutePath()));
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot write file \"%1\": %2").arg(fileName_, file.errorString()));
    if (ownerOnly_)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray bytes;
    if (!lines_.isEmpty() && lines_.first().startsWith(QChar(0xFEFF)))
        bytes = kUtf8Bom; // read back as a mark, so the line's own U+FEFF is kept
    for (const QString& line : lines_) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    file.write(bytes);
    if (!file.commit())
        throw FileError(QStringLiteral("Cannot write file \"%1\": %2").arg(fileName_, file.errorString()));
}
