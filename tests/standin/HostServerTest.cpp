// The host's routines and the login as a real host would answer them, called as SQL functions on
// connections opened through the stand-in server.

#include "StandinFixture.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Value.h"
#include "standin/HostSession.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QProcess>
#include <cmath>

using namespace standin_test;
using zarno::db::DatabaseError;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Renders an optional as an SQL literal: the text as is between single quotes, or NULL. The codes
// passed in contain no quote character.
std::string quoted(const std::optional<std::string>& value)
{
    return value ? "'" + *value + "'" : "NULL";
}

} // namespace

// loginError gives "" for a login that goes in. User names match in any letter case, but passwords
// must match exactly, and an empty user or password is refused. The locked account reports the
// lock only with its right password; with a wrong one it gets the same logon-denied message as an
// unknown user.
TEST_F(StandinFixture, LoginIsCheckedAgainstTheServersUsers)
{
    struct Case
    {
        const char* name;
        std::string user;
        std::string password;
        std::string expectedError;
    };
    const Case cases[] = {
        {"right password", "ZARNO", kPassword, ""},
        {"user name in small letters", "maria", kPassword, ""},
        {"wrong password", "ZARNO", "Senha", "ORA-01017: invalid username/password; logon denied"},
        {"empty password", "ZARNO", "", "ORA-01017: invalid username/password; logon denied"},
        {"unknown user", "NINGUEM", kPassword, "ORA-01017: invalid username/password; logon denied"},
        {"no user", "", kPassword, "ORA-01017: invalid username/password; logon denied"},
        {"locked account", "PEDRO", kPassword, "ORA-28000: the account is locked"},
        {"locked account, wrong password", "PEDRO", "x",
         "ORA-01017: invalid username/password; logon denied"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loginError(c.user, c.password), c.expectedError) << c.name;
}

// The user name comes back in capitals even when the login used small letters.
TEST_F(StandinFixture, UserIsTheLoginNameInCapitals)
{
    auto maria = connect("maria");
    EXPECT_EQ(maria->scalar("SELECT \"SYS.USER\"()"), "MARIA");
}

// A plain SQLite file without the server's user table must refuse every login, with an empty or
// any password. Reaching the line after the constructor means a connection was made.
TEST(StandinPlainFile, NoLoginOpensAFileWithoutServerDictionary)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("plain.db").toStdString();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A table is created so the file is a real, non-empty database rather than an empty file.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    zarno::standin::HostServer server;
    for (const char* password : {"", "qualquer"}) {
        SCOPED_TRACE(password);
        try {
            ServerConnection connection(server, path, "qualquer", password);
            ADD_FAILURE() << "a file without the user table took a login";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.message(), "ORA-01017: invalid username/password; logon denied");
        }
    }
}

// The company lives in each session: a new connection reads NULL. A number such as 1.0 reads back
// as "1", and text such as '12' is taken as a number. NULL clears the company. Text that is not a
// number fails with invalid number and keeps the earlier value.
TEST_F(StandinFixture, CurrentCompanyBelongsToEachConnection)
{
    auto first = connect("ZARNO");
    auto second = connect("ZARNO");
    EXPECT_EQ(first->scalar("SELECT \"ZARNO.PKG_ZARNO.GET_EMPRESA\"()"), std::nullopt) << "nothing set yet";
    first->exec("SELECT \"ZARNO.PKG_ZARNO.SET_EMPRESA\"(1.0)");
    second->exec("SELECT \"ZARNO.PKG_ZARNO.SET_EMPRESA\"('12')");
    EXPECT_EQ(first->scalar("SELECT \"ZARNO.PKG_ZARNO.GET_EMPRESA\"()"), "1");
    EXPECT_EQ(second->scalar("SELECT \"ZARNO.PKG_ZARNO.GET_EMPRESA\"()"), "12");
    EXPECT_EQ(connect("ZARNO")->scalar("SELECT \"ZARNO.PKG_ZARNO.GET_EMPRESA\"()"), std::nullopt)
        << "a new session starts without a company";
    first->exec("SELECT \"ZARNO.PKG_ZARNO.SET_EMPRESA\"(NULL)");
    EXPECT_EQ(first->scalar("SELECT \"ZARNO.PKG_ZARNO.GET_EMPRESA\"()"), std::nullopt);
    EXPECT_EQ(second->error("SELECT \"ZARNO.PKG_ZARNO.SET_EMPRESA\"('doze')"), "ORA-01722: invalid number");
    EXPECT_EQ(second->scalar("SELECT \"ZARNO.PKG_ZARNO.GET_EMPRESA\"()"), "12")
        << "a failed call changes nothing";
}

