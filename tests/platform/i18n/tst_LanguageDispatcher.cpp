/*
 * Tests the dispatcher that switches the interface language. Languages are numbered from one, and
 * a number outside the range falls back to Portuguese. Choosing a language installs the module's
 * own translation file and, except for English, Qt's catalogue, and this changes the texts
 * MessageBox returns. A switch delivers a single LanguageChange to a window and one
 * activeLanguageChanged signal, while setting the same language again emits nothing. Destroying
 * the dispatcher removes its translators, and a Localizer handed to it keeps priority over Qt's
 * catalogue across switches.
 */
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using zarno::i18n::LanguageDispatcher;
using zarno::i18n::Localizer;
using zarno::ui::MessageBox;

namespace {

// A window that counts the language changes it receives.
class Listener : public QWidget
{
public:
    // Counts LanguageChange events only; every change event still reaches QWidget.
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            ++changes;
        }
        QWidget::changeEvent(event);
    }
};

} // namespace

class TestLanguageDispatcher : public QObject
{
    Q_OBJECT

private slots:
    void languagesAreNumberedFromOne()
    {
        QCOMPARE(LanguageDispatcher::languageName(1), QStringLiteral("Portuguese"));
        QCOMPARE(LanguageDispatcher::languageName(2), QStringLiteral("Spanish"));
        QCOMPARE(LanguageDispatcher::languageName(3), QStringLiteral("English"));
        // Zero lies outside the numbering and gives an empty name.
        QCOMPARE(LanguageDispatcher::languageName(0), QString());
        LanguageDispatcher dispatcher;
        // A new dispatcher starts on language 1.
        QCOMPARE(dispatcher.activeLanguage(), 1);
        QCOMPARE(dispatcher.activeLanguageName(), QStringLiteral("Portuguese"));
    }

    void activeLanguageChoosesTheTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("qtCatalogue");
        // With Portuguese the captions stay English ("Warning", "&Yes") even though Qt's pt_BR
        // catalogue is installed; the English row expects no Qt catalogue at all, hence its empty
        // column.
        QTest::newRow("Portuguese keeps the English captions") << 1 << 1 << "Warning"
                                                               << "&Yes"
                                                               << "qtbase_pt_BR";
        QTest::newRow("Spanish") << 2 << 2 << "Advertencia"
                                 << "&Sí"
                                 << "qtbase_es";
        QTest::newRow("English") << 3 << 3 << "Warning"
                                 << "&Yes"
                                 << "";
        // The number 7 is not a language, so activeLanguage reads 1 and the Portuguese files are
        // installed.
        QTest::newRow("unknown number falls back to Portuguese") << 7 << 1 << "Warning"
                                                                 << "&Yes"
                                                                 << "qtbase_pt_BR";
    }

    void activeLanguageChoosesTheTexts()
    {
        QFETCH(int, language);
        QFETCH(int, active);
        QFETCH(QString, warning);
        QFETCH(QString, yes);
        QFETCH(QString, qtCatalogue);
        LanguageDispatcher dispatcher;
        // Moving first to another language makes the next call a real change and not a repeat of
        // the active language.
        dispatcher.setActiveLanguage(language == 1 ? 2 : 1); // start from another language
        dispatcher.setActiveLanguage(language);
        QCOMPARE(dispatcher.activeLanguage(), active);
        QCOMPARE(MessageBox::kindCaption(MessageBox::Kind::Warning), warning);
        QCOMPARE(MessageBox::buttonText(MessageBox::Button::Yes), yes);
        const QString code = LanguageDispatcher::languageCode(active);
        // The module's file is a Qt resource path built from languageCode(active); on failure the
        // installed files are printed.
        QVERIFY2(dispatcher.installedFiles().contains(QStringLiteral(":/i18n/zarno_ui_%1.qm").arg(code)),
                 qPrintable(dispatcher.installedFiles().join(QLatin1Char(' '))));
        const bool hasQtCatalogue = !dispatcher.installedFiles().filter(QStringLiteral("qtbase_")).isEmpty();
        QCOMPARE(hasQtCatalogue, !qtCatalogue.isEmpty());
        if (hasQtCatalogue) {
            // When a Qt catalogue is installed it is the first file in the list.
            QVERIFY(dispatcher.installedFiles().first().endsWith(qtCatalogue + QLatin1String(".qm")));
        }
    }

    void spanishDialogTexts()
    {
        LanguageDispatcher dispatcher;
        dispatcher.setActiveLanguage(LanguageDispatcher::Spanish);
        QCOMPARE(MessageBox::kindCaption(MessageBox::Kind::Information), QStringLiteral("Información"));
        QCOMPARE(MessageBox::kindCaption(MessageBox::Kind::Confirmation), QStringLiteral("Confirmar"));
        QCOMPARE(MessageBox::buttonText(MessageBox::Button::Cancel), QStringLiteral("Cancelar"));
        QCOMPARE(MessageBox::buttonText(MessageBox::Button::Abort), QStringLiteral("&Abortar"));
        QCOMPARE(MessageBox::buttonText(MessageBox::Button::Retry), QStringLiteral("&Reintente"));
        QCOMPARE(MessageBox::buttonText(MessageBox::Button::Ignore), QStringLiteral("&Pasar por alto"));
        QCOMPARE(MessageBox::buttonText(MessageBox::Button::All), QStringLiteral("&Todo"));
        QCOMPARE(MessageBox::buttonText(MessageBox::Button::NoToAll), QStringLiteral("N&o a todo"));
        QCOMPARE(MessageBox::buttonText(MessageBox::Button::YesToAll), QStringLiteral("Sí &a todo"));
        QCOMPARE(MessageBox::buttonText(MessageBox::Button::Help), QStringLiteral("&Ayudar"));
    }

    void windowsHearTheChangeOnce()
    {
        LanguageDispatcher dispatcher;
        Listener window;
        // Delivers any events posted while the dispatcher and window were created, then zeroes the
        // counter so that only the switch is counted.
        QCoreApplication::sendPostedEvents();
        window.changes = 0;
        QSignalSpy changed(&dispatcher, &LanguageDispatcher::activeLanguageChanged);
        dispatcher.setActiveLanguage(LanguageDispatcher::English);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(window.changes, 1);
        QCOMPARE(changed.count(), 1);
        // The signal carries the new language number, 3 for English.
        QCOMPARE(changed.first().first().toInt(), 3);
        // Setting English again is a repeat: the signal count stays at 1.
        dispatcher.setActiveLanguage(LanguageDispatcher::English);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(changed.count(), 1);
    }

    void destroyingTheDispatcherRemovesItsTranslators()
    {
        {
            LanguageDispatcher dispatcher;
            dispatcher.setActiveLanguage(LanguageDispatcher::Spanish);
            QCOMPARE(MessageBox::kindCaption(MessageBox::Kind::Warning), QStringLiteral("Advertencia"));
        }
        // Once the dispatcher is gone the caption is the untranslated "Warning" again.
        QCOMPARE(MessageBox::kindCaption(MessageBox::Kind::Warning), QStringLiteral("Warning"));
    }

    void localizerStaysAboveQtsOwnTexts()
    {
        QTemporaryDir folder;
        // The file uses the name Localizer expects, and its second section (index 1) translates
        // QLineEdit's "&Copy".
        QFile file(folder.filePath(Localizer::fileName()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[English]\n[Português]\nQLineEdit|&Copy=Copiar (localizado)\n");
        file.close();
        auto localizer = std::make_unique<Localizer>(file.fileName());
        localizer->setLanguageIndex(1);
        localizer->setActive(true);

        LanguageDispatcher dispatcher;
        dispatcher.setLocalizer(std::move(localizer));
        // The localizer's text wins over Qt's catalogue both before and after the switch to
        // Spanish.
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("Copiar (localizado)"));
        dispatcher.setActiveLanguage(LanguageDispatcher::Spanish);
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("Copiar (localizado)"));
        // Texts the localizer does not hold come from Qt's own catalogue.
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("&Pegar"));
    }
};

QTEST_MAIN(TestLanguageDispatcher)
#include "tst_LanguageDispatcher.moc"
