/*
 * Reads the arguments of zarno-host into HostOptions. Defaults are filled in first (the demo
 * login, the password from ZARNO_DB_PASSWORD or the demo default, and the module library beside
 * the executable), then each option overrides them in turn, and --db is required at the end. parse
 * reports through an empty optional: with error set for a bad command line, and with error cleared
 * for --help, so the caller can tell the two apart.
 */
#include "HostOptions.h"

#include "standin/DemoDataGenerator.h"

#include <QFileInfo>
#include <cstdlib>

namespace zarno::host {

namespace {

// Defaults of the demo database made by zarno-demo-db.
const char* const kDemoUser = "ZARNO";
const char* const kDemoPassword = standin::DemoOptions::kDefaultUserPassword;

QString executableFolder()
{
    // Follows /proc/self/exe, the link to the running executable on Linux, so the folder is found
    // even when the program is started through a symlink or from another working directory.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

// Writes out only when the text is an int inside [low, high]: for --language, "4" fails the range,
// and out keeps its earlier value.
bool readInt(const QString& text, int low, int high, int& out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return false;
    out = value;
    return true;
}

} // namespace

QString HostOptions::usage()
{
    return QStringLiteral(
        "usage: zarno-host --db FILE [--user NAME] [--language 1|2|3] [--company N] [--modeless]\n"
        "                  [--quit-after SECONDS] [--screenshot FILE.png] [--library PATH]\n"
        "FILE must exist: zarno-demo-db --out FILE creates the demo database.\n"
        "The login password comes from ZARNO_DB_PASSWORD (default: the demo database's).\n");
}

std::optional<HostOptions> HostOptions::parse(int argc, char** argv, QString& error)
{
    HostOptions options;
    options.userName = QString::fromLatin1(kDemoUser);
    const char* password = std::getenv("ZARNO_DB_PASSWORD");
    // An unset variable gives the demo password, while a variable that is set but empty gives an
    // empty password.
    options.password = QString::fromLocal8Bit(password ? password : kDemoPassword);
    options.libraryPath = executableFolder() + QStringLiteral("/libexpedicao.so");

    for (int i = 1; i < argc; ++i) {
        const QString option = QString::fromLocal8Bit(argv[i]);
        // The lambda advances i past the value it takes, so the loop's own ++i lands on the next
        // option; a missing value sets error and returns false.
        auto value = [&](QString& out) {
            if (i + 1 >= argc) {
                error = option + QStringLiteral(" needs a value");
                return false;
            }
            out = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        QString text;
        if (option == QLatin1String("--db")) {
            if (!value(options.databaseFile))
                return std::nullopt;
        } else if (option == QLatin1String("--user")) {
            if (!value(options.userName))
                return std::nullopt;
        } else if (option == QLatin1String("--library")) {
            if (!value(options.libraryPath))
                return std::nullopt;
        } else if (option == QLatin1String("--screenshot")) {
            if (!value(options.screenshotFile))
                return std::nullopt;
        } else if (option == QLatin1String("--language")) {
            // A missing value and a bad number both end with this message, which replaces the one
            // the lambda set.
            if (!value(text) || !readInt(text, 1, 3, options.language)) {
                error = QStringLiteral("--language takes 1 (Portuguese), 2 (Spanish) or 3 (English)");
                return std::nullopt;
            }
        } else if (option == QLatin1String("--company")) {
            if (!value(text) || !readInt(text, 1, 999999, options.company)) {
                error = QStringLiteral("--company takes a company code");
                return std::nullopt;
            }
        } else if (option == QLatin1String("--quit-after")) {
            // quitAfterSeconds stays empty unless given, so --quit-after 0 stops at once instead
            // of meaning "never".
            int seconds = 0;
            if (!value(text) || !readInt(text, 0, 86400, seconds)) {
                error = QStringLiteral("--quit-after takes a number of seconds");
                return std::nullopt;
            }
            options.quitAfterSeconds = seconds;
        } else if (option == QLatin1String("--modeless")) {
            options.modeless = true;
        } else if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            // --help returns at once, so the options after it are not checked and --db is not
            // required.
            error.clear();
            return std::nullopt;
        } else {
            error = QStringLiteral("unknown option ") + option;
            return std::nullopt;
        }
    }
    // Only the presence of --db is checked here; whether the file exists is left to the database
    // open.
    if (options.databaseFile.isEmpty()) {
        error = QStringLiteral("--db FILE is required");
        return std::nullopt;
    }
    return options;
}

} // namespace zarno::host
