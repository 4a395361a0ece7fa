/*
 * Turns query rows into semicolon-separated lines. valueText renders a field under a fixed
 * Brazilian locale and strips its semicolons, cellText guards text that could start a formula and
 * flattens line breaks, and writeHeader and writeRows join the cells of each line and hand it to
 * writeLine, which adds CR LF and writes the UTF-8 bytes to the shared output. The constructor
 * writes the mark immediately, so it comes before anything else written through this object.
 */
#include "CsvFile.h"

#include "RegionalText.h"
#include "platform/db/Query.h"
#include "platform/file/OutputFile.h"

#include <QLocale>
#include <QRegularExpression>

namespace zarno::forms {

namespace {

const QLocale& moduleLocale()
{
    // Built once on first use. The fixed locale keeps the decimal comma whatever the process
    // locale is.
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

bool startsLikeAFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

// A number as the module writes one, or as a Brazilian spreadsheet reads one.
bool readsAsNumber(const QString& text)
{
    // Takes plain digits or dot-grouped thousands, then an optional comma fraction and exponent.
    // "-1.234,5" matches, but "-1.23" does not, because "23" is neither a group of three digits
    // nor a fraction after a comma.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:\\d+|\\d{1,3}(?:\\.\\d{3})+)(?:,\\d+)?(?:[eE][+-]?\\d+)?$"));
    return number.match(text).hasMatch();
}

// A sign alone, the usual placeholder for "none", starts no formula.
bool isLoneSign(const QString& text)
{
    return text == QLatin1String("-") || text == QLatin1String("+");
}

QString withoutLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

CsvFile::CsvFile(file::OutputFile& output) : m_output(output)
{
    m_output.write("\xEF\xBB\xBF", 3);
}

QString CsvFile::valueText(const db::Field& field)
{
    // Semicolons are stripped before cellText runs, so a value that begins with "=" once they are
    // gone still gets the apostrophe.
    return cellText(RegionalText::fieldText(field, moduleLocale()).remove(QLatin1Char(';')));
}

QString CsvFile::cellText(QString text)
{
    // "-5" reads as a number and "-" is a lone sign, so both stay as they are, while "-x" is
    // written as "'-x".
    if (startsLikeAFormula(text) && !readsAsNumber(text) && !isLoneSign(text))
        text.prepend(QLatin1Char('\''));
    return withoutLineBreaks(text);
}

void CsvFile::writeHeader(const std::vector<Column>& columns)
{
    QString line;
    for (const Column& column : columns)
        line += cellText(column.heading) + QLatin1Char(';');
    writeLine(line);
}

void CsvFile::writeRows(db::Query& query, const std::vector<Column>& columns)
{
    QString line;
    // A failed write (a full disk) ends the rows; complete() says why.
    for (; !query.eof() && !m_output.hasFailed(); query.next()) {
        line.clear();
        for (const Column& column : columns)
            line += valueText(query.field(column.field)) + QLatin1Char(';');
        writeLine(line);
    }
}

void CsvFile::writeLine(const QString& line)
{
    m_output.write(line.toUtf8() + "\r\n");
}

} // namespace zarno::forms
