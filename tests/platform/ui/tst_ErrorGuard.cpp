/*
 * Qt tests for ErrorGuard, which runs an action and catches what it throws. The error goes to the
 * installed handler, or to an error message box when no handler is set. init replaces MessageBox's
 * presenter so that every box is recorded instead of shown. The static handler is reset before and
 * after each test. The cases cover standard and other exceptions, the silent abort, a handler that
 * itself throws, and guarded wrapping a slot that takes fewer arguments than its signal sends.
 */
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SilentAbort.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <optional>
#include <stdexcept>

using zarno::ui::ErrorGuard;
using zarno::ui::MessageBox;

namespace {

struct Reported
{
    QObject* sender = nullptr;
    QString message;
};

} // namespace

class TestErrorGuard : public QObject
{
    Q_OBJECT

private:
    std::vector<Reported> m_reported;
    std::vector<MessageBox::Request> m_boxes;

    // The handler keeps the sender and the error text. The lambda captures this, so cleanup must
    // reset it before the test object goes.
    void installRecordingHandler()
    {
        ErrorGuard::setHandler([this](QObject* sender, const std::exception& error) {
            m_reported.push_back({sender, QString::fromUtf8(error.what())});
        });
    }

private slots:
    void init()
    {
        m_reported.clear();
        m_boxes.clear();
        ErrorGuard::resetHandler();
        // The presenter answers Ok at once, so no modal box blocks the test.
        MessageBox::setPresenter([this](const MessageBox::Request& request) {
            m_boxes.push_back(request);
            return MessageBox::Button::Ok;
        });
    }

    void cleanup()
    {
        ErrorGuard::resetHandler();
        MessageBox::resetPresenter();
    }

    void escapingErrorsReachTheHandler_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("standard exception") << 0 << "ORA-00942: table or view does not exist";
        // Kind 1 throws an int. Its expected text is the generic one the guard reports for
        // anything that is not a std::exception.
        QTest::newRow("not a standard exception") << 1 << "Unknown error";
    }

    void escapingErrorsReachTheHandler()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        installRecordingHandler();
        QObject sender;
        const bool finished = ErrorGuard::run(&sender, [&] {
            if (kind == 0) {
                throw std::runtime_error(message.toStdString());
            }
            throw 42;
        });
        // run returns false when the action did not finish, whatever it threw.
        QVERIFY(!finished);
        QCOMPARE(m_reported.size(), std::size_t(1));
        QCOMPARE(m_reported[0].sender, &sender);
        QCOMPARE(m_reported[0].message, message);
        QVERIFY(m_boxes.empty());
    }

    void silentAbortIsReportedNowhere()
    {
        installRecordingHandler();
        // abortSilently ends the action with no report at all. The recording handler does not see
        // it, and after the reset the default box does not see it either.
        QVERIFY(!ErrorGuard::run(nullptr, [] { zarno::ui::abortSilently(); }));
        QVERIFY(m_reported.empty());
        ErrorGuard::resetHandler();
        QVERIFY(!ErrorGuard::run(nullptr, [] { zarno::ui::abortSilently(); }));
        QVERIFY(m_boxes.empty());
    }

    void finishedActionReportsNothing()
    {
        installRecordingHandler();
        int runs = 0;
        QVERIFY(ErrorGuard::run(nullptr, [&] { ++runs; }));
        QCOMPARE(runs, 1);
        QVERIFY(m_reported.empty());
    }

    void withoutHandlerTheDefaultErrorBoxShowsTheText()
    {
        ErrorGuard::run(nullptr, [] { throw std::runtime_error("Falha ao abrir"); });
        QCOMPARE(m_boxes.size(), std::size_t(1));
        QCOMPARE(m_boxes[0].text, QStringLiteral("Falha ao abrir"));
        // The default box uses the module's caption, the error icon and a lone Ok button.
        QCOMPARE(m_boxes[0].caption, QStringLiteral("Expedicao"));
        QCOMPARE(m_boxes[0].icon, MessageBox::Icon::Error);
        QCOMPARE(m_boxes[0].buttons, std::vector<MessageBox::Button>{MessageBox::Button::Ok});
    }

    void failingHandlerNeverLetsItsErrorEscape_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("boxes");
        QTest::newRow("handler fails") << false << 1;
        QTest::newRow("handler aborts silently") << true << 0;
    }

    void failingHandlerNeverLetsItsErrorEscape()
    {
        QFETCH(bool, silent);
        QFETCH(int, boxes);
        ErrorGuard::setHandler([silent](QObject*, const std::exception&) {
            if (silent) {
                zarno::ui::abortSilently();
            }
            throw std::runtime_error("ORA-03114: not connected to ORACLE");
        });
        // The handler's own error never escapes run. After a plain failure in the handler, the
        // original error still reaches the default box. A silent abort from the handler shows
        // nothing.
        ErrorGuard::run(nullptr, [] { throw std::runtime_error("ORA-00942: table or view does not exist"); });
        QCOMPARE(static_cast<int>(m_boxes.size()), boxes);
        if (boxes == 1) {
            // The error the user was to see, not the handler's own failure.
            QCOMPARE(m_boxes[0].text, QStringLiteral("ORA-00942: table or view does not exist"));
            QCOMPARE(m_boxes[0].icon, MessageBox::Icon::Error);
        }
    }

    void guardedSlotTakesOnlyTheArgumentsItWants()
    {
        installRecordingHandler();
        QPushButton button(QStringLiteral("Ok"));
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // guarded drops the bool that clicked sends, because the lambda takes no arguments. It
        // reports with the button as the sender.
        QObject::connect(&button, &QPushButton::clicked, &button,
                         zarno::ui::guarded(&button, [] { throw std::runtime_error("clicked"); }));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(m_reported.size(), std::size_t(1));
        QCOMPARE(m_reported[0].sender, static_cast<QObject*>(&button));
        QCOMPARE(m_reported[0].message, QStringLiteral("clicked"));

        QLineEdit edit;
        QString seen;
        // This lambda asks for the QString, so textChanged's argument is passed on.
        QObject::connect(&edit, &QLineEdit::textChanged, &edit,
                         zarno::ui::guarded(&edit, [&seen](const QString& text) { seen = text; }));
        edit.setText(QStringLiteral("abc"));
        QCOMPARE(seen, QStringLiteral("abc"));
    }
};

QTEST_MAIN(TestErrorGuard)
#include "tst_ErrorGuard.moc"
