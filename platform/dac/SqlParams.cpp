// Finds the ":name" parameter markers of an SQL text.
#include "platform/dac/SqlParams.h"

namespace dac {

namespace {

bool isDigitsOnly(QStringView s)
{
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !s.isEmpty();
}

} // namespace

ParsedSql parseSql(const QString& text, SqlDialect dialect, bool findParams)
{
    ParsedSql parsed;
    parsed.text = text;
    // Without any ":" there can be no marker, so tokenizing is skipped.
    if (!findParams || !text.contains(QLatin1Char(':')))
        return parsed;
    const QList<SqlToken> tokens = tokenizeSql(text, dialect);
    // The bound stops one token short, since a marker needs a following token.
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        const SqlToken& colon = tokens[i];
        if (colon.kind != SqlTokenKind::Symbol || text[colon.begin] != QLatin1Char(':'))
            continue;
        const SqlToken& name = tokens[i + 1];
        // The name must touch the colon: ": id" is no marker.
        if (name.begin != colon.end)
            continue;
        const QStringView nameText = QStringView(text).mid(name.begin, name.length());
        // ":1" counts, but ":1.5" is a Number that is not all digits, so it is skipped.
        if (name.kind != SqlTokenKind::Word && !(name.kind == SqlTokenKind::Number && isDigitsOnly(nameText)))
            continue;
        if (i > 0) {
            const SqlToken& before = tokens[i - 1];
            // In "x::int" the first ":" is followed by a Symbol and the second is preceded by ":",
            // so neither counts.
            if (before.kind == SqlTokenKind::Symbol && before.end == colon.begin && text[before.begin] == QLatin1Char(':'))
                continue; // "::" cast
        }
        const QString nameString = nameText.toString();
        // A later ":ID" reuses the index of ":id", and names keeps the spelling first written.
        int index = parsed.indexOf(nameString);
        if (index < 0) {
            index = static_cast<int>(parsed.names.size());
            parsed.names.append(nameString);
        }
        parsed.refs.append(SqlParamRef{colon.begin, name.end - colon.begin, index});
        // The name token is skipped so it is not examined as a colon.
        ++i;
    }
    return parsed;
}

QString ParsedSql::withMarkers(const std::function<QString(int index)>& marker) const
{
    if (refs.isEmpty())
        return text;
    QString result;
    result.reserve(text.size() + refs.size() * 4);
    qsizetype from = 0;
    for (const SqlParamRef& ref : refs) {
        // The text between markers is copied unchanged.
        result += QStringView(text).mid(from, ref.offset - from);
        result += marker(ref.index);
        from = ref.offset + ref.length;
    }
    result += QStringView(text).mid(from);
    return result;
}

int ParsedSql::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace dac
