// Text read back as numbers and dates under the regional settings, as the automation-style
// workbook export decides each cell.
#include "forms/RegionalText.h"
#include "platform/db/Value.h"

#include <QLocale>
#include <QtTest>

using zarno::forms::RegionalText;

// toNumber takes no locale argument, so each of its rows sets the process default locale first;
// toDate rows set none.
class TestRegionalText : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every data row, so one row's locale never leaks into the next row or into the
    // toDate rows.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void toNumber_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("number");
        const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
        QTest::newRow("leading zeros") << brazil << "00123" << true << 123.0;
        QTest::newRow("decimal comma") << brazil << "1234,5" << true << 1234.5;
        QTest::newRow("negative") << brazil << "-0,25" << true << -0.25;
        QTest::newRow("blanks around") << brazil << "  42 " << true << 42.0;
        QTest::newRow("exponent") << brazil << "1,5E3" << true << 1500.0;
        // Under the Brazilian locale the point is the group separator, yet group separators are
        // refused rather than skipped.
        QTest::newRow("thousands separator refused") << brazil << "1.234" << false << 0.0;
        // The same text is accepted under the C locale, where the point is the decimal separator
        // and the comma is refused.
        QTest::newRow("point under the C locale") << QLocale::c() << "1.234" << true << 1.234;
        QTest::newRow("comma under the C locale") << QLocale::c() << "1,5" << false << 0.0;
        QTest::newRow("date") << brazil << "13/11/2025" << false << 0.0;
        QTest::newRow("empty") << brazil << "" << false << 0.0;
        QTest::newRow("letters after digits") << brazil << "12kg" << false << 0.0;
        // Spellings of infinity and NaN must give no value even under the C locale.
        QTest::newRow("infinity") << QLocale::c() << "inf" << false << 0.0;
        QTest::newRow("not a number") << QLocale::c() << "nan" << false << 0.0;
    }

    void toNumber()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, number);
        QLocale::setDefault(locale);
        const auto read = RegionalText::toNumber(text);
        QCOMPARE(read.has_value(), isNumber);
        // Only rows that expect a number compare the value; the rest check that no value comes
        // back.
        if (isNumber) {
            QCOMPARE(*read, number);
        }
    }

    void toDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("day/month/year") << "13/11/2025" << QDate(2025, 11, 13);
        QTest::newRow("one-digit day and month") << "1/2/2025" << QDate(2025, 2, 1);
        // A two-digit year is placed in a century: 25 becomes 2025 and 75 becomes 1975.
        QTest::newRow("two-digit year, this century") << "01/02/25" << QDate(2025, 2, 1);
        QTest::newRow("two-digit year, last century") << "01/02/75" << QDate(1975, 2, 1);
        // Only a bare date is read; a trailing time of day makes the whole text no date.
        QTest::newRow("with a time of day") << "13/11/2025 10:30:00" << QDate();
        QTest::newRow("month 13") << "01/13/2025" << QDate();
        QTest::newRow("30 February") << "30/02/2024" << QDate();
        // Only the day/month/year order is accepted, so the ISO order is refused.
        QTest::newRow("ISO order") << "2025-11-13" << QDate();
        QTest::newRow("text") << "PICANHA" << QDate();
    }

    void toDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const auto read = RegionalText::toDate(text);
        // An invalid QDate marks a row that expects no value.
        QCOMPARE(read.has_value(), date.isValid());
        if (date.isValid()) {
            // toDate returns a day count, so the expected date goes through the same
            // db::toDayCount conversion.
            QCOMPARE(*read, zarno::db::toDayCount(date));
        }
    }
};

QTEST_APPLESS_MAIN(TestRegionalText)
#include "tst_RegionalText.moc"
