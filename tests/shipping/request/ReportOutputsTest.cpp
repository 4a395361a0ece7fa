// The files expedicao-report writes when something goes wrong, for each writer (--pdf, --xlsx,
// --csv): a full disk, a missing folder, a folder, a device or a pipe as the target, a read-only
// target and a read-only folder for an unprivileged user, the database as the target, a second
// output failing, SIGTERM and SIGINT in the middle of a run. Each case checks the exit code, the
// message, that no file is left that was not there and that every file that was there is byte for
// byte as it was. Then: standard output that cannot be written (zdb, --explain) is a failure, the
// CSV does not change with the locale, files keep or take their permissions.
#include "../../platform/file/SmallDisk.h"
#include "DemoDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <grp.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace shipping_test;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

const QByteArray kEarlier("o arquivo que o usuário tinha\n");

struct Writer
{
    const char* option;
    const char* extension;
};

std::string nameOf(const ::testing::TestParamInfo<Writer>& info)
{
    return info.param.extension;
}

struct Result
{
    int exitCode = -1;
    QString err;
    bool runningAtSignal = false;
};

struct RunOptions
{
    bool unprivileged = false;
    std::optional<int> signal; // sent mid-run, once a temporary file is there
    QString signalFolder;      // where the temporary file shows
    bool signalWhileWriting = false; // once the temporary file has content, not only a while after
    QString database;          // instead of the demo database
    mode_t umask = 022;
    QStringList environment;   // extra NAME=VALUE
    QString standardOutput;    // a file for standard output
};

// A folder's entries, hidden ones too, with their kind and, for files, a digest of their bytes.
std::map<std::string, std::string> snapshot(const QString& folder)
{
    std::map<std::string, std::string> entries;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(name);
        struct stat status;
        std::string kind = "?";
        if (::lstat(QFile::encodeName(path).constData(), &status) == 0) {
            if (S_ISREG(status.st_mode)) {
                QFile file(path);
                kind = file.open(QIODevice::ReadOnly)
                           ? "file " + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                           .toHex()
                                           .toStdString()
                           : "file (unreadable)";
            } else if (S_ISDIR(status.st_mode)) {
                kind = "folder";
            } else if (S_ISFIFO(status.st_mode)) {
                kind = "pipe";
            } else if (S_ISCHR(status.st_mode)) {
                kind = "device";
            } else if (S_ISLNK(status.st_mode)) {
                kind = "link";
            }
        }
        entries[name.toStdString()] = kind;
    }
    return entries;
}

bool holdsTemporaryFile(const QString& folder, bool withContent)
{
    for (const QFileInfo& file : QDir(folder).entryInfoList({".*"}, QDir::Files | QDir::Hidden)) {
        if (!withContent || file.size() > 0)
            return true;
    }
    return false;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void giveToNobody(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNogroup), 0) << path.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

