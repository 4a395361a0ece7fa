#pragma once
// The case option of a column search: how the column and the typed word are compared.
//   Maiusculas: Upper(column) against the word with a..z turned into A..Z (other letters as typed)
//   Minusculas: Lower(column) against the word with A..Z turned into a..z
//   Identico:   the column alone against the word exactly as typed

namespace zarno::lookup {

enum class LetterCase
{
    Maiusculas,
    Minusculas,
    Identico
};

} // namespace zarno::lookup
