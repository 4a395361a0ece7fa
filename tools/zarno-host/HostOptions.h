#pragma once
// The command line of zarno-host:
//
//   zarno-host --db FILE [--user NAME] [--language 1|2|3] [--company N] [--modeless]
//              [--quit-after SECONDS] [--screenshot FILE.png] [--library PATH]
//
// --db is the stand-in database file; it must exist (zarno-demo-db creates the demo database):
// a mistyped name fails instead of leaving a new database behind. The login is --user (default ZARNO, the demo
// administrator); its password is read from the variable ZARNO_DB_PASSWORD, else the demo
// database's documented default is used; it is never taken from the command line, where other
// users of the machine could read it.

#include <QString>
#include <optional>

namespace zarno::host {

struct HostOptions
{
    QString databaseFile;
    QString userName;
    QString password;
    int language = 1;
    int company = 1;
    bool modeless = false;
    std::optional<int> quitAfterSeconds;
    QString screenshotFile;
    QString libraryPath;

    // Parses the arguments; on an error returns nothing and sets `error`.
    static std::optional<HostOptions> parse(int argc, char** argv, QString& error);
    static QString usage();
};

} // namespace zarno::host
