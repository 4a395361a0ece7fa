/*
 * Checks TNumEdit's parsing, typing, pasting, focus, range and painting behaviour under a
 * Brazilian Portuguese default locale, where the comma is the decimal separator and the full stop
 * groups thousands. Each `_data` slot supplies a table of rows, such as starting text, caret, keys
 * or clipboard contents, and the expected text, caret, value and beep count; the matching slot
 * runs once per row. Most slots build a fresh Fixture window, give the box the focus, drive it
 * with QTest key and mouse events or hand-built events, and count the box's beeped, entered,
 * exited and outOfRange signals with QSignalSpy. The painting slots grab the box into an image,
 * find the dark pixels with inkOf, and compare their width and position with the font's tight
 * bounding rectangle of the expected string. Every expected string relies on the locale that
 * initTestCase sets.
 */
#include "forms/TNumEdit.h"

#include <QClipboard>
#include <QHBoxLayout>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using zarno::forms::TNumEdit;

namespace {

// A window with the box between two plain edits, so that Tab enters and leaves it.
struct Fixture
{
    // The window is declared before the edits so that it exists when they take it as parent. It
    // deletes them when the Fixture goes out of scope, so each row starts with new widgets.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    TNumEdit* edit = new TNumEdit(&window);
    QLineEdit* after = new QLineEdit(&window);

    // The edits are created in the order before, edit, after, and Qt's default tab chain follows
    // that order. Tab from before therefore lands on the box, and Tab from the box lands on after.
    Fixture()
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        // A fixed font and size let the painting tests measure the same font with QFontMetrics,
        // and keep the click points at x 20 and x 150, y 13, inside the 160 by 26 box.
        edit->setFont(QFont(QStringLiteral("Liberation Sans"), 10));
        edit->setFixedSize(160, 26);
        // Focus only moves inside an active, shown window, and activation can be asynchronous, so
        // the tests wait for focus with QTRY_VERIFY before they type.
        window.show();
        window.activateWindow();
    }
};

// Sends one key click per character, so a string such as "a x" produces three separate key events,
// each of which can beep once. A '\b' in the string stands for Backspace, since it has no
// printable key.
void typeKeys(QWidget* widget, const QString& keys)
{
    for (const QChar key : keys) {
        if (key == QLatin1Char('\b')) {
            QTest::keyClick(widget, Qt::Key_Backspace);
        } else {
            QTest::keyClick(widget, key.toLatin1());
        }
    }
}

// Bounds of the painted text: pixels clearly darker than the background inside the text area.
struct Ink
{
    // A default QRect is null, and OR-ing a one-pixel rect into a null rect yields that pixel. The
    // first dark pixel therefore starts the bounds, and the bounds stay invalid when no pixel
    // qualifies.
    QRect bounds;
    // Starts at white's gray level, so any counted pixel lowers it.
    int darkest = 255;
};

// A pixel counts as ink when its gray level is more than 40 below the background's. For a white
// base of gray 255, pixels below 215 count. Faint anti-aliased edges fall outside this, so callers
// compare widths with a small tolerance.
Ink inkOf(const QImage& image, const QRect& area, QColor background)
{
    Ink ink;
    const int threshold = qGray(background.rgb()) - 40;
    // QRect's bottom() and right() are inclusive, hence the <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int gray = qGray(image.pixel(x, y));
            if (gray < threshold) {
                ink.bounds |= QRect(x, y, 1, 1);
                ink.darkest = std::min(ink.darkest, gray);
            }
        }
    }
    return ink;
}

// For the fixture's 160 by 26 box, the rect (0,0,160,26) becomes x 3 to 156 and y 3 to 22, that is
// 154 by 20 pixels.
QRect textArea(const TNumEdit* edit)
{
    // Inside the frame; the frame itself is not text.
    return edit->rect().adjusted(3, 3, -3, -3);
}

// grab() renders at the screen's device pixel ratio. Scaling the image back to the widget size
// makes one image pixel match one widget coordinate, so textArea's rect indexes the image
// directly.
QImage grabbed(TNumEdit* edit)
{
    return edit->grab().toImage().scaled(edit->size());
}

} // namespace

