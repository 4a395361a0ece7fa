// The JSON form of a report run: every line as sent, and parameters typed as JSON numbers,
// strings and "dd/mm/yyyy hh:mm:ss" dates.

#include "shipping/request/ExplainJson.h"

#include "shipping/request/ReportRequestBuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace zarno::shipping;

// Builds a request with a number, a line list, a text with a quote, a date range and a date-time
// range. It checks that the rendered JSON parses, carries the statements' lines, and types each
// bound parameter.
TEST(ExplainJson, LinesAndTypedParametersOfBothStatements)
{
    ShippingCriteria criteria;
    criteria.empresa = 1;
    criteria.number("romaneio") = {true, 42};
    criteria.text("linhas") = {true, "7"};
    // The double quote must be escaped by the render for the document to parse and give the text
    // back unchanged.
    criteria.text("caixa") = {true, "A\"B"};
    // Dates without a time are shown at 00:00:00, as DT_ETQ_INI below shows.
    criteria.dates("etiqueta") = {true, QDate(2026, 12, 1), QDate(2026, 12, 2)};
    criteria.dateTimes("movimento") = {true, QDateTime(QDate(2026, 12, 1), QTime(6, 5, 4)),
                                       QDateTime(QDate(2026, 12, 2), QTime(0, 0))};
    const ReportRequest request = ReportRequestBuilder::build(criteria);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(ExplainJson::render(request), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject report = document.object().value("report").toObject();
    const QJsonObject summary = document.object().value("summary").toObject();

    QStringList lines;
    for (const QJsonValue& line : report.value("sql").toArray())
        lines << line.toString();
    // The report's lines must match exactly and in order; the summary is checked only by line
    // count.
    EXPECT_EQ(lines, request.report.lines);
    EXPECT_EQ(summary.value("sql").toArray().size(), request.summary.lines.size());

    const QJsonObject params = report.value("params").toObject();
    EXPECT_EQ(params.size(), 8); // EMPRESA, SEQ_ROM, LINHA_1, CAIXA and four dates
    EXPECT_TRUE(params.value("EMPRESA").isDouble());
    EXPECT_EQ(params.value("EMPRESA").toDouble(), 1);
    EXPECT_EQ(params.value("SEQ_ROM").toDouble(), 42);
    EXPECT_TRUE(params.value("LINHA_1").isDouble());
    EXPECT_EQ(params.value("LINHA_1").toInt(), 7);
    EXPECT_EQ(params.value("CAIXA").toString(), "A\"B");
    EXPECT_EQ(params.value("DT_ETQ_INI").toString(), "01/12/2026 00:00:00");
    EXPECT_EQ(params.value("DT_MOVIM_INI").toString(), "01/12/2026 06:05:04");
    EXPECT_EQ(params.value("DT_MOVIM_FIM").toString(), "02/12/2026 00:00:00");
    // The two statements bind different sets: the summary has SEQ_ROM with the same value but no
    // EMPRESA.
    EXPECT_FALSE(summary.value("params").toObject().contains("EMPRESA"));
    EXPECT_EQ(summary.value("params").toObject().value("SEQ_ROM").toDouble(), 42);
}
