#pragma once
// Masks secrets in texts meant for a log or an error message: each is replaced by "***".
//
// - A secret value (client secret, access token, the payer's CPF or CNPJ) is masked wherever it
//   appears: as it is, percent-encoded (hex digits in either case, character by character),
//   form-encoded ("+" for a blank), and inside any JSON string whatever its escaping ("\/",
//   "\u0073"...), since a URL, a form body or a JSON body may carry it in any of those forms. A
//   JSON string holding a secret is written back with the secret masked and the rest of its text
//   kept. A CPF or CNPJ (11 or 14 digits) is also masked with its punctuation
//   ("123.456.789-09", "12.345.678/0001-95").
// - A secret shorter than 8 characters is masked only where it stands alone (no letter or digit
//   on either side), so that masking neither garbles the words around it nor tells it by the
//   letters missing from them.
// - A secret member of a JSON text ("access_token", "client_secret", "refresh_token", "cpf",
//   "cnpj", compared without case and after unescaping the name) has its whole value masked,
//   string or number, even when the value was never registered.
// - "Bearer <token>" is masked whatever the token.
// Empty values are ignored. A text that is not JSON is still masked by value.

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace zarno::pix {

class SecretMask
{
public:
    void addValue(const QString& value);
    QString apply(const QString& text) const;

    // The values of the secret members found in a JSON text, at any depth.
    static QStringList secretMemberValues(const QByteArray& json);
    static bool isSecretMember(const QString& name);

private:
    static QString patternFor(const QString& value);
    QString maskValues(QString text) const;
    QString maskJsonString(const QString& literal, const QString& decoded) const;

    QStringList m_values;
    std::vector<QRegularExpression> m_patterns; // one per value, every form it may take
};

} // namespace zarno::pix
