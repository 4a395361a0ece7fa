#pragma once
// One connection to the stand-in server, as an Oracle session sees it: the login name (upper
// case), the current company of ZARNO.PKG_ZARNO, the roles enabled by SET ROLE, the NLS date
// format; and what the host's packages do on that connection. Each routine runs its SQL on the
// session's own connection (statements prepared once and kept until the session ends) and reports
// a failure as DatabaseError(Category::Database) with an Oracle text ("ORA-nnnnn: ...").
//
// Pending accounting inconsistencies live in the connection's temporary table
// "ZARNO_FIS.TMP_INCONSISTENCIA_CONTABIL" (private to the session, like a global temporary
// table): the accounting routines add to it, grava_inconsistencia moves its rows into
// ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO and zera_inconsistencia empties it.

#include <QString>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace zarno::standin {

struct PendingInconsistency
{
    std::optional<double> empresa;
    std::optional<double> data; // day count
    std::optional<double> chave;
    std::optional<QString> especie;
    std::optional<QString> documento;
    std::optional<QString> descricao;
};

class HostSession
{
public:
    HostSession(sqlite3* db, QString userName);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Creates the session's temporary work tables; called once when the session starts.
    void createSessionTables();

    const QString& userName() const { return m_userName; }

    // ZARNO.PKG_ZARNO.GET_EMPRESA / SET_EMPRESA
    std::optional<double> empresa() const { return m_empresa; }
    void setEmpresa(std::optional<double> empresa) { m_empresa = empresa; }

    // ZARNO.SET_NLS_PARAMETERS: takes the server's NLS settings into the session.
    void setNlsParameters();
    const QString& nlsDateFormat() const { return m_nlsDateFormat; }

    // ZARNO.PERMISSAO_EMPRESA: 1 when the session's user may see the company, else 0.
    int permissaoEmpresa(std::optional<double> empresa);

    // ZARNO.PKG_ERRO.MENSAGEM_ERRO: friendly Portuguese text for the error codes the host knows,
    // the text of an application error (ORA-20000 to ORA-20999), the raw text otherwise.
    std::optional<QString> mensagemErro(const std::optional<QString>& raw);

    // ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL
    void adicionaInconsistencia(const PendingInconsistency& item);
    void gravaInconsistencia();
    void zeraInconsistencia();

    // ZARNO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE: the code laid over the company's
    // mask ('#' takes the next character of the code, anything else is written as it is; what
    // the mask does not cover follows unchanged). No mask: the code as it is.
    std::optional<QString> reformataCodRastreabilidade(std::optional<double> empresa,
                                                       const std::optional<QString>& codigo);
    // The two steps of it: the company's mask (read from ZARNO_PCP.PARAMETROS), and the code laid
    // over a mask.
    std::optional<QString> mascaraRastreabilidade(std::optional<double> empresa);
    static QString aplicaMascaraRastreabilidade(const std::optional<QString>& mask, const QString& code);

    // SET ROLE role IDENTIFIED BY password: checks that the role exists, is granted to the user
    // and that the password matches its stored hash; then it is the session's one enabled role.
    void setRole(const QString& role, const QString& password);
    bool roleEnabled(const QString& role) const { return m_enabledRole == role.toUpper(); }

    // True only while a routine of the server itself reads the stored password hashes, which
    // statements of the session's user never see.
    bool readingSecrets() const { return m_readingSecrets; }

    // SYSDATE: the server's local clock, whole seconds, skewed by the server setting
    // CLOCK_OFFSET_SECONDS, as a day count since 30/12/1899.
    double sysdate();

private:
    sqlite3_stmt* prepared(const char* sql);
    std::optional<QString> setting(const char* name);

    sqlite3* m_db;
    QString m_userName;
    std::optional<double> m_empresa;
    QString m_nlsDateFormat;
    QString m_enabledRole;
    bool m_readingSecrets = false;
    std::unordered_map<const char*, sqlite3_stmt*> m_statements;
};

} // namespace zarno::standin
