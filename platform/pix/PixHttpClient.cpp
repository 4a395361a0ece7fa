/*
 * Carries out one HTTPS request per send() call with a fresh curl easy handle. The handle is set
 * from the client's certificate, key, CA, time-out and limit settings, and the request's method,
 * headers and body are added to it. The answer body is collected through appendBody into a
 * BodySink. That sink and curl's declared-size check stop oversized answers. Status and content
 * type are read after a completed transfer.
 */
#include "PixHttpClient.h"

#include "PixError.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace zarno::pix {

namespace {

// 90,000 ms is 90 seconds, used when the configured time-out is 0 or less.
constexpr long kDefaultTimeoutMs = 90000;

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// Where appendBody writes: the target buffer, its byte limit, and whether the limit was hit.
struct BodySink
{
    QByteArray* body = nullptr;
    qsizetype limit = 0;
    bool exceeded = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* target)
{
    auto* sink = static_cast<BodySink*>(target);
    const size_t bytes = size * count;
    // Room left is limit minus what is already held; with a limit of 1000, 900 bytes held and a
    // 200-byte chunk, the chunk is refused.
    if (bytes > static_cast<size_t>(sink->limit - sink->body->size())) {
        // Answering fewer bytes than given makes curl stop the transfer.
        sink->exceeded = true;
        return 0;
    }
    sink->body->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

CurlHandle newHandle()
{
    static std::once_flag initialised;
    // The global libcurl setup runs once per process, before the first easy handle, even with
    // threads calling at once.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CurlHandle handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle) {
        throw PixError(QStringLiteral("Não foi possível iniciar o cliente HTTP"));
    }
    return handle;
}

HeaderList headerList(const PixHttpClient::Request& request)
{
    HeaderList list(nullptr, &curl_slist_free_all);
    const auto add = [&list](const QByteArray& line) {
        curl_slist* grown = curl_slist_append(list.get(), line.constData());
        if (!grown) {
            throw PixError(QStringLiteral("Sem memória para o cabeçalho HTTP"));
        }
        // curl_slist_append returns the same head once the list exists, so release() keeps reset()
        // from freeing the list it is handed back.
        list.release();
        list.reset(grown);
    };
    // Without this curl waits for "100 Continue" before sending larger bodies.
    add("Expect:");
    for (const auto& [name, value] : request.headers) {
        add(name + ": " + value);
    }
    return list;
}

} // namespace

PixHttpClient::Response PixHttpClient::send(const Request& request) const
{
    CurlHandle curl = newHandle();
    HeaderList headers = headerList(request);
    Response response;
    // Zeroed so that an empty first byte means curl left no detail.
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray url = request.url.toUtf8();
    const QByteArray certificate = m_certificateFile.toLocal8Bit();
    const QByteArray privateKey = m_privateKeyFile.toLocal8Bit();
    const QByteArray caFile = m_caFile.toLocal8Bit();

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // Any other scheme, including plain http, is refused by curl.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // TLSv1_2 sets the minimum version, so later versions are still allowed.
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS,
                     m_timeoutMs > 0 ? static_cast<long>(m_timeoutMs) : kDefaultTimeoutMs);
    // An empty path leaves the option unset instead of passing an empty file name.
    if (!certificate.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_SSLCERT, certificate.constData());
    }
    if (!privateKey.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_SSLKEY, privateKey.constData());
    }
    if (!caFile.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    }
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.constData());
    // Every method except GET sends the body, even an empty one. The explicit size lets the body
    // hold zero bytes, and curl reads it from request.body without copying.
    if (request.method != "GET") {
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    const qsizetype limit = m_maxResponseBytes > 0 ? m_maxResponseBytes : kDefaultMaxResponseBytes;
    BodySink sink{&response.body, limit};
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    // Refuses at once an answer whose declared length is over the limit; the sink catches the rest.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));

    const CURLcode result = curl_easy_perform(h);
    // Checked before the result code, since a refused chunk makes curl_easy_perform report a write
    // error instead.
    if (sink.exceeded || result == CURLE_FILESIZE_EXCEEDED) {
        throw PixError(QStringLiteral("Resposta do PSP excede o limite de %1 bytes").arg(limit));
    }
    if (result != CURLE_OK) {
        // curl's own detail text is preferred to the generic text for the code.
        const QString reason = errorText[0] ? QString::fromLocal8Bit(errorText)
                                            : QString::fromLatin1(curl_easy_strerror(result));
        throw PixError(QStringLiteral("Falha na comunicação com o PSP: %1").arg(reason));
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    char* contentType = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType);
    // When the answer has no Content-Type header, curl gives a null pointer and contentType stays
    // empty.
    if (contentType) {
        response.contentType = contentType;
    }
    return response;
}

} // namespace zarno::pix
