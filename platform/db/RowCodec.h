#pragma once
// RowCodec: the compact byte form of a query's rows.
//
// A row is its values one after another, each a tag byte followed by its payload:
//   null                 tag only
//   same as the row before (same column, same block) tag only
//   integer              zigzag varint
//   float, date, date-time: a whole number that a double holds exactly as a zigzag varint, any
//                        other number as its 8 bytes
//   text                 varint length, then Latin-1 bytes when every character fits, else UTF-16
//   blob                 varint length, then the bytes
// Decoding gives back values equal to the encoded ones, type and payload alike (a -0.0 stays
// -0.0, a date stays a date, embedded zero characters stay).

#include "Value.h"

#include <string>

namespace zarno::db {

class RowCodec
{
public:
    // Appends `columns` values of `row` to `out`. `previous` is the row before in the same block,
    // or null for a block's first row.
    static void encode(const Value* row, const Value* previous, int columns, std::string& out);

    // Reads one row of `columns` values from [in, end) into `row`; returns where it stopped.
    // Throws DatabaseError when the bytes end early or hold an unknown tag.
    static const char* decode(const char* in, const char* end, const Value* previous, int columns, Value* row);

    // True when `a` and `b` have the same type and the same payload, bit for bit.
    static bool identical(const Value& a, const Value& b);
};

} // namespace zarno::db
