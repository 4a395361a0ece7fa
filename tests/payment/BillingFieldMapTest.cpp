/*
 * Checks the static field tables that BillingFieldMap::build creates and BillingFieldMap::release
 * destroys: five ListaCamposJson lists (titulo, impressao, cedente, conta, convenio), each read
 * through its own static accessor. The fixture builds the tables before each TEST_F and releases
 * them after it, so every such test starts from a fresh set. The two lifecycle tests use plain
 * TEST and call build and release themselves. The assertions cover entry counts and order, how
 * data-set columns map to API fields and JSON types, lookups by key, and how release behaves once
 * an entry has been taken out of a list.
 */
#include "payment/BillingFieldMap.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <set>

namespace zarno::payment {
namespace {

class BillingFieldMapTest : public ::testing::Test
{
protected:
    // Building before every test makes the static accessors return non-null lists, and TearDown
    // releases them, so no test inherits entries that an earlier test took or changed.
    void SetUp() override { BillingFieldMap::build(); }
    void TearDown() override { BillingFieldMap::release(); }

    // Reads the keys by index in list order, so comparing the result with a QStringList checks
    // both the keys and their order.
    static QStringList keys(const ListaCamposJson& lista)
    {
        QStringList result;
        for (int i = 0; i < lista.count(); ++i) {
            result << lista.key(i);
        }
        return result;
    }
};

TEST_F(BillingFieldMapTest, ListsHoldTheirEntriesInInsertionOrder)
{
    const struct
    {
        const char* name;
        ListaCamposJson* lista;
        int count;
        const char* firstKey;
        const char* lastKey;
    } cases[] = {
        {"titulo", BillingFieldMap::ListaCamposTitulo(), 59, "LOCAL_PAGAMENTO", "hibrido"},
        {"impressao", BillingFieldMap::ListaCamposImpressao(), 1, "TIPO_IMPRESSAO_PLUGBOLETO",
         "TIPO_IMPRESSAO_PLUGBOLETO"},
        {"cedente", BillingFieldMap::ListaCamposCedente(), 11, "CedenteRazaoSocial", "CedenteEmail"},
        {"conta", BillingFieldMap::ListaCamposConta(), 10, "ContaCodigoBanco", "ContaImpressaoAtualizada"},
        {"convenio", BillingFieldMap::ListaCamposConvenio(), 15, "ConvenioNumero",
         "ConvenioNossoNumeroBanco"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.lista, nullptr);
        // ASSERT_EQ ends the whole test and not just this case, so key(c.count - 1) is never read
        // on a list of the wrong size; for titulo, 59 entries put the last key at index 58.
        ASSERT_EQ(c.lista->count(), c.count);
        EXPECT_EQ(c.lista->key(0).toStdString(), c.firstKey);
        EXPECT_EQ(c.lista->key(c.count - 1).toStdString(), c.lastKey);
    }
}

TEST_F(BillingFieldMapTest, TitleEntriesMapColumnsToApiFields)
{
    // These are sampled title rows. Key and API name may differ in spelling and case, as
    // CODIGO_PROTESTO does with titulocodprotesto, and an entry with an empty key still carries an
    // API name.
    const struct
    {
        int index;
        const char* key;
        const char* api;
        TJSONTipoCampo tipo;
    } cases[] = {
        {0, "LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
        {5, "CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
        {13, "SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
        {22, "VALOR", "TituloValor", tpMoney},
        {25, "", "TituloCodDesconto", tpString},
        {27, "DESCONTO", "TituloValorDescontoTaxa", tpString},
        {37, "CODIGO_PROTESTO", "titulocodprotesto", tpString},
        {57, "", "TituloTipoCobranca", tpString},
        {58, "hibrido", "hibrido", tpBoolean},
    };
    const ListaCamposJson& titulo = *BillingFieldMap::ListaCamposTitulo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(titulo.key(c.index).toStdString(), c.key);
        ASSERT_NE(titulo.objeto(c.index), nullptr);
        EXPECT_EQ(titulo.objeto(c.index)->NomeColunaDataSet().toStdString(), c.key);
        EXPECT_EQ(titulo.objeto(c.index)->NomeColunaAPI().toStdString(), c.api);
        EXPECT_EQ(titulo.objeto(c.index)->TipoDoCampoJSON(), c.tipo);
    }
    // Key and column name agree for every title entry, including the entries whose key is empty.
    for (int i = 0; i < titulo.count(); ++i) {
        EXPECT_EQ(titulo.key(i), titulo.objeto(i)->NomeColunaDataSet()) << i;
    }
}

TEST_F(BillingFieldMapTest, EmptyKeysStayDistinctEntries)
{
    const ListaCamposJson& titulo = *BillingFieldMap::ListaCamposTitulo();
    QStringList apiNames;
    QList<int> positions;
    for (int i = 0; i < titulo.count(); ++i) {
        if (titulo.key(i).isEmpty()) {
            apiNames << titulo.objeto(i)->NomeColunaAPI();
            // Positions are stored 1-based to match the table rows counted in the comment below,
            // so index 25 is recorded as entry 26.
            positions << i + 1;
        }
    }
    // Entries 26, 29 to 34 and 40 to 58 of the table carry no column.
    QList<int> expected{26, 29, 30, 31, 32, 33, 34};
    for (int n = 40; n <= 58; ++n) {
        expected << n;
    }
    EXPECT_EQ(positions, expected);
    // Converting to std::set drops duplicates, so equal sizes mean that each of the 26 empty-key
    // entries (26, 29 to 34 and 40 to 58) carries its own API name.
    EXPECT_EQ(std::set<QString>(apiNames.begin(), apiNames.end()).size(),
              static_cast<size_t>(apiNames.size()));
    EXPECT_EQ(apiNames.first(), QStringLiteral("TituloCodDesconto"));
    EXPECT_EQ(apiNames.last(), QStringLiteral("TituloTipoCobranca"));
    // indexOf on the empty key returns only the first match, index 25, so a lookup by key cannot
    // tell the empty-key entries apart.
    EXPECT_EQ(titulo.indexOf(QString()), 25) << "a lookup of the empty key finds the first one";
}

TEST_F(BillingFieldMapTest, LookupsByKey)
{
    const ListaCamposJson& titulo = *BillingFieldMap::ListaCamposTitulo();
    const TDeDadosParaJSON* valor = titulo.find(QStringLiteral("VALOR"));
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->NomeColunaAPI(), QStringLiteral("TituloValor"));
    EXPECT_EQ(valor->TipoDoCampoJSON(), tpMoney);
    const TDeDadosParaJSON* protesto = titulo.find(QStringLiteral("CODIGO_PROTESTO"));
    ASSERT_NE(protesto, nullptr);
    EXPECT_EQ(protesto->NomeColunaAPI(), QStringLiteral("titulocodprotesto"));
    // An unknown key gives nullptr rather than throwing.
    EXPECT_EQ(titulo.find(QStringLiteral("NAO_EXISTE")), nullptr);

    const TDeDadosParaJSON* impressao =
        BillingFieldMap::ListaCamposImpressao()->find(QStringLiteral("TIPO_IMPRESSAO_PLUGBOLETO"));
    ASSERT_NE(impressao, nullptr);
    EXPECT_EQ(impressao->NomeColunaDataSet(), QStringLiteral("TIPO_IMPRESSAO_PLUGBOLETO"));
    EXPECT_EQ(impressao->NomeColunaAPI(), QStringLiteral("TipoImpressao"));
    EXPECT_EQ(impressao->TipoDoCampoJSON(), tpInteger);
}

TEST_F(BillingFieldMapTest, TypedListsCarryKeysAndTypesOnly)
{
    const struct
    {
        const char* name;
        ListaCamposJson* lista;
        QStringList keys;
        QList<TJSONTipoCampo> types;
    } cases[] = {
        {"cedente",
         BillingFieldMap::ListaCamposCedente(),
         {"CedenteRazaoSocial", "CedenteNomeFantasia", "CedenteCPFCNPJ", "CedenteEnderecoLogradouro",
          "CedenteEnderecoNumero", "CedenteEnderecoComplemento", "CedenteEnderecoBairro",
          "CedenteEnderecoCEP", "CedenteEnderecoCidadeIBGE", "CedenteTelefone", "CedenteEmail"},
         QList<TJSONTipoCampo>(11, tpString)},
        {"conta",
         BillingFieldMap::ListaCamposConta(),
         {"ContaCodigoBanco", "ContaAgencia", "ContaAgenciaDV", "ContaNumero", "ContaNumeroDV", "ContaTipo",
          "ContaCodigoBeneficiario", "ContaCodigoEmpresa", "ContaValidacaoAtiva", "ContaImpressaoAtualizada"},
         {tpString, tpString, tpString, tpString, tpString, tpString, tpString, tpString, tpBoolean,
          tpBoolean}},
        {"convenio",
         BillingFieldMap::ListaCamposConvenio(),
         {"ConvenioNumero", "ConvenioDescricao", "ConvenioCarteira", "ConvenioEspecie", "ConvenioPadraoCNAB",
          "ConvenioReiniciarDiariamente", "ConvenioNumeroRemessa", "ConvenioUtilizaVan", "Conta",
          "ConvenioDensidaDeRemessa", "ConvenioApiId", "ConvenioApiKey", "ConvenioApiSecret",
          "ConvenioEstacao", "ConvenioNossoNumeroBanco"},
         {tpString, tpString, tpString, tpString, tpString, tpBoolean, tpString, tpBoolean, tpInteger,
          tpInteger, tpString, tpString, tpString, tpString, tpBoolean}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys(*c.lista), c.keys);
        // In these three lists the key alone names the field: both column names are empty in every
        // entry and only the JSON type changes, for example the last two conta entries are
        // tpBoolean.
        for (int i = 0; i < c.lista->count(); ++i) {
            EXPECT_TRUE(c.lista->objeto(i)->NomeColunaDataSet().isEmpty());
            EXPECT_TRUE(c.lista->objeto(i)->NomeColunaAPI().isEmpty());
            // value(i) avoids reading past c.types if a list has more entries than expected; the
            // key comparison above already reports a length mismatch.
            EXPECT_EQ(c.lista->objeto(i)->TipoDoCampoJSON(), c.types.value(i));
        }
    }
}

TEST(BillingFieldMapLifecycleTest, ReleaseClearsEveryListAndIsSafeToRepeat)
{
    // Release before any build and two builds in a row must both be accepted; the last release
    // below runs on lists that are already null.
    BillingFieldMap::release();
    BillingFieldMap::build();
    BillingFieldMap::build();
    ASSERT_NE(BillingFieldMap::ListaCamposConvenio(), nullptr);
    BillingFieldMap::release();
    EXPECT_EQ(BillingFieldMap::ListaCamposTitulo(), nullptr);
    EXPECT_EQ(BillingFieldMap::ListaCamposImpressao(), nullptr);
    EXPECT_EQ(BillingFieldMap::ListaCamposCedente(), nullptr);
    EXPECT_EQ(BillingFieldMap::ListaCamposConta(), nullptr);
    EXPECT_EQ(BillingFieldMap::ListaCamposConvenio(), nullptr);
    BillingFieldMap::release();
}

TEST(BillingFieldMapLifecycleTest, AnEntryThatCannotBeFetchedDoesNotStopTheRelease)
{
    BillingFieldMap::build();
    ListaCamposJson& titulo = *BillingFieldMap::ListaCamposTitulo();
    // Entry 3 is moved out into a unique_ptr owned by this test. Taking index 3 again throws
    // logic_error rather than out_of_range, so the emptied slot still counts, while 59, one past
    // the last of 59 entries, is out of range.
    const std::unique_ptr<TDeDadosParaJSON> taken = titulo.takeObjeto(3);
    EXPECT_THROW(titulo.takeObjeto(3), std::logic_error);
    EXPECT_THROW(titulo.takeObjeto(59), std::out_of_range);
    // Release must get past the emptied slot and still set the title list to null.
    EXPECT_NO_THROW(BillingFieldMap::release());
    EXPECT_EQ(BillingFieldMap::ListaCamposTitulo(), nullptr);
    // The taken entry stays valid after release because this test owns it; in the title table
    // entry 3 maps to CedenteConvenioNumero.
    EXPECT_EQ(taken->NomeColunaAPI(), QStringLiteral("CedenteConvenioNumero"));
}

} // namespace
} // namespace zarno::payment
