/*
 * Holds the payer's document and name and moves them to and from JSON. setDocumento files the
 * digits of a document as a CPF or a CNPJ, and toJson writes only the fields that are set.
 * fromJson copies the three fields as they come.
 */
#include "Devedor.h"

namespace zarno::pix {

namespace {

// An 11-digit limit on the count of digits separates CPF from CNPJ.
constexpr int kCpfDigits = 11;

QString onlyDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        }
    }
    return digits;
}

} // namespace

QString Devedor::setDocumento(const QString& documento)
{
    const QString digits = onlyDigits(documento);
    // A document without digits leaves the current cpf and cnpj untouched.
    if (digits.isEmpty()) {
        return digits;
    }
    // "123.456.789-09" keeps 11 digits and becomes a CPF; "12.345.678/0001-90" keeps 14 and
    // becomes a CNPJ.
    if (digits.size() <= kCpfDigits) {
        cpf = digits;
        cnpj.clear();
    } else {
        cnpj = digits;
        cpf.clear();
    }
    return digits;
}

QJsonObject Devedor::toJson() const
{
    QJsonObject json;
    // When both are filled, for example after fromJson, only the CPF is written.
    if (!cpf.isEmpty()) {
        json.insert(QStringLiteral("cpf"), cpf);
    } else if (!cnpj.isEmpty()) {
        json.insert(QStringLiteral("cnpj"), cnpj);
    }
    if (!nome.isEmpty()) {
        json.insert(QStringLiteral("nome"), nome);
    }
    return json;
}

Devedor Devedor::fromJson(const QJsonObject& json)
{
    Devedor devedor;
    // Missing keys give empty strings, and fromJson does not enforce the CPF-or-CNPJ rule.
    devedor.cpf = json.value(QStringLiteral("cpf")).toString();
    devedor.cnpj = json.value(QStringLiteral("cnpj")).toString();
    devedor.nome = json.value(QStringLiteral("nome")).toString();
    return devedor;
}

} // namespace zarno::pix
