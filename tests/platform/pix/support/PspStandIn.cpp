/*
 * Runs a local HTTPS server for tests: one background thread accepts connections on a loopback
 * port, completes a TLS handshake that requires a client certificate, reads one HTTP request,
 * records it, and writes the answer the current handler returns. The constructor builds the TLS
 * context and listening socket before it starts the thread, and the destructor stops and joins the
 * thread before it releases either. The recorded requests and the handler are shared between the
 * test thread and the server thread and are only touched under m_mutex.
 */
#include "PspStandIn.h"

#include <QList>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <memory>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace zarno::pix::testing {

namespace {

// Upper bound on the bytes buffered for one request (1 MiB); a request that is not complete by
// then is dropped.
constexpr int kMaxRequestBytes = 1 << 20;

SSL_CTX* context(void* raw)
{
    // m_context is kept as void* in the header, so it is cast back here before each OpenSSL call.
    return static_cast<SSL_CTX*>(raw);
}

QString commonName(SSL* ssl)
{
    // The get1 call takes a reference on the certificate, which is why it is freed below once the
    // name has been copied out.
    X509* peer = SSL_get1_peer_certificate(ssl);
    if (!peer) {
        return QString();
    }
    // Holds at most 255 bytes of the name plus the terminator; a longer common name is cut short.
    char name[256] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(peer), NID_commonName, name, sizeof name);
    X509_free(peer);
    return QString::fromUtf8(name);
}

bool readRequest(SSL* ssl, PspStandIn::Request& request)
{
    QByteArray data;
    char buffer[4096];
    int headerEnd = -1;
    qsizetype expected = -1;
    // Each pass looks at what is already buffered before reading more, so a request that arrives
    // in a single read is finished without another SSL_read.
    while (data.size() < kMaxRequestBytes) {
        if (headerEnd < 0) {
            // The headers are parsed once, as soon as the blank line shows up; headerEnd stays set
            // after that.
            headerEnd = static_cast<int>(data.indexOf("\r\n\r\n"));
            if (headerEnd >= 0) {
                // Lines are split on '\n' only; trimmed() removes the trailing '\r' from each.
                const QList<QByteArray> lines = data.left(headerEnd).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.method = first.value(0);
                request.path = first.value(1);
                for (int i = 1; i < lines.size(); ++i) {
                    const int colon = static_cast<int>(lines[i].indexOf(':'));
                    if (colon > 0) {
                        // Names are lower-cased, so tests look up "content-length" and not
                        // "Content-Length"; a repeated header keeps its last value.
                        request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                               lines[i].mid(colon + 1).trimmed());
                    }
                }
                // A missing Content-Length counts as 0. For example, headers ending at offset 100
                // with Content-Length 20 give expected 124, and the body is bytes 104 to 123.
                expected = headerEnd + 4 + request.headers.value("content-length", "0").toLongLong();
            }
        }
        if (expected >= 0 && data.size() >= expected) {
            // Bytes after the declared body are ignored, since only one request is served per
            // connection.
            request.body = data.mid(headerEnd + 4, expected - headerEnd - 4);
            return true;
        }
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        // A peer that closes the connection or hits the socket time-out ends the read with no
        // request.
        if (n <= 0) {
            return false;
        }
        data.append(buffer, n);
    }
    return false;
}

void streamResponse(SSL* ssl, const PspStandIn::Response& response)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Stand-in\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    // With declareLength false, no length is sent, so the client can only find the end of the body
    // when the connection closes.
    if (response.declareLength) {
        head += "Content-Length: " + QByteArray::number(response.streamBytes) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    if (SSL_write(ssl, head.constData(), static_cast<int>(head.size())) <= 0) {
        return;
    }
    const QByteArray piece(64 * 1024, ' ');
    // Writes filler pieces of 64 KiB and stops at the first failed write, which is what happens
    // once the client stops reading and the send time-out runs out.
    for (qint64 sent = 0; sent < response.streamBytes; sent += piece.size()) {
        if (SSL_write(ssl, piece.constData(), static_cast<int>(piece.size())) <= 0) {
            return;
        }
    }
}

void writeResponse(SSL* ssl, const PspStandIn::Response& response)
{
    // A positive streamBytes takes over the response entirely: response.body is not sent in that
    // case.
    if (response.streamBytes > 0) {
        streamResponse(ssl, response);
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Stand-in\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n" + response.body;
    SSL_write(ssl, out.constData(), static_cast<int>(out.size()));
}

} // namespace

