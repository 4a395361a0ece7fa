#pragma once
// The JSON type of a billing field, in ordinal order.

namespace zarno::payment {

enum TJSONTipoCampo
{
    tpString,
    tpNumeric,
    tpInteger,
    tpBoolean,
    tpDate,
    tpDateTime,
    tpMoney
};

} // namespace zarno::payment
