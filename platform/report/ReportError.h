#pragma once
// Errors of the report engine. ReportError carries a Portuguese text fit to show the user;
// ReportCancelled ends a run the user cancelled (the caller treats it as a silent end).

#include <QString>
#include <stdexcept>
#include <string>

namespace zarno::report {

class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

class ReportCancelled : public ReportError
{
public:
    ReportCancelled() : ReportError(QStringLiteral("Geração do relatório cancelada.")) {}
};

} // namespace zarno::report
