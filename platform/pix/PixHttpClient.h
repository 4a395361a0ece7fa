#pragma once
// One HTTPS exchange with a PSP over libcurl: mutual TLS with the client certificate and private
// key files, the server verified against the system store or a given CA file, TLS 1.2 or later,
// HTTPS only, and a time-out in milliseconds (0 or less: 90 seconds).
//
// An answer body is read up to a limit (setMaxResponseBytes, 0 or less: kDefaultMaxResponseBytes):
// a larger answer, declared or streamed, stops the transfer and throws a PixError, so a PSP that
// sends without end cannot exhaust the memory.
//
// send() answers whatever HTTP status the server gave; a transport failure (no connection, TLS
// refused, time-out) throws a PixError with curl's reason. The client keeps no secret: headers and
// bodies are whatever the caller hands in.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace zarno::pix {

class PixHttpClient
{
public:
    struct Request
    {
        QByteArray method;
        QString url;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };
    struct Response
    {
        int status = 0;
        QByteArray body;
        QByteArray contentType;
    };

    void setCertificateFile(const QString& path) { m_certificateFile = path; }
    void setPrivateKeyFile(const QString& path) { m_privateKeyFile = path; }
    void setCaFile(const QString& path) { m_caFile = path; }
    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }
    void setMaxResponseBytes(qsizetype bytes) { m_maxResponseBytes = bytes; }

    // PIX answers are single JSON documents of a few kilobytes.
    static constexpr qsizetype kDefaultMaxResponseBytes = 4 * 1024 * 1024;

    Response send(const Request& request) const;

private:
    QString m_certificateFile;
    QString m_privateKeyFile;
    QString m_caFile;
    int m_timeoutMs = 0;
    qsizetype m_maxResponseBytes = 0;
};

} // namespace zarno::pix
