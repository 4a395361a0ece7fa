#pragma once
// Test support for the export tests: a small SQLite database reached as "Data_Base", queries on
// it, workbooks read back with openpyxl (read_workbook.py) and message boxes answered and recorded.

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageBox.h"

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

class ExportFixture
{
public:
    // `setup` holds SQLite statements run once on a new database file.
    explicit ExportFixture(const QStringList& setup);
    ~ExportFixture();

    QString path(const QString& fileName) const { return m_folder.filePath(fileName); }
    QString folder() const { return m_folder.path(); }
    // Entries of the folder other than the database file.
    QStringList otherFiles() const;

    // An open query on the database.
    std::unique_ptr<zarno::db::Query> query(const QString& sql);

    // Answers every message box with `answer` and records the requests.
    void answerBoxes(zarno::ui::MessageBox::Button answer);
    std::vector<zarno::ui::MessageBox::Request> boxes;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<zarno::db::Database> m_database;
};

// The workbook as read_workbook.py prints it; an empty object when it cannot be read.
QJsonObject readWorkbook(const QString& path);
// The sheet's cell at `coordinate` ("B2"); an empty object when the cell holds nothing.
QJsonObject cellAt(const QJsonObject& workbook, int sheet, const QString& coordinate);
QStringList sheetNames(const QJsonObject& workbook);
QByteArray fileBytes(const QString& path);