// The role name matches in any letter case, but the password must match exactly, and a NULL
// password counts as wrong. A role not granted to the user and a role that does not exist each
// give their own code. Each case uses a fresh connection, so a role enabled in one case cannot
// carry into the next.
TEST_F(StandinFixture, SetRoleChecksRoleGrantAndPassword)
{
    struct Case
    {
        const char* name;
        std::string user;
        std::string role;
        std::string password;
        std::string expectedError; // "" or the Oracle code
    };
    const Case cases[] = {
        {"right password", "MARIA", "ZARNO_USER", kRolePassword, ""},
        {"role name in small letters", "MARIA", "zarno_user", kRolePassword, ""},
        {"wrong password", "MARIA", "ZARNO_USER", "segredo", "ORA-01979"},
        {"password in other letter case", "MARIA", "ZARNO_USER", "SEGREDO-DO-PAPEL", "ORA-01979"},
        {"no password", "MARIA", "ZARNO_USER", "", "ORA-01979"},
        {"role not granted", "JOAO", "ZARNO_USER", kRolePassword, "ORA-01924"},
        {"no such role", "MARIA", "GERENTE", kRolePassword, "ORA-01919"},
    };
    for (const Case& c : cases) {
        auto connection = connect(c.user);
        // An empty password is sent as SQL NULL, not as an empty string.
        std::string sql = "SELECT \"SYS.SET_ROLE\"('" + c.role + "', " +
                          (c.password.empty() ? std::string("NULL") : "'" + c.password + "'") + ")";
        const std::string error = connection->error(sql);
        auto session = m_server.session(connection->db());
        ASSERT_TRUE(session);
        if (c.expectedError.empty()) {
            EXPECT_EQ(error, "") << c.name;
            EXPECT_TRUE(session->roleEnabled("ZARNO_USER")) << c.name;
        } else {
            // Only the first nine characters are compared, which is "ORA-" and the five digits,
            // leaving the rest of the message free.
            EXPECT_EQ(error.substr(0, 9), c.expectedError) << c.name << ": " << error;
            EXPECT_FALSE(session->roleEnabled("ZARNO_USER")) << c.name;
        }
    }
    // The full message names the role between single quotes.
    EXPECT_TRUE(contains(connect("MARIA")->error("SELECT \"SYS.SET_ROLE\"('ZARNO_USER', 'x')"),
                         "ORA-01979: missing or invalid password for role 'ZARNO_USER'"));
}

