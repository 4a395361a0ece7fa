/*
 * Turns the command line into ReportCommandOptions. parse walks the arguments from the second
 * onward and gives each one to a flag, to a value handler or to a criterion row of CriteriaTable.
 * The validators below convert the values, and checkCombinations then refuses options that cannot
 * go together. Every problem is thrown as a UsageError naming the option. usage() builds the help
 * text once, with the criteria in window order.
 */
#include "ReportCommandOptions.h"

#include "shipping/request/CriteriaTable.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zarno::tools {

namespace {

QString readPassword(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UsageError("cannot read the password file " + path.toStdString());
    // Trimmed so that a trailing line break in the file is not part of the password.
    return QString::fromUtf8(file.readAll()).trimmed();
}

// A whole number as its box takes it: digits only (at most 15, which a double holds exactly), with
// a leading minus where the box takes one. No blanks, plus sign, decimals or exponents: a value the
// box would not hold is refused rather than rounded.
double wholeNumber(const QString& option, const QString& text, bool minusAllowed)
{
    // Anchored at both ends, so the whole text must match. "-12" passes only the signed pattern.
    // "+5", " 5", "1.0", "1e3" and any 16-digit text are refused by both.
    static const QRegularExpression signedDigits(QStringLiteral("^-?[0-9]{1,15}$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    if (!(minusAllowed ? signedDigits : digits).match(text).hasMatch())
        throw UsageError(option.toStdString() + ": not a whole number" + (minusAllowed ? "" : " of digits only") +
                         ": \"" + text.toStdString() + "\"");
    return text.toDouble();
}

// Days of shelf life: a whole number from 1 to 36500, digits only.
int days(const QString& option, const QString& text)
{
    const double value = wholeNumber(option, text, false);
    // For example, "0" and "36501" are refused, while "00030" passes the pattern and gives 30.
    if (value < 1 || value > 36500)
        throw UsageError(option.toStdString() + ": a number of days from 1 to 36500: \"" + text.toStdString() + "\"");
    return static_cast<int>(value);
}

QDate date(const QString& option, const QString& text)
{
    // The format is strict, so an impossible date such as "31/02/2023" gives an invalid QDate and
    // is refused.
    const QDate value = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!value.isValid())
        throw UsageError(option.toStdString() + ": not a date dd/mm/yyyy: " + text.toStdString());
    return value;
}

QDateTime dateTime(const QString& option, const QString& text)
{
    const QDateTime value = QDateTime::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!value.isValid())
        throw UsageError(option.toStdString() +
                         ": not a date-time \"dd/mm/yyyy hh:mm:ss\": " + text.toStdString());
    return value;
}

QStringList pairOf(const QString& option, const QString& text)
{
    // split keeps empty parts: "a,b,c" gives three parts and is refused. "a," gives two, and its
    // empty second part is then refused by date() or dateTime().
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        throw UsageError(option.toStdString() + ": write two values separated by a comma");
    return parts;
}

int choice(const QString& option, const QString& text, const QStringList& names)
{
    // The position in names is the radio index that ReportCommand chooses. For --quebra, "pedido"
    // gives 1. The match is case-sensitive.
    const int index = static_cast<int>(names.indexOf(text));
    if (index < 0)
        throw UsageError(option.toStdString() + ": one of " + names.join(QLatin1Char('|')).toStdString());
    return index;
}

// The value of criterion `row`'s option, read by what the row holds.
ReportCommandOptions::CriterionValue criterionValue(const shipping::CriterionRow& row, const QString& text)
{
    const QString option = QStringLiteral("--") + QLatin1String(row.key);
    ReportCommandOptions::CriterionValue value;
    switch (row.input) {
    case shipping::CriterionInput::Number:
        value.number = wholeNumber(option, text, true);
        break;
    case shipping::CriterionInput::NumberAsText:
        // The run reads this box's text: only digits make the number the header names.
        value.number = wholeNumber(option, text, false);
        value.text = text;
        break;
    case shipping::CriterionInput::Text:
        value.text = text;
        break;
    case shipping::CriterionInput::Dates: {
        const QStringList p = pairOf(option, text);
        // Both ends are set at midnight. Only their dates are put in the window.
        value.start = QDateTime(date(option, p[0]), QTime(0, 0));
        value.end = QDateTime(date(option, p[1]), QTime(0, 0));
        break;
    }
    case shipping::CriterionInput::DateTimes: {
        const QStringList p = pairOf(option, text);
        value.start = dateTime(option, p[0]);
        value.end = dateTime(option, p[1]);
        break;
    }
    }
    return value;
}

const shipping::CriterionRow* criterionOfOption(const QString& option)
{
    // A linear search over every row. nullptr makes parse report the option as unknown.
    for (const shipping::CriterionRow& row : shipping::CriteriaTable::rows()) {
        if (option == QStringLiteral("--") + QLatin1String(row.key))
            return &row;
    }
    return nullptr;
}

// "[--regiao N] [--romaneio N] ..." in the window's order, then the report's options, in lines of
// at most 101 characters.
std::string criteriaAndOptionsUsage()
{
    std::vector<std::string> items;
    for (const shipping::CriterionRow* row : shipping::CriteriaTable::windowOrder())
        items.push_back(std::string("[--") + row->key + " " + row->optionValue + "]");
    for (const char* option : {"[--sintetico]", "[--quebra linha|pedido]", "[--rastreabilidade]",
                               "[--observacao]", "[--titulo TEXT]", "[--coluna desossa|producao]",
                               "[--excecoes [--validade-minima DIAS] [--excecoes-falham]]"})
        items.emplace_back(option);
    std::string text;
    std::string line = "   ";
    for (const std::string& item : items) {
        // Each line starts with three spaces and adds a space before every item. A new line begins
        // when the next item would take the line past 101 characters.
        if (line.size() + 1 + item.size() > 101) {
            text += line + "\n";
            line = "   ";
        }
        line += " " + item;
    }
    return text + line + "\n";
}

void checkCombinations(const ReportCommandOptions& o)
{
    if (o.database.isEmpty() || o.user.isEmpty())
        throw UsageError("--db and --user are required");
    for (const shipping::CriterionRow& row : shipping::CriteriaTable::rows()) {
        // A criterion marked forcesAnalytic that is given together with --sintetico is refused.
        if (row.forcesAnalytic && o.criteria.count(QLatin1String(row.key)) && o.sintetico)
            throw UsageError(std::string("--") + row.key +
                             " forces the analytic report: it cannot be combined with --sintetico");
    }
    if (o.quebra && !o.sintetico)
        throw UsageError("--quebra belongs to the synthetic report: give --sintetico");
    if (o.explain && (!o.pdf.isEmpty() || !o.xlsx.isEmpty() || !o.csv.isEmpty() || o.print))
        throw UsageError("--explain stands alone: no --pdf, --xlsx, --csv or --print with it");
    if (!o.queue.isEmpty() && !o.print)
        throw UsageError("--queue needs --print");
    if (o.explain && o.excecoes)
        throw UsageError("--explain stands alone: no --excecoes with it");
    // validadeMinima stays 0 unless given, since days() accepts only 1 to 36500, so a value above
    // 0 means the option was given.
    if ((o.validadeMinima > 0 || o.excecoesFalham) && !o.excecoes)
        throw UsageError("--validade-minima and --excecoes-falham belong to --excecoes: give --excecoes");
}

} // namespace

