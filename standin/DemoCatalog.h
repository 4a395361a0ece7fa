#pragma once
// The fixed reference data of the demo database: companies and their parameters, sales regions
// and teams, product lines and the product catalogue of a beef packer, the users with what each
// may see, and the word lists names are drawn from. Plain tables; the generator reads them.

#include <optional>
#include <vector>

namespace zarno::standin {

struct DemoCompany
{
    int code;
    const char* razaoSocial;
    const char* nomeFantasia;
    const char* cnpj;
    const char* cidade;
    const char* uf;
    int sif;
    // Order-entry filter: "R" region mode, anything else team mode; null: no parameters row.
    const char* filtroDigitacaoPedido;
    std::optional<int> exibeProdExpedicao;
    bool hasParameters;
    const char* mascaraRastreabilidade; // null: codes printed as they are
    bool hasLogo;
    double orderShare; // share of the orders
};

struct DemoRegion
{
    int id;
    const char* nome;
    const char* uf;
};

struct DemoTeam
{
    int id;
    const char* descricao;
    int company;
};

struct DemoLine
{
    int id;
    int code;
    const char* descricao;
    const char* sigla;
};

struct DemoProduct
{
    int code;
    const char* descricao;
    int line;                      // DemoLine::id
    int tipoPeca;                  // 4: hindquarter pieces, box number rewritten by the analytic report
    const char* tipoClassificacao; // "CCO": carcass quarters with bone, traced through quartering
    int diasValidade;              // shelf life
    double pesoCaixa;              // nominal box weight, kg
    int pecasCaixa;                // pieces per box
    double weight;                 // how often it is ordered, relative
};

struct DemoUser
{
    const char* userName;
    const char* nome;
    bool hasEmployeeRecord;
    std::optional<int> visualizarRegioes;
    std::vector<int> regions;
    std::vector<int> teams;
    bool allCompanies;
    std::vector<int> companies;
    bool locked;
};

class DemoCatalog
{
public:
    static const std::vector<DemoCompany>& companies();
    static const std::vector<DemoRegion>& regions();
    static const std::vector<DemoTeam>& teams();
    static const std::vector<DemoLine>& lines();
    static const std::vector<DemoProduct>& products();
    static const std::vector<DemoUser>& users();

    static const std::vector<const char*>& firstNames();
    static const std::vector<const char*>& surnames();
    static const std::vector<const char*>& businessWords();
    static const std::vector<const char*>& businessKinds();
    static const std::vector<const char*>& cities();
    static const std::vector<const char*>& orderNotes();
};

} // namespace zarno::standin
