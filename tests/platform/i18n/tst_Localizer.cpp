/*
 * Tests the reader and lookup of the localizer's sectioned text file. Lines of the form "[name]"
 * start a language, and entries of the form "source=translation" follow them, either qualified as
 * "context|source" or usable in any context. translate returns a text only once a language index
 * is chosen and the localizer is active. Lines that are not entries are recorded by line number
 * and summed up in one line. Text that is not UTF-8 is read as Windows-1252, unreadable paths
 * throw Localizer::Error, and a file beside the executable is loaded only when it exists. All
 * tests write into one temporary folder owned by the fixture.
 */
#include "platform/i18n/Localizer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using zarno::i18n::Localizer;

class TestLocalizer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // Writes over the single file name in the shared folder, truncating what an earlier test left;
    // permissions are set to owner read and write first, so a file left with mode 0 can be opened
    // again. It returns an empty path when opening fails.
    QString write(const QByteArray& contents)
    {
        const QString path = m_folder.filePath(Localizer::fileName());
        QFile file(path);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return QString();
        }
        file.write(contents);
        return path;
    }

private slots:
    void translatesWithTheSelectedLanguage()
    {
        const QString path = write("; controls\n"
                                   "[English]\n"
                                   "QLineEdit|&Copy=&Copy\n"
                                   "[Português (Brasil)]\r\n"
                                   "QLineEdit|&Copy=&Copiar\r\n"
                                   "Select All = Selecionar tudo\n"
                                   "QDialog|Line\\nbreak\\=x=Linha\\nquebrada\n"
                                   "# done\n");
        Localizer localizer(path);
        QCOMPARE(localizer.languages(),
                 (QStringList{QStringLiteral("English"), QStringLiteral("Português (Brasil)")}));
        // Until a language is chosen the index is -1, the localizer is empty and translate returns
        // an empty string.
        QCOMPARE(localizer.languageIndex(), -1);
        QVERIFY(localizer.isEmpty());
        QCOMPARE(localizer.translate("QLineEdit", "&Copy"), QString());

        localizer.setLanguageIndex(1);
        localizer.setActive(true);
        QCOMPARE(localizer.translate("QLineEdit", "&Copy"), QStringLiteral("&Copiar"));
        // An entry with no "context|" prefix matches any context, and the spaces around its '='
        // are dropped.
        QCOMPARE(localizer.translate("QTextEdit", "Select All"), QStringLiteral("Selecionar tudo"));
        // In the file "\n" stands for a line break and "\=" for an '=' inside the source, so the
        // source read is "Line", a line break, "break=x".
        QCOMPARE(localizer.translate("QDialog", "Line\nbreak=x"), QStringLiteral("Linha\nquebrada"));
        QCOMPARE(localizer.translate("QLineEdit", "&Paste"), QString());
        // An entry qualified with QLineEdit does not answer for QTextEdit.
        QCOMPARE(localizer.translate("QTextEdit", "&Copy"), QString());

        // Deactivating hides the translations but keeps the chosen language, so reactivating needs
        // no new index.
        localizer.setActive(false);
        QCOMPARE(localizer.translate("QLineEdit", "&Copy"), QString());
        localizer.setActive(true);
        // An index beyond the two languages resets the choice to -1; it is not clamped to the last
        // language.
        localizer.setLanguageIndex(5);
        QCOMPARE(localizer.languageIndex(), -1);
    }

    void linesThatAreNotEntriesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QList<int>>("skipped");
        QTest::addColumn<QString>("ok"); // "OK" in the second language
        QTest::newRow("well formed") << QByteArray("[English]\nOK=OK\n[Pt]\nOK=Certo\n")
                                     << QStringList{"English", "Pt"} << QList<int>{} << "Certo";
        QTest::newRow("entry before any language")
            << QByteArray("a=b\n[English]\n[Pt]\nOK=Certo\n") << QStringList{"English", "Pt"} << QList<int>{1}
            << "Certo";
        QTest::newRow("line without =") << QByteArray("[English]\nno separator here\n[Pt]\nOK=Certo\n")
                                        << QStringList{"English", "Pt"} << QList<int>{2} << "Certo";
        // "=Certo" has an empty source and is skipped, and the next line still supplies the
        // translation.
        QTest::newRow("empty source") << QByteArray("[English]\n[Pt]\n=Certo\nOK=Certo\n")
                                      << QStringList{"English", "Pt"} << QList<int>{3} << "Certo";
        // "[English" lacks its closing bracket and is skipped, so Pt becomes language 0 and Es
        // language 1, which is why index 1 yields "Vale".
        QTest::newRow("unclosed section does not start a language")
            << QByteArray("[English\n[Pt]\n[Es]\nOK=Vale\n") << QStringList{"Pt", "Es"} << QList<int>{1}
            << "Vale";
        QTest::newRow("several bad lines") << QByteArray("x\n[English]\ny\n[Pt]\nz\nOK=Certo\n")
                                           << QStringList{"English", "Pt"} << QList<int>{1, 3, 5} << "Certo";
    }

    void linesThatAreNotEntriesAreSkipped()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, languages);
        QFETCH(QList<int>, skipped);
        QFETCH(QString, ok);
        const QString path = write(contents);
        Localizer localizer(path);
        QCOMPARE(localizer.languages(), languages);
        QList<int> lines;
        for (const Localizer::SkippedLine& line : localizer.skippedLines()) {
            lines << line.line;
        }
        QCOMPARE(lines, skipped);
        localizer.setLanguageIndex(1);
        localizer.setActive(true);
        QCOMPARE(localizer.translate("QDialogButtonBox", "OK"), ok);
        // One line for standard error, naming the file and the first skipped line; none when clean.
        const QString summary = localizer.problemSummary();
        QCOMPARE(summary.isEmpty(), skipped.isEmpty());
        QCOMPARE(summary.count(QLatin1Char('\n')), 0);
        if (!skipped.isEmpty()) {
            // The summary must name the file's path and "line N" for the first skipped line.
            QVERIFY2(summary.contains(path) &&
                         summary.contains(QStringLiteral("line %1").arg(skipped.first())),
                     qPrintable(summary));
        }
    }

    void textThatIsNotUtf8IsReadAsWindows1252_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("windows1252");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("quoted");
        // The UTF-8 row and the Windows-1252 row, which also ends its lines with CRLF, must give
        // the same section name and texts.
        QTest::newRow("UTF-8") << QByteArray("[English]\n[Portugu\xC3\xAAs]\nOK=Conclu\xC3\xAD"
                                             "do\n"
                                             "Q=\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D\n")
                               << false << QStringLiteral("Portugu\u00EAs")
                               << QStringLiteral("Conclu\u00EDdo") << QStringLiteral("\u20AC \u201Cx\u201D");
        // 0x80 to 0x9F are not Latin-1's control codes: the euro sign and curly quotes.
        QTest::newRow("Windows-1252")
            << QByteArray("[English]\r\n[Portugu\xEAs]\r\nOK=Conclu\xED"
                          "do\r\n"
                          "Q=\x80 \x93x\x94\r\n")
            << true << QStringLiteral("Portugu\u00EAs") << QStringLiteral("Conclu\u00EDdo")
            << QStringLiteral("\u20AC \u201Cx\u201D");
        // Bytes that Windows-1252 leaves without a character come back as the code point of the
        // same value rather than being dropped; there is no "Q" entry, so the quoted text is
        // empty.
        QTest::newRow("Windows-1252, undefined bytes kept")
            << QByteArray("[A]\n[B]\nOK=\x81\x8D\x9F\xFF\n") << true << QStringLiteral("B")
            << QStringLiteral("\u0081\u008D\u0178\u00FF") << QString();
    }

    void textThatIsNotUtf8IsReadAsWindows1252()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, windows1252);
        QFETCH(QString, section);
        QFETCH(QString, ok);
        QFETCH(QString, quoted);
        Localizer localizer(write(contents));
        QCOMPARE(localizer.encoding(),
                 windows1252 ? Localizer::Encoding::Windows1252 : Localizer::Encoding::Utf8);
        // Neither encoding leaves skipped lines.
        QVERIFY(localizer.skippedLines().empty());
        QCOMPARE(localizer.languages().value(1), section);
        localizer.setLanguageIndex(1);
        localizer.setActive(true);
        QCOMPARE(localizer.translate("QMessageBox", "OK"), ok);
        QCOMPARE(localizer.translate("QMessageBox", "Q"), quoted);
    }

    void unreadableFileAndFolderAreErrors()
    {
        // mkpath makes the localizer's file name itself a folder, and reading it must throw rather
        // than give an empty localizer.
        const QString folderPath = m_folder.filePath(QStringLiteral("folder/") + Localizer::fileName());
        QVERIFY(QDir().mkpath(folderPath));
        QVERIFY_THROWS_EXCEPTION(Localizer::Error, Localizer{folderPath});

        // Root reads a file whatever its mode, so the mode 0 half is skipped for root; the folder
        // case above has already run.
        if (geteuid() == 0) {
            QSKIP("root reads files whatever their permissions");
        }
        const QString path = write("[English]\n");
        QVERIFY(chmod(QFile::encodeName(path).constData(), 0) == 0);
        QVERIFY_THROWS_EXCEPTION(Localizer::Error, Localizer{path});
    }

    void fileBesideTheExecutable()
    {
        QCOMPARE(Localizer::pathBesideExecutable(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/traducaodevexpress.ini"));
        const QString besideTest = Localizer::pathBesideExecutable();
        QFile::remove(besideTest);
        // With no file beside the executable the loader returns null instead of throwing.
        QVERIFY(Localizer::loadBesideExecutable() == nullptr);
        {
            QFile file(besideTest);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[A]\n[B]\nx=y\n");
        }
        auto localizer = Localizer::loadBesideExecutable();
        // The file is removed right after loading, and the localizer still reports both languages,
        // so it keeps what it read without the file.
        QFile::remove(besideTest);
        QVERIFY(localizer != nullptr);
        QCOMPARE(localizer->languages().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestLocalizer)
#include "tst_Localizer.moc"
