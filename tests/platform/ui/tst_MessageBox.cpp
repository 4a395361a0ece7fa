/*
 * Qt tests for MessageBox, partly against a real QMessageBox and partly against a recording
 * presenter. A real box is modal and runs its own event loop inside show. whenBoxShows therefore
 * starts a polling timer first, which acts on the box once it is the active modal widget. The
 * checks cover which button Escape answers and how the caption, icon, buttons and line breaks
 * reach the box. They also cover plain-text format, the caption and icon each Kind maps to, and
 * the plain message's defaults.
 */
#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using zarno::ui::MessageBox;
using Button = MessageBox::Button;

// These declarations let QTest data columns hold the button list and a single button.
Q_DECLARE_METATYPE(std::vector<MessageBox::Button>)
Q_DECLARE_METATYPE(MessageBox::Button)

class TestMessageBox : public QObject
{
    Q_OBJECT

    // Acts on the message box once it is the active modal window; the box runs its own loop.
    void whenBoxShows(std::function<void(QMessageBox*)> act)
    {
        // The timer is parented to the test object and deletes itself once it has acted. Polling
        // every 20 ms covers the delay before the box appears.
        auto* timer = new QTimer(this);
        timer->setInterval(20);
        connect(timer, &QTimer::timeout, this, [timer, act] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The timer stops before act runs, so the action runs only once even if the box
                // stays up while act works.
                timer->stop();
                timer->deleteLater();
                act(box);
            }
        });
        timer->start();
    }

private slots:
    // Tests that set a presenter would otherwise leave it in place for the tests that need a real
    // box.
    void cleanup() { MessageBox::resetPresenter(); }

    void closingTheBoxAnswersCancelThenNoThenOk_data()
    {
        QTest::addColumn<std::vector<Button>>("buttons");
        QTest::addColumn<Button>("answer");
        QTest::newRow("OK only") << std::vector<Button>{Button::Ok} << Button::Ok;
        // Escape picks Cancel when it is offered, else No, else Ok. With Yes and No it answers No.
        QTest::newRow("yes and no") << std::vector<Button>{Button::Yes, Button::No} << Button::No;
        QTest::newRow("yes, no and cancel")
            << std::vector<Button>{Button::Yes, Button::No, Button::Cancel} << Button::Cancel;
        QTest::newRow("OK and cancel") << std::vector<Button>{Button::Ok, Button::Cancel} << Button::Cancel;
    }

    void closingTheBoxAnswersCancelThenNoThenOk()
    {
        QFETCH(std::vector<Button>, buttons);
        QFETCH(Button, answer);
        // escapeAnswer is checked on its own first. Then a real Escape key press must make show
        // return the same answer.
        QCOMPARE(MessageBox::escapeAnswer(buttons), answer);
        whenBoxShows([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(MessageBox::show(nullptr, QStringLiteral("Texto"), QStringLiteral("Teste"),
                                  MessageBox::Icon::Question, buttons),
                 answer);
    }

    void boxShowsCaptionButtonsAndBrokenLines()
    {
        QString caption;
        QString text;
        QStringList buttonTexts;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        whenBoxShows([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton* button : box->buttons()) {
                buttonTexts << button->text();
            }
            for (QAbstractButton* button : box->buttons()) {
                // The Yes button is found by its mnemonic text, because the box's list of buttons
                // is not used for order.
                if (button->text() == QLatin1String("&Yes")) {
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            }
        });
        const Button answer =
            MessageBox::show(nullptr, QStringLiteral("Exportação concluída! \r\nDeseja visualizar?\rSim"),
                             QStringLiteral(".:: Processo Concluído ::."), MessageBox::Icon::Question,
                             {Button::Yes, Button::No});
        QCOMPARE(answer, Button::Yes);
        QCOMPARE(caption, QStringLiteral(".:: Processo Concluído ::."));
        // Both \r\n and a lone \r become \n in the box's text. The space before the first break is
        // kept.
        QCOMPARE(text, QStringLiteral("Exportação concluída! \nDeseja visualizar?\nSim"));
        QCOMPARE(icon, QMessageBox::Question);
        // The texts are sorted before comparing, so the order in which the box lists its buttons
        // does not matter.
        buttonTexts.sort();
        QCOMPARE(buttonTexts, (QStringList{QStringLiteral("&No"), QStringLiteral("&Yes")}));
    }

    void textIsShownAsPlainText()
    {
        Qt::TextFormat format = Qt::AutoText;
        whenBoxShows([&format](QMessageBox* box) {
            format = box->textFormat();
            // Any button closes the box so that show can return.
            box->buttons().first()->click();
        });
        // Markup in the text must be shown as written, not rendered, so the format must be
        // PlainText.
        MessageBox::message(nullptr, QStringLiteral("<b>ORA-01400</b>"));
        QCOMPARE(format, Qt::PlainText);
    }

    void kindsGiveCaptionAndIcon_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        // Kind and icon travel through int columns and are cast back in the test.
        QTest::newRow("warning") << int(MessageBox::Kind::Warning) << "Warning"
                                 << int(MessageBox::Icon::Warning);
        QTest::newRow("error") << int(MessageBox::Kind::Error) << "Error" << int(MessageBox::Icon::Error);
        QTest::newRow("information") << int(MessageBox::Kind::Information) << "Information"
                                     << int(MessageBox::Icon::Information);
        QTest::newRow("confirmation")
            << int(MessageBox::Kind::Confirmation) << "Confirm" << int(MessageBox::Icon::Question);
    }

    void kindsGiveCaptionAndIcon()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        MessageBox::Request seen;
        MessageBox::setPresenter([&seen](const MessageBox::Request& request) {
            seen = request;
            return Button::Ok;
        });
        // With a presenter set, dialog builds no real box. The request holds the caption and icon
        // the kind chose, with the text unchanged.
        MessageBox::dialog(nullptr,
                           QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                           static_cast<MessageBox::Kind>(kind));
        QCOMPARE(seen.caption, caption);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.text, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    }

    void plainMessageHasTheModuleTitleAndOk()
    {
        MessageBox::Request seen;
        MessageBox::setPresenter([&seen](const MessageBox::Request& request) {
            seen = request;
            return Button::Ok;
        });
        MessageBox::message(nullptr, QStringLiteral("É Necessário escolher uma das opções!!!"));
        QCOMPARE(seen.caption, QStringLiteral("Expedicao"));
        // message uses the module caption, no icon and only Ok.
        QCOMPARE(seen.icon, MessageBox::Icon::None);
        QCOMPARE(seen.buttons, std::vector<Button>{Button::Ok});
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_MessageBox.moc"
