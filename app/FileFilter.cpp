// Conversion of classic "description|patterns" file filters to Qt's form.
#include "app/FileFilter.h"

#include <QFileInfo>
#include <QStringList>

namespace {

QString qtPatterns(const QString& patterns)
{
    QStringList out;
    // Empty pieces from doubled or trailing ";" are skipped, and each piece is trimmed: "*.txt;
    // *.*" becomes "*.txt *".
    for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        out << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

QString qtFileFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Reads two elements at a time; a last description without patterns after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = qtPatterns(parts[i + 1]);
        // Qt reads the patterns from the brackets of the description: they become the
        // pair's own.
        QString description = parts[i];
        // The bracket is cut only when it ends the description, so "All (*.*)" becomes "All"
        // before " (*)" is added, and each entry has one pattern list.
        const int open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        entries << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

QString defaultExtensionOf(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return {};
    // Only the first pattern counts: "Data|*.xml;*.txt" gives "xml", while "*.x?l" gives nothing.
    const QString first = parts[1].section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*.")))
        return {};
    const QString ext = first.mid(2);
    if (ext.isEmpty() || ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')))
        return {};
    return ext;
}

QString withDefaultExtension(const QString& fileName, const QString& extension)
{
    if (fileName.isEmpty() || extension.isEmpty())
        return fileName;
    // A name that already has a suffix keeps it, even when it differs from extension.
    if (!QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    QString name = fileName;
    // QFileInfo sees no suffix in "report.", so the lone dot is dropped to give "report.xml"
    // rather than "report..xml".
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name + QLatin1Char('.') + extension;
}
