#pragma once
// The billing field map: five keyed lists that map the columns of the host's billing data (boleto,
// beneficiary, bank account, bank agreement) to the JSON fields of a boleto registration API.
//
// - build() runs at library load. It creates the lists in the order ListaCamposTitulo,
//   ListaCamposImpressao, ListaCamposCedente, ListaCamposConta, ListaCamposConvenio and fills each
//   right after creating it, one mapping at a time, in table order. A map built earlier is
//   released first.
// - release() runs at library unload. It releases the five lists in the same order, each entry's
//   mapping in list order (a failure on one entry is swallowed), then the list itself, and
//   clears its variable. It never throws and is harmless when nothing was built.
// - The accessors answer the live lists, or nullptr before build() and after release().
//
// Nothing in the module reads the map; it is kept for the billing side.

#include "ListaCamposJson.h"

namespace zarno::payment {

class BillingFieldMap
{
public:
    static void build();
    static void release() noexcept;

    static ListaCamposJson* ListaCamposTitulo();
    static ListaCamposJson* ListaCamposImpressao();
    static ListaCamposJson* ListaCamposCedente();
    static ListaCamposJson* ListaCamposConta();
    static ListaCamposJson* ListaCamposConvenio();
};

} // namespace zarno::payment
