// expedicao-report run as a process on the demo database: exit codes and the window's messages
// for a table of command lines, the explained statements against the request built directly from
// the same criteria, and the PDF read back with poppler against a hand-written total.

#include "DemoDatabase.h"
#include "shipping/request/ExplainJson.h"
#include "shipping/request/ObservacoesRomaneio.h"
#include "shipping/request/ReportRequestBuilder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace zarno::shipping;
using namespace shipping_test;

namespace {

// The outcome of one run of the command: run() fills all three fields once the process has ended
// or the wait has timed out, decoding both streams as UTF-8.
struct CommandResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The suite's shared setup: the demo database, and one temporary folder holding the password file
// that every run passes. Later tests also write their PDFs into this folder.
class ExpedicaoReport : public ::testing::Test
{
protected:
    // Runs once before the suite's tests. It builds the demo database singleton before any child
    // process is given its path. It then writes the default user password into the temporary
    // folder, for --password-file.
    static void SetUpTestSuite()
    {
        DemoDatabase::instance();
        s_dir = new QTemporaryDir;
        QFile password(s_dir->filePath("password"));
        ASSERT_TRUE(password.open(QIODevice::WriteOnly));
        password.write(zarno::standin::DemoOptions::kDefaultUserPassword);
        // Leaves the password file readable and writable by its owner only (0600).
        password.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // Deleting the QTemporaryDir removes the folder, along with the password file and every PDF
    // the tests wrote there. The pointer is reset so nothing later sees a freed folder.
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // Puts the connection options (database path, user, password file) ahead of the case's own
    // arguments. The user is ZARNO unless a test names another. It then waits for the command and
    // returns its exit code and both streams. A timeout only fails the expectation, and the result
    // is still read and returned.
    static CommandResult run(const QStringList& arguments, const QString& user = QStringLiteral("ZARNO"))
    {
        QProcess process;
        QStringList all = {"--db",
                           DemoDatabase::instance().path(),
                           "--user",
                           user,
                           "--password-file",
                           s_dir->filePath("password")};
        // ZARNO_BINARY_DIR is joined to the literal at compile time, so the program path is fixed
        // by the build.
        process.start(ZARNO_BINARY_DIR "/bin/expedicao-report", all + arguments);
        // Allows up to 120000 ms, two minutes, for one run.
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Finds the load list of company 1 with the most item-lot rows. It counts the joined order,
    // item and lot rows per SEQUENCIAL_ROMANEIO, leaves out orders with no load list, and takes
    // the first in descending count. The value comes back as a double, and QString::number prints
    // a whole value such as 22.0 as "22", which the command accepts.
    static double busiestLoadList()
    {
        return DemoDatabase::instance().scalar(
            "SELECT PED.SEQUENCIAL_ROMANEIO FROM \"ZARNO_VEN.PEDIDO\" PED"
            " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO"
            " JOIN \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = "
            "ITP.SEQUENCIAL_ITEM_PEDIDO"
            " WHERE PED.CODIGO_EMPRESA = 1 AND PED.SEQUENCIAL_ROMANEIO IS NOT NULL"
            " GROUP BY PED.SEQUENCIAL_ROMANEIO ORDER BY COUNT(*) DESC LIMIT 1");
    }

    // Lives from SetUpTestSuite to TearDownTestSuite; null outside them.
    static QTemporaryDir* s_dir;
};

QTemporaryDir* ExpedicaoReport::s_dir = nullptr;

// One row of the command table. The name becomes the gtest case name once sanitised, and the
// arguments may hold the kRomaneio placeholder.
struct CommandCase
{
    const char* name;
    QStringList arguments;
    // In the table: 0 for success, 1 when the query finds nothing to print, 2 for a command line
    // the program rejects before running, 3 for criteria the window's checks reject, and 4 for an
    // output that cannot be written or printed.
    int exitCode;
    const char* message; // a line standard error must hold ("" when it need not hold any)
};

// The table is built at static initialisation, before the database can be asked. So cases carry
// this placeholder, and each test replaces it with the real number.
const QString kRomaneio = "@ROMANEIO@"; // replaced by the busiest load list of company 1

// A distinct suite, so gtest calls the inherited SetUpTestSuite and TearDownTestSuite again for
// it. s_dir is made anew around these cases.
class ExpedicaoReportCases : public ExpedicaoReport, public ::testing::WithParamInterface<CommandCase>
{
};

TEST_P(ExpedicaoReportCases, ExitCodeAndMessage)
{
    // Copied because GetParam() returns a const reference and the placeholder has to be replaced
    // in place.
    QStringList arguments = GetParam().arguments;
    // Replaces the placeholder wherever it appears in any argument. The database is queried for
    // every case, even those without the placeholder.
    arguments.replaceInStrings(kRomaneio, QString::number(busiestLoadList()));
    const CommandResult result = run(arguments);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.err.toStdString();
    const QString message = QString::fromUtf8(GetParam().message);
    // An empty message means only the exit code is checked. Otherwise one whole line of standard
    // error must equal the message exactly, so a message embedded in a longer line does not count.
    if (!message.isEmpty())
        EXPECT_TRUE(result.err.split('\n').contains(message)) << result.err.toStdString();
}

// Notable rows: reversing a movement range by one second is already rejected, so date-times are
// compared to the second. Load lists 999999 and -5 are accepted as numbers and fail the
// shipped-items check with 3. Load list 0 with --pdf gets as far as the query and exits 1, with
// the second line of a two-line message. --op accepts digits only, so " 115", "+115" and "-5" fail
// at the command line with 2.
INSTANTIATE_TEST_SUITE_P(
    Commands, ExpedicaoReportCases,
    ::testing::Values(
        CommandCase{"explains a load list", {"--empresa", "1", "--romaneio", kRomaneio, "--explain"}, 0, ""},
        CommandCase{
            "no criterion", {"--empresa", "1", "--explain"}, 3, "É Necessário escolher uma das opções!!!"},
        CommandCase{
            "only the region", {"--empresa", "1", "--regiao", "1", "--explain"}, 3, "É Necessário escolher uma das opções!!!"},
        CommandCase{"box number alone in a synthetic run",
                    {"--empresa", "1", "--caixa", "X", "--sintetico", "--explain"},
                    3,
                    "É Necessário escolher uma das opções!!!"},
        CommandCase{"production dates reversed",
                    {"--empresa", "1", "--romaneio", kRomaneio, "--producao", "02/12/2026,01/12/2026", "--explain"},
                    3,
                    "Data de Produção Inválida!!!"},
        CommandCase{"packing dates reversed",
                    {"--empresa", "1", "--romaneio", kRomaneio, "--etiqueta", "02/12/2026,01/12/2026", "--explain"},
                    3,
                    "Data de Produção Inválida!!!"},
        CommandCase{
            "movement reversed by one second",
            {"--empresa", "1", "--romaneio", kRomaneio, "--movimento", "01/12/2026 10:00:01,01/12/2026 10:00:00", "--explain"},
            3,
            "Data de Movimentação Inválida!!!"},
        CommandCase{"invoicing dates reversed",
                    {"--empresa", "1", "--romaneio", kRomaneio, "--faturamento", "02/12/2026,01/12/2026", "--explain"},
                    3,
                    "Data de Faturamento Inválida!!!"},
        CommandCase{
            "production order 0 alone",
            {"--empresa", "1", "--op", "0", "--explain"},
            3,
            "É Necessário escolher mais uma das opções ou informar um número de Ordem de Produção!!!"},
        CommandCase{"a load list without shipped items",
                    {"--empresa", "1", "--romaneio", "999999", "--explain"},
                    3,
                    "Atenção! O Romaneio ou Pedido não possui itens expedidos. Por favor, verifique!"},
        CommandCase{"a bad line list",
                    {"--empresa", "1", "--romaneio", kRomaneio, "--linhas", "10,1'; DROP TABLE X --", "--explain"},
                    3,
                    "Código de linha inválido na lista de linhas: \"1'; DROP TABLE X --\"!!!"},
        CommandCase{"an empty line list",
                    {"--empresa", "1", "--romaneio", kRomaneio, "--linhas", " ", "--explain"},
                    3,
                    "Código de linha inválido na lista de linhas: \"\"!!!"},
        CommandCase{"no rows: both lines of the message",
                    {"--empresa", "1", "--romaneio", "0", "--pdf", "sem-linhas.pdf"},
                    1,
                    "Por favor verifique se seu usuário pode visualizar todas as regiões de venda ou se tem "
                    "permissão em pelo menos uma!"},
        CommandCase{"no rows: first line",
                    {"--empresa", "1", "--cliente", "0"},
                    1,
                    "Não há nada para Imprimir ou Usuário sem permissões!"},
        CommandCase{
            "production order with the synthetic type", {"--empresa", "1", "--op", "3", "--sintetico", "--explain"}, 2, ""},
        CommandCase{"break without the synthetic type", {"--empresa", "1", "--romaneio", "1", "--quebra", "pedido"}, 2, ""},
        CommandCase{"unknown option", {"--empresa", "1", "--romaneio", "1", "--bogus"}, 2, ""},
        CommandCase{"malformed date", {"--empresa", "1", "--producao", "31/02/2026,01/03/2026", "--explain"}, 2, ""},
        CommandCase{"malformed date-time", {"--empresa", "1", "--movimento", "01/12/2026,02/12/2026", "--explain"}, 2, ""},
        CommandCase{"company not in the list", {"--empresa", "99", "--romaneio", "1", "--explain"}, 2, ""},
        CommandCase{"explain with an output", {"--empresa", "1", "--romaneio", "1", "--explain", "--pdf", "x.pdf"}, 2, ""},
        CommandCase{"a print queue that does not exist",
                    {"--empresa", "1", "--romaneio", kRomaneio, "--print", "--queue", "FilaQueNaoExiste"},
                    4,
                    "A impressora FilaQueNaoExiste não foi encontrada."},
        CommandCase{"unwritable PDF",
                    {"--empresa", "1", "--romaneio", kRomaneio, "--pdf", "/nonexistent/a.pdf"},
                    4,
                    ""},
        // Whole numbers are what their boxes take: nothing rounded, zeroed or read past.
        CommandCase{"load list with decimals", {"--empresa", "1", "--romaneio", "22.6", "--explain"}, 2,
                    "expedicao-report: --romaneio: not a whole number: \"22.6\""},
        CommandCase{"load list in exponent form", {"--empresa", "1", "--romaneio", "2.3e1", "--explain"}, 2,
                    "expedicao-report: --romaneio: not a whole number: \"2.3e1\""},
        CommandCase{"customer with decimals", {"--empresa", "1", "--cliente", "1016.6", "--explain"}, 2,
                    "expedicao-report: --cliente: not a whole number: \"1016.6\""},
        CommandCase{"product nan", {"--empresa", "1", "--produto", "nan", "--explain"}, 2,
                    "expedicao-report: --produto: not a whole number: \"nan\""},
        CommandCase{"agent inf", {"--empresa", "1", "--agente", "inf", "--explain"}, 2,
                    "expedicao-report: --agente: not a whole number: \"inf\""},
        CommandCase{"order with a blank", {"--empresa", "1", "--pedido", " 23", "--explain"}, 2,
                    "expedicao-report: --pedido: not a whole number: \" 23\""},
        CommandCase{"negative load list as the box takes it", {"--empresa", "1", "--romaneio", "-5", "--explain"},
                    3, "Atenção! O Romaneio ou Pedido não possui itens expedidos. Por favor, verifique!"},
        CommandCase{"production order with a blank", {"--empresa", "1", "--op", " 115", "--explain"}, 2,
                    "expedicao-report: --op: not a whole number of digits only: \" 115\""},
        CommandCase{"production order with a plus", {"--empresa", "1", "--op", "+115", "--explain"}, 2,
                    "expedicao-report: --op: not a whole number of digits only: \"+115\""},
        CommandCase{"negative production order", {"--empresa", "1", "--op", "-5", "--explain"}, 2,
                    "expedicao-report: --op: not a whole number of digits only: \"-5\""},
        CommandCase{"company with decimals", {"--empresa", "1.5", "--romaneio", "1", "--explain"}, 2,
                    "expedicao-report: --empresa: not a whole number of digits only: \"1.5\""},
        // The session's company is the command's: a user of several companies names one.
        CommandCase{"no company for a user of several",
                    {"--romaneio", "1", "--explain"},
                    2,
                    "expedicao-report: --empresa: the user may see several companies, give one of: ( 01) "
                    "Frigorífico Bom Corte Ltda; ( 02) Carnes Serra Azul S.A.; ( 03) Distribuidora Pampa "
                    "Alimentos Ltda; ( 04) Frigorífico Novo Horizonte Eireli"}),
    [](const auto& info) {
        // gtest case names may hold only letters, digits and underscores, so every other byte
        // becomes '_'. For example, "no rows: first line" becomes "no_rows__first_line". The cast
        // to unsigned char keeps std::isalnum defined for bytes above 127.
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Runs the command with --explain and one set of options. It then builds the same request in this
// process from a ShippingCriteria set field by field to match those options. Both sides go through
// ExplainJson::render, so the test checks that the command line reaches the same request as the
// builder.
TEST_F(ExpedicaoReport, ExplainsWhatTheRequestBuilderBuildsFromTheSameCriteria)
{
    const double romaneio = busiestLoadList();
    const CommandResult result =
        run({"--empresa", "1", "--romaneio", QString::number(romaneio), "--sintetico", "--quebra", "pedido",
             "--rastreabilidade", "--observacao", "--linhas", "1, 2", "--explain"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    ShippingCriteria criteria;
    criteria.empresa = 1;
    criteria.synthetic = true;
    // The value this test pairs with --quebra pedido.
    criteria.quebra = 1;
    criteria.rastreabilidade = true;
    criteria.observacoes = true;
    // Each criterion the command line names is set as {true, value}, matching the form the request
    // builder is given.
    criteria.number("romaneio") = {true, romaneio};
    // Kept as the text "1, 2", with its blank, exactly as passed to --linhas, so both sides parse
    // the same string.
    criteria.text("linhas") = {true, "1, 2"};
    const ReportRequest request = ReportRequestBuilder::build(criteria);
    // Compares the parsed documents, so key order and spacing in the output do not matter.
    EXPECT_EQ(QJsonDocument::fromJson(result.out.toUtf8()),
              QJsonDocument::fromJson(ExplainJson::render(request)))
        << result.out.toStdString();
}

// Writes the synthetic PDF for the busiest load list and reads its text with pdftotext -layout. It
// takes the "Total Geral:" line with runs of blanks collapsed to one space. It then compares that
// line with four sums computed straight from the tables for the same load list.
TEST_F(ExpedicaoReport, PdfTotalsMatchAHandWrittenQuery)
{
    const double romaneio = busiestLoadList();
    const QString pdf = s_dir->filePath("sintetico.pdf");
    const CommandResult result =
        run({"--empresa", "1", "--romaneio", QString::number(romaneio), "--sintetico", "--pdf", pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    // The exit code of pdftotext is not checked; a failure shows as a missing totals line below.
    ASSERT_TRUE(text.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split('\n');
    QString totals;
    // Keeps the last matching line, so if the caption appears more than once, the final one is
    // compared.
    for (const QString& line : lines) {
        if (line.trimmed().startsWith("Total Geral:"))
            totals = line.simplified();
    }
    ASSERT_FALSE(totals.isEmpty());
    // Sums one expression over the load list's item-lot rows, joined to item and order as the
    // report joins them. The lot entry is left-joined so rows without one still count. The load
    // list is cast to long long because std::to_string of a double would write 22 as "22.000000".
    const auto sum = [romaneio](const std::string& expression) {
        return DemoDatabase::instance().scalar(
            "SELECT TOTAL(" + expression +
            ") FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL"
            " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"
            " JOIN \"ZARNO_VEN.PEDIDO\" PED ON PED.SEQUENCIAL_PEDIDO = ITP.SEQUENCIAL_PEDIDO"
            " LEFT JOIN \"ZARNO_PCP.LOTE_ENTRADA\" LE ON LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE"
            " WHERE PED.CODIGO_EMPRESA = 1 AND PED.SEQUENCIAL_ROMANEIO = " +
            std::to_string(static_cast<long long>(romaneio)));
    };
    // The grand totals of the synthetic layout: Peso, Peso Bruto (Brazilian number format), Qtde,
    // Nº Peças.
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // Peso and Peso Bruto use the Portuguese (Brazil) locale with three decimals, so 1234.5
    // becomes "1.234,500". Gross weight per row is tare plus real standard weight, falling back to
    // zero tare and the lot's own weight. The two counts go through QString::arg's default format,
    // so a whole sum such as 120.0 prints as 120.
    const QString expected = QStringLiteral("Total Geral: %1 %2 %3 %4")
                                 .arg(brazil.toString(sum("IPL.PESO"), 'f', 3))
                                 .arg(brazil.toString(sum("COALESCE(LE.TARA_TOTAL, 0) + "
                                                          "COALESCE(LE.PESO_PADRAO_REAL, IPL.PESO)"),
                                                      'f', 3))
                                 .arg(sum("IPL.QUANTIDADE"))
                                 .arg(sum("COALESCE(LE.QUANTIDADE, 0)"));
    // An exact match: the four values, in this order, separated by single spaces.
    EXPECT_EQ(totals, expected);
}

// Without --empresa the session's company is the user's only one, set as the host sets it: the
// request is that company's.
TEST_F(ExpedicaoReport, WithoutACompanyTheUsersOnlyCompanyIsTheSessions)
{
    // Narrows BEATRIZ to one company through a session, runs the command as BEATRIZ, then restores
    // the row. The restore and logout come before the ASSERT, which would return from the test and
    // leave the row deleted for later tests.
    DemoDatabase& demo = DemoDatabase::instance();
    demo.login();
    // BEATRIZ may see companies 1 and 3: for this run, only 1.
    demo.execOnSession("DELETE FROM \"ZARNO.USUARIO_EMPRESA\" WHERE USERNAME = 'BEATRIZ' AND CODIGO_EMPRESA = 3");
    const CommandResult result =
        run({"--romaneio", QString::number(busiestLoadList()), "--explain"}, QStringLiteral("BEATRIZ"));
    demo.execOnSession("INSERT INTO \"ZARNO.USUARIO_EMPRESA\" (USERNAME, CODIGO_EMPRESA) VALUES ('BEATRIZ', 3)");
    demo.logout();
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject params =
        QJsonDocument::fromJson(result.out.toUtf8()).object()["report"].toObject()["params"].toObject();
    EXPECT_EQ(params["EMPRESA"].toDouble(), 1.0) << result.out.toStdString();
}

// The PDF carries the company's logo, as the window's run under the host prints it.
TEST_F(ExpedicaoReport, PdfCarriesTheCompanyLogo)
{
    // Lists only the first page's images with pdfimages -list.
    const QString pdf = s_dir->filePath("logo.pdf");
    const CommandResult result =
        run({"--empresa", "1", "--romaneio", QString::number(busiestLoadList()), "--pdf", pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QProcess images;
    images.start("pdfimages", {"-list", "-f", "1", "-l", "1", pdf});
    ASSERT_TRUE(images.waitForFinished(60000));
    // A heading of two lines, then one line per image of the first page.
    const QStringList lines =
        QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Two heading lines plus at least one image line. Only the presence of an image is checked,
    // not which image it is.
    EXPECT_GE(lines.size(), 3) << lines.join('\n').toStdString();
}

// A line list of thousands of codes is bound whole: one parameter per code.
TEST_F(ExpedicaoReport, LongLineListIsBoundWhole)
{
    // 7000 codes, 10000 to 16999, all five digits long. Joined with commas, the argument is 7000 ×
    // 5 + 6999 = 41999 characters.
    QStringList codes;
    for (int code = 10000; code < 17000; ++code)
        codes << QString::number(code);
    const CommandResult result = run({"--empresa", "1", "--romaneio", QString::number(busiestLoadList()), "--linhas",
                                      codes.join(','), "--explain"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject params =
        QJsonDocument::fromJson(result.out.toUtf8()).object()["report"].toObject()["params"].toObject();
    // Counts every parameter whose name starts with LINHA_. Numbering starts at LINHA_1, so the
    // last code, 16999, must sit in LINHA_7000, and the list's order is kept.
    int lines = 0;
    for (const QString& name : params.keys())
        lines += name.startsWith("LINHA_") ? 1 : 0;
    EXPECT_EQ(lines, 7000);
    EXPECT_EQ(params["LINHA_7000"].toDouble(), 16999.0);
}

// A synthetic run by order prints the order's details under the criteria: each code in its box at
// the left, its name after the dash.
TEST_F(ExpedicaoReport, SyntheticRunByOrderPrintsTheOrderDetails)
{
    // Uses the lowest order number among the orders that have lot rows in the busiest load list.
    const double romaneio = busiestLoadList();
    const std::string order = DemoDatabase::instance().text(
        "SELECT MIN(PED.SEQUENCIAL_PEDIDO) FROM \"ZARNO_VEN.PEDIDO\" PED"
        " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO"
        " JOIN \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = ITP.SEQUENCIAL_ITEM_PEDIDO"
        " WHERE PED.SEQUENCIAL_ROMANEIO = " +
        std::to_string(static_cast<long long>(romaneio)));
    // Reads one column of a table joined to the order on a key column of the same name in both
    // tables. For example, ("ZARNO_FIN.CLIENTE", "CODIGO_CLIENTE", "RAZAO_SOCIAL") gives the
    // order's customer name.
    const auto orderField = [&order](const std::string& table, const std::string& key,
                                     const std::string& column) {
        return QString::fromStdString(DemoDatabase::instance().text(
            "SELECT X." + column + " FROM \"ZARNO_VEN.PEDIDO\" PED JOIN \"" + table + "\" X ON X." + key +
            " = PED." + key + " WHERE PED.SEQUENCIAL_PEDIDO = " + order));
    };
    const QString pdf = s_dir->filePath("sintetico-pedido.pdf");
    const CommandResult result = run({"--empresa", "1", "--romaneio", QString::number(romaneio), "--pedido",
                                      QString::fromStdString(order), "--sintetico", "--pdf", pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QProcess text;
    // Extracts the first page only, where the criteria are printed.
    text.start("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    // The criteria echo has rows of the same captions above the region: the region's are the last.
    const QRegularExpression dash(QStringLiteral("\\s*-\\s*"));
    // Returns the last line whose trimmed text starts with the caption, collapsed and
    // dash-normalised. It returns an empty string when there is none, and the comparison then
    // fails.
    const auto lastLineStarting = [&page, &dash](const QString& caption) {
        QString found;
        for (const QString& line : page.split('\n')) {
            if (line.trimmed().startsWith(caption))
                found = line.simplified();
        }
        return found.replace(dash, QStringLiteral(" - ")).toStdString();
    };
    // Takes the line by value so it can be rewritten the same way as the page's lines.
    const auto expected = [&dash](QString line) {
        return line.simplified().replace(dash, QStringLiteral(" - ")).toStdString();
    };
    EXPECT_EQ(lastLineStarting("Cliente:"),
              expected(QStringLiteral("Cliente: %1 - %2")
                           .arg(orderField("ZARNO_FIN.CLIENTE", "CODIGO_CLIENTE", "CODIGO_CLIENTE"),
                                orderField("ZARNO_FIN.CLIENTE", "CODIGO_CLIENTE", "RAZAO_SOCIAL"))))
        << page.toStdString();
    EXPECT_EQ(
        lastLineStarting("Agente:"),
        expected(
            QStringLiteral("Agente: %1 - %2")
                .arg(orderField("ZARNO_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", "CODIGO_REPRESENTANTE"),
                     orderField("ZARNO_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", "RAZAO_SOCIAL"))))
        << page.toStdString();
}

// Printing reaches the local CUPS queue "PDF" (scripts/start-cups.sh); its PDF printer writes the
// job to ~/PDF under the job's title. Without the queue the test is skipped, under CI it fails.
TEST_F(ExpedicaoReport, PrintSendsTheReportToTheQueue)
{
    // The queue counts as present only if lpstat finishes within 10 s and exits 0. A missing
    // lpstat program counts as no queue.
    QProcess lpstat;
    lpstat.start("lpstat", {"-p", "PDF"});
    const bool queue = lpstat.waitForFinished(10000) && lpstat.exitCode() == 0;
    if (!queue) {
        // Fails under CI, with CI compared case-insensitively to "true"; elsewhere the test is
        // skipped. The ASSERT comes first so CI never reaches the skip.
        ASSERT_NE(qEnvironmentVariable("CI").toLower(), "true") << "no CUPS queue named \"PDF\"";
        GTEST_SKIP() << "no CUPS queue named \"PDF\"; run scripts/start-cups.sh";
    }
    // The millisecond stamp gives each run a title, and so a file, different from earlier jobs
    // left in ~/PDF.
    const QString title = QStringLiteral("expedicao run %1").arg(QDateTime::currentMSecsSinceEpoch());
    const CommandResult result = run({"--empresa", "1", "--romaneio", QString::number(busiestLoadList()),
                                      "--sintetico", "--titulo", title, "--print", "--queue", "PDF"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QDir folder(QDir::home().filePath("PDF"));
    // Spaces become underscores to match the file name. The match is by prefix, so any suffix
    // added to the name is allowed.
    QString fileTitle = title;
    fileTitle.replace(' ', '_');
    // The job is finished once its file reads as a whole PDF; the queue's printer redraws the text
    // as pictures, so the job is checked by its title and pages.
    QString details;
    // Up to 300 rounds with 100 ms pauses, roughly 30 s of waiting plus pdfinfo time. It stops as
    // soon as some matching file reports a Pages: line. If several files match, the last one read
    // wins.
    for (int attempt = 0; attempt < 300 && !details.contains("Pages:"); ++attempt) {
        for (const QString& name : folder.entryList({"*.pdf"}, QDir::Files)) {
            if (!name.startsWith(fileTitle))
                continue;
            QProcess info;
            info.start("pdfinfo", {folder.filePath(name)});
            // A file still being written makes pdfinfo fail or take too long. details then keeps
            // its earlier value and polling goes on.
            if (info.waitForFinished(60000) && info.exitCode() == 0)
                details = QString::fromUtf8(info.readAllStandardOutput());
        }
        if (!details.contains("Pages:"))
            QThread::msleep(100);
    }
    ASSERT_TRUE(details.contains("Pages:"))
        << "no finished job titled " << fileTitle.toStdString() << " in ~/PDF";
    // The original title, spaces included, must appear somewhere in pdfinfo's output.
    EXPECT_TRUE(details.contains(title)) << details.toStdString();
    // At least one page: the count must start with a digit from 1 to 9.
    EXPECT_TRUE(details.contains(QRegularExpression("Pages:\\s+[1-9]"))) << details.toStdString();
}

} // namespace
