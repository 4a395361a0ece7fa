// The demo database through the module's own statements: what each demo login sees in region and
// team mode, and the connect preparation with the demo role password.

#include "FixedStatementsFixture.h"
#include "standin/DemoDataGenerator.h"

using namespace standin_test;

namespace {

// Runs the module's statements against a generated demo file instead of the hand-built fixture.
// The base SetUp is still needed, because it loads the statement texts.
class DemoStatements : public FixedStatementsFixture
{
protected:
    void SetUp() override
    {
        FixedStatementsFixture::SetUp(); // for the statement texts; the demo file replaces its fixture
        // Releases the base fixture's component, so the demo component created in loginToDemo can
        // take the name "Data_Base".
        logout();
        ASSERT_TRUE(m_demoDir.isValid());
        m_demoPath = m_demoDir.filePath("demo.db");
        zarno::standin::DemoOptions options;
        // With a fixed scale and seed, the generated data is the same on every run, so the row
        // comparisons below repeat.
        options.scale = 3000;
        options.seed = 11;
        options.hashIterations = 1000;
        zarno::standin::DemoDataGenerator(options).generateFile(m_demoPath.toStdString());
    }

    void loginToDemo(const QString& user)
    {
        // Resetting first lets the old component give up the name "Data_Base" before the new one
        // is created with that name.
        m_demo.reset();
        m_demo = std::make_unique<zarno::db::Database>("Data_Base", "ORACLE");
        zarno::db::ParamList params;
        params.setValue("SERVER NAME", m_demoPath);
        params.setValue("USER NAME", user);
        params.setValue("PASSWORD", zarno::standin::DemoOptions::kDefaultUserPassword);
        m_demo->setParams(params);
    }

    // Rows of a synthetic base statement for a company, as the window runs it without criteria.
    std::size_t syntheticRows(const std::string& base, double company)
    {
        // The base statement's lines are joined with the grouping and ordering lines into one
        // statement. QUEBRA 0 and no criteria match an unfiltered window run, and only the row
        // count is returned.
        return run(statement(base) + statement("SinteticoAgrupamento") + statement("SinteticoOrdem"),
                   {{"EMPRESA", number(company)}, {"QUEBRA", number(0)}})
            .rows.size();
    }

    void TearDown() override
    {
        // The demo component is released before the base TearDown, so both components are gone by
        // the end of the test.
        m_demo.reset();
        FixedStatementsFixture::TearDown();
    }

    QTemporaryDir m_demoDir;
    QString m_demoPath;
    std::unique_ptr<zarno::db::Database> m_demo;
};

} // namespace

TEST_F(DemoStatements, EachLoginSeesWhatItsRegionsAndTeamsAllow)
{
    // Region mode runs against company 1 and team mode against company 2, so the two counts in
    // each pair come from different statements and companies.
    std::map<QString, std::pair<std::size_t, std::size_t>> seen; // login -> (region mode, team mode)
    for (const QString user : {"ZARNO", "MARIA", "JOAO", "CARLOS", "BEATRIZ"}) {
        loginToDemo(user);
        seen[user] = {syntheticRows("Q_ExpedicaoSintetico", 1),
                      syntheticRows("Q_ExpedicaoSinteticoEquipe", 2)};
    }
    EXPECT_GT(seen["ZARNO"].first, 0u) << "every region";
    EXPECT_GT(seen["MARIA"].first, 0u);
    EXPECT_LT(seen["MARIA"].first, seen["ZARNO"].first) << "three regions of eight";
    EXPECT_EQ(seen["JOAO"].first, 0u) << "no region";
    EXPECT_EQ(seen["CARLOS"].first, 0u) << "no employee record";
    EXPECT_EQ(seen["BEATRIZ"].first, 0u) << "VISUALIZAR_REGIOES null is neither 0 nor 1";

    EXPECT_GT(seen["ZARNO"].second, 0u) << "every team";
    EXPECT_GT(seen["CARLOS"].second, 0u) << "team 2";
    EXPECT_LT(seen["CARLOS"].second, seen["ZARNO"].second);
    EXPECT_EQ(seen["JOAO"].second, 0u) << "no team";
}

TEST_F(DemoStatements, ConnectPreparationWithTheDemoRolePassword)
{
    loginToDemo("MARIA");
    // An empty error text means the role was set; the demo role password is appended unquoted.
    EXPECT_EQ(errorOf({QString("SET ROLE ZARNO_USER IDENTIFIED BY ") +
                       zarno::standin::DemoOptions::kDefaultRolePassword}),
              "");
    EXPECT_EQ(errorOf(statement("SetNlsParameters")), "");
    run(statement("SetEmpresa"), {{"empresa", number(1)}});
    EXPECT_EQ(run(statement("EmpresaAtual")).rows, (Rows{{"1"}}));
    EXPECT_EQ(run(statement("NomeEmpresa"), {{"empresa", number(1)}}).rows,
              (Rows{{"Frigorífico Bom Corte Ltda"}}));
    EXPECT_EQ(run(statement("LogotipoEmpresa")).rows.size(), 1u);
    // NomeEmpresa returns the demo company name, not the fixture's, which confirms the demo file
    // is the one connected.
    EXPECT_EQ(run(statement("Q_Empresa")).rows.size(), 3u) << "MARIA is granted companies 1 to 3";
}
