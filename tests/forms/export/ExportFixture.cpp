/*
 * Builds a throwaway SQLite database in a temporary folder for each test and makes it reachable as
 * the platform database "Data_Base". The constructor runs the setup statements through the raw
 * sqlite3 API and then reopens the file through db::Database, so every db::Query made by query()
 * finds it by that name. answerBoxes installs a message-box presenter that records each request in
 * boxes and returns a fixed answer, and the destructor removes that presenter. The free helpers
 * read an xlsx file into JSON through read_workbook.py, pick cells and sheet names out of that
 * JSON, and return a file's raw bytes.
 */
#include "ExportFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>
#include <sqlite3.h>

using namespace zarno;

// Statements run in the given order on a brand-new file, and the first one that fails ends the
// whole run through qFatal with SQLite's message.
ExportFixture::ExportFixture(const QStringList& setup)
{
    // m_folder is built before this body runs, so the folder already exists; otherFiles() leaves
    // out this exact file name.
    const QString file = m_folder.filePath(QStringLiteral("fixture.db"));
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK) {
        qFatal("cannot create the fixture database");
    }
    for (const QString& statement : setup) {
        char* error = nullptr;
        if (sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            qFatal("fixture statement failed: %s", error);
        }
    }
    // The raw handle is closed before db::Database opens the same file, so no setup connection
    // stays open beside it.
    sqlite3_close(db);
    // The name "Data_Base" has to match the one query() gives each db::Query, and the "SERVER
    // NAME" parameter carries the file path.
    m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"), QStringLiteral("SQLITE"));
    db::ParamList params;
    params.setValue(QStringLiteral("SERVER NAME"), file);
    m_database->setParams(params);
    m_database->open();
}

ExportFixture::~ExportFixture()
{
    // The presenter set by answerBoxes captures this, so it must not outlive the fixture and keep
    // writing into a destroyed boxes vector.
    ui::MessageBox::resetPresenter();
}

QStringList ExportFixture::otherFiles() const
{
    // Hidden files are listed too, so a stray dot-file left by an export also shows up; only names
    // are returned, not paths.
    QStringList entries = QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.removeAll(QStringLiteral("fixture.db"));
    return entries;
}

std::unique_ptr<db::Query> ExportFixture::query(const QString& sql)
{
    auto query = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
    // setSql takes the statement as a list of lines.
    query->setSql(sql.split(QLatin1Char('\n')));
    query->open();
    return query;
}

void ExportFixture::answerBoxes(ui::MessageBox::Button answer)
{
    // Each call replaces the presenter but leaves boxes as it is, so a caller that wants a fresh
    // record clears it first.
    ui::MessageBox::setPresenter([this, answer](const ui::MessageBox::Request& request) {
        boxes.push_back(request);
        return answer;
    });
}

QJsonObject readWorkbook(const QString& path)
{
    QProcess reader;
    // The system interpreter, which carries the distribution's openpyxl.
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ZARNO_SOURCE_DIR "/tests/forms/export/read_workbook.py"), path});
    // A timeout after 60 s or a non-zero exit gives an empty object, which callers detect with
    // isEmpty().
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        qWarning("read_workbook.py: %s", reader.readAllStandardError().constData());
        return {};
    }
    // Output that is not a JSON object also ends up as an empty object.
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

QJsonObject cellAt(const QJsonObject& workbook, int sheet, const QString& coordinate)
{
    // Each step on a missing key or an out-of-range index yields an empty value, so the chain
    // never fails; for example, sheet 1 of a one-sheet workbook gives {}.
    return workbook.value(QStringLiteral("sheets"))
        .toArray()
        .at(sheet)
        .toObject()
        .value(QStringLiteral("cells"))
        .toObject()
        .value(coordinate)
        .toObject();
}

QStringList sheetNames(const QJsonObject& workbook)
{
    QStringList names;
    for (const QJsonValue& sheet : workbook.value(QStringLiteral("sheets")).toArray()) {
        names << sheet.toObject().value(QStringLiteral("name")).toString();
    }
    return names;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same result as an empty file.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}
