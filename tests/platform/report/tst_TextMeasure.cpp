// Widths of single lines measured by the layout's text measure must be those the font gives for
// the whole string, whether they come from adding character advances, from shaping, from what
// was remembered of an earlier call, or from advances another measure of the same font found.
#include "platform/report/TextMeasure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QtTest>

using zarno::report::TextMeasure;

class TestTextMeasure : public QObject
{
    Q_OBJECT
private slots:
    void widthIsTheFontsOwn_data();
    void widthIsTheFontsOwn();
};

void TestTextMeasure::widthIsTheFontsOwn_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    for (const char* family : {"Arial", "Courier New", "Times New Roman"})
        for (double points : {7.0, 12.0})
            for (bool bold : {false, true})
                QTest::addRow("%s %g pt%s", family, points, bold ? " bold" : "")
                    << QString::fromLatin1(family) << points << bold;
}

void TestTextMeasure::widthIsTheFontsOwn()
{
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QImage reference(1, 1, QImage::Format_Mono);
    reference.setDotsPerMeterX(qRound(1200 / 0.0254));
    reference.setDotsPerMeterY(qRound(1200 / 0.0254));
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    const QFontMetricsF metrics(font, &reference);
    TextMeasure measure(metrics);
    const QStringList texts{QStringLiteral("1.234,567"),    QStringLiteral("-22.675,215"),
                            QStringLiteral("01/12/2026"),   QStringLiteral("08:15"),
                            QStringLiteral("(10%) +3"),     QString(),
                            QStringLiteral("  7 "),         QStringLiteral("Linha 12"),
                            QStringLiteral("AVATAR To Wa"), QStringLiteral("Conferência de Expedição"),
                            QStringLiteral("11/17 1.1,1"),  QStringLiteral("9\u00A09")};
    for (int pass = 0; pass < 2; ++pass) // the second pass reads what the first remembered
        for (const QString& text : texts)
            QVERIFY2(measure.width(text) == metrics.horizontalAdvance(text),
                     qPrintable(QStringLiteral("\"%1\": %2 against %3")
                                    .arg(text)
                                    .arg(measure.width(text))
                                    .arg(metrics.horizontalAdvance(text))));
    // Measures made with the font's key share its advances (the rows before this one left theirs
    // for other families and sizes): the first is checked, the second reuses them.
    for (int made = 0; made < 2; ++made) {
        TextMeasure keyed(metrics, font.key() + QStringLiteral("@1200dpi"));
        for (const QString& text : texts)
            QVERIFY2(keyed.width(text) == metrics.horizontalAdvance(text),
                     qPrintable(QStringLiteral("measure %1, \"%2\": %3 against %4")
                                    .arg(made + 1)
                                    .arg(text)
                                    .arg(keyed.width(text))
                                    .arg(metrics.horizontalAdvance(text))));
    }
}

QTEST_MAIN(TestTextMeasure)
#include "tst_TextMeasure.moc"
