#include "TDataModule_Library.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cctype>
#include <cstdio>

namespace zarno {

TDataModule_Library* DataModule_Library = nullptr;

namespace {

const QString kDatabaseName = QStringLiteral("Data_Base");
const QString kSetEmpresa = QStringLiteral("BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(:empresa); END;");
const QString kRoleStatementStart = QStringLiteral("SET ROLE ZARNO_USER IDENTIFIED BY ");

struct InitialParam
{
    const char* name;
    const char* value; // null: a deployment setting
};

// The engine parameters Database1 holds at creation, in this order.
constexpr InitialParam kInitialParams[] = {
    {"SERVER NAME", nullptr},
    {"NET PROTOCOL", "TNS"},
    {"OPEN MODE", "READ/WRITE"},
    {"SCHEMA CACHE SIZE", "8"},
    {"LANGDRIVER", "BLLT1PT0"},
    {"SQLQRYMODE", "SERVER"},
    {"SQLPASSTHRU MODE", "SHARED AUTOCOMMIT"},
    {"SCHEMA CACHE TIME", "-1"},
    {"MAX ROWS", "-1"},
    {"BATCH COUNT", "200"},
    {"ENABLE SCHEMA CACHE", "FALSE"},
    {"SCHEMA CACHE DIR", ""},
    {"ENABLE BCD", "FALSE"},
    {"ENABLE INTEGERS", "FALSE"},
    {"LIST SYNONYMS", "NONE"},
    {"ROWSET SIZE", "20"},
    {"BLOBS TO CACHE", "6144"},
    {"BLOB SIZE", "8192"},
    {"USER NAME", nullptr},
    {"PASSWORD", nullptr},
    {"DEFAULT COMPANY", "1"},
};

QString deploymentValue(const QString& name, const ModuleSettings& settings)
{
    if (name == QLatin1String("SERVER NAME"))
        return settings.serverName();
    if (name == QLatin1String("USER NAME"))
        return settings.userName();
    return settings.password();
}

// SET ROLE takes no bind variables; a password outside the plain identifier characters could
// change the statement, so it is refused instead of being sent.
bool isPlainRolePassword(const QString& password)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_$#]+$"));
    return plain.match(password).hasMatch();
}

void execute(db::Query& query, const QString& statement)
{
    query.sql().setLines({statement});
    query.execSQL();
}

} // namespace

TDataModule_Library::TDataModule_Library(const QString& settingsPath, const QString& hostExecutableDir)
    : m_database1(kDatabaseName, QStringLiteral("ORACLE")),
      m_siLangDispatcher_Main(std::make_unique<i18n::LanguageDispatcher>())
{
    m_siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    loadSettings(settingsPath);
    m_database1.setLoginPrompt(false);
    m_database1.setParams(initialParams(m_settings));
    m_database1.setBeforeConnect([this](db::Database&) { refuseLoginWithoutSettings(); });
    m_database1.setAfterConnect([this](db::Database& sender) { Database1AfterConnect(sender); });
    DataModuleCreate(hostExecutableDir);
}

TDataModule_Library::~TDataModule_Library()
{
    try {
        m_database1.close();
    } catch (...) {
        // Letting go of a connection must not end the release of the module.
    }
}

void TDataModule_Library::loadSettings(const QString& settingsPath)
{
    try {
        m_settings = ModuleSettings::load(settingsPath);
    } catch (const SettingsError& e) {
        m_settings = ModuleSettings();
        m_settingsProblem = QString::fromStdString(e.what());
        std::fprintf(stderr, "expedicao: %s; its values are not used\n", e.what());
    }
}

db::ParamList TDataModule_Library::initialParams(const ModuleSettings& settings)
{
    QStringList lines;
    for (const InitialParam& param : kInitialParams) {
        const QString name = QString::fromLatin1(param.name);
        const QString value =
            param.value ? QString::fromLatin1(param.value) : deploymentValue(name, settings);
        lines << name + QLatin1Char('=') + value;
    }
    return db::ParamList(lines);
}

double TDataModule_Library::defaultCompany(const db::ParamList& params)
{
    QLocale brazilian(QLocale::Portuguese, QLocale::Brazil);
    brazilian.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double company = brazilian.toDouble(params.value(QStringLiteral("DEFAULT COMPANY")).trimmed(), &ok);
    return ok ? company : 1.0;
}

int TDataModule_Library::activeLanguage() const
{
    return m_siLangDispatcher_Main->activeLanguage();
}

void TDataModule_Library::setActiveLanguage(int language)
{
    m_siLangDispatcher_Main->setActiveLanguage(language);
}

QString TDataModule_Library::hostExecutableFolder()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

