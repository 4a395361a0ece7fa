#pragma once
// Errors of the SOAP runtime: a member or type used against its description (unknown member,
// wrong kind, enumeration ordinal out of range, object of another class) or an unregistered type
// met while writing XML.

#include <stdexcept>
#include <string>

namespace zarno::soap {

class SoapError : public std::runtime_error
{
public:
    explicit SoapError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace zarno::soap
