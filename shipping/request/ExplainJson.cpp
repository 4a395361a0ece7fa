/*
 * Renders a report request's two bound statements, report and summary, as one indented JSON
 * document. Each statement becomes its SQL lines as a string array plus an object of its
 * parameters, each value converted by its field type.
 */
#include "ExplainJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zarno::shipping {

namespace {

QJsonValue jsonValue(const db::Value& value)
{
    switch (value.type()) {
    case db::FieldType::Integer:
        // Integers are widened to qint64 to use QJsonValue's 64-bit integer constructor.
        return QJsonValue(static_cast<qint64>(value.asInteger()));
    case db::FieldType::Float:
        return QJsonValue(value.asFloat());
    case db::FieldType::Date:
    case db::FieldType::DateTime:
        // Dates and date-times share one format, so a date is also written with a time of day.
        return QJsonValue(value.asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    default:
        // Any other type, text included, becomes a string; a null value becomes JSON null.
        return value.isNull() ? QJsonValue() : QJsonValue(value.asString());
    }
}

QJsonObject statement(const BoundStatement& bound)
{
    QJsonObject params;
    for (const auto& [name, value] : bound.params())
        params.insert(name, jsonValue(value));
    return QJsonObject{{QStringLiteral("sql"), QJsonArray::fromStringList(bound.lines)},
                       {QStringLiteral("params"), params}};
}

} // namespace

QByteArray ExplainJson::render(const ReportRequest& request)
{
    const QJsonObject root{{QStringLiteral("report"), statement(request.report)},
                           {QStringLiteral("summary"), statement(request.summary)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace zarno::shipping