void TDataModule_Library::DataModuleCreate(const QString& hostExecutableDir)
{
    const QString path = hostExecutableDir + QLatin1Char('/') + i18n::Localizer::fileName();
    if (!QFileInfo::exists(path))
        return;
    std::unique_ptr<i18n::Localizer> localizer;
    try {
        localizer = std::make_unique<i18n::Localizer>(path);
    } catch (const i18n::Localizer::Error& e) {
        // The controls keep their own texts; the module starts all the same.
        std::fprintf(stderr, "expedicao: %s; the controls keep their own texts\n", e.what());
        std::fflush(stderr);
        return;
    }
    if (const QString problems = localizer->problemSummary(); !problems.isEmpty()) {
        std::fprintf(stderr, "expedicao: %s\n", problems.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    localizer->setObjectName(QStringLiteral("cxLocalizer"));
    localizer->setLanguageIndex(1);
    localizer->setActive(true);
    m_siLangDispatcher_Main->setLocalizer(std::move(localizer));
}

// The role password is a word of letters, digits, "_", "$" and "#" (isPlainRolePassword): it is
// masked where it stands as a whole word, never inside other words, where masking a short
// password ("a") would garble the message and tell the password by the letters it takes away. A
// short one is a common word as often as not ("or"): it is masked only where a message quotes it
// as a token ('or', "or"), the way a server echoes a statement's word.
std::string TDataModule_Library::masked(const std::string& text) const
{
    constexpr std::size_t kShortPassword = 8;
    const std::string secret = m_settings.rolePassword().toStdString();
    if (secret.empty())
        return text;
    const auto wordCharacter = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
    };
    const auto quote = [](char c) { return c == '\'' || c == '"'; };
    std::string result;
    std::size_t from = 0;
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 1)) {
        const std::size_t end = at + secret.size();
        const char before = at == 0 ? ' ' : text[at - 1];
        const char after = end == text.size() ? ' ' : text[end];
        const bool whole = !wordCharacter(before) && !wordCharacter(after);
        const bool quoted = at > 0 && end < text.size() && quote(before) && after == before;
        if (!whole || (secret.size() < kShortPassword && !quoted) || at < from)
            continue;
        result.append(text, from, at - from).append("********");
        from = end;
    }
    return result.append(text, from, std::string::npos);
}

// Only what follows IDENTIFIED BY in the role statement is the password: the statement is ours.
std::string TDataModule_Library::maskedRoleStatement(const std::string& statement) const
{
    const std::string start = kRoleStatementStart.toStdString();
    if (statement.rfind(start, 0) != 0 || m_settings.rolePassword().isEmpty())
        return masked(statement);
    const std::string rest = statement.substr(start.size());
    const std::string secret = m_settings.rolePassword().toStdString();
    return start + (rest == secret ? std::string("********") : masked(rest));
}

void TDataModule_Library::refuseLoginWithoutSettings() const
{
    // Without its settings the login could only fail with a text that does not say why.
    if (m_settingsProblem)
        throw db::DatabaseError(db::DatabaseError::Category::Engine,
                                ("cannot connect: " + *m_settingsProblem).toStdString());
}

QString TDataModule_Library::roleStatement() const
{
    if (m_settingsProblem)
        throw db::DatabaseError(db::DatabaseError::Category::Engine,
                                ("role password unavailable: " + *m_settingsProblem).toStdString());
    const QString& password = m_settings.rolePassword();
    if (password.isEmpty())
        throw db::DatabaseError(db::DatabaseError::Category::Engine,
                                QStringLiteral("role password unavailable: no \"ROLE PASSWORD\" in %1")
                                    .arg(m_settings.path())
                                    .toStdString());
    if (!isPlainRolePassword(password))
        throw db::DatabaseError(
            db::DatabaseError::Category::Engine,
            QStringLiteral("the \"ROLE PASSWORD\" in %1 may hold only letters, digits, _, $ "
                           "and #")
                .arg(m_settings.path())
                .toStdString());
    return kRoleStatementStart + password;
}

void TDataModule_Library::Database1AfterConnect(db::Database& sender)
{
    db::Query query(kDatabaseName);
    try {
        execute(query, roleStatement());
    } catch (const db::DatabaseError& e) {
        throw db::DatabaseError(e.category(), masked(e.message()), maskedRoleStatement(e.statement()));
    }
    execute(query, QStringLiteral("BEGIN ZARNO.SET_NLS_PARAMETERS; END;"));
    query.sql().setLines({kSetEmpresa});
    query.paramByName(QStringLiteral("empresa")).setAsFloat(defaultCompany(sender.params()));
    query.execSQL();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    db::Query query(kDatabaseName);
    query.sql().setLines({kSetEmpresa});
    query.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    query.execSQL();
}

} // namespace zarno
