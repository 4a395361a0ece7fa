// Display formats under Brazilian settings, as the layouts write them.
#include "platform/report/DisplayFormat.h"

#include <QtTest>

using zarno::report::DisplayFormat;

// Each data function supplies rows of value, format and expected text; the matching test slot
// fetches each row and compares.
class TestDisplayFormat : public QObject
{
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void values_data();
    void values();
};

void TestDisplayFormat::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // Two sections: the first is for positive values and the second for negatives, with the minus
    // sign written out in the format.
    const QString weight = QStringLiteral("#,0.000;-#,0.000");
    QTest::newRow("weight, thousands") << 1234.567 << weight << "1.234,567";
    QTest::newRow("weight, negative section") << -1234.567 << weight << "-1.234,567";
    QTest::newRow("weight, millions") << 1234567.5 << weight << "1.234.567,500";
    QTest::newRow("weight, below one") << 0.5 << weight << "0,500";
    QTest::newRow("weight, zero") << 0.0 << weight << "0,000";
    QTest::newRow("weight, rounds") << 2.0006 << weight << "2,001";
    // The row expects the value to round to zero and print without a minus sign, even though it is
    // negative.
    QTest::newRow("weight, tiny negative rounds to zero") << -0.0001 << weight << "0,000";
    QTest::newRow("fixed decimals") << 12.3 << "0.000"
                                    << "12,300";
    // Without a comma in the format there is no thousands grouping, only the decimal comma.
    QTest::newRow("fixed decimals, no grouping") << 12345.5 << "0.000"
                                                 << "12345,500";
    QTest::newRow("no negative section") << -3.25 << "0.00"
                                         << "-3,25";
    QTest::newRow("integer grouping") << 1234567.0 << "#,0"
                                      << "1.234.567";
    QTest::newRow("optional decimals") << 1.5 << "0.##"
                                       << "1,5";
    QTest::newRow("optional decimals, whole") << 2.0 << "0.##"
                                              << "2";
    // A third section applies to zero and prints its quoted literal in place of the number.
    QTest::newRow("zero section") << 0.0 << "0.00;-0.00;\"zero\""
                                  << "zero";
    QTest::newRow("literal suffix") << 7.0 << "0 \"kg\""
                                    << "7 kg";
    // With an empty format, the rows expect the shortest form, still with a decimal comma.
    QTest::newRow("no format, whole") << 42.0 << ""
                                      << "42";
    QTest::newRow("no format, fraction") << 2.5 << ""
                                         << "2,5";
}

void TestDisplayFormat::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFormat::formatNumber(value, format), expected);
}

void TestDisplayFormat::values_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // One date-time shared by several rows, with a single-digit minute and second to show zero
    // padding.
    const QDateTime afternoon(QDate(2025, 11, 13), QTime(14, 5, 9));
    QTest::newRow("null prints nothing") << QVariant() << "#,0.000"
                                         << "";
    QTest::newRow("date default") << QVariant(QDate(2025, 3, 7)) << ""
                                  << "07/03/2025";
    // The row expects a date-time at exactly midnight to print as a date only.
    QTest::newRow("date-time at midnight, default")
        << QVariant(QDateTime(QDate(2025, 3, 7), QTime(0, 0))) << ""
        << "07/03/2025";
    QTest::newRow("date-time default") << QVariant(afternoon) << ""
                                       << "13/11/2025 14:05:09";
    // Here "mm" directly after hours is expected to read as minutes, while the "mm" in the date
    // part is the month.
    QTest::newRow("date-time with minutes after hours") << QVariant(afternoon) << "dd/mm/yyyy hh:mm"
                                                        << "13/11/2025 14:05";
    QTest::newRow("date-time with nn") << QVariant(afternoon) << "dd/mm/yy hh:nn:ss"
                                       << "13/11/25 14:05:09";
    // Single-quoted text is literal, and "mmmm" is expected to give the full month name in
    // Portuguese.
    QTest::newRow("month name") << QVariant(afternoon) << "d 'de' mmmm 'de' yyyy"
                                << "13 de novembro de 2025";
    QTest::newRow("integer default") << QVariant(qint64(123456)) << ""
                                     << "123456";
    QTest::newRow("integer with format") << QVariant(qint64(123456)) << "#,0"
                                         << "123.456";
    QTest::newRow("double with weight format") << QVariant(-0.25) << "#,0.000;-#,0.000"
                                               << "-0,250";
    // Strings are expected back unchanged, so leading zeros stay.
    QTest::newRow("text as it is") << QVariant(QStringLiteral("00123")) << ""
                                   << "00123";
}

void TestDisplayFormat::values()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFormat::formatValue(value, format), expected);
}

// A QCoreApplication-based main, so the tests run without a display.
QTEST_GUILESS_MAIN(TestDisplayFormat)
#include "tst_DisplayFormat.moc"
