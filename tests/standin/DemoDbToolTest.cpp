// zarno-demo-db as a user runs it: a database from the command line, refused command lines with
// their reasons, and the role password the module can send.

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Exit status of one run of the tool, with its standard output and error text merged into one
// string.
struct ToolRun
{
    int exitCode;
    QString output;
};

// Both password variables are removed from the inherited environment, so a value set in the
// caller's shell cannot change the result. Each "NAME=value" entry is then split at its first '=';
// section('=', 1) keeps everything after it, so "A=b=c" sets A to "b=c".
ToolRun demoDb(const QStringList& args, const QStringList& environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("ZARNO_ROLE_PASSWORD");
    env.remove("ZARNO_USER_PASSWORD");
    for (const QString& entry : environment)
        env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    process.setProcessEnvironment(env);
    // Merged channels put a refusal reason in the output whether the tool writes it to standard
    // output or to standard error.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ZARNO_BINARY_DIR "/bin/zarno-demo-db", args);
    // On a timeout the expectation fails, but the function still returns the exit code and output
    // the process has at that point.
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

} // namespace

TEST(DemoDbTool, RefusesBadCommandLinesWithTheReason)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("x.db");
    struct Case
    {
        const char* name;
        QStringList args;
        QStringList environment;
        const char* reason;
    };
    // Each case must end with exit code 2 and contain its reason as a substring. "--scale needs a
    // whole number" therefore also matches the longer text of the zero case. The last case gives
    // no option at all, so the role password from ZARNO_ROLE_PASSWORD must be checked the same way
    // as --role-password.
    const Case cases[] = {
        {"no output file", {"--scale", "10"}, {}, "--out FILE is required"},
        {"scale not a number", {"--out", out, "--scale", "dez"}, {}, "--scale needs a whole number"},
        {"scale zero", {"--out", out, "--scale", "0"}, {}, "--scale needs a whole number of at least 1"},
        {"bad date", {"--out", out, "--last-day", "2026-12-15"}, {}, "--last-day needs a date"},
        {"unknown option", {"--out", out, "--size", "3"}, {}, "unknown option"},
        {"role password the module cannot send",
         {"--out", out, "--role-password", "a b"},
         {},
         "--role-password"},
        {"role password from the environment",
         {"--out", out},
         {"ZARNO_ROLE_PASSWORD=com-hifen"},
         "--role-password"},
    };
    for (const Case& c : cases) {
        const ToolRun run = demoDb(c.args, c.environment);
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_TRUE(run.output.contains(c.reason)) << c.name << ": " << run.output.toStdString();
    }
    // Every case shares one output path, so this single check shows that no refused command line
    // left a file behind.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(DemoDbTool, BuildsTheFileAndReportsTheRows)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("demo.db");
    // The password comes from the environment here and must be accepted. Scale 200 then sets the
    // lower bound checked on the row count below.
    const ToolRun run =
        demoDb({"--out", out, "--scale", "200", "--seed", "5"}, {"ZARNO_ROLE_PASSWORD=Outra_Senha1"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("ZARNO_VEN.ITEM_PEDIDO_LOTE")) << run.output.toStdString();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(out.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // The table name contains a dot, so it is quoted to be read as one identifier rather than as
    // schema and table.
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\"", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_GE(sqlite3_column_int(stmt, 0), 200);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
