/*
 * Builds and edits lookup SQL kept as a list of lines. Base lines wrap the user's statement in an
 * outer SELECT and then add a WHERE marker and an ORDER BY marker. replaceSearchLine swaps
 * whatever lies between the markers for a new search line, and replaceOrder swaps everything from
 * the ORDER BY marker to the end. toggledOrder instead works on a single text and flips ascending
 * or descending. Values go in as quoted literals and names as quoted identifiers, each with its
 * quote doubled.
 */
#include "LookupStatement.h"

#include <stdexcept>

namespace zarno::lookup {

namespace {

constexpr QLatin1String kContendo("Contendo");
constexpr QLatin1String kIniciado("Iniciado");
constexpr QLatin1String kFinalizado("Finalizado");

// These are the only operators written into the statement verbatim.
QStringList comparisonOperators()
{
    return {"=", "<", "<=", ">", ">=", "<>"};
}

} // namespace

QString LookupStatement::whereMarker()
{
    return QStringLiteral("/* Clausula WHERE */");
}

QString LookupStatement::orderByMarker()
{
    return QStringLiteral("/* Clausula ORDER BY */");
}

QStringList LookupStatement::operatorsGlobal2()
{
    return QStringList{kContendo, kIniciado, kFinalizado} + comparisonOperators();
}

QStringList LookupStatement::operatorsGlobal5()
{
    // These hold the same operators as operatorsGlobal2, and only the order of the first three
    // differs.
    return QStringList{kIniciado, kFinalizado, kContendo} + comparisonOperators();
}

QString LookupStatement::quoteLiteral(const QString& value)
{
    // Example: O'Brien becomes 'O''Brien'.
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString LookupStatement::quoteIdentifier(const QString& name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QStringList LookupStatement::baseLines(const QString& sql, const QString& orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), whereMarker(),
                      orderByMarker()};
    // An empty orderField adds no ORDER BY line; otherwise it is trimmed before quoting.
    if (!orderField.isEmpty())
        lines << QStringLiteral("ORDER BY ") + quoteIdentifier(orderField.trimmed());
    return lines;
}

QStringList LookupStatement::reportBaseLines(const QString& sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), whereMarker(),
            orderByMarker()};
}

QString LookupStatement::predicado(const QString& operador, const QString& valor)
{
    const QString value = valor.trimmed();
    // Example: operator kContendo with " ab " gives LIKE '%ab%'; kIniciado gives LIKE 'ab%';
    // kFinalizado gives LIKE '%ab'.
    if (operador == kContendo)
        return QStringLiteral("LIKE ") + quoteLiteral(QLatin1Char('%') + value + QLatin1Char('%'));
    if (operador == kIniciado)
        return QStringLiteral("LIKE ") + quoteLiteral(value + QLatin1Char('%'));
    if (operador == kFinalizado)
        return QStringLiteral("LIKE ") + quoteLiteral(QLatin1Char('%') + value);
    // The operator is written into the statement as it is, so only the listed ones may pass.
    if (!comparisonOperators().contains(operador))
        throw std::invalid_argument("unknown search operator: " + operador.toStdString());
    // Example: ">=" with "10" gives >= '10'.
    return operador + QLatin1Char(' ') + quoteLiteral(value);
}

QString LookupStatement::columnExpression(const QString& column, LetterCase letterCase)
{
    const QString quoted = quoteIdentifier(column);
    switch (letterCase) {
    case LetterCase::Maiusculas:
        return QStringLiteral("Upper(") + quoted + QLatin1Char(')');
    case LetterCase::Minusculas:
        return QStringLiteral("Lower(") + quoted + QLatin1Char(')');
    case LetterCase::Identico:
        break;
    }
    return quoted;
}

QString LookupStatement::caseWord(const QString& word, LetterCase letterCase)
{
    switch (letterCase) {
    // The database's Upper and Lower change every letter, accented ones included; the word
    // changes the same way, or "josé" would never meet "JOSÉ".
    case LetterCase::Maiusculas:
        return word.toUpper();
    case LetterCase::Minusculas:
        return word.toLower();
    case LetterCase::Identico:
        break;
    }
    return word;
}

QString LookupStatement::searchLine(const QString& column, const QString& operador, const QString& word,
                                    LetterCase letterCase)
{
    // Example: column Nome, kContendo, "josé" and Maiusculas give WHERE Upper("Nome") LIKE
    // '%JOSÉ%'.
    return QStringLiteral("WHERE ") + columnExpression(column, letterCase) + QLatin1Char(' ') +
           predicado(operador, caseWord(word, letterCase));
}

int LookupStatement::lastLineWith(const QStringList& lines, const QString& marker)
{
    // The search runs from the end, so the last line that contains the marker is the one found.
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
        if (lines[i].contains(marker))
            return i;
    }
    return -1;
}

void LookupStatement::replaceSearchLine(QStringList& lines, const QString& line)
{
    const int w = lastLineWith(lines, whereMarker());
    const int o = lastLineWith(lines, orderByMarker());
    if (w < 0 || o < w)
        throw std::logic_error("the lookup statement lost its marker lines");
    lines.erase(lines.begin() + w, lines.begin() + o);
    lines.insert(w, whereMarker());
    lines.insert(w + 1, line);
}

void LookupStatement::replaceOrder(QStringList& lines, const QString& field)
{
    const int o = lastLineWith(lines, orderByMarker());
    // Without a marker nothing is erased, and the marker and the ORDER BY line go at the end.
    if (o >= 0)
        lines.erase(lines.begin() + o, lines.end());
    lines << orderByMarker() << QStringLiteral("ORDER BY ") + quoteIdentifier(field);
}

QString LookupStatement::toggledOrder(const QString& text, const QString& field)
{
    constexpr QLatin1String whereWord("where ");
    constexpr QLatin1String orderWord("order by ");
    const QString lower = text.toLower();
    const int w = static_cast<int>(lower.indexOf(QLatin1String("where")));
    const int o = static_cast<int>(lower.indexOf(QLatin1String("order by")));

    // The clause texts run to the end of the statement minus its closing line break (CR LF).
    const auto tailWithoutBreak = [&text](int from) {
        // A start at or past the end gives an empty text, and a tail shorter than 2 characters is
        // chopped only as far as it goes.
        return from < text.size() ? text.mid(from).chopped(std::min<int>(2, text.size() - from)) : QString();
    };
    QString head = text;
    QString filter;
    QString order;
    if (w >= 0 && o < 0) {
        filter = tailWithoutBreak(w + whereWord.size());
        head = text.left(w);
    } else if (w < 0 && o >= 0) {
        order = tailWithoutBreak(o + orderWord.size());
        head = text.left(o);
    } else if (w >= 0 && o >= 0) {
        const int from = w + static_cast<int>(whereWord.size());
        // When "order by" comes before the end of "where ", the filter is empty.
        filter = o > from ? text.mid(from, o - from) : QString();
        order = tailWithoutBreak(o + orderWord.size());
        head = text.left(w);
    }

    QString statement = head;
    if (!filter.isEmpty())
        statement += QStringLiteral(" where ") + filter.trimmed();
    const QString quoted = quoteIdentifier(field);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString direction = text.contains(QStringLiteral(" order by ") + quoted + ascending)
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : ascending;
    // When the old order text is exactly the bare quoted field, no ORDER BY is written.
    if (order != quoted)
        statement += QStringLiteral(" order by ") + quoted + direction;
    return statement;
}

} // namespace zarno::lookup
