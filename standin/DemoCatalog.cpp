/*
 * Holds fixed catalog tables, each returned by one function as a reference to a function-local
 * static vector built on its first call. Companies, regions, teams, product lines, products and
 * users come as typed rows. Name parts, business words and kinds, cities and order notes come as
 * narrow string literals. The language initialises each static once, even across threads, and it
 * lives until the program exits, so callers may keep the references. Rows come back in the order
 * written here.
 */
#include "DemoCatalog.h"

namespace zarno::standin {

const std::vector<DemoCompany>& DemoCatalog::companies()
{
    // Ids run 1 to 4. A nullptr or std::nullopt leaves that member without a value: the eleventh
    // member is set only for the first company, and the ninth only for the first two.
    static const std::vector<DemoCompany> rows = {
        {1, "Frigorífico Bom Corte Ltda", "BOM CORTE", "12345678000190", "Goiânia", "GO", 1234, "R", 1, true,
         "####.######.####", true, 0.45},
        {2, "Carnes Serra Azul S.A.", "SERRA AZUL", "23456789000101", "Cuiabá", "MT", 456, "E", 0, true,
         nullptr, true, 0.35},
        {3, "Distribuidora Pampa Alimentos Ltda", "PAMPA", "34567890000112", "Porto Alegre", "RS", 2875, "R",
         std::nullopt, true, nullptr, false, 0.17},
        {4, "Frigorífico Novo Horizonte Eireli", "NOVO HORIZONTE", "45678901000123", "Rio Verde", "GO", 3310,
         nullptr, std::nullopt, false, nullptr, false, 0.03},
    };
    return rows;
}

const std::vector<DemoRegion>& DemoCatalog::regions()
{
    // Eight regions with ids 1 to 8. The two-letter code in the third place is not unique: MT and
    // RS each appear twice.
    static const std::vector<DemoRegion> rows = {
        {1, "GOIÂNIA E REGIÃO METROPOLITANA", "GO"},
        {2, "ENTORNO DO DISTRITO FEDERAL", "DF"},
        {3, "TRIÂNGULO MINEIRO", "MG"},
        {4, "NORTE DE MATO GROSSO", "MT"},
        {5, "SUL DE MATO GROSSO", "MT"},
        {6, "SERRA GAÚCHA", "RS"},
        {7, "GRANDE PORTO ALEGRE", "RS"},
        {8, "EXPORTAÇÃO", "EX"},
    };
    return rows;
}

const std::vector<DemoTeam>& DemoCatalog::teams()
{
    // Seven teams. Their third values are only 1, 2 and 3, and four teams carry 2.
    static const std::vector<DemoTeam> rows = {
        {1, "EQUIPE VAREJO CAPITAL", 2}, {2, "EQUIPE ATACADO", 2}, {3, "EQUIPE FOOD SERVICE", 2},
        {4, "EQUIPE INTERIOR", 2},       {5, "EQUIPE GOIÁS", 1},   {6, "EQUIPE EXPORTAÇÃO", 1},
        {7, "EQUIPE PAMPA", 3},
    };
    return rows;
}

const std::vector<DemoLine>& DemoCatalog::lines()
{
    // Nine lines with ids 1 to 9. The second value does not follow the id order (the eighth line
    // carries 110 and the ninth 15), so code that needs it ordered must sort.
    static const std::vector<DemoLine> rows = {
        {1, 1, "TRASEIRO", "TRS"},
        {2, 2, "DIANTEIRO", "DIA"},
        {3, 3, "PONTA DE AGULHA", "PAG"},
        {4, 5, "MIÚDOS", "MIU"},
        {5, 7, "CORTES ESPECIAIS", "ESP"},
        {6, 10, "CARCAÇA COM OSSO", "CCO"},
        {7, 12, "CONGELADOS EXPORTAÇÃO", "EXP"},
        {8, 110, "SUBPRODUTOS", "SUB"},
        {9, 15, "EMBUTIDOS", "EMB"},
    };
    return rows;
}

const std::vector<DemoProduct>& DemoCatalog::products()
{
    // 36 products. The rows are not sorted by their first value: 1011 comes before 1010, and the
    // 3000s sit between the 1000s and the 2000s. Each third value is the id of a row of lines(),
    // from 1 to 8; no product carries 9.
    static const std::vector<DemoProduct> rows = {
        {1001, "PICANHA BOVINA RESFRIADA", 1, 1, "DES", 45, 18.0, 12, 8},
        {1002, "ALCATRA COMPLETA RESFRIADA", 1, 1, "DES", 45, 22.5, 6, 6},
        {1003, "CONTRA FILÉ RESFRIADO", 1, 1, "DES", 45, 20.0, 5, 7},
        {1004, "FILÉ MIGNON RESFRIADO", 1, 1, "DES", 45, 15.0, 8, 5},
        {1005, "COXÃO MOLE RESFRIADO", 1, 1, "DES", 45, 25.0, 3, 6},
        {1006, "COXÃO DURO RESFRIADO", 1, 1, "DES", 45, 24.0, 3, 4},
        {1007, "PATINHO RESFRIADO", 1, 1, "DES", 45, 23.0, 5, 5},
        {1008, "LAGARTO RESFRIADO", 1, 1, "DES", 45, 21.0, 6, 3},
        {1009, "MAMINHA RESFRIADA", 1, 1, "DES", 45, 16.0, 10, 3},
        {1011, "TRASEIRO DESOSSADO KIT", 1, 4, "DES", 45, 30.0, 9, 3},
        {1010, "FRALDINHA RESFRIADA", 3, 1, "DES", 45, 17.0, 10, 3},
        {3001, "COSTELA JANELA", 3, 1, "DES", 30, 24.0, 2, 5},
        {3002, "COSTELA MINGA", 3, 1, "DES", 30, 22.0, 4, 3},
        {2001, "ACÉM RESFRIADO", 2, 1, "DES", 45, 26.0, 4, 6},
        {2002, "PALETA RESFRIADA", 2, 1, "DES", 45, 27.0, 3, 5},
        {2003, "PEITO BOVINO RESFRIADO", 2, 1, "DES", 45, 25.0, 3, 4},
        {2004, "CUPIM RESFRIADO", 2, 1, "DES", 45, 19.0, 6, 3},
        {2005, "MÚSCULO DIANTEIRO", 2, 1, "DES", 45, 24.0, 5, 4},
        {2006, "PESCOÇO BOVINO", 2, 1, "DES", 45, 22.0, 4, 2},
        {501, "FÍGADO BOVINO CONGELADO", 4, 3, "MIU", 365, 20.0, 8, 3},
        {502, "CORAÇÃO BOVINO CONGELADO", 4, 3, "MIU", 365, 18.0, 10, 2},
        {503, "RABADA CONGELADA", 4, 3, "MIU", 365, 15.0, 12, 2},
        {504, "LÍNGUA BOVINA CONGELADA", 4, 3, "MIU", 365, 16.0, 10, 2},
        {505, "BUCHO BOVINO CONGELADO", 4, 3, "MIU", 365, 20.0, 6, 1},
        {7001, "T-BONE PORCIONADO", 5, 2, "DES", 30, 10.0, 20, 2},
        {7002, "PRIME RIB PORCIONADO", 5, 2, "DES", 30, 12.0, 16, 1},
        {7003, "TOMAHAWK PORCIONADO", 5, 2, "DES", 30, 12.0, 10, 1},
        {100101, "QUARTO TRASEIRO C/ OSSO (PISTOLA)", 6, 4, "CCO", 15, 95.0, 1, 4},
        {100102, "QUARTO DIANTEIRO C/ OSSO", 6, 5, "CCO", 15, 80.0, 1, 3},
        {100103, "PONTA DE AGULHA C/ OSSO", 6, 6, "CCO", 15, 45.0, 1, 2},
        {100104, "TRASEIRO SERROTE C/ OSSO", 6, 4, "CCO", 15, 110.0, 1, 2},
        {12001, "CONTRA FILÉ CONGELADO EXPORTAÇÃO", 7, 1, "DES", 730, 27.2, 8, 3},
        {12002, "ALCATRA CONGELADA EXPORTAÇÃO", 7, 1, "DES", 730, 27.2, 6, 2},
        {12003, "MIOLO DA ALCATRA CONGELADO EXPORTAÇÃO", 7, 1, "DES", 730, 27.2, 8, 1},
        {11001, "RETALHO BOVINO CONGELADO", 8, 9, "IND", 365, 25.0, 1, 2},
        {11002, "SEBO BOVINO", 8, 9, "IND", 180, 25.0, 1, 1},
    };
    return rows;
}

const std::vector<DemoUser>& DemoCatalog::users()
{
    // Seven users. The third member is false only for the fifth user, and std::nullopt leaves the
    // fourth member empty for the fifth and sixth. The seventh member is true only for the first
    // and last users, the ninth only for the last, and {} gives an empty list.
    static const std::vector<DemoUser> rows = {
        {"ZARNO", "ADMINISTRADOR DO SISTEMA", true, 1, {}, {1, 2, 3, 4, 5, 6, 7}, true, {}, false},
        {"MARIA", "MARIA APARECIDA SOUZA", true, 0, {1, 2, 6}, {1, 2, 5}, false, {1, 2, 3}, false},
        {"JOAO", "JOÃO CARLOS PEREIRA", true, 0, {}, {}, false, {1, 2}, false},
        {"ANA", "ANA PAULA LIMA", true, 1, {}, {3, 4, 6, 7}, false, {1, 2, 3, 4}, false},
        {"CARLOS", "CARLOS EDUARDO ROCHA", false, std::nullopt, {}, {2}, false, {1, 2}, false},
        {"BEATRIZ", "BEATRIZ FERREIRA", true, std::nullopt, {3, 4}, {1}, false, {1, 3}, false},
        {"PEDRO", "PEDRO HENRIQUE ALVES", true, 1, {}, {}, true, {}, true},
    };
    return rows;
}

const std::vector<const char*>& DemoCatalog::firstNames()
{
    // Twenty entries. Like the other text lists, these are narrow literals with accented letters,
    // so their bytes are those of the source file's encoding and must be converted with that
    // encoding.
    static const std::vector<const char*> rows = {"JOSÉ",       "ANTÔNIO", "FRANCISCO", "PAULO",   "LUIZ",
                                                  "MARCOS",     "RAFAEL",  "GILMAR",    "ADEMIR",  "VALDECI",
                                                  "SEBASTIÃO",  "EDSON",   "RONALDO",   "CLÁUDIO", "JOSIAS",
                                                  "WELLINGTON", "DIRCEU",  "ODAIR",     "NELSON",  "ÍTALO"};
    return rows;
}

const std::vector<const char*>& DemoCatalog::surnames()
{
    // Twenty entries, as many as firstNames().
    static const std::vector<const char*> rows = {"SILVA",    "SANTOS",  "OLIVEIRA", "SOUZA",    "RODRIGUES",
                                                  "FERREIRA", "ALVES",   "PEREIRA",  "LIMA",     "GOMES",
                                                  "COSTA",    "RIBEIRO", "MARTINS",  "CARVALHO", "ARAÚJO",
                                                  "MELO",     "BARBOSA", "CARDOSO",  "ROCHA",    "CONCEIÇÃO"};
    return rows;
}

const std::vector<const char*>& DemoCatalog::businessWords()
{
    // Twenty entries, against ten in businessKinds().
    static const std::vector<const char*> rows = {
        "BOI GORDO",   "SÃO JORGE", "BOA VISTA",     "PRIMAVERA",  "DO VALE",    "TRÊS IRMÃOS", "NOVA ERA",
        "SANTA LUZIA", "BOM PREÇO", "DO PRODUTOR",   "PANTANAL",   "CERRADO",    "ESTRELA",     "PLANALTO",
        "SERRANO",     "AURORA",    "SÃO FRANCISCO", "DOIS ASSES", "BELA VISTA", "GRANDE RIO"};
    return rows;
}

const std::vector<const char*>& DemoCatalog::businessKinds()
{
    static const std::vector<const char*> rows = {"SUPERMERCADO",
                                                  "AÇOUGUE",
                                                  "CASA DE CARNES",
                                                  "CHURRASCARIA",
                                                  "RESTAURANTE",
                                                  "MERCEARIA",
                                                  "DISTRIBUIDORA DE ALIMENTOS",
                                                  "ATACADÃO",
                                                  "HOTEL",
                                                  "FRIGORÍFICO"};
    return rows;
}

const std::vector<const char*>& DemoCatalog::cities()
{
    // Fifteen entries, each a city, a slash and a two-letter state, so splitting on the last '/'
    // gives both parts. SP is the one state here that no row of regions() carries.
    static const std::vector<const char*> rows = {
        "Goiânia/GO",       "Anápolis/GO",        "Brasília/DF",     "Luziânia/GO",     "Uberlândia/MG",
        "Uberaba/MG",       "Sinop/MT",           "Sorriso/MT",      "Rondonópolis/MT", "Cuiabá/MT",
        "Caxias do Sul/RS", "Bento Gonçalves/RS", "Porto Alegre/RS", "Canoas/RS",       "Santos/SP"};
    return rows;
}

const std::vector<const char*>& DemoCatalog::orderNotes()
{
    // Ten notes of free text; besides accented letters, they hold a degree sign and a long dash,
    // which are also outside ASCII.
    static const std::vector<const char*> rows = {
        "Entregar até as 10h.",
        "Cliente exige nota fiscal na entrega.",
        "Receber somente com temperatura abaixo de 7 °C.",
        "Descarregar na doca 2; portaria pelos fundos.",
        "Pagamento antecipado confirmado pelo financeiro.",
        "Não aceitar devolução sem laudo.",
        "Conferir lacre com o motorista na chegada.",
        "Entrega agendada com o comprador Sr. Valdir.",
        "Pedido de reposição — prioridade alta.",
        "Separar caixas por produto no palete.",
    };
    return rows;
}

} // namespace zarno::standin
