/*
 * Parses zdb's command line into a ZdbOptions, reading the password and statement files and
 * turning each --param value into a typed database value. Each bad input throws
 * std::runtime_error, which main reports with the usage text and exit code 2.
 */
#include "ZdbOptions.h"

#include <QFile>

#include <stdexcept>

using zarno::db::Value;

namespace {

// Reads the whole file as UTF-8; a file that cannot be opened throws with its path and the reason
// the open failed.
QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    return QString::fromUtf8(file.readAll());
}

} // namespace

const char* ZdbOptions::usage()
{
    return "usage: zdb --db FILE [--user NAME] [--password-file FILE] [--sqlite] [--csv] [--translate]\n"
           "           [--param NAME=VALUE ...] (\"statement\" | --file FILE)\n"
           "  --param VALUE: a number, date:dd/mm/yyyy[ hh:mm:ss], null, text:..., or text\n"
           "  the password may also come from the environment variable ZARNO_PASSWORD\n";
}

Value ZdbOptions::parseParamValue(const QString& text)
{
    // The prefixes are checked before numbers, so text:42 stays the text 42 and is not made an
    // integer.
    if (text == "null")
        return Value::null();
    if (text.startsWith("text:"))
        return Value::text(text.mid(5));
    if (text.startsWith("date:")) {
        const QString d = text.mid(5).trimmed();
        // The full date-time form is tried first; a bare dd/mm/yyyy fails it and falls through to
        // the date-only form.
        QDateTime dt = QDateTime::fromString(d, "dd/MM/yyyy HH:mm:ss");
        if (dt.isValid())
            return Value::dateTime(dt);
        QDate date = QDate::fromString(d, "dd/MM/yyyy");
        if (date.isValid())
            return Value::date(date);
        throw std::runtime_error("not a date: " + d.toStdString() + " (write dd/mm/yyyy[ hh:mm:ss])");
    }
    // Integer is tried before floating point, so 12 becomes an integer and 1.5 a floating value;
    // anything else, such as abc, stays text.
    bool ok = false;
    const qlonglong i = text.toLongLong(&ok);
    if (ok)
        return Value::integer(i);
    const double f = text.toDouble(&ok);
    if (ok)
        return Value::floating(f);
    return Value::text(text);
}

ZdbOptions ZdbOptions::parse(const QStringList& args)
{
    ZdbOptions o;
    // The environment variable gives the default password; a later --password-file replaces it.
    o.password = qEnvironmentVariable("ZARNO_PASSWORD");
    bool haveStatement = false;
    // Moves i onto the option's value; an option given last, with nothing after it, throws instead
    // of reading past the end.
    auto next = [&](int& i) -> QString {
        if (i + 1 >= args.size())
            throw std::runtime_error(args[i].toStdString() + " needs a value");
        return args[++i];
    };
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--db") {
            o.database = next(i);
        } else if (a == "--user") {
            o.user = next(i);
        } else if (a == "--password-file") {
            o.password = readFile(next(i)).trimmed();
        } else if (a == "--sqlite") {
            o.plainSqlite = true;
        } else if (a == "--csv") {
            o.csv = true;
        } else if (a == "--translate") {
            o.translateOnly = true;
        } else if (a == "--param") {
            const QString p = next(i);
            const int eq = p.indexOf('=');
            // A result of 0 or less rejects both a missing '=' (-1) and an empty name (=5 gives
            // 0); the split is at the first '=', so a=b=c binds a to b=c.
            if (eq <= 0)
                throw std::runtime_error("--param needs NAME=VALUE");
            o.params.emplace_back(p.left(eq), parseParamValue(p.mid(eq + 1)));
        } else if (a == "--file") {
            o.statement = readFile(next(i));
            haveStatement = true;
        } else if (a.startsWith("--")) {
            throw std::runtime_error("unknown option " + a.toStdString());
        } else {
            if (haveStatement)
                throw std::runtime_error("more than one statement given");
            o.statement = a;
            haveStatement = true;
        }
    }
    if (!haveStatement)
        throw std::runtime_error("no statement given");
    // --translate may run without a database, and the translator then works without a connection.
    if (o.database.isEmpty() && !o.translateOnly)
        throw std::runtime_error("--db FILE is required");
    return o;
}
