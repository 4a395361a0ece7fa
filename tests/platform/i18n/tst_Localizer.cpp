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
        QCOMPARE(localizer.languageIndex(), -1);
        QVERIFY(localizer.isEmpty());
        QCOMPARE(localizer.translate("QLineEdit", "&Copy"), QString());

        localizer.setLanguageIndex(1);
        localizer.setActive(true);
        QCOMPARE(localizer.translate("QLineEdit", "&Copy"), QStringLiteral("&Copiar"));
        QCOMPARE(localizer.translate("QTextEdit", "Select All"), QStringLiteral("Selecionar tudo"));
        QCOMPARE(localizer.translate("QDialog", "Line\nbreak=x"), QStringLiteral("Linha\nquebrada"));
        QCOMPARE(localizer.translate("QLineEdit", "&Paste"), QString());
        QCOMPARE(localizer.translate("QTextEdit", "&Copy"), QString());

        localizer.setActive(false);
        QCOMPARE(localizer.translate("QLineEdit", "&Copy"), QString());
        localizer.setActive(true);
        localizer.setLanguageIndex(5);
        QCOMPARE(localizer.languageIndex(), -1);
    }

    void fileThatCannotBeReadIsAnError_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason");
        QTest::newRow("entry before any language") << QByteArray("a=b\n[English]\n") << "line 1";
        QTest::newRow("line without =") << QByteArray("[English]\nno separator here\n") << "line 2";
        QTest::newRow("unclosed section") << QByteArray("[English\n") << "line 1";
        QTest::newRow("not UTF-8") << QByteArray("[Portugu\xeas]\n") << "UTF-8";
    }

    void fileThatCannotBeReadIsAnError()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        const QString path = write(contents);
        try {
            Localizer localizer(path);
            QFAIL("no error");
        } catch (const Localizer::Error& error) {
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(message.contains(path) && message.contains(reason), qPrintable(message));
        }
    }

    void unreadableFileAndFolderAreErrors()
    {
        const QString folderPath = m_folder.filePath(QStringLiteral("folder/") + Localizer::fileName());
        QVERIFY(QDir().mkpath(folderPath));
        QVERIFY_THROWS_EXCEPTION(Localizer::Error, Localizer{folderPath});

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
        QVERIFY(Localizer::loadBesideExecutable() == nullptr);
        {
            QFile file(besideTest);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[A]\n[B]\nx=y\n");
        }
        auto localizer = Localizer::loadBesideExecutable();
        QFile::remove(besideTest);
        QVERIFY(localizer != nullptr);
        QCOMPARE(localizer->languages().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestLocalizer)
#include "tst_Localizer.moc"
