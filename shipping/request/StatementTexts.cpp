/*
 * Reads the statement resource files into lists of lines and offers two text tools over them:
 * singleLine() joins lines into one, and fill() writes values into {X} places.
 */
#include "StatementTexts.h"

#include <QFile>
#include <stdexcept>

namespace zarno::shipping {

namespace {

bool isBlank(QChar c)
{
    // Only space and tab count as blanks; any other whitespace is treated as text.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

const QStringList& StatementTexts::baseNames()
{
    static const QStringList names = {
        QStringLiteral("Q_ExpedicaoAnalitico"),     QStringLiteral("Q_ExpedicaoAnaliticoEquipe"),
        QStringLiteral("Q_ExpedicaoSintetico"),     QStringLiteral("Q_ExpedicaoSinteticoEquipe"),
        QStringLiteral("Q_ExpedicaoSinteticoRast"), QStringLiteral("Q_ExpedicaoSinteticoEquipeRast"),
        QStringLiteral("Q_ResumoAbateBase")};
    return names;
}

QStringList StatementTexts::base(const QString& name)
{
    return lines(QStringLiteral(":/shipping/statements/base/%1.sql").arg(name));
}

QStringList StatementTexts::block(const QString& name)
{
    return lines(QStringLiteral(":/shipping/request/statements/%1.sql").arg(name));
}

QStringList StatementTexts::criterion(const QString& name)
{
    return lines(QStringLiteral(":/shipping/request/statements/criteria/%1.sql").arg(name));
}

QStringList StatementTexts::window(const QString& name)
{
    return lines(QStringLiteral(":/shipping/statements/window/%1.sql").arg(name));
}

QStringList StatementTexts::lines(const QString& resourcePath)
{
    QFile file(resourcePath);
    // A missing resource throws rather than yielding an empty statement.
    if (!file.open(QIODevice::ReadOnly))
        throw std::invalid_argument("statement text not found: " + resourcePath.toStdString());
    QString text = QString::fromUtf8(file.readAll());
    // Only CRLF pairs are folded; a lone carriage return stays in its line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList result = text.split(QLatin1Char('\n'));
    // An empty file splits into one empty string, which this removes, giving an empty list.
    if (!result.isEmpty() && result.constLast().isEmpty())
        result.removeLast(); // the file's final line break ends the last line
    return result;
}

QString StatementTexts::singleLine(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        // Example: "SELECT a", "  FROM t", "WHERE x" give "SELECT a  FROM t WHERE x". An empty
        // line adds nothing, not even a blank.
        const bool needsBlank =
            !text.isEmpty() && !isBlank(text.back()) && !line.isEmpty() && !isBlank(line.front());
        if (needsBlank)
            text += QLatin1Char(' ');
        text += line;
    }
    return text;
}

QString StatementTexts::fill(QString text, const std::vector<std::pair<QString, QString>>& values)
{
    for (const auto& [place, value] : values)
        text.replace(QLatin1Char('{') + place + QLatin1Char('}'), value);
    return text;
}

} // namespace zarno::shipping