PspStandIn::PspStandIn(const TestCertificates& certificates)
{
    // A client that gives up (time-out) must not kill the test with SIGPIPE while we answer.
    std::signal(SIGPIPE, SIG_IGN);
    // m_context is set before any check can fail, so the destructor frees the context even when
    // the constructor returns early.
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    m_context = ctx;
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    if (SSL_CTX_use_certificate_file(ctx, certificates.serverCertificate().toLocal8Bit().constData(),
                                     SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, certificates.serverKey().toLocal8Bit().constData(),
                                    SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_load_verify_locations(ctx, certificates.caFile().toLocal8Bit().constData(), nullptr) != 1) {
        // Returning here leaves m_listenFd at -1, so isListening() is false and the server thread
        // is never started.
        return;
    }
    // Handshakes fail when the client sends no certificate, or one not signed by the CA loaded
    // above; handleConnection counts these failures.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);

    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0, so bind picks a free loopback port, and getsockname then reads back the
    // port it chose.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return;
    }
    m_port = ntohs(address.sin_port);
    m_listenFd = fd;
    // Assigned without the lock, because the server thread does not exist yet.
    m_handler = [](const Request& request) {
        return request.path == kTokenPath ? tokenResponse() : problem(404, "Not Found", "no such resource");
    };
    m_thread = std::thread([this] { serve(); });
}

PspStandIn::~PspStandIn()
{
    // The server thread polls with a 50 ms time-out, so it sees the flag quickly; it only has to
    // wait longer if a connection is still being handled (time-outs, delayMs).
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // The socket and the context are released only after the join, because the server thread uses
    // both until then.
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
    }
    SSL_CTX_free(context(m_context));
}

QString PspStandIn::origin() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

void PspStandIn::setHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = std::move(handler);
}

std::vector<PspStandIn::Request> PspStandIn::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::vector<PspStandIn::Request> PspStandIn::apiRequests() const
{
    std::vector<Request> result;
    // Filters a copy taken under the lock, so it never holds m_mutex while it builds the result.
    for (const Request& request : requests()) {
        if (request.path != kTokenPath) {
            result.push_back(request);
        }
    }
    return result;
}

void PspStandIn::clearRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
}

PspStandIn::Response PspStandIn::tokenResponse()
{
    // Uses json(), so the content type is the default "application/json".
    return json(200, QByteArray("{\"access_token\":\"") + kToken +
                         "\",\"token_type\":\"Bearer\",\"expires_in\":300,\"scope\":\"cob.write cob.read\"}");
}

PspStandIn::Response PspStandIn::json(int status, const QByteArray& body)
{
    Response response;
    response.status = status;
    response.body = body;
    return response;
}

PspStandIn::Response PspStandIn::problem(int status, const QByteArray& title, const QByteArray& detail)
{
    Response response;
    response.status = status;
    response.contentType = "application/problem+json";
    // title and detail are copied in without escaping, so callers pass text with no quotes or
    // backslashes.
    response.body = "{\"type\":\"https://pix.bcb.gov.br/api/v2/error/Erro\",\"title\":\"" + title +
                    "\",\"status\":" + QByteArray::number(status) + ",\"detail\":\"" + detail + "\"}";
    return response;
}

void PspStandIn::serve()
{
    while (!m_stop) {
        pollfd waiting{m_listenFd, POLLIN, 0};
        // A 50 ms time-out means m_stop is checked at least that often, even when no client
        // connects.
        if (::poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        const int fd = ::accept(m_listenFd, nullptr, nullptr);
        if (fd >= 0) {
            // Connections are served one at a time on this thread, so a slow or delayed response
            // holds back the next client.
            handleConnection(fd);
            ::close(fd);
        }
    }
}

void PspStandIn::handleConnection(int fd)
{
    // Five-second time-outs on reads and writes keep a stalled client from blocking the serve loop
    // for good.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context(m_context)), &SSL_free);
    SSL_set_fd(ssl.get(), fd);
    if (SSL_accept(ssl.get()) != 1) {
        ++m_handshakeFailures;
        // The OpenSSL error queue is per thread; clearing it here keeps a failed connection's
        // errors from showing up on the next one.
        ERR_clear_error();
        return;
    }
    Request request;
    request.clientCommonName = commonName(ssl.get());
    if (readRequest(ssl.get(), request)) {
        // answer() records the request before anything is sent, so even a dropped or delayed
        // response still shows up in requests().
        const Response response = answer(request);
        if (response.delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(response.delayMs));
        }
        // With dropConnection set, the connection goes straight to shutdown and close, so the
        // client gets no bytes of the response.
        if (!response.dropConnection) {
            writeResponse(ssl.get(), response);
        }
    }
    SSL_shutdown(ssl.get());
    ERR_clear_error();
}

PspStandIn::Response PspStandIn::answer(const Request& request)
{
    Handler handler;
    {
        // The handler is copied under the lock and called after it is released, so a handler can
        // call requests() or setHandler() without deadlocking.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
        handler = m_handler;
    }
    return handler(request);
}

} // namespace zarno::pix::testing
