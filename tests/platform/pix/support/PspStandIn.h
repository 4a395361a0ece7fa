#pragma once
// A PSP stand-in for tests: an HTTPS server on 127.0.0.1 (a free port) that demands a client
// certificate signed by the test CA, records every request it receives (method, path, headers with
// lower-case names, body, the client certificate's CN) and answers through a handler the test sets.
//
// The default handler serves the OAuth2 token at kTokenPath (access token kToken) and answers
// 404 with a problem document otherwise. One request per connection ("Connection: close").
// handshakeFailures() counts connections whose TLS handshake failed.

#include "TestCertificates.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zarno::pix::testing {

class PspStandIn
{
public:
    static constexpr const char* kTokenPath = "/oauth/token";
    static constexpr const char* kApiPath = "/pix/v2";
    static constexpr const char* kToken = "tok-7Hq2pX9vR4mZ8sW1";

    struct Request
    {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;
        QByteArray body;
        QString clientCommonName;
    };
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        int delayMs = 0;
        // Close the connection without any answer, as a PSP that fails mid-call.
        bool dropConnection = false;
        // Instead of body: this many bytes of filler, written in pieces until the client stops
        // reading; with declareLength false there is no Content-Length (the body ends at close).
        qint64 streamBytes = 0;
        bool declareLength = true;
    };
    using Handler = std::function<Response(const Request&)>;

    explicit PspStandIn(const TestCertificates& certificates);
    ~PspStandIn();

    PspStandIn(const PspStandIn&) = delete;
    PspStandIn& operator=(const PspStandIn&) = delete;

    bool isListening() const { return m_listenFd >= 0; }
    QString origin() const;
    QString tokenUrl() const { return origin() + QLatin1String(kTokenPath); }
    QString apiUrl() const { return origin() + QLatin1String(kApiPath); }

    void setHandler(Handler handler);
    std::vector<Request> requests() const;
    // Requests other than the token request.
    std::vector<Request> apiRequests() const;
    void clearRequests();
    int handshakeFailures() const { return m_handshakeFailures; }

    static Response tokenResponse();
    static Response json(int status, const QByteArray& body);
    static Response problem(int status, const QByteArray& title, const QByteArray& detail);

private:
    void serve();
    void handleConnection(int fd);
    Response answer(const Request& request);

    void* m_context = nullptr;
    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_handshakeFailures{0};
    mutable std::mutex m_mutex;
    Handler m_handler;
    std::vector<Request> m_requests;
    std::thread m_thread;
};

} // namespace zarno::pix::testing