// The server's file is opened read-only, outside any session, to see what is really stored. The
// role hash must start with the pbkdf2-sha256$ prefix, and no hash may hold its clear password.
// Two users who log in with the same kPassword must get different hashes, and no schema SQL may
// contain the clear words.
TEST_F(StandinFixture, SecretsAreStoredAsSaltedHashesThatSessionsCannotRead)
{
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open_v2(m_path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Returns the first column of the first row, or "" when there is no row or the value is NULL.
    auto stored = [file](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(file, sql, -1, &stmt, nullptr);
        std::string value;
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return value;
    };
    const std::string roleHash =
        stored("SELECT PASSWORD_HASH FROM \"SYS.STANDIN_ROLE\" WHERE ROLE = 'ZARNO_USER'");
    const std::string userHash =
        stored("SELECT PASSWORD_HASH FROM \"SYS.STANDIN_USER\" WHERE USERNAME = 'ZARNO'");
    const std::string otherHash =
        stored("SELECT PASSWORD_HASH FROM \"SYS.STANDIN_USER\" WHERE USERNAME = 'MARIA'");
    const std::string anyClearText =
        stored("SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%senha%' OR sql LIKE '%segredo%'");
    sqlite3_close(file);
    EXPECT_EQ(roleHash.rfind("pbkdf2-sha256$", 0), 0u);
    EXPECT_FALSE(contains(roleHash, kRolePassword));
    EXPECT_FALSE(contains(userHash, kPassword));
    EXPECT_NE(userHash, otherHash) << "the same password gives different hashes (salt)";
    EXPECT_EQ(anyClearText, "0");

    // Through a session, the hash column reads as NULL while the rows and other columns stay
    // visible. The server's own role check still reads the real hash, so SET_ROLE with the right
    // password succeeds.
    auto session = connect("MARIA");
    EXPECT_EQ(session->scalar("SELECT PASSWORD_HASH FROM \"SYS.STANDIN_USER\" WHERE USERNAME = 'ZARNO'"),
              std::nullopt);
    // MAX over a column that reads NULL on every row is NULL, so this checks all roles at once.
    EXPECT_EQ(session->scalar("SELECT MAX(PASSWORD_HASH) FROM \"SYS.STANDIN_ROLE\""), std::nullopt);
    EXPECT_EQ(session->scalar("SELECT USERNAME FROM \"SYS.STANDIN_USER\" WHERE USERNAME = 'ZARNO'"), "ZARNO");
    EXPECT_EQ(session->error(std::string("SELECT \"SYS.SET_ROLE\"('ZARNO_USER', '") + kRolePassword + "')"),
              "")
        << "the server's own check still reads the role's hash";
}

// The user with access to all companies gets 1 only for codes that have a company row, so 99 gives
// 0. The argument may be an integer, a real such as 2.0 or text such as '2', and all name the same
// company. NULL gives 0, and so does any code for the inactive user.
TEST_F(StandinFixture, PermissaoEmpresaFollowsTheUsersCompanies)
{
    struct Case
    {
        std::string user;
        std::string company;
        std::string expected;
    };
    const Case cases[] = {
        {"ZARNO", "1", "1"},    {"ZARNO", "3", "1"},   {"ZARNO", "99", "0"}, // all companies, existing only
        {"MARIA", "2", "1"},    {"MARIA", "1", "0"},   {"MARIA", "2.0", "1"},
        {"MARIA", "NULL", "0"}, {"MARIA", "'2'", "1"}, {"JOAO", "1", "0"}, // inactive user
    };
    for (const Case& c : cases)
        EXPECT_EQ(connect(c.user)->scalar("SELECT \"ZARNO.PERMISSAO_EMPRESA\"(" + c.company + ")"),
                  c.expected)
            << c.user << " / " << c.company;
    // Used as a filter over the company table, the function leaves only company 2 for this user.
    EXPECT_EQ(connect("MARIA")->scalar("SELECT GROUP_CONCAT(CODIGO_EMPRESA) FROM \"ZARNO_FIS.EMPRESA\" E"
                                       " WHERE \"ZARNO.PERMISSAO_EMPRESA\"(E.CODIGO_EMPRESA) = 1"),
              "2");
}

// A known ORA code found anywhere in the text is replaced by its Portuguese message. For ORA-20001
// and ORA-20999, the text after the code on the first line is returned, trimmed. When that text is
// empty, the raw input comes back. Unknown codes and non-Oracle text come back unchanged, and NULL
// stays NULL.
TEST_F(StandinFixture, MensagemErroTranslatesKnownCodes)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> raw;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"known code", "ORA-00001: unique constraint (ZARNO_VEN.PK_PEDIDO) violated",
         "Registro já cadastrado. Verifique os dados informados."},
        {"known code inside the text", "Falha: ORA-01400: cannot insert NULL into (\"ZARNO\".\"X\".\"Y\")",
         "Campo obrigatório não informado."},
        {"child rows", "ORA-02292: integrity constraint (ZARNO_VEN.FK_ITEM) violated - child record found",
         "O registro não pode ser excluído porque possui registros dependentes."},
        {"application error, first line",
         "ORA-20001: Pedido bloqueado para faturamento\nORA-06512: at line 3",
         "Pedido bloqueado para faturamento"},
        {"application error, trimmed", "ORA-20999:   Limite de crédito excedido  ",
         "Limite de crédito excedido"},
        {"application error without text", "ORA-20001: ", "ORA-20001: "},
        {"unknown code", "ORA-12345: something else", "ORA-12345: something else"},
        {"not an Oracle error", "Access violation at address 00401234",
         "Access violation at address 00401234"},
        {"null", std::nullopt, std::nullopt},
    };
    auto connection = connect("MARIA");
    for (const Case& c : cases) {
        // Each apostrophe is doubled, as SQL requires inside a quoted literal, so any raw text
        // becomes one valid string argument.
        std::string literal = "NULL";
        if (c.raw) {
            literal = "'";
            for (char ch : *c.raw)
                literal += ch == '\'' ? std::string("''") : std::string(1, ch);
            literal += "'";
        }
        EXPECT_EQ(connection->scalar("SELECT \"ZARNO.PKG_ERRO.MENSAGEM_ERRO\"(" + literal + ")"), c.expected)
            << c.name;
    }
}