mode_t modeOf(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class ReportOutputs : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        DemoDatabase::instance();
        s_root = new QTemporaryDir;
        // Others pass through the folders of the test, as an unprivileged user needs to.
        ::chmod(QFile::encodeName(s_root->path()).constData(), 0755);
        s_password = s_root->filePath("senha");
        writeBytes(s_password, zarno::standin::DemoOptions::kDefaultUserPassword);
        QFile::setPermissions(s_password, QFile::ReadOwner | QFile::WriteOwner);
        s_romaneio = QString::number(DemoDatabase::instance().scalar(
            "SELECT PED.SEQUENCIAL_ROMANEIO FROM \"ZARNO_VEN.PEDIDO\" PED"
            " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO"
            " JOIN \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = ITP.SEQUENCIAL_ITEM_PEDIDO"
            " WHERE PED.CODIGO_EMPRESA = 1 AND PED.SEQUENCIAL_ROMANEIO IS NOT NULL"
            " GROUP BY PED.SEQUENCIAL_ROMANEIO ORDER BY COUNT(*) DESC LIMIT 1"));
        if (::geteuid() == 0)
            prepareUnprivilegedUser();
    }

    static void TearDownTestSuite()
    {
        delete s_root;
        s_root = nullptr;
    }

    // The unprivileged user's own copy of the database, password file and home.
    static void prepareUnprivilegedUser()
    {
        const QString home = s_root->filePath("nobody");
        ASSERT_TRUE(QDir().mkpath(home));
        giveToNobody(home, 0755);
        s_nobodyDatabase = home + "/demo.db";
        ASSERT_TRUE(QFile::copy(DemoDatabase::instance().path(), s_nobodyDatabase));
        giveToNobody(s_nobodyDatabase, 0600);
        s_nobodyPassword = home + "/senha";
        ASSERT_TRUE(QFile::copy(s_password, s_nobodyPassword));
        giveToNobody(s_nobodyPassword, 0600);
    }

    void SetUp() override
    {
        m_folder = std::make_unique<QTemporaryDir>(s_root->filePath("caso-XXXXXX"));
        ::chmod(QFile::encodeName(m_folder->path()).constData(), 0755);
    }

    QString path(const QString& name) const { return m_folder->filePath(name); }

    // A folder of the case that the unprivileged user owns.
    QString nobodysFolder(const QString& name) const
    {
        const QString folder = path(name);
        QDir().mkpath(folder);
        giveToNobody(folder, 0755);
        return folder;
    }

    static QStringList oneLoadList() { return {"--empresa", "1", "--romaneio", s_romaneio}; }

    // Every movement of company 1 in the analytic layout on a database fifty times the demo's:
    // thousands of pages, a run of many seconds, that a signal ends.
    static QStringList longRun()
    {
        return {"--empresa", "1", "--movimento", "01/01/2000 00:00:00,31/12/2099 23:59:59"};
    }
    static QString largeDatabase()
    {
        // Built once for the test program, apart from the folders of each suite.
        static QTemporaryDir folder;
        static const QString path = [] {
            const QString file = folder.filePath("grande.db");
            zarno::standin::DemoOptions options;
            options.scale = 100000;
            options.seed = 1;
            options.hashIterations = 1000;
            zarno::standin::DemoDataGenerator(options).generateFile(file.toStdString());
            return file;
        }();
        return path;
    }

    static Result run(const QString& program, const QStringList& arguments, const RunOptions& options)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (options.unprivileged) {
            environment.insert("HOME", s_root->filePath("nobody"));
            environment.insert("XDG_CACHE_HOME", s_root->filePath("nobody"));
        }
        for (const QString& setting : options.environment)
            environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
        process.setProcessEnvironment(environment);
        if (!options.standardOutput.isEmpty())
            process.setStandardOutputFile(options.standardOutput);
        const bool unprivileged = options.unprivileged;
        const mode_t mask = options.umask;
        process.setChildProcessModifier([unprivileged, mask] {
            ::umask(mask);
            if (unprivileged && (::setgroups(0, nullptr) != 0 || ::setresgid(kNogroup, kNogroup, kNogroup) != 0 ||
                                 ::setresuid(kNobody, kNobody, kNobody) != 0))
                ::_exit(125);
        });
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted(30000));
        Result result;
        if (options.signal) {
            QElapsedTimer waited;
            waited.start();
            // waitForFinished() also notes that the process ended.
            while (!holdsTemporaryFile(options.signalFolder, options.signalWhileWriting) &&
                   process.state() == QProcess::Running && waited.elapsed() < 120000)
                process.waitForFinished(10);
            // Into the run proper: the query and the pages under way.
            if (!options.signalWhileWriting)
                process.waitForFinished(1500);
            result.runningAtSignal = process.state() == QProcess::Running;
            if (result.runningAtSignal)
                ::kill(static_cast<pid_t>(process.processId()), *options.signal);
        }
        if (process.state() != QProcess::NotRunning) {
            EXPECT_TRUE(process.waitForFinished(300000));
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    static Result report(const QStringList& arguments, const RunOptions& options = {})
    {
        const QString database = !options.database.isEmpty() ? options.database
                                 : options.unprivileged   ? s_nobodyDatabase
                                                          : DemoDatabase::instance().path();
        const QString password = options.unprivileged ? s_nobodyPassword : s_password;
        return run(ZARNO_BINARY_DIR "/bin/expedicao-report",
                   QStringList{"--db", database, "--user", "ZARNO", "--password-file", password} + arguments,
                   options);
    }

    // Runs the command and checks its end: the exit code, a line of its standard error, and the
    // watched folders exactly as they were.
    static void expectNothingChanged(const QStringList& arguments, const QStringList& watched, int exitCode,
                                     const QString& message, const RunOptions& options = {})
    {
        std::vector<std::map<std::string, std::string>> before;
        for (const QString& folder : watched)
            before.push_back(snapshot(folder));
        const Result result = report(arguments, options);
        EXPECT_EQ(result.exitCode, exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.err.split('\n').contains(message))
            << "expected the line \"" << message.toStdString() << "\" in:\n"
            << result.err.toStdString();
        // Nothing of the workbook library's own on standard error.
        EXPECT_FALSE(result.err.contains("[ERROR]") || result.err.contains("[WARNING]")) << result.err.toStdString();
        if (options.signal) {
            EXPECT_TRUE(result.runningAtSignal) << "the run ended before the signal could be sent";
        }
        for (qsizetype index = 0; index < watched.size(); ++index) {
            EXPECT_EQ(snapshot(watched[index]), before[static_cast<std::size_t>(index)])
                << "in " << watched[index].toStdString();
        }
    }

    static bool privileged() { return ::geteuid() == 0; }

    static QTemporaryDir* s_root;
    static QString s_password;
    static QString s_romaneio;
    static QString s_nobodyDatabase;
    static QString s_nobodyPassword;
    std::unique_ptr<QTemporaryDir> m_folder;
};

