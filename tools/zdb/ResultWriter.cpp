/*
 * Turns each field of a query row into text and joins the fields into lines, tab-separated or as
 * CSV where a field is quoted only when it has to be.
 */
#include "ResultWriter.h"

using zarno::db::FieldType;
using zarno::db::Query;
using zarno::db::Value;

QString ResultWriter::fieldText(const Value& value, FieldType type)
{
    if (value.isNull())
        return QString();
    // Date and date-time columns are read as a day count and rebuilt as a date-time value, which
    // gives their text form.
    if (type == FieldType::Date || type == FieldType::DateTime)
        return Value::dateTime(value.asDayCount()).asString();
    if (type == FieldType::Blob)
        return QString("<%1 bytes>").arg(value.asBytes().size());
    return value.asString();
}

QString ResultWriter::quoted(const QString& field) const
{
    if (!m_csv)
        return field;
    // Only fields with a comma, a double quote or a line break get quoted; for example a"b becomes
    // "a""b".
    if (!field.contains(',') && !field.contains('"') && !field.contains('\n') && !field.contains('\r'))
        return field;
    QString q = field;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

void ResultWriter::writeLine(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields)
        out << quoted(f);
    m_out << out.join(m_csv ? "," : "\t") << (m_csv ? "\r\n" : "\n");
}

void ResultWriter::write(Query& query)
{
    // The two header lines, names and then type names, are written before any row, so a query with
    // no rows still prints both.
    writeLine(query.fieldNames());
    QStringList types;
    for (int c = 0; c < query.fieldCount(); ++c)
        types << zarno::db::fieldTypeName(query.field(c).type());
    writeLine(types);
    for (; !query.eof(); query.next()) {
        QStringList row;
        for (int c = 0; c < query.fieldCount(); ++c)
            row << fieldText(query.field(c).value(), query.field(c).type());
        writeLine(row);
    }
}
