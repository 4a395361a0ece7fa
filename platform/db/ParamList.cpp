/*
 * Parses, searches and edits the parameter lines.
 */
#include "ParamList.h"

#include <QRegularExpression>

namespace zarno::db {

namespace {
// The name is everything before the first "="; a line without "=" is all name.
QString nameOf(const QString& line)
{
    int eq = line.indexOf('=');
    return eq < 0 ? line : line.left(eq);
}
} // namespace

void ParamList::setText(const QString& text)
{
    static const QRegularExpression lineBreak("\r\n|\n|\r");
    QStringList lines = text.split(lineBreak);
    // So "a=1\n" yields one line rather than "a=1" followed by an empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    m_lines = lines;
}

std::optional<QString> ParamList::find(const QString& name) const
{
    for (const QString& line : m_lines) {
        if (nameOf(line).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        int eq = line.indexOf('=');
        // A line with the name but no "=" is found with an empty value rather than nullopt.
        return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return std::nullopt;
}

void ParamList::setValue(const QString& name, const QString& value)
{
    for (QString& line : m_lines) {
        if (nameOf(line).compare(name, Qt::CaseInsensitive) == 0) {
            // Keeps the line's own spelling of the name: setValue("HOST", "y") on "Host=x" gives
            // "Host=y".
            line = nameOf(line) + '=' + value;
            return;
        }
    }
    m_lines.append(name + '=' + value);
}

} // namespace zarno::db
