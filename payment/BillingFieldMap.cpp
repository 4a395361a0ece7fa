/*
 * Builds and keeps the five billing field lists from constant tables. The title and printing
 * tables key each entry by its data set column and give the mapping that column, its API name and
 * its type; the beneficiary, account and agreement tables key by API name and give the mapping
 * only a type. The lists live in one function-local array that build() fills and release()
 * empties, and the accessors read the same array.
 */
#include "BillingFieldMap.h"

#include <array>
#include <memory>

namespace zarno::payment {

namespace {

// Title fields: the key is the data set column, which may be empty.
struct CampoTitulo
{
    // The data set column, used both as the list key and as the mapping's column; an empty text
    // marks an API field with no source column.
    const char* coluna;
    const char* api;
    TJSONTipoCampo tipo;
};

// Beneficiary, account and agreement fields: keyed by the API name; the mapping carries only the
// type.
struct CampoTipado
{
    // The API name, used only as the list key; the mapping gets an empty column and API name.
    const char* chave;
    TJSONTipoCampo tipo;
};

// Table order becomes list order. The many entries with an empty column all share the empty key,
// so indexOf("") on this list finds only the first of them, TituloCodDesconto.
const CampoTitulo kCamposTitulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "TituloCodDesconto2", tpString},
    {"", "TituloDataDesconto2", tpString},
    {"", "TituloValorDescontoTaxa2", tpString},
    {"", "TituloCodigoJuros", tpString},
    {"", "TituloDataJuros", tpString},
    {"", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "TituloValorMultaTaxa", tpString},
    {"CODIGO_PROTESTO", "titulocodprotesto", tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "TituloCodBaixaDevolucao", tpString},
    {"", "TituloPrazoBaixa", tpString},
    {"", "TituloSacadorAvalista", tpString},
    {"", "TituloSacadorAvalistaEndereco", tpString},
    {"", "TituloSacadorAvalistaCidade", tpString},
    {"", "TituloSacadorAvalistaCEP", tpString},
    {"", "TituloSacadorAvalistaUF", tpString},
    {"", "TituloInscricaoSacadorAvalista", tpString},
    {"", "TituloEmissaoBoleto", tpString},
    {"", "TituloCategoria", tpString},
    {"", "TituloPostagemBoleto", tpString},
    {"", "TituloCodEmissaoBloqueto", tpString},
    {"", "TituloOutrosAcrescimos", tpString},
    {"", "TituloInformacoesAdicionais", tpString},
    {"", "TituloInstrucoes", tpString},
    {"", "TituloParcela", tpString},
    {"", "TituloVariacaoCarteira", tpString},
    {"", "TituloCodigoReferencia", tpString},
    {"", "TituloTipoCobranca", tpString},
    {"hibrido", "hibrido", tpBoolean},
};

// Uses the title shape, so its mapping carries column and API name, unlike the three typed tables
// below.
const CampoTitulo kCamposImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger},
};

const CampoTipado kCamposCedente[] = {
    {"CedenteRazaoSocial", tpString},
    {"CedenteNomeFantasia", tpString},
    {"CedenteCPFCNPJ", tpString},
    {"CedenteEnderecoLogradouro", tpString},
    {"CedenteEnderecoNumero", tpString},
    {"CedenteEnderecoComplemento", tpString},
    {"CedenteEnderecoBairro", tpString},
    {"CedenteEnderecoCEP", tpString},
    {"CedenteEnderecoCidadeIBGE", tpString},
    {"CedenteTelefone", tpString},
    {"CedenteEmail", tpString},
};

const CampoTipado kCamposConta[] = {
    {"ContaCodigoBanco", tpString},        {"ContaAgencia", tpString},
    {"ContaAgenciaDV", tpString},          {"ContaNumero", tpString},
    {"ContaNumeroDV", tpString},           {"ContaTipo", tpString},
    {"ContaCodigoBeneficiario", tpString}, {"ContaCodigoEmpresa", tpString},
    {"ContaValidacaoAtiva", tpBoolean},    {"ContaImpressaoAtualizada", tpBoolean},
};