const char* ReportCommandOptions::usage()
{
    // Built once on the first call. The static string keeps the returned pointer valid for the
    // rest of the program.
    static const std::string text =
        "usage: expedicao-report --db FILE --user NAME [--password-file F] [--empresa N]\n" +
        criteriaAndOptionsUsage() +
        "    (--explain | [--pdf OUT.pdf] [--xlsx OUT.xlsx] [--csv OUT.csv] [--print [--queue NAME]])\n"
        "  D is dd/mm/yyyy, DT is \"dd/mm/yyyy hh:mm:ss\"; the password may also come from "
        "ZARNO_PASSWORD.\n"
        "  --excecoes writes the exceptions of the run's items on standard output (and the sheet "
        "\"Exceções\" with --xlsx).\n"
        "  exit: 0 done, 1 no rows, 2 usage, 3 a check of the window stopped the run, 4 database or "
        "output error, 5 exceptions found with --excecoes-falham\n";
    return text.c_str();
}

ReportCommandOptions ReportCommandOptions::parse(const QStringList& args)
{
    ReportCommandOptions o;
    // The environment is read first, so a later --password-file replaces it. More generally, a
    // repeated option keeps its last value.
    o.password = qEnvironmentVariable("ZARNO_PASSWORD");
    // Index 0 is the program's name.
    int i = 1;
    // The lambda advances the shared index past the value it returns, so the loop's ++i moves on
    // to the next option. A missing value is an error naming the option.
    auto value = [&]() -> QString {
        if (i + 1 >= args.size())
            throw UsageError(args[i].toStdString() + " needs a value");
        return args[++i];
    };
    using Handler = std::function<void(const QString&)>;
    const std::map<QString, Handler> withValue = {
        {"--db", [&](const QString& v) { o.database = v; }},
        {"--user", [&](const QString& v) { o.user = v; }},
        {"--password-file", [&](const QString& v) { o.password = readPassword(v); }},
        {"--empresa", [&](const QString& v) { o.empresa = wholeNumber("--empresa", v, false); }},
        {"--quebra",
         [&](const QString& v) {
             o.quebra = choice("--quebra", v, {"linha", "pedido"});
         }},
        {"--titulo", [&](const QString& v) { o.titulo = v; }},
        {"--coluna",
         [&](const QString& v) {
             o.coluna = choice("--coluna", v, {"desossa", "producao"});
         }},
        {"--pdf", [&](const QString& v) { o.pdf = v; }},
        {"--xlsx", [&](const QString& v) { o.xlsx = v; }},
        {"--csv", [&](const QString& v) { o.csv = v; }},
        {"--queue", [&](const QString& v) { o.queue = v; }},
        {"--validade-minima", [&](const QString& v) { o.validadeMinima = days("--validade-minima", v); }},
    };
    const std::map<QString, bool*> flags = {{"--sintetico", &o.sintetico},
                                            {"--rastreabilidade", &o.rastreabilidade},
                                            {"--observacao", &o.observacao},
                                            {"--explain", &o.explain},
                                            {"--print", &o.print},
                                            {"--excecoes", &o.excecoes},
                                            {"--excecoes-falham", &o.excecoesFalham}};
    for (; i < args.size(); ++i) {
        const QString& option = args[i];
        // Flags are looked up first, then options with a value, then criteria. Anything else is an
        // unknown option.
        if (const auto flag = flags.find(option); flag != flags.end()) {
            *flag->second = true;
        } else if (const auto handler = withValue.find(option); handler != withValue.end()) {
            handler->second(value());
        } else if (const shipping::CriterionRow* row = criterionOfOption(option)) {
            // A repeated criterion replaces its earlier value under the row's key.
            o.criteria[QLatin1String(row->key)] = criterionValue(*row, value());
        } else {
            throw UsageError("unknown option " + option.toStdString());
        }
    }
    // Combinations are checked only after every argument is read, so the order of options on the
    // line does not matter.
    checkCombinations(o);
    return o;
}

} // namespace zarno::tools
