// The engine session, handles and the database component's life: attaching to a host's
// connection, connecting by itself with the after-connect step, closing datasets.

#include "EngineFixture.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/ParamList.h"

using namespace zarno::db;

// The component attaches to the fixture's own handle, so this checks that neither detach() nor the
// component's destruction ends the host's connection. The insert and count afterwards prove the
// handle still works.
TEST_F(EngineFixture, AttachAndDetachLeaveTheHostConnectionOpen)
{
    {
        Database db("Data_Base", "SQLITE");
        db.attach(m_hostHandle);
        EXPECT_TRUE(db.isAttached());
        Query q("data_base"); // the name is matched without regard to letter case
        q.sql().add("SELECT COUNT(*) N FROM item");
        q.open();
        // The alias N is found as "n", and the three rows come from SetUp.
        EXPECT_EQ(q.fieldByName("n").asInteger(), 3);
        db.detach();
        EXPECT_FALSE(q.isActive()) << "detaching closes the datasets on the component";
        EXPECT_FALSE(db.isConnected());
    } // destroying an attached component must not close the host's connection either
    // The component has gone out of scope here, yet the session still knows the host handle.
    EXPECT_TRUE(EngineSession::instance().isValid(m_hostHandle));
    hostExec("INSERT INTO item (id, nome) VALUES (4, 'Fraldinha')");
    // Three rows from SetUp plus the one just inserted give 4.
    EXPECT_EQ(hostCount("item"), 4);
}

TEST_F(EngineFixture, ForeignAndClosedHandlesAreRefused)
{
    Database db("Data_Base", "SQLITE");
    int local = 0;
    // The address of a local int is a handle value the session never issued, so attach() must
    // refuse it with an Engine-category error.
    const DbHandle foreign = reinterpret_cast<DbHandle>(&local);
    try {
        db.attach(foreign);
        FAIL() << "a handle the session did not issue was accepted";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.category(), DatabaseError::Category::Engine);
        EXPECT_NE(e.message().find("Invalid database handle"), std::string::npos);
    }
    // A refused attach leaves the component unconnected.
    EXPECT_FALSE(db.isConnected());

    // A handle the session did issue but has already closed is refused too. Closing it a second
    // time throws, so closeDatabase() cannot run twice on one handle.
    const DbHandle other = EngineSession::instance().openDatabase("SQLITE", hostParams());
    EngineSession::instance().closeDatabase(other);
    EXPECT_THROW(db.attach(other), DatabaseError);
    EXPECT_FALSE(db.isAttached());
    EXPECT_THROW(EngineSession::instance().closeDatabase(other), DatabaseError);
}

// With parameters set and no handle, the first query to open logs in by itself and runs the
// after-connect step inside that login. The step's own query reuses the connection being made.
TEST_F(EngineFixture, ConnectingByItselfRunsAfterConnectOnce)
{
    Database db("Data_Base", "SQLITE");
    db.setParams(hostParams());
    int runs = 0;
    db.setAfterConnect([&](Database& sender) {
        ++runs;
        EXPECT_EQ(&sender, &db);
        Query prep("Data_Base"); // the preparation itself uses the database: no second login
        prep.sql().add("CREATE TEMP TABLE preparado (x)");
        prep.execSQL();
    });
    Query q1("Data_Base");
    q1.sql().add("SELECT * FROM item");
    q1.open();
    Query q2("Data_Base");
    // The TEMP table made by the preparation exists only on that one connection, so reading it
    // proves q2 shares the login q1 started.
    q2.sql().add("SELECT * FROM preparado");
    q2.open();
    // Two queries were opened but there was only one login, so there was one run.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(db.isAttached());
    EXPECT_TRUE(db.isConnected());

    // close() ends the login and closes both datasets. Opening q1 again logs in anew and runs the
    // step a second time, giving 2.
    db.close();
    EXPECT_FALSE(q1.isActive());
    EXPECT_FALSE(q2.isActive());
    q1.open(); // a new login, a new preparation
    EXPECT_EQ(runs, 2);
}

// The after-connect step belongs only to the component's own login, never to a borrowed host
// connection.
TEST_F(EngineFixture, AttachingDoesNotRunAfterConnect)
{
    Database db("Data_Base", "SQLITE");
    int runs = 0;
    db.setAfterConnect([&](Database&) { ++runs; });
    db.attach(m_hostHandle);
    Query q("Data_Base");
    q.sql().add("SELECT 1 X");
    q.open();
    EXPECT_EQ(runs, 0);
}

// The preparation throws, and the error surfaces from the open() that started the login. The
// connection stays up, and the next open() does not retry the step, so runs stays 1.
TEST_F(EngineFixture, FailingPreparationKeepsTheConnectionAndIsNotRepeated)
{
    Database db("Data_Base", "SQLITE");
    db.setParams(hostParams());
    int runs = 0;
    db.setAfterConnect([&](Database&) {
        ++runs;
        Query prep("Data_Base");
        prep.sql().add("SET ROLE nothing"); // not SQLite: fails
        prep.execSQL();
    });
    Query q("Data_Base");
    q.sql().add("SELECT 1 X");
    EXPECT_THROW(q.open(), DatabaseError);
    EXPECT_TRUE(db.isConnected());
    q.open();
    EXPECT_TRUE(q.isActive());
    EXPECT_EQ(runs, 1);
}

// Attaching counts as connected, so setParams() throws until detach().
TEST_F(EngineFixture, ParametersCanOnlyChangeWhileNotConnected)
{
    Database db("Data_Base", "SQLITE");
    db.attach(m_hostHandle);
    EXPECT_THROW(db.setParams(hostParams()), DatabaseError);
    db.detach();
    EXPECT_NO_THROW(db.setParams(hostParams()));
}

// setText() splits on CRLF into five lines, including "EMPTY=". The lookup returns the first of
// LANGUAGE/language ("2", not "3") and splits only on the first '=', so "a=b=c" stays whole.
// find() tells an empty value from a missing key.
TEST(ParamListTest, LookupIgnoresCaseFindsTheFirstLineAndKeepsEqualsInValues)
{
    ParamList p;
    p.setText("USER NAME=ana\r\nLANGUAGE=2\r\nlanguage=3\r\nPASSWORD=a=b=c\r\nEMPTY=\r\n");
    EXPECT_EQ(p.lines().size(), 5);
    EXPECT_EQ(p.value("Language"), "2");
    EXPECT_EQ(p.value("password"), "a=b=c");
    ASSERT_TRUE(p.find("EMPTY").has_value());
    EXPECT_EQ(*p.find("EMPTY"), "");
    EXPECT_FALSE(p.find("MISSING").has_value());
    // setValue() rewrites the first matching line in place with its stored key spelling rather
    // than appending "language=1".
    p.setValue("language", "1");
    EXPECT_EQ(p.lines()[1], "LANGUAGE=1");
}

// This is a plain TEST with no fixture, so no component named NoSuchDatabase exists and open()
// throws. An unknown driver name also throws.
TEST(EngineSessionTest, UnknownDatabaseNameAndDriverAreEngineErrors)
{
    Query q("NoSuchDatabase");
    q.sql().add("SELECT 1");
    EXPECT_THROW(q.open(), DatabaseError);
    EXPECT_THROW(EngineSession::instance().driver("PARADOX"), DatabaseError);
}
