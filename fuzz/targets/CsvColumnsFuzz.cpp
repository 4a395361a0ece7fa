// The column list of the CSV export (a JSON array of {"campo", "descricao"}) read against a query
// with one row, whose every field holds a value naming the field. The input either gives a file
// whose header line is the descriptions of the matching items, in the order given, and whose row
// line names only fields of the query, in that same order; or an ExportError with the export's
// prefix and no file left behind. Which of the two is decided here from the JSON alone.
#include "forms/CsvFile.h"
#include "forms/ExportError.h"
#include "forms/ReportDataExport.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

using namespace zarno;

namespace {

// The query's fields: names that differ only in letter case, hold a blank, a non-ASCII letter or
// nothing at all. The field at index i holds the value "v<i>".
const QStringList& fieldNames()
{
    static const QStringList names = {QStringLiteral("CODIGO"), QStringLiteral("codigo"),
                                      QStringLiteral("NOME"),   QStringLiteral("PESO LIQUIDO"),
                                      QStringLiteral("SEÇÃO"),  QString()};
    return names;
}

QString valueOf(int field)
{
    return QStringLiteral("v%1").arg(field);
}

QString selectStatement()
{
    QStringList columns;
    for (int field = 0; field < fieldNames().size(); ++field) {
        QString name = fieldNames()[field];
        columns
            << QStringLiteral("'%1' AS \"%2\"").arg(valueOf(field), name.replace(QLatin1Char('"'), "\"\""));
    }
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "));
}

struct Fixture
{
    QTemporaryDir folder;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Query> query;
    forms::ReportDataExport exporter{nullptr};

    Fixture()
    {
        FUZZ_CHECK(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("colunas.db"));
        sqlite3* db = nullptr;
        FUZZ_CHECK(sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK);
        sqlite3_close(db);
        database = std::make_unique<db::Database>(QStringLiteral("CsvFuzz"), QStringLiteral("SQLITE"));
        db::ParamList params;
        params.setValue(QStringLiteral("SERVER NAME"), file);
        database->setParams(params);
        database->open();
        query = std::make_unique<db::Query>(QStringLiteral("CsvFuzz"));
        query->setSql({selectStatement()});
        query->open();
        FUZZ_CHECK(query->fieldCount() == fieldNames().size());
    }
};

int fieldIndexOf(const QString& name)
{
    return static_cast<int>(fieldNames().indexOf(name));
}

struct Column
{
    int field;
    QString heading;
};

// The columns a valid list gives, or nullopt when the list is not valid: not a JSON array, an
// item that is not an object or has no text "campo", or an item naming a field of the query
// without a text "descricao". Items naming no field are left out.
std::optional<std::vector<Column>> expectedColumns(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    std::vector<Column> columns;
    for (const QJsonValue& item : document.array()) {
        if (!item.isObject() || !item.toObject().value(QStringLiteral("campo")).isString())
            return std::nullopt;
        const int field = fieldIndexOf(item.toObject().value(QStringLiteral("campo")).toString());
        if (field < 0)
            continue;
        const QJsonValue heading = item.toObject().value(QStringLiteral("descricao"));
        if (!heading.isString())
            return std::nullopt;
        columns.push_back({field, heading.toString()});
    }
    return columns;
}

QByteArray headerLine(const std::vector<Column>& columns)
{
    QString line;
    // Headings are cells like any other: a formula's start is quoted, line breaks are blanks.
    for (const Column& column : columns)
        line += forms::CsvFile::cellText(column.heading) + QLatin1Char(';');
    return line.toUtf8() + "\r\n";
}

// The fields the row line names, read back from the values; -1 for a value no field holds.
std::vector<int> fieldsOfRow(const QByteArray& line)
{
    std::vector<int> fields;
    QList<QByteArray> items = line.split(';');
    FUZZ_CHECK(items.takeLast().isEmpty()); // every item ends with ";"
    for (const QByteArray& item : items) {
        int found = -1;
        for (int field = 0; field < fieldNames().size(); ++field)
            if (QString::fromUtf8(item) == valueOf(field))
                found = field;
        fields.push_back(found);
    }
    return fields;
}

void checkFile(const QByteArray& bytes, const std::vector<Column>& columns)
{
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray header = headerLine(columns);
    FUZZ_CHECK(bytes.startsWith(bom + header));
    QByteArray row = bytes.mid(bom.size() + header.size());
    FUZZ_CHECK(row.endsWith("\r\n"));
    row.chop(2);
    FUZZ_CHECK(!row.contains('\n') && !row.contains('\r')); // one row, one line
    const std::vector<int> fields = fieldsOfRow(row);
    FUZZ_CHECK(fields.size() == columns.size());
    for (std::size_t index = 0; index < fields.size(); ++index) {
        FUZZ_CHECK(fields[index] >= 0);                    // a field of the query
        FUZZ_CHECK(fields[index] == columns[index].field); // the one the item names, in the list's order
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_csv_columns";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static Fixture fixture;

    const QString json = zarno::fuzz::FuzzInput(data, size).utf8();
    const QString path = fixture.folder.filePath(QStringLiteral("saida.csv"));
    const std::optional<std::vector<Column>> expected = expectedColumns(json.toUtf8());
    fixture.query->first();
    try {
        fixture.exporter.exportarCsvFiltroFields(*fixture.query, path, json);
    } catch (const forms::ExportError& error) {
        FUZZ_CHECK(!expected);
        FUZZ_CHECK(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Erro ao Gerar Arquivo!\r")));
        FUZZ_CHECK(!QFile::exists(path));
        return 0;
    }
    FUZZ_CHECK(expected.has_value());
    FUZZ_CHECK(fixture.query->eof());
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    checkFile(file.readAll(), *expected);
    file.close();
    FUZZ_CHECK(QFile::remove(path));
    return 0;
}
