/*
 * Loads SQL statements stored as Qt resources, one list entry per line, and turns them into a
 * single line of text with {place} markers filled in. Window and base statements differ only in
 * their resource folder.
 */
#include "StatementResource.h"

#include <QFile>

namespace zarno::shipping {

namespace {

QString windowPath(const QString& name)
{
    return QStringLiteral(":/shipping/statements/window/") + name + QStringLiteral(".sql");
}

QString basePath(const QString& name)
{
    return QStringLiteral(":/shipping/statements/base/") + name + QStringLiteral(".sql");
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QStringList StatementResource::windowStatement(const QString& name)
{
    return lines(windowPath(name));
}

QStringList StatementResource::baseStatement(const QString& name)
{
    return lines(basePath(name));
}

bool StatementResource::hasBaseStatement(const QString& name)
{
    return QFile::exists(basePath(name));
}

QStringList StatementResource::lines(const QString& resourcePath)
{
    QFile file(resourcePath);
    // A missing or unreadable resource gives an empty list instead of an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // Carriage returns are dropped so CRLF files split the same way: "a\r\nb\r\n" becomes "a",
    // "b", "", and the last empty entry is then removed.
    text.remove(QLatin1Char('\r'));
    QStringList result = text.split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.constLast().isEmpty())
        result.removeLast();
    return result;
}

QString StatementResource::singleLine(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        // A blank is added only where neither side of the join already has one: "SELECT *" and
        // "FROM t" give "SELECT * FROM t", while "SELECT " and "x" give "SELECT x". Empty lines
        // add nothing.
        const bool needsBlank =
            !text.isEmpty() && !isBlank(text.back()) && !line.isEmpty() && !isBlank(line.front());
        if (needsBlank)
            text += QLatin1Char(' ');
        text += line;
    }
    return text;
}

QString StatementResource::fill(QString text, const std::vector<std::pair<QString, QString>>& values)
{
    // Replacements run in list order, so a value containing "{later}" is also replaced by a later
    // pair.
    for (const auto& [place, value] : values)
        text.replace(QLatin1Char('{') + place + QLatin1Char('}'), value);
    return text;
}

} // namespace zarno::shipping
