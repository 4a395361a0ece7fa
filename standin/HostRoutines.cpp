/*
 * Exposes the host session's operations as SQLite functions that behave like Oracle routines. Each
 * table entry pairs a full routine name with an argument count and a handler. install registers
 * every entry with one shared dispatcher, giving it a Binding that names the entry and holds the
 * session weakly. On each call the dispatcher checks the count, locks the session, converts the
 * arguments the way Oracle would, runs the handler and turns a thrown error into the SQL error
 * text.
 */
#include "HostRoutines.h"

#include "HostSession.h"
#include "platform/db/DatabaseError.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>

namespace zarno::standin {

using db::DatabaseError;

namespace {

[[noreturn]] void fail(const std::string& oracleText)
{
    throw DatabaseError(DatabaseError::Category::Database, oracleText);
}

// --- Arguments as Oracle converts them -------------------------------------------------------

std::optional<double> numberArg(sqlite3_value* value)
{
    // Numbers pass through as doubles. Text is trimmed first, so ' 12 ' gives 12 and blank text
    // gives null; text that does not parse fails with ORA-01722, and a blob fails with ORA-00932.
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT: {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                               sqlite3_value_bytes(value))
                                 .trimmed();
        if (text.isEmpty())
            return std::nullopt;
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            fail("ORA-01722: invalid number");
        return number;
    }
    default:
        fail("ORA-00932: inconsistent datatypes: expected NUMBER got BLOB");
    }
}

QString oracleNumberText(double number)
{
    // Whole numbers under 1e15 print without a fraction (3.0 gives "3"). Other numbers print with
    // 15 significant digits and lose the leading zero, as Oracle writes them: 0.5 gives ".5" and
    // -0.25 gives "-.25".
    if (std::floor(number) == number && std::fabs(number) < 1e15)
        return QString::number(static_cast<qint64>(number));
    QString text = QString::number(number, 'g', 15);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

std::optional<QString> textArg(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // Numbers convert to text through oracleNumberText, so the number 0.5 reaches a routine as
        // ".5".
        return oracleNumberText(sqlite3_value_double(value));
    default: {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                               sqlite3_value_bytes(value));
        if (text.isEmpty())
            return std::nullopt; // '' is NULL
        return text;
    }
    }
}

// --- Results ---------------------------------------------------------------------------------

void resultNumber(sqlite3_context* ctx, const std::optional<double>& number)
{
    // Whole values below 9e15 go back as integers, so 42.0 compares and prints as 42; fractions
    // and larger values stay doubles, and a missing number is null.
    if (!number)
        sqlite3_result_null(ctx);
    else if (std::floor(*number) == *number && std::fabs(*number) < 9e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(*number));
    else
        sqlite3_result_double(ctx, *number);
}

