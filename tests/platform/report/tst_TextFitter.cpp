// The fitting rule for values and labels near or past their box, on one band, with a font whose
// characters are all 0.2 mm wide per point (7 pt: 1.4 mm a character), so that each case can be
// worked out by hand: growth into free space on the open side, the gap kept to what is printed
// beside, the printable width, shrinking down to the floor, the ellipsis and the wrapped label.
#include "platform/report/PageDisplayList.h"
#include "platform/report/TextFitter.h"

#include <QtTest>
#include <vector>

using namespace zarno::report;

namespace {

class EvenFonts : public TextFitter::Fonts
{
public:
    int font(double points)
    {
        for (std::size_t i = 0; i < m_points.size(); ++i)
            if (qFuzzyCompare(m_points[i], points))
                return int(i);
        m_points.push_back(points);
        return int(m_points.size() - 1);
    }
    double pointSize(int font) override { return m_points[std::size_t(font)]; }
    int resized(int, double points) override { return font(points); }
    double width(int font, const QString& text) override { return text.size() * 0.2 * pointSize(font); }
    double ascent(int font) override { return 0.3 * pointSize(font); }
    double lineHeight(int font) override { return 0.4 * pointSize(font); }

private:
    std::vector<double> m_points;
};

struct Text
{
    double x;
    double width;
    QString text;
    Qt::Alignment align = Qt::AlignLeft;
    double points = 7;
    double y = 0;
};

struct Expected
{
    double textX;
    double points;
    QString text;
    int lines = 1;
    double besidePoints = 0; // the first text beside afterwards; 0: as it was
};

} // namespace

Q_DECLARE_METATYPE(Text)
Q_DECLARE_METATYPE(Expected)
Q_DECLARE_METATYPE(TextFitter::Overflow)

class TestTextFitter : public QObject
{
    Q_OBJECT
private slots:
    void fitsTheValue_data();
    void fitsTheValue();
    void neighbourBeyondReachIsNotMeasured();
};

void TestTextFitter::fitsTheValue_data()
{
    QTest::addColumn<Text>("value");
    QTest::addColumn<TextFitter::Overflow>("overflow");
    QTest::addColumn<QList<Text>>("beside"); // printed as they are, cut at their box when wider
    QTest::addColumn<Expected>("expected");
    const auto value = TextFitter::Overflow::Ellipsis;
    const auto label = TextFitter::Overflow::Wrap;
    const Qt::Alignment right = Qt::AlignRight;

    // 9 characters: 12.6 mm in a 10 mm box, nothing beside
    QTest::newRow("right-aligned grows to the left")
        << Text{20, 10, "123456789", right} << value << QList<Text>{} << Expected{17.4, 7, "123456789"};
    QTest::newRow("left-aligned grows to the right")
        << Text{20, 10, "123456789"} << value << QList<Text>{} << Expected{20, 7, "123456789"};
    QTest::newRow("centred grows to both sides")
        << Text{20, 10, "123456789", Qt::AlignHCenter} << value << QList<Text>{} << Expected{18.7, 7, "123456789"};
    // the area starts at 0: 10 characters at 7 pt (14 mm) would start at -1, at 6.5 pt (13 mm) at 0
    QTest::newRow("printable width stops the growth")
        << Text{3, 10, "1234567890", right} << value << QList<Text>{} << Expected{0, 6.5, "1234567890"};
    // text beside ends at 14 (10 characters at 7 pt from 0): room from 15 to 30, 11 characters
    // are 15.4 mm at 7 pt, 14.3 at 6.5
    QTest::newRow("text beside: shrinks a step")
        << Text{20, 10, "12345678901", right} << value << QList<Text>{{0, 14, "ABCDEFGHIJ"}}
        << Expected{30 - 14.3, 6.5, "12345678901"};
    // the text beside is cut at its box (12 mm): room from 13 to 30
    QTest::newRow("text beside cut at its box leaves its ink only")
        << Text{20, 10, "123456789012", right} << value << QList<Text>{{0, 12, "ABCDEFGHIJ"}}
        << Expected{30 - 16.8, 7, "123456789012"};
    // room 14 mm from 16: 13 characters are 15.6 mm even at 6 pt; 10 and the ellipsis make 13.2
    QTest::newRow("floor reached: cut with an ellipsis on the cut side")
        << Text{20, 10, "1234567890123", right} << value << QList<Text>{{0, 15, "ABCDEFGHIJK"}}
        << Expected{30 - 13.2, 6, QStringLiteral("\u20264567890123")};
    // a 16-digit code fills 22.4 mm up to 23.4 with the gap: 12.6 mm left, 13 digits need 15.6 at
    // 6 pt; with the code at 6 pt too (19.2 mm) there are 15.8
    QTest::newRow("value beside a value: both go to the floor")
        << Text{24, 12, "1234567890123", right} << value << QList<Text>{{0, 23, "1234567890123456"}}
        << Expected{36 - 15.6, 6, "1234567890123", 1, 6};
    // 15 characters of a name: 21 mm, 14 left; the value is cut
    QTest::newRow("value beside a name: the name keeps its size")
        << Text{24, 12, "1234567890123", right} << value << QList<Text>{{0, 23, "NOME DO CLIENTE"}}
        << Expected{36 - 13.2, 6, QStringLiteral("\u20264567890123"), 1, 7};
    QTest::newRow("left-aligned value cut on the right")
        << Text{0, 10, "1234567890123"} << value << QList<Text>{{15, 10, "ABC"}}
        << Expected{0, 6, QStringLiteral("1234567890\u2026")};
    // 9.8 mm in its 10 mm box, but 0.3 mm after a number ending at 20
    QTest::newRow("value inside its box keeps the gap to the one before")
        << Text{20.3, 10, "1234567", right} << value << QList<Text>{{10, 10, "12", right}}
        << Expected{30.3 - 9.1, 6.5, "1234567"};
    QTest::newRow("text on another line is no neighbour")
        << Text{20, 10, "123456789", right} << value << QList<Text>{{0, 19.5, "ABCDEFGHIJKLM", {}, 7, 5}}
        << Expected{17.4, 7, "123456789"};
    QTest::newRow("font under the floor is not shrunk")
        << Text{20, 10, "123456789", right, 5} << value << QList<Text>{{0, 22, "ABCDEFG HIJKLMN"}}
        << Expected{30 - 8, 5, QStringLiteral("\u20263456789")};
    // 38 characters at 6 pt (1.2 mm each) in the 30 mm up to the area's end: 25 a line, broken
    // after the last comma that fits
    QTest::newRow("label too long at the floor wraps")
        << Text{170, 20, "10,20,30,40,50,60,70,80,90,11,22,33,44"} << label << QList<Text>{}
        << Expected{170, 6, "10,20,30,40,50,60,70,80,", 2};
    // the same with a text on the row below: cut at the floor instead (25 characters with the ellipsis)
    QTest::newRow("label with a text below it is cut instead")
        << Text{170, 20, "10,20,30,40,50,60,70,80,90,11,22,33,44"} << label
        << QList<Text>{{170, 20, "ABC", {}, 7, 3.7}}
        << Expected{170, 6, QStringLiteral("10,20,30,40,50,60,70,80,\u2026")};
}

