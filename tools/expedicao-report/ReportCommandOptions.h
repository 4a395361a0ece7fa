#pragma once
// The command line of expedicao-report. parse() throws UsageError for an unknown option, a
// missing value, a malformed number or date, or a combination the window does not allow.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <utility>

namespace zarno::tools {

class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct ReportCommandOptions
{
    QString database;
    QString user;
    QString password; // --password-file, else $ZARNO_PASSWORD
    std::optional<double> empresa;

    std::optional<double> regiao, romaneio, pedido, agente, cliente, produto;
    std::optional<QString> linhas, caixa, op, unid;
    std::optional<std::pair<QDate, QDate>> producao, etiqueta, faturamento;
    std::optional<std::pair<QDateTime, QDateTime>> movimento;

    bool sintetico = false;
    std::optional<int> quebra; // 0 linha, 1 pedido
    bool rastreabilidade = false;
    bool observacao = false;
    std::optional<QString> titulo;
    std::optional<int> coluna; // 0 desossa, 1 producao

    bool explain = false;
    QString pdf;
    QString xlsx; // the report's rows, totals and criteria as a workbook
    QString csv;  // the report's rows as a CSV file
    bool print = false;
    QString queue;

    static ReportCommandOptions parse(const QStringList& arguments);
    static const char* usage();
};

} // namespace zarno::tools
