#include "CriteriaEcho.h"

#include "platform/report/Report.h"

#include <vector>

namespace zarno::shipping {
namespace {

const QString kAll = QStringLiteral("<Todas>");

QString descriptionOrAll(const CriteriaEcho::Choice& choice)
{
    return choice.box <= 0 ? kAll : choice.description;
}

QString textOrAll(const QString& text)
{
    return text.isEmpty() ? kAll : text;
}

// A list of line codes with runs of three or more consecutive codes written as "first-last"
// ("1,2,3,4,7" as "1-4,7"), so that a long choice stays within its row; any other text as it is.
QString compactCodes(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    std::vector<long long> codes;
    for (const QString& part : parts) {
        bool ok = false;
        codes.push_back(part.trimmed().toLongLong(&ok));
        if (!ok)
            return text;
    }
    QStringList out;
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t j = i;
        while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1)
            ++j;
        if (j - i >= 2) {
            out << QStringLiteral("%1-%2").arg(codes[i]).arg(codes[j]);
            i = j + 1;
        } else {
            out << QString::number(codes[i]);
            ++i;
        }
    }
    return out.join(QLatin1Char(','));
}

void setCaption(report::Report& layout, const QString& name, const QString& caption)
{
    layout.controlByName(name).setCaption(caption);
}

// A date range in three labels: start, "a", end; all empty when the criterion is not ticked.
void setDates(report::Report& layout, const char* const names[3], const CriteriaEcho::Dates& dates)
{
    setCaption(layout, QLatin1String(names[0]), dates.ticked ? dates.start : QString());
    setCaption(layout, QLatin1String(names[1]), dates.ticked ? QStringLiteral("a") : QString());
    setCaption(layout, QLatin1String(names[2]), dates.ticked ? dates.end : QString());
}

// Names of the value labels in the analytic header, then in the synthetic one.
struct EchoNames
{
    const char* empresa;
    const char* regiao;
    const char* romaneio;
    const char* pedido;
    const char* agente;
    const char* cliente;
    const char* produto;
    const char* linhas;
    const char* caixa;
    const char* movimento;
    const char* unidadeFabril;
    const char* producao[3];
    const char* etiqueta[3];
    const char* faturamento[3];
};

constexpr EchoNames kAnalytic{"ppLabel32",
                              "ppLabel33",
                              "ppLabel40",
                              "ppLabel41",
                              "ppLabel42",
                              "ppLabel43",
                              "ppLabel44",
                              "ppLabel45",
                              "ppLabel46",
                              "ppLabel48",
                              "ppLabel50",
                              {"ppLabel47", "ppLabel60", "ppLabel57"},
                              {"ppLabel119", "ppLabel120", "ppLabel121"},
                              {"ppLabel49", "ppLabel62", "ppLabel59"}};

constexpr EchoNames kSynthetic{"ppLabel65",
                               "ppLabel66",
                               "ppLabel72",
                               "ppLabel73",
                               "ppLabel74",
                               "ppLabel75",
                               "ppLabel76",
                               "ppLabel77",
                               "ppLabel78",
                               "ppLabel80",
                               "ppLabel82",
                               {"ppLabel79", "ppLabel92", "ppLabel89"},
                               {"ppLabel123", "ppLabel124", "ppLabel125"},
                               {"ppLabel81", "ppLabel94", "ppLabel91"}};

} // namespace

void CriteriaEcho::fill(report::Report& layout, bool analytic) const
{
    const EchoNames& n = analytic ? kAnalytic : kSynthetic;
    setCaption(layout, n.empresa, empresa);
    setCaption(layout, n.regiao, descriptionOrAll(regiao));
    setCaption(layout, n.romaneio,
               romaneio.box <= 0 ? kAll : romaneio.text + QStringLiteral(" - ") + romaneio.description);
    setCaption(layout, n.pedido, descriptionOrAll(pedido));
    setCaption(layout, n.agente, descriptionOrAll(agente));
    setCaption(layout, n.cliente, descriptionOrAll(cliente));
    setCaption(layout, n.produto, descriptionOrAll(produto));
    if (analytic)
        setCaption(layout, QStringLiteral("ppLabel128"), descriptionOrAll(op));
    setCaption(layout, n.linhas, textOrAll(compactCodes(linhas)));
    setCaption(layout, n.caixa, textOrAll(caixa));
    setCaption(layout, n.unidadeFabril, textOrAll(unidadeFabril));
    setDates(layout, n.producao, producao);
    setDates(layout, n.etiqueta, etiqueta);
    setDates(layout, n.faturamento, faturamento);
    setCaption(layout, n.movimento,
               movimento.ticked ? movimento.start + QStringLiteral(" a ") + movimento.end : QString());
}

} // namespace zarno::shipping
