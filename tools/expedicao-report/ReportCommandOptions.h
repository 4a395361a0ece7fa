#pragma once
// The command line of expedicao-report. parse() throws UsageError for an unknown option, a
// missing value, a malformed number or date, or a combination the window does not allow. Whole
// numbers are digits only, with a leading minus for the criteria whose box takes one; the
// production order (--op) and the company (--empresa) take digits only.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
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

    // A criterion given on the command line ("--" and the key of its CriteriaTable row), read by
    // what the row holds: a number, a text (the production order: a number kept as typed), or a
    // range of dates "D,D" (at 00:00) or of date-times "DT,DT".
    struct CriterionValue
    {
        double number = 0;
        QString text;
        QDateTime start;
        QDateTime end;
    };
    std::map<QString, CriterionValue> criteria; // by key; only the criteria given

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

    // The exceptions of the run's items: a summary on standard output and, with --xlsx, the sheet
    // "Exceções"; the minimum shelf life in days (0: not checked); any exception ends the run with
    // ReportCommand::ExceptionsFound when they fail it.
    bool excecoes = false;
    int validadeMinima = 0;
    bool excecoesFalham = false;

    bool hasOutputs() const { return !pdf.isEmpty() || !xlsx.isEmpty() || !csv.isEmpty() || print; }

    static ReportCommandOptions parse(const QStringList& arguments);
    static const char* usage();
};

} // namespace zarno::tools
