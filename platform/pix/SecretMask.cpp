/*
 * Masks secrets in text in two passes. apply walks the text once and decodes each JSON string
 * literal, so registered values are found whatever their escaping. In the same walk it replaces
 * the whole value that follows a secret member name. It then masks "Bearer" tokens and runs every
 * registered value's regex over the result. addValue builds one regex per value through
 * patternFor, which accepts each character raw, percent-encoded or form-encoded, and also
 * registers the bare digits of a punctuated CPF or CNPJ.
 */
#include "SecretMask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace zarno::pix {

namespace {

const QString kMask = QStringLiteral("***");
// The quoted form keeps a masked number or string valid as a JSON string value.
const QString kMaskedJsonValue = QStringLiteral("\"***\"");

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

// Decodes the JSON string literal starting at text[begin] (a quote). Answers the index after the
// closing quote, or -1 when the text there is not a complete, valid JSON string.
qsizetype readJsonString(const QString& text, qsizetype begin, QString& decoded)
{
    decoded.clear();
    const qsizetype n = text.size();
    // Starts after the opening quote; the first unescaped quote ends the literal.
    for (qsizetype i = begin + 1; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            return i + 1;
        }
        if (c != QLatin1Char('\\')) {
            decoded += c;
            continue;
        }
        // A backslash at the very end of the text leaves the literal unterminated.
        if (++i >= n) {
            return -1;
        }
        switch (text[i].unicode()) {
        case u'"':
        case u'\\':
        case u'/':
            decoded += text[i];
            break;
        case u'b':
            decoded += QLatin1Char('\b');
            break;
        case u'f':
            decoded += QLatin1Char('\f');
            break;
        case u'n':
            decoded += QLatin1Char('\n');
            break;
        case u'r':
            decoded += QLatin1Char('\r');
            break;
        case u't':
            decoded += QLatin1Char('\t');
            break;
        case u'u': {
            // Four hex digits must follow at i+1..i+4; fewer make the literal invalid.
            if (i + 4 >= n) {
                return -1;
            }
            ushort unit = 0;
            for (qsizetype k = i + 1; k <= i + 4; ++k) {
                const int digit = hexValue(text[k]);
                if (digit < 0) {
                    return -1;
                }
                unit = static_cast<ushort>(unit * 16 + digit);
            }
            // Surrogate halves are kept as code units, so a pair decodes to its character.
            decoded += QChar(unit);
            // This moves i onto the last hex digit, and the loop's ++i then steps past it.
            i += 4;
            break;
        }
        default:
            // Any other escape letter is not valid JSON, so apply copies the text as plain
            // characters.
            return -1;
        }
    }
    // The text ended without a closing quote.
    return -1;
}

QString jsonStringLiteral(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c.unicode() < 0x20) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

qsizetype skipSpaces(const QString& text, qsizetype i)
{
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    return i;
}

bool isScalarChar(QChar c)
{
    // Covers the characters of a bare JSON number or literal such as 1.5e+3 or true, so apply can
    // find where an unquoted value ends.
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.');
}

// One character of a secret as a URL, a form body or a PSP's echo may write it: as it is, or
// percent-encoded in either letter case, and a blank also as "+" (form encoding).
QString characterForms(const QString& character)
{
    // The raw character is regex-escaped so that "." or "+" matches only itself.
    QStringList forms = {QRegularExpression::escape(character)};
    const auto hexDigit = [](int nibble) {
        const QString digit = QString::number(nibble, 16);
        // Digits 0-9 stay as they are, while a-f become a class of both cases; e.g. "/" (0x2F)
        // gives "%2[fF]".
        return nibble < 10 ? digit : QLatin1Char('[') + digit + digit.toUpper() + QLatin1Char(']');
    };
    QString encoded;
    // Each UTF-8 byte becomes one %XY group, so a two-byte character such as "ç" matches only when
    // both of its bytes are encoded.
    for (const unsigned char byte : character.toUtf8()) {
        encoded += QLatin1Char('%') + hexDigit(byte >> 4) + hexDigit(byte & 0xF);
    }
    forms << encoded;
    if (character == QLatin1String(" ")) {
        forms << QStringLiteral("\\+");
    }
    return QStringLiteral("(?:") + forms.join(QLatin1Char('|')) + QLatin1Char(')');
}

// A CPF (11 digits) or CNPJ (14) is echoed as typed as often as bare: "123.456.789-09",
// "12.345.678/0001-95".
bool isTaxDocument(const QString& value)
{
    // Only exactly 11 or 14 ASCII digits count; a punctuated document fails here and is reduced to
    // its digits by addValue.
    if (value.size() != 11 && value.size() != 14) {
        return false;
    }
    return std::all_of(value.begin(), value.end(),
                       [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; });
}

} // namespace

// Below this length a secret is masked only where it stands alone: masking every "a" inside
// the words of a message would garble it and, by what is missing, tell the secret.
constexpr qsizetype kShortSecretLength = 8;

QString SecretMask::patternFor(const QString& value)
{
    // Allows an optional ".", "/", " " or "-" between any two digits of a document, raw,
    // percent-encoded or as "+". So the pattern of "12345678909" also matches "123.456.789-09".
    static const QString documentPunctuation = QStringLiteral("(?:[./ -]|%2[EeDdFf]|%20|\\+)?");
    QString pattern;
    const bool document = isTaxDocument(value);
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A surrogate pair is taken as one character so its UTF-8 bytes come from the whole code
        // point; the step below then skips the low half.
        const qsizetype length = value.at(i).isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
        if (document && i > 0) {
            pattern += documentPunctuation;
        }
        pattern += characterForms(value.mid(i, length));
        i += length - 1;
    }
    if (value.size() < kShortSecretLength) {
        // With these lookarounds a short secret "abc" is masked in "key abc." but not inside
        // "abcdef"; its encoded forms are held to the same rule.
        pattern = QStringLiteral("(?<![\\p{L}\\p{N}])") + pattern + QStringLiteral("(?![\\p{L}\\p{N}])");
    }
    return pattern;
}

