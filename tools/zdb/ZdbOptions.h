#pragma once
// Command line of zdb, the SQL shell over the database engine:
//   zdb --db FILE [--user NAME] [--password-file FILE] [--sqlite] [--csv] [--translate]
//       [--param NAME=VALUE ...] ("statement" | --file FILE)
// The password, when the server asks for one, comes from --password-file or from the
// environment variable ZARNO_PASSWORD, never from the command line.

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct ZdbOptions
{
    QString database;
    QString user;
    QString password;
    QString statement;
    bool plainSqlite = false;
    bool csv = false;
    bool translateOnly = false;
    std::vector<std::pair<QString, zarno::db::Value>> params;

    // Throws std::runtime_error with a usage message on bad input.
    static ZdbOptions parse(const QStringList& args);
    // --param value: a number when it reads as one, date:dd/mm/yyyy[ hh:mm:ss], null, text:...,
    // text otherwise.
    static zarno::db::Value parseParamValue(const QString& text);
    static const char* usage();
};
