#pragma once
// The style a lookup dialog is opened in: a plain list, or a list with the search controls.
// The ordinals are part of the call contract (callers pass them through unchanged).

namespace zarno::lookup {

enum pgStyle
{
    pgSingle = 0,     // list only: search panel, search button and search menu item hidden or disabled
    pgWordSearch = 1, // list with the search panel
};

} // namespace zarno::lookup