// Slots with a `_data` twin run once per row of that twin's table. The other slots run once.
class TestTNumEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every expected string below uses the comma for decimals and the full stop for groups.
        // The QCOMPARE stops the run early if TNumEdit does not pick up this default locale.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(TNumEdit::decimalSeparator(), QLatin1Char(','));
    }

    // value() is expected to read leniently: full stops are skipped, only the first comma counts
    // (so "12,3,4" gives 12.34), a minus only counts at the start ("5-" gives 5), and text with no
    // digits gives 0.
    void readingTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("lone minus") << "-" << 0.0;
        QTest::newRow("thousands separators skipped") << "1.234,5" << 1234.5;
        QTest::newRow("negative") << "-12,5" << -12.5;
        QTest::newRow("second separator skipped") << "12,3,4" << 12.34;
        QTest::newRow("letters only") << "abc" << 0.0;
        QTest::newRow("minus zero") << "-0" << 0.0;
        QTest::newRow("blanks around") << " 7 " << 7.0;
        QTest::newRow("minus and separator only") << "-,5" << -0.5;
        QTest::newRow("minus not at the start") << "5-" << 5.0;
    }

    void readingTheText()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // A bare, unshown box is enough here: these rows only exercise the conversion from text to
        // value.
        TNumEdit edit;
        edit.setText(text);
        QCOMPARE(edit.value(), value);
    }

    void typing_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("allSelected");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<int>("expectedCaret");
        QTest::addColumn<double>("expectedValue");
        QTest::addColumn<int>("beeps");

        // Each row gives decimals, start text, caret, whether all is selected, keys, then the
        // expected text, caret, value and number of beeps.
        QTest::newRow("decimals 0: comma beeps") << 0 << "12" << 2 << false << ","
                                                 << "12" << 2 << 12.0 << 1;
        QTest::newRow("decimals 0: full stop beeps") << 0 << "12" << 2 << false << "."
                                                     << "12" << 2 << 12.0 << 1;
        // With "12,34" and the caret at 4, the digit 5 replaces the 4, giving "12,35" with the
        // caret at 5. The next row shows that at the end there is nothing left to replace, so the
        // key beeps.
        QTest::newRow("full decimals: digit pushes the last out") << 2 << "12,34" << 4 << false << "5"
                                                                  << "12,35" << 5 << 12.35 << 0;
        QTest::newRow("full decimals: digit at the end beeps") << 2 << "12,34" << 5 << false << "5"
                                                               << "12,34" << 5 << 12.34 << 1;
        // A comma at caret 2 in "1234" would make "12,34", but with 1 decimal only one digit may
        // follow it. The result is "12,3" with the caret just after the comma.
        QTest::newRow("separator cuts after caret + decimals") << 1 << "1234" << 2 << false << ","
                                                               << "12,3" << 3 << 12.3 << 0;
        QTest::newRow("full stop becomes the separator") << 2 << "12" << 2 << false << "."
                                                         << "12," << 3 << 12.0 << 0;
        // A comma typed when one already exists inserts nothing and moves the caret past the
        // existing comma, from 1 to 3. The next row then overwrites the first decimal at caret 3,
        // giving "12,93".
        QTest::newRow("second separator jumps after the first") << 2 << "12,34" << 1 << false << ","
                                                                << "12,34" << 3 << 12.34 << 0;
        QTest::newRow("separator jump, then a digit pushes along") << 2 << "12,34" << 1 << false << ",9"
                                                                   << "12,93" << 4 << 12.93 << 0;
        QTest::newRow("separator with all selected replaces the text") << 2 << "12,34" << 0 << true << ","
                                                                       << "," << 1 << 0.0 << 0;
        QTest::newRow("minus on a positive value") << 2 << "15" << 2 << false << "-"
                                                   << "-15" << 3 << -15.0 << 0;
        QTest::newRow("minus keeps the caret among the digits") << 2 << "15" << 1 << false << "-"
                                                                << "-15" << 2 << -15.0 << 0;
        // The minus key toggles the sign. Removing it shortens the text by one, so the caret
        // shifts left from 3 to 2 and stays before the same digits.
        QTest::newRow("minus on a negative value") << 2 << "-15" << 3 << false << "-"
                                                   << "15" << 2 << 15.0 << 0;
        // Zero has no sign, so the minus is ignored without a beep.
        QTest::newRow("minus on zero") << 2 << "0" << 1 << false << "-"
                                       << "0" << 1 << 0.0 << 0;
        QTest::newRow("minus with the whole text selected") << 2 << "15" << 0 << true << "-"
                                                            << "-" << 1 << 0.0 << 0;
        QTest::newRow("minus into an empty box, then a digit") << 2 << "" << 0 << false << "-5"
                                                               << "-5" << 2 << -5.0 << 0;
        QTest::newRow("digit before the sign beeps") << 2 << "-15" << 0 << false << "7"
                                                     << "-15" << 0 << -15.0 << 1;
        QTest::newRow("digit after the sign") << 2 << "-15" << 1 << false << "2"
                                              << "-215" << 2 << -215.0 << 0;
        QTest::newRow("letters and blanks beep") << 2 << "12" << 2 << false << "a x"
                                                 << "12" << 2 << 12.0 << 3;
        // After "1234,56" both decimals are full and the caret is at the end, so the final 7 is
        // the single beep.
        QTest::newRow("typing a number stops at the decimals") << 2 << "" << 0 << false << "1234,567"
                                                               << "1234,56" << 7 << 1234.56 << 1;
        QTest::newRow("backspace at the end of full decimals") << 2 << "12,34" << 5 << false << "\b"
                                                               << "12,3" << 4 << 12.3 << 0;
        // Backspace at caret 4 in "12,34" removes the '3' and leaves the caret after the comma.
        QTest::newRow("backspace inside full decimals deletes one character")
            << 2 << "12,34" << 4 << false << "\b"
            << "12,4" << 3 << 12.4 << 0;
    }

    void typing()
    {
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(bool, allSelected);
        QFETCH(QString, keys);
        QFETCH(QString, expectedText);
        QFETCH(int, expectedCaret);
        QFETCH(double, expectedValue);
        QFETCH(int, beeps);

        // The box gets the focus before setText. Entering the box rewrites its text, as
        // enteringRewritesTheTextAndSelectsIt shows, so focusing after setText would replace the
        // row's text. For example, "12" would become "12,00".
        Fixture f;
        f.edit->setDecimals(decimals);
        f.edit->setFocus();
        QTRY_VERIFY(f.edit->hasFocus());
        f.edit->setText(text);
        // setText leaves the caret at the end, so the caret or selection is set afterwards.
        if (allSelected) {
            f.edit->selectAll();
        } else {
            f.edit->setCursorPosition(caret);
        }
        // The spy is created after the setup, so it counts only beeps caused by the row's keys.
        QSignalSpy beeped(f.edit, &TNumEdit::beeped);
        typeKeys(f.edit, keys);
        QCOMPARE(f.edit->text(), expectedText);
        QCOMPARE(f.edit->cursorPosition(), expectedCaret);
        QCOMPARE(f.edit->value(), expectedValue);
        QCOMPARE(beeped.count(), beeps);
    }

    // A paste is taken whole or refused whole. Surrounding blanks are trimmed and a plus sign is
    // dropped. The text must be a plain number in the locale's form: groups of exactly three
    // digits, a sign only at the start, no more decimals than the box allows, and a result that
    // still fits at the caret. A refused paste leaves the text unchanged and beeps once.
    void pasting_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret"); // -1: the whole text selected
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<int>("beeps");
        QTest::newRow("the box's own painted text pastes back") << 2 << "7" << -1 << "1.234,50"
                                                                << "1234,50" << 0;
        QTest::newRow("blanks and line breaks around trimmed") << 2 << "7" << -1 << "  \r\n 42,5\n"
                                                               << "42,5" << 0;
        QTest::newRow("negative with groups") << 2 << "7" << -1 << "-1.234,56"
                                              << "-1234,56" << 0;
        QTest::newRow("plus sign dropped") << 0 << "7" << -1 << "+15"
                                           << "15" << 0;
        QTest::newRow("millions in groups") << 0 << "7" << -1 << "1.234.567"
                                            << "1234567" << 0;
        QTest::newRow("fewer decimals than the box") << 2 << "7" << -1 << "3,5"
                                                     << "3,5" << 0;
        QTest::newRow("digits at the caret") << 2 << "12" << 2 << "34"
                                             << "1234" << 0;
        QTest::newRow("decimals after a typed separator") << 2 << "12," << 3 << "5"
                                                          << "12,5" << 0;
        QTest::newRow("currency sign refused") << 2 << "7" << -1 << "R$ -1.234,56"
                                               << "7" << 1;
        QTest::newRow("English grouping refused") << 2 << "7" << -1 << "1,234.56"
                                                  << "7" << 1;
        QTest::newRow("exponent refused") << 2 << "7" << -1 << "1e10"
                                          << "7" << 1;
        QTest::newRow("more decimals than the box refused") << 2 << "7" << -1 << "1,234"
                                                            << "7" << 1;
        QTest::newRow("separator in a box without decimals refused") << 0 << "7" << -1 << "12,5"
                                                                     << "7" << 1;
        QTest::newRow("group of two digits refused") << 2 << "7" << -1 << "1.23"
                                                     << "7" << 1;
        QTest::newRow("blank inside refused") << 2 << "7" << -1 << "1 234"
                                              << "7" << 1;
        QTest::newRow("empty clipboard refused") << 2 << "7" << -1 << ""
                                                 << "7" << 1;
        QTest::newRow("sign inside the digits refused") << 2 << "12" << 2 << "-5"
                                                        << "12" << 1;
        QTest::newRow("second separator refused") << 2 << "12,5" << 4 << "3,1"
                                                  << "12,5" << 1;
        // "1,5" with the caret at 3 plus "55" would give three decimals in a box with two, so the
        // paste is refused.
        QTest::newRow("decimals beyond the box refused") << 2 << "1,5" << 3 << "55"
                                                         << "1,5" << 1;
        QTest::newRow("text wider than the box refused")
            << 0 << "7" << -1 << "123456789012345678901234567890123456789012345678901234567890"
            << "7" << 1;
    }

    void pasting()
    {
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, clipboard);
        QFETCH(QString, expectedText);
        QFETCH(int, beeps);

        Fixture f;
        f.edit->setDecimals(decimals);
        f.edit->setFocus();
        QTRY_VERIFY(f.edit->hasFocus());
        f.edit->setText(text);
        if (caret < 0) {
            f.edit->selectAll();
        } else {
            f.edit->setCursorPosition(caret);
        }
        // Ctrl+V is the platform's standard paste shortcut for a line edit, so it reads the system
        // clipboard set here.
        QGuiApplication::clipboard()->setText(clipboard);
        QSignalSpy beeped(f.edit, &TNumEdit::beeped);
        QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.edit->text(), expectedText);
        QCOMPARE(beeped.count(), beeps);
    }

    // Every way text is pasted or dropped into the box goes through the same rule.
    void everyPastePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<int>("beeps");
        // Each path gets two rows, one with a number and one with text that is not a number. The
        // box keeps its default decimals, which accept the ",50" in the first row.
        for (const char* path : {"Ctrl+V", "Shift+Insert", "context menu", "drop"}) {
            QTest::addRow("%s, a number", path) << path << "1.234,50"
                                                << "1234,50" << 0;
            // The refused row expects an empty text because the slot empties the box before
            // pasting.
            QTest::addRow("%s, not a number", path) << path << "R$ 5"
                                                    << "" << 1;
        }
    }

    void everyPastePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, clipboard);
        QFETCH(QString, expectedText);
        QFETCH(int, beeps);

        Fixture f;
        f.edit->setFocus();
        QTRY_VERIFY(f.edit->hasFocus());
        // The box is emptied after it gets the focus, so the text rewrite on entering does not
        // affect what the paste finds.
        f.edit->setText(QString());
        QGuiApplication::clipboard()->setText(clipboard);
        QSignalSpy beeped(f.edit, &TNumEdit::beeped);
        if (path == QLatin1String("Ctrl+V")) {
            QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
        } else if (path == QLatin1String("Shift+Insert")) {
            QTest::keyClick(f.edit, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (path == QLatin1String("context menu")) {
            // While the context menu is open, control stays inside the sendEvent call below. A
            // zero timer fires from inside the open menu's event loop, finds the popup, triggers
            // its Paste entry and closes the menu so sendEvent can return.
            bool triggered = false;
            QTimer::singleShot(0, [&triggered] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                // A failed QVERIFY here only returns from the lambda, so the outer QVERIFY on
                // triggered is what fails the test.
                QVERIFY(menu);
                for (QAction* action : menu->actions()) {
                    // Menu texts can carry a shortcut after a tab. Only the part before the tab is
                    // compared with the translated "&Paste".
                    if (action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
                        action->trigger();
                        triggered = true;
                    }
                }
                menu->close();
            });
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    f.edit->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(f.edit, &event);
            QVERIFY(triggered);
        } else {
            // The mime data lives on the stack for the whole synchronous event call that reads it.
            QMimeData data;
            data.setText(clipboard);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            // Delivered straight to the box: the application routes a drop only to the target of
            // a drag it is running itself.
            static_cast<QObject*>(f.edit)->event(&drop);
        }
        QCOMPARE(f.edit->text(), expectedText);
        QCOMPARE(beeped.count(), beeps);
    }

    void enteringRewritesTheTextAndSelectsIt()
    {
        Fixture f;
        f.edit->setText(QStringLiteral("12,5"));
        f.before->setFocus();
        QTRY_VERIFY(f.before->hasFocus());
        // The spy is created after before gets the focus, so only the entry by Tab is counted.
        QSignalSpy entered(f.edit, &TNumEdit::entered);
        QTest::keyClick(f.before, Qt::Key_Tab);
        QVERIFY(f.edit->hasFocus());
        // With the default two decimals, entering the box pads "12,5" to "12,50" and selects all
        // of it.
        QCOMPARE(f.edit->text(), QStringLiteral("12,50"));
        QCOMPARE(f.edit->selectedText(), QStringLiteral("12,50"));
        QCOMPARE(entered.count(), 1);
    }

    void clickThatGivesTheFocusSelectsAll()
    {
        Fixture f;
        f.edit->setValue(1234.5);
        f.before->setFocus();
        QTRY_VERIFY(f.before->hasFocus());
        // This click moves the focus into the box, so it selects everything instead of placing the
        // caret.
        QTest::mouseClick(f.edit, Qt::LeftButton, {}, QPoint(20, 13));
        QVERIFY(f.edit->hasFocus());
        QCOMPARE(f.edit->selectedText(), QStringLiteral("1234,50"));
        // A click in a box that has the focus places the caret as usual.
        QTest::mouseClick(f.edit, Qt::LeftButton, {}, QPoint(150, 13));
        QVERIFY(!f.edit->hasSelectedText());
    }

    // When min and max are both 0, the range check is off. An out-of-range value keeps the focus
    // in the box, selects its text and withholds exited. The box beeps only when nothing is
    // connected to outOfRange. With min 1 and max 0, no value passes, not even 1.
    void leavingChecksTheRange_data()
    {
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("handlerConnected");
        QTest::addColumn<bool>("focusKept");
        QTest::addColumn<int>("beeps");

        QTest::newRow("range off") << 0.0 << 0.0 << "-5" << false << false << 0;
        QTest::newRow("inside") << 1.0 << 10.0 << "5" << false << false << 0;
        QTest::newRow("on the upper bound") << 1.0 << 10.0 << "10" << false << false << 0;
        QTest::newRow("above, no handler: beep") << 1.0 << 10.0 << "11" << false << true << 1;
        QTest::newRow("above, handler: no beep") << 1.0 << 10.0 << "11" << true << true << 0;
        QTest::newRow("below") << 1.0 << 10.0 << "0,5" << false << true << 1;
        QTest::newRow("min 1 and max 0: nothing is in range") << 1.0 << 0.0 << "0,5" << false << true << 1;
        QTest::newRow("min 1 and max 0: not even 1") << 1.0 << 0.0 << "1" << false << true << 1;
    }

    void leavingChecksTheRange()
    {
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(QString, text);
        QFETCH(bool, handlerConnected);
        QFETCH(bool, focusKept);
        QFETCH(int, beeps);

        Fixture f;
        f.edit->setMinValue(minValue);
        f.edit->setMaxValue(maxValue);
        f.edit->setFocus();
        QTRY_VERIFY(f.edit->hasFocus());
        f.edit->setText(text);
        QSignalSpy exited(f.edit, &TNumEdit::exited);
        QSignalSpy beeped(f.edit, &TNumEdit::beeped);
        int outOfRange = 0;
        if (handlerConnected) {
            // The box is the context object, so the connection ends when the box is destroyed at
            // the end of the slot.
            connect(f.edit, &TNumEdit::outOfRange, f.edit, [&outOfRange] { ++outOfRange; });
        }
        // Tab is sent to the box itself, so the range check runs as the focus tries to leave it.
        QTest::keyClick(f.edit, Qt::Key_Tab);

        QCOMPARE(f.edit->hasFocus(), focusKept);
        QCOMPARE(f.after->hasFocus(), !focusKept);
        QCOMPARE(exited.count(), focusKept ? 0 : 1);
        QCOMPARE(beeped.count(), beeps);
        QCOMPARE(outOfRange, handlerConnected ? 1 : 0);
        if (focusKept) {
            QCOMPARE(f.edit->selectedText(), f.edit->text());
        }
    }

    void twoBoxesOutOfRangeDoNotFightForTheFocus()
    {
        Fixture f;
        auto* second = new TNumEdit(&f.window);
        f.window.layout()->addWidget(second);
        // Puts the second box directly after the first in the tab chain, so Tab from the first box
        // aims at the second.
        QWidget::setTabOrder(f.edit, second);
        for (TNumEdit* box : {f.edit, second}) {
            box->setMinValue(1);
            box->setMaxValue(2);
            // Both boxes hold 5 against a range of 1 to 2, so both would refuse to let the focus
            // go.
            box->setText(QStringLiteral("5"));
        }
        f.edit->setFocus();
        QTRY_VERIFY(f.edit->hasFocus());
        QSignalSpy firstBeeps(f.edit, &TNumEdit::beeped);
        QSignalSpy secondBeeps(second, &TNumEdit::beeped);
        QSignalSpy secondExited(second, &TNumEdit::exited);
        QTest::keyClick(f.edit, Qt::Key_Tab);
        QVERIFY(f.edit->hasFocus());
        QCOMPARE(firstBeeps.count(), 1);
        // No beep and no exited from the second box show that it never took the focus and ran its
        // own leave check.
        QCOMPARE(secondBeeps.count(), 0);
        QCOMPARE(secondExited.count(), 0);
    }

    void settingValueAndDecimalsRewritesTheText()
    {
        Fixture f;
        f.edit->setValue(1234.5);
        QCOMPARE(f.edit->text(), QStringLiteral("1234,50"));
        f.edit->setDecimals(1);
        QCOMPARE(f.edit->text(), QStringLiteral("1234,5"));
        // With one decimal, -0.26 rounds to -0,3. The sign is kept because the rounded value is
        // not zero.
        f.edit->setValue(-0.26);
        QCOMPARE(f.edit->text(), QStringLiteral("-0,3"));
        f.edit->setFocus();
        QTRY_VERIFY(f.edit->hasFocus());
        f.edit->setValue(7);
        // Setting the value while the box has the focus also selects the rewritten text.
        QCOMPARE(f.edit->selectedText(), QStringLiteral("7,0"));
    }

    void unfocusedPaintingFollowsTheAlignment_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << int(Qt::AlignLeft);
        QTest::newRow("right") << int(Qt::AlignRight);
        QTest::newRow("centred") << int(Qt::AlignHCenter);
    }

    void unfocusedPaintingFollowsTheAlignment()
    {
        QFETCH(int, alignment);
        Fixture f;
        f.edit->setAlignment(Qt::Alignment(alignment));
        f.edit->setText(QStringLiteral("1234,5"));
        f.before->setFocus();
        QTRY_VERIFY(!f.edit->hasFocus());

        const QRect area = textArea(f.edit);
        const Ink ink = inkOf(grabbed(f.edit), area, f.edit->palette().color(QPalette::Base));
        QVERIFY(ink.bounds.isValid());
        const QFontMetrics metrics(f.edit->font());
        // The box holds "1234,5", but unfocused it paints the value with group separators and the
        // box's two decimals. The ink width is therefore compared with "1.234,50".
        const int expectedWidth = metrics.tightBoundingRect(QStringLiteral("1.234,50")).width();
        QVERIFY2(qAbs(ink.bounds.width() - expectedWidth) <= 2,
                 qPrintable(QStringLiteral("ink %1, text %2").arg(ink.bounds.width()).arg(expectedWidth)));
        const int leftGap = ink.bounds.left() - area.left();
        const int rightGap = area.right() - ink.bounds.right();
        // Each alignment is checked by the gap on the side it aligns to. Centred text is checked
        // by comparing the two gaps.
        switch (alignment) {
        case Qt::AlignLeft:
            QVERIFY2(leftGap <= 4, qPrintable(QString::number(leftGap)));
            break;
        case Qt::AlignRight:
            QVERIFY2(rightGap <= 5, qPrintable(QString::number(rightGap)));
            break;
        default:
            QVERIFY2(qAbs(leftGap - rightGap) <= 2,
                     qPrintable(QStringLiteral("%1 %2").arg(leftGap).arg(rightGap)));
        }
    }

    void unfocusedPaintingShowsTheFormattedValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("separators");
        QTest::addColumn<QString>("painted");
        // A fresh, empty box still paints its value 0 with two decimals.
        QTest::newRow("fresh box") << "" << 2 << true << "0,00";
        QTest::newRow("typed text keeps its form, value is painted") << "12,5" << 2 << true << "12,50";
        QTest::newRow("with thousands separators") << "1234567" << 0 << true << "1.234.567";
        QTest::newRow("without thousands separators") << "1234567" << 0 << false << "1234567";
    }

    void unfocusedPaintingShowsTheFormattedValue()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(bool, separators);
        QFETCH(QString, painted);
        Fixture f;
        f.edit->setText(text);
        if (decimals != 2) {
            f.edit->setText(text);
            f.edit->setDecimals(decimals);
        }
        // The setShowSeparator setting decides whether unfocused painting groups the thousands.
        f.edit->setShowSeparator(separators);
        f.before->setFocus();
        QTRY_VERIFY(!f.edit->hasFocus());
        // The formatted string is compared before the pixels, so a failure shows whether the
        // string or the painting is wrong.
        QCOMPARE(f.edit->formattedText(), painted);

        const Ink ink = inkOf(grabbed(f.edit), textArea(f.edit), f.edit->palette().color(QPalette::Base));
        const int expectedWidth = QFontMetrics(f.edit->font()).tightBoundingRect(painted).width();
        QVERIFY2(qAbs(ink.bounds.width() - expectedWidth) <= 2,
                 qPrintable(QStringLiteral("ink %1, text %2").arg(ink.bounds.width()).arg(expectedWidth)));
    }

    void disabledBoxPaintsGrey()
    {
        Fixture f;
        f.edit->setValue(42);
        const QColor base = f.edit->palette().color(QPalette::Base);
        const Ink enabled = inkOf(grabbed(f.edit), textArea(f.edit), base);
        f.edit->setEnabled(false);
        // The disabled palette's Base is the background now, so the ink threshold follows it.
        const Ink disabled = inkOf(grabbed(f.edit), textArea(f.edit),
                                   f.edit->palette().color(QPalette::Disabled, QPalette::Base));
        QVERIFY(enabled.bounds.isValid());
        QVERIFY(disabled.bounds.isValid());
        // Enabled text must be nearly black. Disabled text must be close to the disabled Text
        // colour's gray and clearly lighter than the enabled text.
        QVERIFY2(enabled.darkest < 60, qPrintable(QString::number(enabled.darkest)));
        const int grey = qGray(f.edit->palette().color(QPalette::Disabled, QPalette::Text).rgb());
        QVERIFY2(disabled.darkest >= grey - 10 && disabled.darkest > enabled.darkest + 40,
                 qPrintable(QStringLiteral("%1 vs %2").arg(disabled.darkest).arg(grey)));
    }
};

// QTEST_MAIN supplies main() and the application object the widgets need. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTNumEdit)
#include "tst_TNumEdit.moc"