// Pending rows belong to the session that added them: each connection's count of the pending table
// shows only its own rows. GRAVA moves the caller's pending rows into the permanent table, stamped
// with the user and a registration date, and empties them. ZERA drops pending rows without
// recording them.
TEST_F(StandinFixture, InconsistenciesAreRecordedPerSessionAndCleared)
{
    const std::string add = "SELECT \"ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA_INCONSISTENCIA\"";
    const std::string grava = "SELECT \"ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA\"()";
    const std::string zera = "SELECT \"ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA\"()";
    const std::string pending = "SELECT COUNT(*) FROM \"ZARNO_FIS.TMP_INCONSISTENCIA_CONTABIL\"";
    const std::string recorded = "SELECT COUNT(*) FROM \"ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO\"";
    auto maria = connect("MARIA");
    auto other = connect("ZARNO");
    // Arguments follow the columns CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO and
    // DESCRICAO_ERRO of the recorded table.
    maria->exec(add + "(1, 46350, 1001, 'NF-e', '000123', 'Conta contábil não informada para o CFOP 5101')");
    maria->exec(add + "(1, 46351, 1002, 'NF-e', '000124', 'Centro de custo inativo')");
    other->exec(add + "(2, 46351, 7, 'CT-e', '55', 'Histórico padrão inexistente')");

    maria->exec(grava);
    EXPECT_EQ(maria->scalar(recorded), "2");
    EXPECT_EQ(maria->scalar(pending), "0") << "recording empties the session's pending rows";
    EXPECT_EQ(other->scalar(pending), "1") << "another session's pending rows stay";
    EXPECT_EQ(
        maria->scalar("SELECT GROUP_CONCAT(CHAVE || ':' || ESPECIE || ':' || USUARIO, ',')"
                      " FROM \"ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO\" WHERE DATA_REGISTRO IS NOT NULL"),
        "1001:NF-e:MARIA,1002:NF-e:MARIA");

    maria->exec(grava);
    // The recorded count stays at 2 because a second GRAVA with nothing pending adds no rows.
    EXPECT_EQ(maria->scalar(recorded), "2") << "nothing pending: nothing recorded";
    other->exec(zera);
    EXPECT_EQ(other->scalar(pending), "0");
    other->exec(grava);
    EXPECT_EQ(other->scalar(recorded), "2") << "cleared rows are not recorded";
}

// Company 1's mask puts a dot after the 4th and 10th characters, so 12340512260001 becomes
// 1234.051226.0001. Positions count characters, not bytes: the two-byte Ø takes the same places as
// digits. Extra characters pass through after the mask, and a 7-character code stops after the
// first dot. Company 2 has no mask and company 3 no parameters row, so both return the code
// unchanged.
TEST_F(StandinFixture, ReformataCodRastreabilidadeUsesTheCompanysMask)
{
    struct Case
    {
        const char* company;
        std::optional<std::string> code;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"1", "12340512260001", "1234.051226.0001"},
        {"1", "1234051226ØØØØ", "1234.051226.ØØØØ"},
        {"1", "12340512260001X", "1234.051226.0001X"}, // longer than the mask: the rest follows
        {"1", "1234056", "1234.056"},                  // shorter: the mask stops with the code
        {"1", "-", "-"},
        {"1", std::nullopt, std::nullopt},
        {"2", "12340512260001", "12340512260001"}, // no mask
        {"3", "ABC", "ABC"},                       // no parameters row
    };
    auto connection = connect("MARIA");
    for (const Case& c : cases)
        EXPECT_EQ(connection->scalar("SELECT \"ZARNO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE\"(" +
                                     std::string(c.company) + ", " + quoted(c.code) + ")"),
                  c.expected)
            << c.company << " / " << quoted(c.code);
}