void resultText(sqlite3_context* ctx, const std::optional<QString>& text)
{
    // An empty text result is returned as null, matching Oracle's treatment of ''.
    if (!text || text->isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = text->toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is destroyed when this function
    // returns.
    sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

// --- The routines ----------------------------------------------------------------------------

using Args = sqlite3_value**;

void getEmpresa(HostSession& s, sqlite3_context* ctx, Args)
{
    resultNumber(ctx, s.empresa());
}

void setEmpresa(HostSession& s, sqlite3_context* ctx, Args argv)
{
    s.setEmpresa(numberArg(argv[0]));
    // Procedures report no value, so their SQL result is null.
    sqlite3_result_null(ctx);
}

void setNlsParameters(HostSession& s, sqlite3_context* ctx, Args)
{
    s.setNlsParameters();
    sqlite3_result_null(ctx);
}

void permissaoEmpresa(HostSession& s, sqlite3_context* ctx, Args argv)
{
    sqlite3_result_int(ctx, s.permissaoEmpresa(numberArg(argv[0])));
}

void mensagemErro(HostSession& s, sqlite3_context* ctx, Args argv)
{
    resultText(ctx, s.mensagemErro(textArg(argv[0])));
}

void adicionaInconsistencia(HostSession& s, sqlite3_context* ctx, Args argv)
{
    // Arguments map by position: three numbers for empresa, data and chave, then three texts for
    // especie, documento and descricao.
    PendingInconsistency item;
    item.empresa = numberArg(argv[0]);
    item.data = numberArg(argv[1]);
    item.chave = numberArg(argv[2]);
    item.especie = textArg(argv[3]);
    item.documento = textArg(argv[4]);
    item.descricao = textArg(argv[5]);
    s.adicionaInconsistencia(item);
    sqlite3_result_null(ctx);
}

void gravaInconsistencia(HostSession& s, sqlite3_context* ctx, Args)
{
    s.gravaInconsistencia();
    sqlite3_result_null(ctx);
}

void zeraInconsistencia(HostSession& s, sqlite3_context* ctx, Args)
{
    s.zeraInconsistencia();
    sqlite3_result_null(ctx);
}

// The company's mask, read once per statement: kept as SQLite's auxiliary data of the company
// argument (a bind variable or literal in the report) and read again when the company differs
// or SQLite has dropped it.
struct KeptMask
{
    std::optional<double> empresa;
    std::optional<QString> mask;
};

void reformataCodRastreabilidade(HostSession& s, sqlite3_context* ctx, Args argv)
{
    const std::optional<double> empresa = numberArg(argv[0]);
    const std::optional<QString> codigo = textArg(argv[1]);
    // A null or empty code returns null before any mask is looked up.
    if (!codigo)
        return sqlite3_result_null(ctx);
    const auto* kept = static_cast<const KeptMask*>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<KeptMask> fresh;
    // The mask is looked up again only when no kept mask exists or its company differs. Two null
    // companies count as equal, so a null company also reuses its mask.
    if (!kept || kept->empresa != empresa) {
        fresh = std::make_unique<KeptMask>(KeptMask{empresa, s.mascaraRastreabilidade(empresa)});
        kept = fresh.get();
    }
    resultText(ctx, HostSession::aplicaMascaraRastreabilidade(kept->mask, *codigo));
    // SQLite may delete the mask at once: hand it over after its last use.
    if (fresh)
        sqlite3_set_auxdata(ctx, 0, fresh.release(), [](void* p) { delete static_cast<KeptMask*>(p); });
}

void user(HostSession& s, sqlite3_context* ctx, Args)
{
    resultText(ctx, s.userName());
}

void sysdate(HostSession& s, sqlite3_context* ctx, Args)
{
    sqlite3_result_double(ctx, s.sysdate());
}

void setRole(HostSession& s, sqlite3_context* ctx, Args argv)
{
    // Null arguments become empty strings rather than failing.
    s.setRole(textArg(argv[0]).value_or(QString()), textArg(argv[1]).value_or(QString()));
    sqlite3_result_null(ctx);
}

// One host routine. dispatch checks argCount, since every routine is registered to accept any
// number of arguments.
struct Routine
{
    const char* name;
    int argCount;
    // Same answer for every row of one statement: SQLite computes it once per run.
    bool oncePerStatement;
    void (*call)(HostSession&, sqlite3_context*, Args);
};

// Twelve routines. Only SYS.USER and SYS.SYSDATE are marked once per statement, so SQLite may
// reuse their value across rows.
const Routine kRoutines[] = {
    {"ZARNO.PKG_ZARNO.GET_EMPRESA", 0, false, getEmpresa},
    {"ZARNO.PKG_ZARNO.SET_EMPRESA", 1, false, setEmpresa},
    {"ZARNO.SET_NLS_PARAMETERS", 0, false, setNlsParameters},
    {"ZARNO.PERMISSAO_EMPRESA", 1, false, permissaoEmpresa},
    {"ZARNO.PKG_ERRO.MENSAGEM_ERRO", 1, false, mensagemErro},
    {"ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA_INCONSISTENCIA", 6, false, adicionaInconsistencia},
    {"ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, false, gravaInconsistencia},
    {"ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, false, zeraInconsistencia},
    {"ZARNO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE", 2, false, reformataCodRastreabilidade},
    {"SYS.USER", 0, true, user},
    {"SYS.SYSDATE", 0, true, sysdate},
    {"SYS.SET_ROLE", 2, false, setRole},
};

struct Binding
{
    // Held weakly so that registered functions do not keep a session alive; dispatch locks it on
    // each call.
    std::weak_ptr<HostSession> session;
    const Routine* routine;
};

std::string shortName(const char* fullName)
{
    // "ZARNO.PKG_ZARNO.GET_EMPRESA" gives "GET_EMPRESA"; a name without a dot is returned whole.
    const std::string name(fullName);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

void dispatch(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto* binding = static_cast<const Binding*>(sqlite3_user_data(ctx));
    try {
        // The count is checked before the session, so a wrong call reports PLS-306 even after the
        // session ended.
        if (argc != binding->routine->argCount)
            fail("ORA-06553: PLS-306: wrong number or types of arguments in call to '" +
                 shortName(binding->routine->name) + "'");
        const std::shared_ptr<HostSession> session = binding->session.lock();
        if (!session)
            fail("ORA-03114: not connected to ORACLE");
        binding->routine->call(*session, ctx, argv);
    } catch (const DatabaseError& error) {
        sqlite3_result_error(ctx, error.message().c_str(), -1);
    } catch (const std::exception& error) {
        sqlite3_result_error(
            ctx, (std::string("ORA-00600: internal error code, arguments: [") + error.what() + "]").c_str(),
            -1);
    }
}

void destroyBinding(void* binding)
{
    delete static_cast<Binding*>(binding);
}

} // namespace

void HostRoutines::install(sqlite3* db, const std::shared_ptr<HostSession>& session)
{
    for (const Routine& routine : kRoutines) {
        // SQLite owns the binding from here on and deletes it through destroyBinding when the
        // function is replaced or the connection closes.
        auto binding = std::make_unique<Binding>(Binding{session, &routine});
        const int flags = SQLITE_UTF8 | (routine.oncePerStatement ? SQLITE_DETERMINISTIC : 0);
        // The -1 argument count lets SQLite accept calls with any number of arguments, which
        // leaves the count check and its Oracle error to dispatch.
        const int rc = sqlite3_create_function_v2(db, routine.name, -1, flags, binding.release(), dispatch,
                                                  nullptr, nullptr, destroyBinding);
        // A refused registration throws at once, and the routines registered before it stay on the
        // connection.
        if (rc != SQLITE_OK)
            throw DatabaseError(DatabaseError::Category::Database,
                                std::string("cannot register ") + routine.name + ": " + sqlite3_errmsg(db));
    }
}

std::vector<std::string> HostRoutines::names()
{
    std::vector<std::string> out;
    for (const Routine& routine : kRoutines)
        out.emplace_back(routine.name);
    return out;
}

} // namespace zarno::standin
