// The table model over a query: titles from field names, values by type, rows fetched as shown.

#include "EngineFixture.h"

#include "platform/db/QueryTableModel.h"

using namespace zarno::db;

// The query fetches only one row on open, so the model starts with one row. Each fetchMore() adds
// a batch smaller than the whole, and the loop runs until canFetchMore() is false.
TEST_F(EngineFixture, ModelShowsFieldsByTypeAndFetchesIncrementally)
{
    hostExec("CREATE TABLE seq (n INTEGER, d DATE)");
    hostExec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5000) "
             "INSERT INTO seq SELECT x, 46086 + x FROM c");
    Database db("Data_Base", "SQLITE");
    db.attach(m_hostHandle);
    Query q("Data_Base");
    q.sql().add("SELECT n AS numero, d AS data FROM seq ORDER BY n");
    q.open();
    QueryTableModel model;
    model.setQuery(&q);
    EXPECT_EQ(model.columnCount(), 2);
    // The header text comes from the column alias, not from the table column n.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "numero");
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    model.fetchMore(QModelIndex());
    EXPECT_GT(model.rowCount(), 1);
    EXPECT_LT(model.rowCount(), 5000);
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 5000);
    // Row 0 holds n=1 and d=46086+1=46087, a whole value that reads as a date with no time part.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "06/03/2026");
    EXPECT_EQ(model.data(model.index(4999, 0)).toString(), "5000");
}
