// Values bound to an Oracle statement through the engine behave by the type they were bound with,
// as in Oracle: a date is a DATE (printed in the session's format, days added to it), a text
// compared with a DATE column is read with the session's date format. The same text bound once
// with a number and once with a date is translated for each.

#include "../EngineFixture.h"
#include "platform/db/DatabaseError.h"

#include <functional>

using namespace zarno::db;

namespace {

class OracleBinds : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        hostExec("CREATE TABLE \"ZARNO_VEN.PEDIDO\" (SEQUENCIAL_PEDIDO INTEGER, DATA_EMISSAO DATE)");
        // 05/03/2026 12:00, 06/03/2026, 07/03/2026
        hostExec("INSERT INTO \"ZARNO_VEN.PEDIDO\" VALUES (1, 46086.5), (2, 46087), (3, 46088)");
        addServerLogin();
        m_oracleHandle = EngineSession::instance().openDatabase("ORACLE", hostParams());
        m_db = std::make_unique<Database>("Data_Base", "ORACLE");
        m_db->attach(m_oracleHandle);
    }

    void TearDown() override
    {
        m_db.reset();
        EngineSession::instance().closeDatabase(m_oracleHandle);
        EngineFixture::TearDown();
    }

    // The first field of the first row, with :V bound by `bind`.
    template <typename Bind> QString firstValue(const QString& sql, Bind bind, FieldType* type = nullptr)
    {
        Query q("Data_Base");
        q.sql().add(sql);
        bind(q.paramByName("V"));
        q.open();
        if (type)
            *type = q.field(0).type();
        return q.field(0).asString();
    }

    DbHandle m_oracleHandle = nullptr;
    std::unique_ptr<Database> m_db;
};

const double kMarch5 = 46086; // 05/03/2026

TEST_F(OracleBinds, valuesBehaveByTheirBoundType)
{
    auto asDate = [](Param& p) { p.setAsDateTime(kMarch5); };
    auto asText = [](const char* text) { return [text](Param& p) { p.setAsString(text); }; };
    auto asNumber = [](Param& p) { p.setAsFloat(2.5); };

    struct Case
    {
        const char* name;
        QString sql;
        std::function<void(Param&)> bind;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"text against a DATE column", "SELECT COUNT(*) FROM zarno_ven.pedido WHERE data_emissao >= :V",
         asText("06/03/2026"), "2"},
        {"a day from a date, both ends included",
         "SELECT COUNT(*) FROM zarno_ven.pedido WHERE data_emissao BETWEEN :V AND :V + 1", asDate, "2"},
        {"date concatenated", "SELECT 'D=' || :V FROM dual", asDate, "D=05/03/2026"},
        {"days added to a date", "SELECT TO_CHAR(:V + 1, 'DD/MM/YYYY') FROM dual", asDate, "06/03/2026"},
        {"number concatenated", "SELECT 'D=' || :V FROM dual", asNumber, "D=2.5"},
        {"date compared", "SELECT COUNT(*) FROM zarno_ven.pedido WHERE data_emissao > :V", asDate, "3"},
        {"text that is no date", "SELECT COUNT(*) FROM zarno_ven.pedido WHERE data_emissao = :V",
         asText("not a date"), "ORA-01858"},
    };
    for (const Case& c : cases) {
        QString outcome;
        try {
            outcome = firstValue(c.sql, c.bind);
        } catch (const DatabaseError& e) {
            outcome = QString::fromStdString(e.message()).left(9);
        }
        EXPECT_EQ(outcome, c.expected) << c.name;
    }
}

TEST_F(OracleBinds, aDatePlusDaysIsADateField)
{
    FieldType type = FieldType::Unknown;
    const QString value = firstValue(
        "SELECT :V + 1 FROM dual", [](Param& p) { p.setAsDateTime(kMarch5); }, &type);
    EXPECT_EQ(type, FieldType::DateTime);
    Query q("Data_Base");
    q.sql().add("SELECT :V + 1 D FROM dual");
    q.paramByName("V").setAsDateTime(kMarch5);
    q.open();
    EXPECT_EQ(q.fieldByName("D").asDateTime(), QDateTime(QDate(2026, 3, 6), QTime(0, 0)));
    EXPECT_FALSE(value.isEmpty());
}

} // namespace