// The mask is kept for the rows of one statement: a statement whose company changes from row to
// row must use each row's company, and a mask changed between two runs of the same prepared
// statement must be read again.
TEST_F(StandinFixture, ReformataCodRastreabilidadeKeepsNoMaskBeyondItsCompanyAndStatement)
{
    // Rows with companies 1, 2, 1 and 3 in one statement must each use their own company's mask. A
    // mask kept for company 1 must not reach 2 or 3, and company 1 after company 2 must get its
    // mask again.
    auto connection = connect("MARIA");
    EXPECT_EQ(
        connection->scalar(
            "SELECT GROUP_CONCAT(\"ZARNO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE\"(c, "
            "'12340512260001'), ',') FROM (SELECT 1 AS c UNION ALL SELECT 2 UNION ALL SELECT 1 UNION ALL "
            "SELECT 3)"),
        "1234.051226.0001,12340512260001,1234.051226.0001,12340512260001");

    // The same prepared statement runs twice with the mask changed in between. The mask
    // '##-############' puts a dash after two characters, so the second run must give
    // 12-340512260001.
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(connection->db(),
                                 "SELECT \"ZARNO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE\"(?1, "
                                 "'12340512260001')",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    sqlite3_bind_int(stmt, 1, 1);
    // The text is copied before sqlite3_reset, since the column pointer is no longer usable after
    // the reset.
    auto runOnce = [stmt] {
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        const std::string text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_reset(stmt);
        return text;
    };
    EXPECT_EQ(runOnce(), "1234.051226.0001");
    connection->exec("UPDATE \"ZARNO_PCP.PARAMETROS\" SET MASCARA_RASTREABILIDADE = '##-############' "
                     "WHERE CODIGO_EMPRESA = 1");
    EXPECT_EQ(runOnce(), "12-340512260001");
    sqlite3_finalize(stmt);
}

// SYSDATE is a day count on the scale of toDayCount. It must be within five seconds of the local
// clock and fall on a whole second, meaning the value times 86400 is an integer within 1e-3. An
// offset of -10800 seconds is -10800 / 86400 = -0.125 days. Because the offset is a server
// setting, a new connection sees it too.
TEST_F(StandinFixture, SysdateIsTheServersLocalClockWithItsOffset)
{
    auto connection = connect("ZARNO");
    auto sysdate = [&connection] {
        // A NULL result becomes 0, which then fails the nearness check instead of reaching stod.
        return std::stod(connection->scalar("SELECT \"SYS.SYSDATE\"()").value_or("0"));
    };
    const double now = zarno::db::toDayCount(QDateTime::currentDateTime());
    const double plain = sysdate();
    EXPECT_NEAR(plain, now, 5.0 / 86400);
    EXPECT_NEAR(std::round(plain * 86400), plain * 86400, 1e-3) << "whole seconds";

    connection->exec(
        "UPDATE \"SYS.STANDIN_SETTING\" SET VALUE = '-10800' WHERE NAME = 'CLOCK_OFFSET_SECONDS'");
    EXPECT_NEAR(sysdate(), now - 0.125, 5.0 / 86400);
    EXPECT_NEAR(std::stod(connect("MARIA")->scalar("SELECT \"SYS.SYSDATE\"()").value_or("0")), now - 0.125,
                5.0 / 86400)
        << "every session sees the server's clock";
}

// Changing the setting leaves an open session's format as it was; the session takes the new value
// only when it calls SET_NLS_PARAMETERS.
TEST_F(StandinFixture, NlsParametersComeFromTheServerSettings)
{
    auto connection = connect("ZARNO");
    connection->exec(
        "UPDATE \"SYS.STANDIN_SETTING\" SET VALUE = 'DD-MM-YYYY' WHERE NAME = 'NLS_DATE_FORMAT'");
    auto session = m_server.session(connection->db());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->nlsDateFormat(), "DD/MM/YYYY");
    connection->exec("SELECT \"ZARNO.SET_NLS_PARAMETERS\"()");
    EXPECT_EQ(session->nlsDateFormat(), "DD-MM-YYYY");
}