QTemporaryDir* ReportOutputs::s_root = nullptr;
QString ReportOutputs::s_password;
QString ReportOutputs::s_romaneio;
QString ReportOutputs::s_nobodyDatabase;
QString ReportOutputs::s_nobodyPassword;

// The writer under test, and the one written after it in the same run (the second output).
class EachWriter : public ReportOutputs, public ::testing::WithParamInterface<Writer>
{
protected:
    QString target(const QString& folder) const
    {
        return folder + "/relatorio." + GetParam().extension;
    }
    QStringList output(const QString& path) const { return {GetParam().option, path}; }
    // An output the command writes after this writer's (the PDF comes first, then the workbook,
    // then the CSV); for the CSV, the PDF, written before it.
    Writer other() const
    {
        const QString extension = GetParam().extension;
        if (extension == "pdf")
            return {"--xlsx", "xlsx"};
        if (extension == "xlsx")
            return {"--csv", "csv"};
        return {"--pdf", "pdf"};
    }
};

INSTANTIATE_TEST_SUITE_P(Writers, EachWriter,
                         ::testing::Values(Writer{"--pdf", "pdf"}, Writer{"--xlsx", "xlsx"},
                                           Writer{"--csv", "csv"}),
                         nameOf);

TEST_P(EachWriter, FullDisk)
{
    ASSERT_TRUE(privileged()) << "mounting a small disk needs root (CI runs as root)";
    SmallDisk disk(64);
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    const QString file = target(disk.path());
    writeBytes(file, kEarlier);
    ASSERT_TRUE(disk.fill(4096));
    expectNothingChanged(oneLoadList() + output(file), {disk.path()}, 4, "Disco cheio ao gravar " + file);
}

TEST_P(EachWriter, MissingFolder)
{
    const QString file = target(path("falta"));
    expectNothingChanged(oneLoadList() + output(file), {m_folder->path()}, 4,
                         "A pasta " + path("falta") + " não existe");
}

