#pragma once
// The value of an anyType member or item: nothing, a boolean, an integer, a floating-point number or
// a text.

#include <cstdint>
#include <string>
#include <variant>

namespace zarno::soap {

using AnyValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

} // namespace zarno::soap