// A wrong argument count gives PLS-306 inside ORA-06553, naming the routine without its package.
// After onDisconnect, the SQLite handle still runs the statement, but the routine answers that the
// session is not connected.
TEST_F(StandinFixture, RoutinesReportMisuseLikeOracle)
{
    auto connection = connect("ZARNO");
    EXPECT_EQ(connection->error("SELECT \"ZARNO.PKG_ZARNO.SET_EMPRESA\"()"),
              "ORA-06553: PLS-306: wrong number or types of arguments in call to 'SET_EMPRESA'");
    EXPECT_EQ(connection->error("SELECT \"ZARNO.PKG_ZARNO.GET_EMPRESA\"(1)"),
              "ORA-06553: PLS-306: wrong number or types of arguments in call to 'GET_EMPRESA'");
    m_server.onDisconnect(connection->db());
    EXPECT_EQ(connection->error("SELECT \"ZARNO.PKG_ZARNO.GET_EMPRESA\"()"),
              "ORA-03114: not connected to ORACLE");
}

TEST_F(StandinFixture, EngineLogsInThroughTheInstalledServer)
{
    auto& engine = zarno::db::EngineSession::instance();
    zarno::db::ParamList params;
    params.setValue("SERVER NAME", QString::fromStdString(m_path));
    params.setValue("USER NAME", "MARIA");
    params.setValue("PASSWORD", "errada");
    try {
        engine.openDatabase("ORACLE", params);
        ADD_FAILURE() << "a wrong password opened a connection";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), "ORA-01017: invalid username/password; logon denied");
    }
    params.setValue("PASSWORD", kPassword);
    const auto handle = engine.openDatabase("ORACLE", params);
    EXPECT_EQ(engine.connection(handle)->userName(), "MARIA");
    engine.closeDatabase(handle);
}

// Another program (the sqlite3 shell) holds the file with BEGIN EXCLUSIVE: the login waits for
// the lock like any statement and, when the lock outlasts the wait, fails with the database's
// error. Before, the unreadable user table passed for a plain file and any password went in.
TEST_F(StandinFixture, LoginOnALockedFileWaitsAndNeverSkipsThePasswordCheck)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        GTEST_SKIP() << "the sqlite3 shell is not installed (package sqlite3)";
    struct Case
    {
        const char* name;
        const char* password;
        int lockSeconds; // how long the other program keeps the lock; the login waits up to 5 s
        const char* expectedError; // "" for a login that goes in
    };
    // A 7-second lock outlasts the 5-second wait, so the login fails with the database's error
    // whatever the password. A 1-second lock ends during the wait, and the normal password check
    // decides.
    const Case cases[] = {
        {"wrong password, lock kept", "errada", 7, "database is locked"},
        {"right password, lock kept", kPassword, 7, "database is locked"},
        {"wrong password, lock released during the wait", "errada", 1,
         "ORA-01017: invalid username/password; logon denied"},
        {"right password, lock released during the wait", kPassword, 1, ""},
    };
    auto& engine = zarno::db::EngineSession::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess holder;
        // sh gets the sqlite3 path as $0 and the database as $1. The subshell pipes the statements
        // into the shell, so the transaction starts, prints held, stays open for the sleep and
        // then commits.
        holder.start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("(echo 'BEGIN EXCLUSIVE;'; echo \"SELECT 'held';\"; sleep %1; "
                                     "echo 'COMMIT;') | \"$0\" \"$1\"")
                          .arg(c.lockSeconds),
                      shell, QString::fromStdString(m_path)});
        ASSERT_TRUE(holder.waitForReadyRead(10000)) << "the shell did not take the lock";
        // Reading "held" proves BEGIN EXCLUSIVE has already run before the login starts.
        ASSERT_EQ(holder.readAllStandardOutput().trimmed(), "held");

        zarno::db::ParamList params;
        params.setValue("SERVER NAME", QString::fromStdString(m_path));
        params.setValue("USER NAME", "ZARNO");
        params.setValue("PASSWORD", c.password);
        QElapsedTimer waited;
        waited.start();
        std::string error;
        try {
            // A login that goes in is closed at once, so it does not keep the file open for later
            // cases.
            engine.closeDatabase(engine.openDatabase("ORACLE", params));
        } catch (const DatabaseError& e) {
            error = e.message();
        }
        EXPECT_EQ(error, c.expectedError);
        // At least 500 ms shows the login waited for the lock instead of failing or passing at
        // once.
        EXPECT_GE(waited.elapsed(), 500) << "the login did not wait for the lock";
        // The shell commits and ends by itself; the next case needs the file free again.
        EXPECT_TRUE(holder.waitForFinished(20000));
    }
}