namespace {

// Recurses through arrays and objects. A secret member's string is collected as it is, and a
// number is collected as integer text; e.g. cpf 12345678909 gives "12345678909". A secret member
// that holds an object or array is searched inside instead.
void collectSecretMembers(const QJsonValue& value, QStringList& found)
{
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray()) {
            collectSecretMembers(item, found);
        }
        return;
    }
    if (!value.isObject()) {
        return;
    }
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (SecretMask::isSecretMember(it.key()) && (it->isString() || it->isDouble())) {
            found << (it->isString() ? it->toString() : QString::number(it->toDouble(), 'f', 0));
        } else {
            collectSecretMembers(it.value(), found);
        }
    }
}

} // namespace

bool SecretMask::isSecretMember(const QString& name)
{
    static const QStringList names = {QStringLiteral("access_token"), QStringLiteral("client_secret"),
                                      QStringLiteral("refresh_token"), QStringLiteral("cpf"),
                                      QStringLiteral("cnpj")};
    // Case is ignored, so "CPF" and "Access_Token" also count.
    return names.contains(name, Qt::CaseInsensitive);
}

QStringList SecretMask::secretMemberValues(const QByteArray& json)
{
    QStringList found;
    // Text that is not JSON parses to an empty document and yields nothing.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    collectSecretMembers(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()),
                         found);
    return found;
}

void SecretMask::addValue(const QString& value)
{
    // Empty and repeated values are skipped, so each value gets exactly one pattern; this also
    // ends the recursion below.
    if (value.isEmpty() || m_values.contains(value)) {
        return;
    }
    m_values << value;
    m_patterns.emplace_back(patternFor(value), QRegularExpression::UseUnicodePropertiesOption);
    // A document given with its punctuation is masked in every form through its digits.
    static const QRegularExpression punctuatedDocument(QStringLiteral("^[0-9][0-9./ -]*[0-9]$"));
    QString digits = value;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    // E.g. "123.456.789-09" has the digits "12345678909", 11 of them, and passes the punctuation
    // check, so those digits are added too. Their pattern covers every punctuation. A value with
    // letters fails the anchored check and is not reduced.
    if (digits != value && isTaxDocument(digits) && punctuatedDocument.match(value).hasMatch()) {
        addValue(digits);
    }
}

QString SecretMask::maskJsonString(const QString& literal, const QString& decoded) const
{
    const QString masked = maskValues(decoded);
    // A literal with nothing to mask is kept exactly, escaping included; otherwise it is rebuilt
    // from the masked text and its original escaping is lost.
    return masked == decoded ? literal : jsonStringLiteral(masked);
}

QString SecretMask::maskValues(QString text) const
{
    for (const QRegularExpression& pattern : m_patterns) {
        // Each pattern runs on the output of the one before, in the order the values were added.
        text.replace(pattern, kMask);
    }
    return text;
}

QString SecretMask::apply(const QString& text) const
{
    QString out;
    out.reserve(text.size());
    // This flag is set just after a secret member name, survives blanks and the colon, and is
    // consumed by the next string or scalar.
    bool secretValueNext = false;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            QString decoded;
            const qsizetype end = readJsonString(text, i, decoded);
            // A quote that does not start a valid literal is copied alone, and scanning goes on
            // with the next character as ordinary text.
            if (end < 0) {
                out += c;
                ++i;
                continue;
            }
            const qsizetype after = skipSpaces(text, end);
            // A string followed, after blanks, by ":" is a member name; names are still masked by
            // value like any other string.
            const bool isName = after < text.size() && text[after] == QLatin1Char(':');
            if (!isName && secretValueNext) {
                // E.g. {"client_secret":"xyz"} becomes {"client_secret":"***"} even if "xyz" was
                // never added.
                out += kMaskedJsonValue;
            } else {
                out += maskJsonString(text.mid(i, end - i), decoded);
            }
            secretValueNext = isName && isSecretMember(decoded);
            i = end;
            continue;
        }
        if (secretValueNext && (c.isSpace() || c == QLatin1Char(':'))) {
            out += c;
            ++i;
            continue;
        }
        // An unquoted value such as the number in "cpf": 12345678909 is consumed up to the first
        // non-scalar character and replaced by a quoted "***".
        if (secretValueNext && isScalarChar(c)) {
            while (i < text.size() && isScalarChar(text[i])) {
                ++i;
            }
            out += kMaskedJsonValue;
            secretValueNext = false;
            continue;
        }
        // Any other character, such as "{" or "[", clears the flag, so an object or array value is
        // not masked whole here.
        secretValueNext = false;
        out += c;
        ++i;
    }
    // This match is case-sensitive and needs whitespace after "Bearer"; it runs after the JSON
    // pass and before the value patterns.
    static const QRegularExpression bearer(QStringLiteral("Bearer\\s+\\S+"));
    out.replace(bearer, QStringLiteral("Bearer ***"));
    // Value patterns run last over the whole output, so secrets outside JSON strings, in URLs,
    // form bodies or plain text, are masked too.
    return maskValues(out);
}

} // namespace zarno::pix
