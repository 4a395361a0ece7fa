/*
 * Carries out the host's package routines for one session on its SQLite connection. Each routine
 * gets a statement from prepared(), which prepares it on first use and keeps it keyed by the
 * address of its static SQL text. It then drives the statement through a StatementUse, which
 * binds, steps and always resets it. Failures leave as DatabaseError with an Oracle-style text.
 * setting() reads SYS.STANDIN_SETTING and gives no value when that table cannot be prepared;
 * setNlsParameters and sysdate build on it. setRole raises the readingSecrets flag while it reads
 * role password hashes.
 */
#include "HostSession.h"

#include "SecretHash.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Value.h"
#include "platform/db/sqlite/SqliteErrorText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>

namespace zarno::standin {

using db::DatabaseError;

namespace {

// Throws with the given text as the whole message, so callers pass complete Oracle texts such as
// "ORA-01919: ...".
[[noreturn]] void fail(const std::string& oracleText)
{
    throw DatabaseError(DatabaseError::Category::Database, oracleText);
}

// Turns the connection's last SQLite error (extended code and message) into Oracle-style text and
// throws it. Call it right after the failing SQLite call, before another call replaces that error.
[[noreturn]] void failFromConnection(sqlite3* db)
{
    fail(db::oracleStyleMessage(sqlite3_extended_errcode(db), sqlite3_errmsg(db)));
}

// One use of a kept statement: bindings in, rows out, reset when done whatever happens.
class StatementUse
{
public:
    StatementUse(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    // Resetting and clearing bindings here lets the next call reuse the kept statement, even when
    // step() threw midway.
    ~StatementUse()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    void bind(int index, const std::optional<double>& value)
    {
        if (value)
            sqlite3_bind_double(m_stmt, index, *value);
        else
            sqlite3_bind_null(m_stmt, index);
    }
    // An empty string binds NULL just like an absent one, the way Oracle treats ''.
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed at
    // the end of this block.
    void bind(int index, const std::optional<QString>& value)
    {
        if (value && !value->isEmpty()) {
            const QByteArray utf8 = value->toUtf8();
            sqlite3_bind_text(m_stmt, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(m_stmt, index);
        }
    }
    void bind(int index, const QString& value) { bind(index, std::optional<QString>(value)); }

    // True while there is a row.
    bool step()
    {
        // SQLITE_ROW gives true and SQLITE_DONE gives false. Any other code throws, so an error is
        // never taken for an empty result.
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        failFromConnection(m_db);
    }
    void run()
    {
        // Steps until done, for INSERT and DELETE statements that produce no rows.
        while (step()) {
        }
    }
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    long long integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    std::optional<QString> text(int column) const
    {
        if (isNull(column))
            return std::nullopt;
        // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count is that of
        // the UTF-8 text just produced.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
};

// Quotes a name for Oracle messages: ADMIN becomes 'ADMIN'.
std::string quotedName(const QString& name)
{
    return "'" + name.toStdString() + "'";
}

// The first line of the text of an application error, without its code.
QString applicationErrorText(const QString& raw, const QRegularExpressionMatch& code)
{
    // For "ORA-20001: Saldo insuficiente\nORA-06512: ..." the text after the code is ": Saldo
    // insuficiente\nORA-06512: ...". Dropping the colon and cutting at the next ORA code leaves "
    // Saldo insuficiente\n". Cutting at the line break and trimming then gives "Saldo
    // insuficiente".
    QString text = raw.mid(code.capturedEnd());
    if (text.startsWith(':'))
        text.remove(0, 1);
    const int nextCode = text.indexOf(QRegularExpression("ORA-\\d{5}"));
    if (nextCode >= 0)
        text.truncate(nextCode);
    const int lineBreak = text.indexOf(QRegularExpression("[\r\n]"));
    if (lineBreak >= 0)
        text.truncate(lineBreak);
    return text.trimmed();
}

} // namespace

// The user name is trimmed and upper-cased to match the upper-case names ServerAccounts stores.
// The date format starts at the same default setNlsParameters falls back to.
HostSession::HostSession(sqlite3* db, QString userName)
    : m_db(db), m_userName(userName.trimmed().toUpper()), m_nlsDateFormat("DD/MM/YYYY")
{}

HostSession::~HostSession()
{
    // Every kept statement belongs to m_db, so they must be finalized while that connection is
    // still open.
    for (auto& entry : m_statements)
        sqlite3_finalize(entry.second);
}

void HostSession::createSessionTables()
{
    // IF NOT EXISTS makes a second call harmless. SEQ is an INTEGER PRIMARY KEY and so takes
    // increasing row ids, which lets gravaInconsistencia copy rows in the order they were added.
    static const char* const ddl =
        "CREATE TEMP TABLE IF NOT EXISTS \"ZARNO_FIS.TMP_INCONSISTENCIA_CONTABIL\" ("
        " SEQ INTEGER PRIMARY KEY, CODIGO_EMPRESA NUMBER(3), DATA DATE, CHAVE NUMBER(12),"
        " ESPECIE VARCHAR2(30), DOCUMENTO VARCHAR2(30), DESCRICAO_ERRO VARCHAR2(4000))";
    if (sqlite3_exec(m_db, ddl, nullptr, nullptr, nullptr) != SQLITE_OK)
        failFromConnection(m_db);
}

sqlite3_stmt* HostSession::prepared(const char* sql)
{
    // The cache is keyed by the pointer, not the text. Each caller passes its own static string,
    // so each call site prepares once; the same SQL held at another address would be prepared
    // again.
    auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return found->second;
    sqlite3_stmt* stmt = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused. On failure
    // nothing is cached, so a later call tries again.
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        failFromConnection(m_db);
    }
    m_statements.emplace(sql, stmt);
    return stmt;
}

std::optional<QString> HostSession::setting(const char* name)
{
    static const char* const sql = "SELECT VALUE FROM \"SYS.STANDIN_SETTING\" WHERE NAME = ?1";
    sqlite3_stmt* stmt = nullptr;
    try {
        // Only the prepare is guarded. A database without SYS.STANDIN_SETTING fails here and gives
        // no value, while an error during stepping still throws.
        stmt = prepared(sql);
    } catch (const DatabaseError&) {
        return std::nullopt; // a plain file without the server's settings: the defaults apply
    }
    StatementUse use(m_db, stmt);
    use.bind(1, QString::fromLatin1(name));
    // No row, or a NULL VALUE through text(), both give no value and let the caller's default
    // apply.
    if (!use.step())
        return std::nullopt;
    return use.text(0);
}

void HostSession::setNlsParameters()
{
    // When NLS_DATE_FORMAT is missing the format returns to "DD/MM/YYYY", which also undoes any
    // earlier value.
    m_nlsDateFormat = setting("NLS_DATE_FORMAT").value_or(QStringLiteral("DD/MM/YYYY"));
}

int HostSession::permissaoEmpresa(std::optional<double> empresa)
{
    // Without a company or a user name the answer is 0, and the database is not queried.
    if (!empresa || m_userName.isEmpty())
        return 0;
    // The company must exist and the user must be active, with either access to all companies or a
    // ZARNO.USUARIO_EMPRESA row for that company. Any matching row gives 1.
    static const char* const sql =
        "SELECT 1 FROM \"ZARNO_FIS.EMPRESA\" E, \"ZARNO.USUARIO\" U"
        " WHERE E.CODIGO_EMPRESA = ?1 AND U.USERNAME = ?2 AND U.ATIVO = 1"
        "   AND (U.ACESSO_TODAS_EMPRESAS = 1 OR EXISTS (SELECT 1 FROM \"ZARNO.USUARIO_EMPRESA\" UE"
        "        WHERE UE.USERNAME = U.USERNAME AND UE.CODIGO_EMPRESA = E.CODIGO_EMPRESA))";
    StatementUse use(m_db, prepared(sql));
    use.bind(1, empresa);
    use.bind(2, m_userName);
    return use.step() ? 1 : 0;
}

std::optional<QString> HostSession::mensagemErro(const std::optional<QString>& raw)
{
    // No text or empty text gives no value. Text without an ORA code comes back unchanged.
    if (!raw || raw->isEmpty())
        return std::nullopt;
    static const QRegularExpression oracleCode("ORA-(\\d{5})");
    // Only the first ORA code in the text decides the answer.
    const QRegularExpressionMatch code = oracleCode.match(*raw);
    if (!code.hasMatch())
        return raw;
    const int number = code.captured(1).toInt();
    // Codes 20000 to 20999 carry an application's own message, so that message is returned. If
    // nothing is left after cutting, the raw text is kept instead.
    if (number >= 20000 && number <= 20999) {
        const QString text = applicationErrorText(*raw, code);
        return text.isEmpty() ? raw : std::optional<QString>(text);
    }
    // Other codes look up a friendly text by the full code, e.g. "ORA-00001". No row or a NULL
    // MENSAGEM falls back to the raw text.
    static const char* const sql = "SELECT MENSAGEM FROM \"ZARNO.MENSAGEM_ERRO\" WHERE CODIGO_ERRO = ?1";
    StatementUse use(m_db, prepared(sql));
    use.bind(1, code.captured(0));
    if (use.step()) {
        if (auto friendly = use.text(0))
            return friendly;
    }
    return raw;
}

void HostSession::adicionaInconsistencia(const PendingInconsistency& item)
{
    // Each call adds one row to the session's temporary table. Empty texts are stored as NULL by
    // bind().
    static const char* const sql =
        "INSERT INTO temp.\"ZARNO_FIS.TMP_INCONSISTENCIA_CONTABIL\""
        " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
    StatementUse use(m_db, prepared(sql));
    use.bind(1, item.empresa);
    use.bind(2, item.data);
    use.bind(3, item.chave);
    use.bind(4, item.especie);
    use.bind(5, item.documento);
    use.bind(6, item.descricao);
    use.run();
}

void HostSession::gravaInconsistencia()
{
    // Copies every pending row in the order it was added, stamped with the session user and one
    // SYSDATE value taken once for the whole copy.
    static const char* const copy =
        "INSERT INTO \"ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO\""
        " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO, USUARIO, DATA_REGISTRO)"
        " SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO, ?1, ?2"
        "   FROM temp.\"ZARNO_FIS.TMP_INCONSISTENCIA_CONTABIL\" ORDER BY SEQ";
    {
        // The inner block ends this StatementUse, resetting the copy statement before the delete
        // runs. If the copy throws, the delete is skipped and the pending rows stay.
        StatementUse use(m_db, prepared(copy));
        use.bind(1, m_userName);
        use.bind(2, std::optional<double>(sysdate()));
        use.run();
    }
    zeraInconsistencia();
}

void HostSession::zeraInconsistencia()
{
    // Touches only the temp schema, so rows already copied into
    // ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO stay.
    static const char* const sql = "DELETE FROM temp.\"ZARNO_FIS.TMP_INCONSISTENCIA_CONTABIL\"";
    StatementUse use(m_db, prepared(sql));
    use.run();
}

std::optional<QString> HostSession::reformataCodRastreabilidade(std::optional<double> empresa,
                                                                const std::optional<QString>& codigo)
{
    // No code or an empty code gives no value. Otherwise the company's mask, possibly absent,
    // decides the result.
    if (!codigo || codigo->isEmpty())
        return std::nullopt;
    return aplicaMascaraRastreabilidade(mascaraRastreabilidade(empresa), *codigo);
}

std::optional<QString> HostSession::mascaraRastreabilidade(std::optional<double> empresa)
{
    static const char* const sql =
        "SELECT MASCARA_RASTREABILIDADE FROM \"ZARNO_PCP.PARAMETROS\" WHERE CODIGO_EMPRESA = ?1";
    StatementUse use(m_db, prepared(sql));
    // No parameters row for the company, or a NULL mask, gives no mask.
    use.bind(1, empresa);
    if (use.step())
        return use.text(0);
    return std::nullopt;
}

QString HostSession::aplicaMascaraRastreabilidade(const std::optional<QString>& mask, const QString& code)
{
    // No mask, an empty mask, or a code that is just "-" once spaces are trimmed returns the code
    // untouched.
    if (!mask || mask->isEmpty() || code.trimmed() == QLatin1String("-"))
        return code;
    QString out;
    int next = 0;
    // With mask "##.###", code "12345" gives "12.345". Code "1234567" gives "12.345" plus the
    // leftover "67", i.e. "12.34567". Code "123" stops when the code runs out and gives "12.3",
    // dropping the rest of the mask.
    for (const QChar m : *mask) {
        if (next >= code.size())
            break;
        out += (m == '#') ? code.at(next++) : m;
    }
    out += code.mid(next);
    return out;
}

void HostSession::setRole(const QString& role, const QString& password)
{
    // SecretsRead raises m_readingSecrets for the whole call and lowers it in its destructor, so
    // the flag drops even when a check below throws.
    struct SecretsRead
    {
        bool& flag;
        explicit SecretsRead(bool& f) : flag(f) { flag = true; }
        ~SecretsRead() { flag = false; }
    } secretsRead(m_readingSecrets);
    // Trimmed and upper-cased to match the upper-case role names ServerAccounts stores.
    const QString name = role.trimmed().toUpper();
    static const char* const roleSql = "SELECT PASSWORD_HASH FROM \"SYS.STANDIN_ROLE\" WHERE ROLE = ?1";
    static const char* const grantSql =
        "SELECT 1 FROM \"SYS.STANDIN_ROLE_GRANT\" WHERE USERNAME = ?1 AND ROLE = ?2";
    sqlite3_stmt* roleStmt = nullptr;
    // A database without SYS.STANDIN_ROLE answers as if the role did not exist.
    try {
        roleStmt = prepared(roleSql);
    } catch (const DatabaseError&) {
        fail("ORA-01919: role " + quotedName(name) + " does not exist");
    }
    std::optional<QString> hash;
    {
        // The checks run in a fixed order: existence (ORA-01919), then the grant to this user
        // (ORA-01924), then the password (ORA-01979).
        StatementUse use(m_db, roleStmt);
        use.bind(1, name);
        if (!use.step())
            fail("ORA-01919: role " + quotedName(name) + " does not exist");
        hash = use.text(0);
    }
    {
        StatementUse use(m_db, prepared(grantSql));
        use.bind(1, m_userName);
        use.bind(2, name);
        if (!use.step())
            fail("ORA-01924: role " + quotedName(name) + " not granted or does not exist");
    }
    // A NULL hash marks a role without a password, and any password is then accepted.
    if (hash && !SecretHash::verify(password.toStdString(), hash->toStdString()))
        fail("ORA-01979: missing or invalid password for role " + quotedName(name));
    // Replaces any role enabled before. A failed SET ROLE throws first and keeps the previous
    // role.
    m_enabledRole = name;
}

double HostSession::sysdate()
{
    bool ok = false;
    // A missing, empty or non-numeric setting leaves ok false and the offset at 0. "3600" moves
    // the clock one hour ahead, and "-60" moves it one minute back.
    const qint64 offset = setting("CLOCK_OFFSET_SECONDS").value_or(QString()).trimmed().toLongLong(&ok);
    const qint64 now = QDateTime::currentSecsSinceEpoch() + (ok ? offset : 0);
    // The time is taken in whole seconds since the epoch, so fractions of a second are dropped
    // before the day count.
    return db::toDayCount(QDateTime::fromSecsSinceEpoch(now));
}

} // namespace zarno::standin
