/*
 * Parses a PSP's failed answer into a PixProblema and turns one into a single log line.
 * fromResponse starts from the transport status and reads the problem fields from the body. resumo
 * joins only the fields that are present.
 */
#include "PixProblema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zarno::pix {

QString PixProblema::resumo() const
{
    QString text = QStringLiteral("HTTP %1").arg(status);
    if (!title.isEmpty()) {
        text += QStringLiteral(" - ") + title;
    }
    if (!detail.isEmpty()) {
        text += QStringLiteral(": ") + detail;
    }
    for (const auto& violacao : violacoes) {
        text += QStringLiteral(" (%1: %2)").arg(violacao.propriedade, violacao.razao);
    }
    return text;
}

PixProblema PixProblema::fromResponse(int httpStatus, const QByteArray& body)
{
    PixProblema problema;
    problema.status = httpStatus;
    // A body that is not a JSON object gives an empty object, so every field below reads as empty
    // text and the violation list stays empty.
    const QJsonObject json = QJsonDocument::fromJson(body).object();
    problema.type = json.value(QStringLiteral("type")).toString();
    problema.title = json.value(QStringLiteral("title")).toString();
    problema.detail = json.value(QStringLiteral("detail")).toString();
    const int declared = json.value(QStringLiteral("status")).toInt();
    // A missing or non-numeric "status" reads as 0, so only a positive declared status replaces
    // the transport one; e.g. HTTP 400 with "status": 422 in the body gives 422.
    if (declared > 0) {
        problema.status = declared;
    }
    for (const auto& item : json.value(QStringLiteral("violacoes")).toArray()) {
        const QJsonObject violacao = item.toObject();
        // The braces follow Violacao's field order: razao first, then propriedade.
        problema.violacoes.push_back({violacao.value(QStringLiteral("razao")).toString(),
                                      violacao.value(QStringLiteral("propriedade")).toString()});
    }
    return problema;
}

} // namespace zarno::pix
