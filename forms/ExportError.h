#pragma once
// ExportError: a data export that could not be completed (a file that cannot be written, a column
// list that cannot be read). Its text is shown to the user as it is.

#include <QString>
#include <stdexcept>

namespace zarno::forms {

class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace zarno::forms
