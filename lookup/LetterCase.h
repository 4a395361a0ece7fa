#pragma once
// The case option of a column search: how the column and the typed word are compared.
//   Maiusculas: Upper(column) against the word in capitals, accented letters included (as Upper)
//   Minusculas: Lower(column) against the word in small letters, accented letters included
//   Identico:   the column alone against the word exactly as typed

namespace zarno::lookup {

enum class LetterCase
{
    Maiusculas,
    Minusculas,
    Identico
};

} // namespace zarno::lookup
