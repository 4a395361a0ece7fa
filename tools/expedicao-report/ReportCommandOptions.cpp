#include "ReportCommandOptions.h"

#include <QFile>
#include <functional>
#include <map>

namespace zarno::tools {

namespace {

QString readPassword(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UsageError("cannot read the password file " + path.toStdString());
    return QString::fromUtf8(file.readAll()).trimmed();
}

double number(const QString& option, const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw UsageError(option.toStdString() + ": not a number: " + text.toStdString());
    return value;
}

QDate date(const QString& option, const QString& text)
{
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
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        throw UsageError(option.toStdString() + ": write two values separated by a comma");
    return parts;
}

int choice(const QString& option, const QString& text, const QStringList& names)
{
    const int index = static_cast<int>(names.indexOf(text));
    if (index < 0)
        throw UsageError(option.toStdString() + ": one of " + names.join(QLatin1Char('|')).toStdString());
    return index;
}

void checkCombinations(const ReportCommandOptions& o)
{
    if (o.database.isEmpty() || o.user.isEmpty())
        throw UsageError("--db and --user are required");
    if (o.op && o.sintetico)
        throw UsageError("--op forces the analytic report: it cannot be combined with --sintetico");
    if (o.quebra && !o.sintetico)
        throw UsageError("--quebra belongs to the synthetic report: give --sintetico");
    if (o.explain && (!o.pdf.isEmpty() || !o.xlsx.isEmpty() || !o.csv.isEmpty() || o.print))
        throw UsageError("--explain stands alone: no --pdf, --xlsx, --csv or --print with it");
    if (!o.queue.isEmpty() && !o.print)
        throw UsageError("--queue needs --print");
}

} // namespace

const char* ReportCommandOptions::usage()
{
    return "usage: expedicao-report --db FILE --user NAME [--password-file F] [--empresa N]\n"
           "    [--regiao N] [--romaneio N] [--pedido N] [--agente N] [--cliente N] [--produto N] [--linhas "
           "LIST]\n"
           "    [--caixa TEXT] [--op N] [--unid TEXT] [--producao D,D] [--etiqueta D,D] [--movimento DT,DT]\n"
           "    [--faturamento D,D] [--sintetico] [--quebra linha|pedido] [--rastreabilidade] "
           "[--observacao]\n"
           "    [--titulo TEXT] [--coluna desossa|producao]\n"
           "    (--explain | [--pdf OUT.pdf] [--xlsx OUT.xlsx] [--csv OUT.csv] [--print [--queue NAME]])\n"
           "  D is dd/mm/yyyy, DT is \"dd/mm/yyyy hh:mm:ss\"; the password may also come from "
           "ZARNO_PASSWORD.\n"
           "  exit: 0 done, 1 no rows, 2 usage, 3 a check of the window stopped the run, 4 database or "
           "output error\n";
}

ReportCommandOptions ReportCommandOptions::parse(const QStringList& args)
{
    ReportCommandOptions o;
    o.password = qEnvironmentVariable("ZARNO_PASSWORD");
    int i = 1;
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
        {"--empresa", [&](const QString& v) { o.empresa = number("--empresa", v); }},
        {"--regiao", [&](const QString& v) { o.regiao = number("--regiao", v); }},
        {"--romaneio", [&](const QString& v) { o.romaneio = number("--romaneio", v); }},
        {"--pedido", [&](const QString& v) { o.pedido = number("--pedido", v); }},
        {"--agente", [&](const QString& v) { o.agente = number("--agente", v); }},
        {"--cliente", [&](const QString& v) { o.cliente = number("--cliente", v); }},
        {"--produto", [&](const QString& v) { o.produto = number("--produto", v); }},
        {"--linhas", [&](const QString& v) { o.linhas = v; }},
        {"--caixa", [&](const QString& v) { o.caixa = v; }},
        {"--op",
         [&](const QString& v) {
             number("--op", v);
             o.op = v;
         }},
        {"--unid", [&](const QString& v) { o.unid = v; }},
        {"--producao",
         [&](const QString& v) {
             const QStringList p = pairOf("--producao", v);
             o.producao = {date("--producao", p[0]), date("--producao", p[1])};
         }},
        {"--etiqueta",
         [&](const QString& v) {
             const QStringList p = pairOf("--etiqueta", v);
             o.etiqueta = {date("--etiqueta", p[0]), date("--etiqueta", p[1])};
         }},
        {"--faturamento",
         [&](const QString& v) {
             const QStringList p = pairOf("--faturamento", v);
             o.faturamento = {date("--faturamento", p[0]), date("--faturamento", p[1])};
         }},
        {"--movimento",
         [&](const QString& v) {
             const QStringList p = pairOf("--movimento", v);
             o.movimento = {dateTime("--movimento", p[0]), dateTime("--movimento", p[1])};
         }},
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
    };
    const std::map<QString, bool*> flags = {{"--sintetico", &o.sintetico},
                                            {"--rastreabilidade", &o.rastreabilidade},
                                            {"--observacao", &o.observacao},
                                            {"--explain", &o.explain},
                                            {"--print", &o.print}};
    for (; i < args.size(); ++i) {
        const QString& option = args[i];
        if (const auto flag = flags.find(option); flag != flags.end()) {
            *flag->second = true;
        } else if (const auto handler = withValue.find(option); handler != withValue.end()) {
            handler->second(value());
        } else {
            throw UsageError("unknown option " + option.toStdString());
        }
    }
    checkCombinations(o);
    return o;
}

} // namespace zarno::tools
