// The report window's load-list lookup on a generated stand-in of the host database, through the
// Oracle dialect as the module runs it.

#include "LookupFixture.h"
#include "lookup/ColumnSearchPanel.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "platform/db/Query.h"
#include "standin/DemoDataGenerator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace zarno::lookup;
using lookuptest::ModalDriver;

namespace {

// The load-list lookup of the report window in region mode, for every region of company 1.
const QString kLoadLists = QStringLiteral(
    " SELECT /*PRG# 344*/ ROM.SEQUENCIAL_ROMANEIO \"Romaneio\"         ,TRUNC(ROM.DATA) \"Data\"  "
    "       ,REG.NOME \"Região Venda\"     FROM ZARNO_VEN.ROMANEIO ROM         ,ZARNO_FIN.REGIAO_VENDA REG  "
    "       ,(SELECT VISUALIZAR_REGIOES FROM ZARNO_RH.FUNCIONARIO WHERE USERNAME = USER) FU    WHERE "
    "ROM.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA      AND ROM.SEQUENCIAL_REGIAO_VENDA = "
    "DECODE( 0 "
    ",0,ROM.SEQUENCIAL_REGIAO_VENDA,0)      AND ROM.CODIGO_EMPRESA = 1      AND (((FU.VISUALIZAR_REGIOES = "
    "0) AND "
    " EXISTS (SELECT 1                                                      FROM ZARNO_FIN.REGIAO_USUARIO RU "
    "     "
    "                                               WHERE RU.SEQUENCIAL_REGIAO_VENDA = "
    "ROM.SEQUENCIAL_REGIAO_VENDA "
    "                                                      AND RU.USUARIO = USER)) OR (FU.VISUALIZAR_REGIOES "
    "= 1))  "
    "ORDER BY ROM.SEQUENCIAL_ROMANEIO DESC");

} // namespace

class StandInLookupTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void enterReturnsTheNewestLoadList();
    void searchByRegionPrefix();

private:
    QVariant scalar(const QString& sql);

    QTemporaryDir m_dir;
    std::unique_ptr<zarno::db::Database> m_database;
    lookuptest::Recorder m_recorder;
};

void StandInLookupTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath("demo.db");
    zarno::standin::DemoOptions options;
    options.scale = 400;
    options.hashIterations = 1;
    zarno::standin::DemoDataGenerator(options).generateFile(path.toStdString());
    m_database = std::make_unique<zarno::db::Database>("Data_Base", "ORACLE");
    zarno::db::ParamList params;
    params.setValue("SERVER NAME", path);
    params.setValue("USER NAME", "ZARNO");
    params.setValue("PASSWORD", zarno::standin::DemoOptions::kDefaultUserPassword);
    m_database->setParams(params);
    m_recorder.install();
}

QVariant StandInLookupTest::scalar(const QString& sql)
{
    zarno::db::Query query("Data_Base");
    query.setSql({sql});
    query.open();
    return query.field(0).asVariant();
}

void StandInLookupTest::enterReturnsTheNewestLoadList()
{
    const QVariant newest =
        scalar("SELECT MAX(SEQUENCIAL_ROMANEIO) FROM ZARNO_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 1");
    TF_PesquisaGlobal5 dialog;
    QString column, operador;
    ModalDriver driver([&](QDialog&) {
        column = dialog.Panel1->ComboBox1->currentText();
        operador = dialog.Panel1->ComboBox2->currentText();
        QTest::keyClick(dialog.grid(), Qt::Key_Return);
    });
    const QVariant value = dialog.Open(kLoadLists, 1, 3, 1, pgWordSearch, "");
    QCOMPARE(column, QString("Região Venda"));
    QCOMPARE(operador, QString("Iniciado"));
    QCOMPARE(value.toLongLong(), newest.toLongLong());
    QVERIFY(m_recorder.errors.isEmpty());
}

void StandInLookupTest::searchByRegionPrefix()
{
    const QString region = scalar("SELECT MIN(NOME) FROM ZARNO_FIN.REGIAO_VENDA").toString();
    QVERIFY(region.size() >= 3);
    TF_PesquisaGlobal5 dialog;
    QStringList regions;
    ModalDriver driver([&](QDialog&) {
        lookuptest::typeText(dialog.Panel1->Word_Search, region.left(3).toLower());
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return);
        const QAbstractItemModel* model = dialog.grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            regions << model->index(row, 2).data().toString();
        QTest::keyClick(dialog.grid(), Qt::Key_Escape);
    });
    dialog.Open(kLoadLists, 1, 3, 1, pgWordSearch, "");
    QVERIFY(m_recorder.errors.isEmpty());
    QVERIFY(!regions.isEmpty());
    for (const QString& name : regions)
        QVERIFY2(name.toUpper().startsWith(region.left(3).toUpper()), qPrintable(name));
}

QTEST_MAIN(StandInLookupTest)
#include "StandInLookupTest.moc"