const CampoTipado kCamposConvenio[] = {
    {"ConvenioNumero", tpString},
    {"ConvenioDescricao", tpString},
    {"ConvenioCarteira", tpString},
    {"ConvenioEspecie", tpString},
    {"ConvenioPadraoCNAB", tpString},
    {"ConvenioReiniciarDiariamente", tpBoolean},
    {"ConvenioNumeroRemessa", tpString},
    {"ConvenioUtilizaVan", tpBoolean},
    {"Conta", tpInteger},
    {"ConvenioDensidaDeRemessa", tpInteger},
    {"ConvenioApiId", tpString},
    {"ConvenioApiKey", tpString},
    {"ConvenioApiSecret", tpString},
    {"ConvenioEstacao", tpString},
    {"ConvenioNossoNumeroBanco", tpBoolean},
};

// Each enumerator indexes the array in listas(); QuantidadeListas is its size.
enum Lista
{
    Titulo,
    Impressao,
    Cedente,
    Conta,
    Convenio,
    QuantidadeListas
};

// Created on first call and kept until program exit; a slot is null until build() fills it and
// again after release().
std::array<std::unique_ptr<ListaCamposJson>, QuantidadeListas>& listas()
{
    static std::array<std::unique_ptr<ListaCamposJson>, QuantidadeListas> instance;
    return instance;
}

// Chosen over the overload below by the table's element type; N comes from the array, so every
// table entry is added.
template <size_t N> std::unique_ptr<ListaCamposJson> criarLista(const CampoTitulo (&campos)[N])
{
    auto lista = std::make_unique<ListaCamposJson>();
    for (const CampoTitulo& campo : campos) {
        // The same text serves as the key and as the mapping's column, so a lookup by column finds
        // its own mapping.
        const QString coluna = QString::fromLatin1(campo.coluna);
        lista->add(coluna,
                   std::make_unique<TDeDadosParaJSON>(coluna, QString::fromLatin1(campo.api), campo.tipo));
    }
    return lista;
}

template <size_t N> std::unique_ptr<ListaCamposJson> criarLista(const CampoTipado (&campos)[N])
{
    auto lista = std::make_unique<ListaCamposJson>();
    for (const CampoTipado& campo : campos) {
        // The key carries the API name; the mapping's column and API name stay empty.
        lista->add(QString::fromLatin1(campo.chave),
                   std::make_unique<TDeDadosParaJSON>(QString(), QString(), campo.tipo));
    }
    return lista;
}

} // namespace

// Fills the slots in enumerator order, each list complete before the next is created.
void BillingFieldMap::build()
{
    // Releasing first frees every mapping of a map built earlier before the new lists take the
    // slots.
    release();
    auto& l = listas();
    l[Titulo] = criarLista(kCamposTitulo);
    l[Impressao] = criarLista(kCamposImpressao);
    l[Cedente] = criarLista(kCamposCedente);
    l[Conta] = criarLista(kCamposConta);
    l[Convenio] = criarLista(kCamposConvenio);
}

void BillingFieldMap::release() noexcept
{
    // Empty slots are skipped, so a call before build() or a second call does nothing.
    for (auto& lista : listas()) {
        if (lista) {
            // Frees the mappings explicitly before the list goes; the list's destructor then finds
            // it empty.
            lista->liberar();
            lista.reset();
        }
    }
}

// Answers nullptr while the slot is empty; the list stays owned by the array.
ListaCamposJson* BillingFieldMap::ListaCamposTitulo()
{
    return listas()[Titulo].get();
}

ListaCamposJson* BillingFieldMap::ListaCamposImpressao()
{
    return listas()[Impressao].get();
}

ListaCamposJson* BillingFieldMap::ListaCamposCedente()
{
    return listas()[Cedente].get();
}

ListaCamposJson* BillingFieldMap::ListaCamposConta()
{
    return listas()[Conta].get();
}

ListaCamposJson* BillingFieldMap::ListaCamposConvenio()
{
    return listas()[Convenio].get();
}

} // namespace zarno::payment
