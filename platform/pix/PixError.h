#pragma once
// The error of the PIX layer: a failed transport (connection, TLS, time-out), a failed
// authentication at the PSP, or a payload that cannot be built. The text is meant for the user and
// never carries a secret (client secret, token, private key).

#include <QString>
#include <stdexcept>

namespace zarno::pix {

class PixError : public std::runtime_error
{
public:
    explicit PixError(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString text() const { return QString::fromUtf8(what()); }
};

} // namespace zarno::pix
