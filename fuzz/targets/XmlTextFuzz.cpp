// Texts through the SOAP writer's character-data checks and escaping: a text without a fault,
// escaped into an element and an attribute, reads back through an XML parser as the same text.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "platform/soap/XmlText.h"

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <optional>

using namespace zarno::soap;

namespace {

struct ReadBack
{
    QString element;
    QString attribute;
    bool wellFormed = false;
};

ReadBack readBack(const std::string& document)
{
    ReadBack result;
    QXmlStreamReader reader(QByteArray::fromStdString(document));
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            result.attribute = reader.attributes().value(QStringLiteral("a")).toString();
            result.element = reader.readElementText();
        }
    }
    result.wellFormed = !reader.hasError();
    return result;
}

// UTF-8 text as written, a leading byte-order mark kept (it is a character like any other here);
// nothing when the bytes are not UTF-8.
std::optional<QString> decodeUtf8(const std::string& text)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString decoded = decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string text = zarno::fuzz::FuzzInput(data, size).text();
    const std::string fault = XmlText::fault(text);
    const std::optional<QString> decoded = decodeUtf8(text);
    if (!fault.empty())
        return 0;
    FUZZ_CHECK(decoded.has_value());
    std::string document = "<e a=\"";
    XmlText::appendEscaped(document, text);
    document += "\">";
    XmlText::appendEscaped(document, text);
    document += "</e>";
    const ReadBack back = readBack(document);
    FUZZ_CHECK(back.wellFormed);
    const QString expected = *decoded;
    FUZZ_CHECK(back.element == expected);
    // Attribute values have their tabs and line feeds normalised to blanks by every reader.
    QString expectedAttribute = expected;
    expectedAttribute.replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    FUZZ_CHECK(back.attribute == expectedAttribute);
    return 0;
}