TEST_P(EachWriter, FolderDeviceOrPipeAsTarget)
{
    const QString folder = path("pasta");
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(folder + "/dentro.txt", kEarlier);
    const QString pipe = path("fila");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    std::vector<QString> targets{folder, pipe};
    if (privileged()) {
        // A device node of the test's own (the null device): nothing a broken writer could harm.
        const QString device = path("dispositivo");
        ASSERT_EQ(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        targets.push_back(device);
    }
    for (const QString& file : targets) {
        SCOPED_TRACE(file.toStdString());
        expectNothingChanged(oneLoadList() + output(file), {m_folder->path(), folder}, 2,
                             QStringLiteral("expedicao-report: %1: %2 não é um arquivo comum")
                                 .arg(GetParam().option, file));
    }
}

TEST_P(EachWriter, ReadOnlyTargetOfAnUnprivilegedUser)
{
    ASSERT_TRUE(privileged()) << "acting as another user needs root (CI runs as root)";
    const QString folder = nobodysFolder("usuario");
    const QString file = target(folder);
    writeBytes(file, kEarlier);
    giveToNobody(file, 0444);
    RunOptions options;
    options.unprivileged = true;
    expectNothingChanged(oneLoadList() + output(file), {folder}, 4, "Sem permissão para gravar " + file, options);
    EXPECT_EQ(modeOf(file), mode_t(0444));
}

TEST_P(EachWriter, ReadOnlyFolderOfAnUnprivilegedUser)
{
    ASSERT_TRUE(privileged()) << "acting as another user needs root (CI runs as root)";
    const QString folder = nobodysFolder("usuario");
    const QString file = target(folder);
    writeBytes(file, kEarlier);
    giveToNobody(file, 0644);
    giveToNobody(folder, 0555);
    RunOptions options;
    options.unprivileged = true;
    expectNothingChanged(oneLoadList() + output(file), {folder}, 4, "Sem permissão para gravar " + file, options);
}

TEST_P(EachWriter, TheDatabaseAsTarget)
{
    const QString database = DemoDatabase::instance().path();
    const QString databaseFolder = QFileInfo(database).path();
    const QString link = path("atalho.db");
    ASSERT_TRUE(QFile::link(database, link));
    const QString spellings[] = {database, databaseFolder + "/./" + QFileInfo(database).fileName(), link};
    for (const QString& file : spellings) {
        SCOPED_TRACE(file.toStdString());
        expectNothingChanged(oneLoadList() + output(file), {databaseFolder, m_folder->path()}, 2,
                             QStringLiteral("expedicao-report: %1: %2 é o banco de dados do relatório (--db)")
                                 .arg(GetParam().option, file));
    }
}

TEST_P(EachWriter, TwoOutputsOnOneFile)
{
    const QString file = target(m_folder->path());
    writeBytes(file, kEarlier);
    const Writer second = other();
    // The same file spelt another way, for the other output.
    const QString spelling = m_folder->path() + "/../" + QFileInfo(m_folder->path()).fileName() + "/" +
                             QFileInfo(file).fileName();
    // The message names the options in the command's order (PDF, workbook, CSV) and the later path.
    const bool writerFirst = QString(GetParam().extension) != "csv";
    const QString message =
        writerFirst ? QStringLiteral("expedicao-report: %1 e %2 gravariam o mesmo arquivo %3")
                          .arg(GetParam().option, second.option, spelling)
                    : QStringLiteral("expedicao-report: %1 e %2 gravariam o mesmo arquivo %3")
                          .arg(second.option, GetParam().option, file);
    expectNothingChanged(oneLoadList() + output(file) + QStringList{second.option, spelling}, {m_folder->path()}, 2,
                         message);
}

TEST_P(EachWriter, ASecondOutputFailing)
{
    ASSERT_TRUE(privileged()) << "mounting a small disk needs root (CI runs as root)";
    SmallDisk disk(64);
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    const Writer second = other();
    const QString secondFile = disk.filePath(QStringLiteral("segundo.%1").arg(second.extension));
    writeBytes(secondFile, kEarlier);
    ASSERT_TRUE(disk.fill(4096));
    const QString file = target(m_folder->path());
    writeBytes(file, kEarlier);
    expectNothingChanged(oneLoadList() + output(file) + QStringList{second.option, secondFile},
                         {m_folder->path(), disk.path()}, 4, "Disco cheio ao gravar " + secondFile);
}

TEST_P(EachWriter, SigtermMidRun)
{
    const QString file = target(m_folder->path());
    writeBytes(file, kEarlier);
    RunOptions options;
    options.database = largeDatabase();
    options.signal = SIGTERM;
    options.signalFolder = m_folder->path();
    // The CSV is written row by row as the rows come: caught in the middle of its writing. The
    // PDF and the workbook are written once the pages or the sheets are complete: caught in the
    // middle of making them.
    options.signalWhileWriting = QString(GetParam().extension) == "csv";
    expectNothingChanged(longRun() + output(file), {m_folder->path()}, 143, "expedicao-report: interrompido",
                         options);
}

TEST_F(ReportOutputs, SigintMidRunOfEveryOutput)
{
    const QStringList files{path("r.pdf"), path("r.xlsx"), path("r.csv")};
    for (const QString& file : files)
        writeBytes(file, kEarlier);
    RunOptions options;
    options.database = largeDatabase();
    options.signal = SIGINT;
    options.signalFolder = m_folder->path();
    expectNothingChanged(longRun() + QStringList{"--pdf", files[0], "--xlsx", files[1], "--csv", files[2]},
                         {m_folder->path()}, 130, "expedicao-report: interrompido", options);
}

// Output lost on its way to the reader is a failure with a message, not a result.
TEST_F(ReportOutputs, StandardOutputThatCannotBeWritten)
{
    RunOptions options;
    options.standardOutput = "/dev/full";
    const Result explain = report(oneLoadList() + QStringList{"--explain"}, options);
    EXPECT_EQ(explain.exitCode, 4);
    EXPECT_TRUE(explain.err.split('\n').contains("Disco cheio ao gravar a saída padrão")) << explain.err.toStdString();

    const Result zdb = run(ZARNO_BINARY_DIR "/bin/zdb",
                           {"--db", DemoDatabase::instance().path(), "--user", "ZARNO", "--password-file", s_password,
                            "SELECT 1 FROM DUAL"},
                           options);
    EXPECT_NE(zdb.exitCode, 0);
    EXPECT_TRUE(zdb.err.split('\n').contains("zdb: Disco cheio ao gravar a saída padrão")) << zdb.err.toStdString();
}

// The CSV's decimal comma and dates are the module's, whatever the locale of the process.
TEST_F(ReportOutputs, CsvIsTheSameUnderEveryLocale)
{
    std::vector<QByteArray> files;
    for (const char* locale : {"C", "pt_BR.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(locale);
        const QString file = path(QStringLiteral("dados-%1.csv").arg(locale));
        RunOptions options;
        options.environment = {QStringLiteral("LC_ALL=%1").arg(locale), QStringLiteral("LANG=%1").arg(locale)};
        const Result result = report(oneLoadList() + QStringList{"--csv", file}, options);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        QFile csv(file);
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        files.push_back(csv.readAll());
    }
    EXPECT_EQ(files[0], files[1]);
    EXPECT_EQ(files[0], files[2]);
    // Weights with the decimal comma, dates day first.
    EXPECT_TRUE(QString::fromUtf8(files[0]).contains(QRegularExpression(";\\d+,\\d+;")));
    EXPECT_FALSE(QString::fromUtf8(files[0]).contains(QRegularExpression(";\\d+\\.\\d+;")));
    EXPECT_TRUE(QString::fromUtf8(files[0]).contains(QRegularExpression(";\\d\\d/\\d\\d/\\d{4}")));
}

// A file replaced keeps its permissions; a new one takes what the umask leaves, for every writer.
TEST_F(ReportOutputs, PermissionsOfTheFilesWritten)
{
    const QStringList replaced{path("antigo.pdf"), path("antigo.xlsx"), path("antigo.csv")};
    for (const QString& file : replaced) {
        writeBytes(file, kEarlier);
        ::chmod(QFile::encodeName(file).constData(), 0604);
    }
    const QStringList created{path("novo.pdf"), path("novo.xlsx"), path("novo.csv")};
    RunOptions options;
    options.umask = 027;
    for (const QStringList& files : {replaced, created}) {
        const Result result =
            report(oneLoadList() + QStringList{"--pdf", files[0], "--xlsx", files[1], "--csv", files[2]}, options);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    }
    for (const QString& file : replaced) {
        EXPECT_EQ(modeOf(file), mode_t(0604)) << file.toStdString();
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_NE(written.readAll(), kEarlier) << file.toStdString();
    }
    for (const QString& file : created)
        EXPECT_EQ(modeOf(file), mode_t(0640)) << file.toStdString();
    EXPECT_EQ(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

} // namespace