void TestTextFitter::fitsTheValue()
{
    QFETCH(Text, value);
    QFETCH(TextFitter::Overflow, overflow);
    QFETCH(QList<Text>, beside);
    QFETCH(Expected, expected);

    EvenFonts fonts;
    PageDisplayList band;
    const auto add = [&](const Text& t) {
        DisplayText item{};
        item.x = float(t.x);
        item.y = float(t.y);
        item.width = float(t.width);
        item.height = float(fonts.lineHeight(fonts.font(t.points)));
        item.font = std::uint16_t(fonts.font(t.points));
        const double w = fonts.width(item.font, t.text);
        item.textX = float(t.align & Qt::AlignRight     ? t.x + t.width - w
                           : t.align & Qt::AlignHCenter ? t.x + (t.width - w) / 2
                                                        : t.x);
        if (w > t.width)
            item.flags |= DisplayText::Clip;
        band.addText(item, t.text);
        return w;
    };
    for (const Text& t : beside)
        add(t);
    const std::size_t index = band.texts().size();
    const double width = add(value);

    TextFitter(fonts, 0, 200).fit(band, {{index, width, value.align, overflow}});

    const DisplayText& fitted = band.texts()[index];
    QCOMPARE(band.text(fitted), expected.text);
    QCOMPARE(fonts.pointSize(fitted.font), expected.points);
    QVERIFY2(qAbs(fitted.textX - expected.textX) < 1e-3, qPrintable(QString::number(fitted.textX)));
    QVERIFY(!(fitted.flags & DisplayText::Clip));
    QCOMPARE(int(band.texts().size() - index), expected.lines);
    if (expected.besidePoints > 0)
        QCOMPARE(fonts.pointSize(band.texts()[0].font), expected.besidePoints);
    if (expected.lines > 1) {
        // further lines below the first, at the same size, the whole text on the lines
        QString all;
        for (std::size_t i = index; i < band.texts().size(); ++i) {
            QVERIFY(band.texts()[i].y > fitted.y - 1e-6);
            QCOMPARE(band.texts()[i].font, fitted.font);
            QVERIFY(fonts.width(fitted.font, band.text(band.texts()[i])) <= 30 + 1e-6);
            all += band.text(band.texts()[i]);
        }
        QCOMPARE(all, value.text);
    }
    // the baseline stays where it was
    QVERIFY(qAbs(fitted.y + fonts.ascent(fitted.font) - (value.y + fonts.ascent(fonts.font(value.points)))) < 1e-3);
}

// A text whose box is far from the value's reach is not measured (the fitting stays cheap).
void TestTextFitter::neighbourBeyondReachIsNotMeasured()
{
    class CountingFonts : public EvenFonts
    {
    public:
        double width(int font, const QString& text) override
        {
            ++measured;
            return EvenFonts::width(font, text);
        }
        int measured = 0;
    } fonts;
    PageDisplayList band;
    DisplayText far{};
    far.x = 100;
    far.width = 40;
    far.textX = 100;
    far.height = 2.8f;
    far.font = std::uint16_t(fonts.font(7));
    band.addText(far, QStringLiteral("a description far away"));
    DisplayText value = far;
    value.x = 20;
    value.width = 10;
    value.textX = 17.4f;
    band.addText(value, QStringLiteral("123456789"));
    TextFitter(fonts, 0, 200).fit(band, {{1, 12.6, Qt::AlignRight, TextFitter::Overflow::Ellipsis}});
    QCOMPARE(fonts.measured, 0);
    QCOMPARE(band.texts()[1].textX, 17.4f);
}

QTEST_GUILESS_MAIN(TestTextFitter)
#include "tst_TextFitter.moc"
