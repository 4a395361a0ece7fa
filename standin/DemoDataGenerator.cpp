/*
 * Builds a demo database in an open SQLite connection. It creates the schema sections from
 * HostSchema, then writes the fixed reference data from DemoCatalog, then generates random people,
 * shelves and shipments, and ends with indexes, views and ANALYZE. Builder holds a DemoRandom
 * seeded from the options, one SqlInserter per target table and one counter per id sequence. Each
 * write step fills lookups that later steps read: company shares, teams, cumulative product
 * weights, customers, agents, drivers and the shelf item count. The steps must therefore run in
 * build()'s order. DemoDataGenerator wraps the whole build in one transaction, and generateFile
 * builds in a side file that it renames into place only on success.
 */
#include "DemoDataGenerator.h"

#include "DemoCatalog.h"
#include "DemoRandom.h"
#include "HostSchema.h"
#include "ServerAccounts.h"
#include "SqlInserter.h"
#include "platform/db/DatabaseError.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <unordered_map>
#include <vector>

namespace zarno::standin {

namespace {

using db::DatabaseError;

// Role created once in writeUsers and granted to every catalogue user.
constexpr const char* kRole = "ZARNO_USER";
// Day zero of the host's serial dates, so dayNumber(kDayZero) is 0 and the next day is 1.
const QDate kDayZero(1899, 12, 30);

// --- Dates as the host stores them: day counts since 30/12/1899 ------------------------------

int dayNumber(const QDate& date)
{
    // Signed count, so dates before day zero give negative numbers.
    return static_cast<int>(kDayZero.daysTo(date));
}

// Date-time as a fractional day number, e.g. at(100, 43200) is 100.5, noon of day 100.
double at(int day, int secondsOfDay)
{
    return day + secondsOfDay / 86400.0;
}

// Only the first character of format is tested: anything starting with 'D' gives day-month-year
// and anything else year-month-day. For day 5 of month 3 in a year ending in 24, this gives 050324
// or 240305.
std::string dateDigits(int day, const char* format)
{
    const QDate date = kDayZero.addDays(day);
    // Three two-digit fields need seven bytes with the terminator; year % 100 keeps the year to
    // two digits.
    char text[16];
    if (format[0] == 'D') // DDMMYY
        std::snprintf(text, sizeof text, "%02d%02d%02d", date.day(), date.month(), date.year() % 100);
    else // YYMMDD
        std::snprintf(text, sizeof text, "%02d%02d%02d", date.year() % 100, date.month(), date.day());
    return text;
}

// Rounds to three decimals, i.e. whole grams: 12.34567 kg becomes 12.346.
double grams(double kilograms)
{
    return std::round(kilograms * 1000.0) / 1000.0;
}

// Runs SQL that returns no rows needed here. On failure it prefers sqlite3_exec's own message over
// sqlite3_errmsg, frees that message before throwing, and passes the failing SQL along with the
// DatabaseError.
void exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw DatabaseError(DatabaseError::Category::Database, text, sql);
    }
}

// A small 24-bit BMP: the logo a company keeps in ZARNO_FIS.EMPRESA.LOGOTIPO.
std::vector<unsigned char> logoBitmap(int company)
{
    // Pixel data starts right after the 54-byte header: 14 bytes of file header plus a 40-byte
    // info header.
    const int width = 120;
    const int height = 40;
    // Rows are padded to a multiple of 4 bytes; 120 * 3 = 360 is already one, so rowBytes is 360,
    // pixelBytes 14400 and fileBytes 14454.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = rowBytes * height;
    const std::uint32_t fileBytes = 54 + pixelBytes;
    std::vector<unsigned char> bmp(fileBytes, 0);
    // Writes v little-endian, as the BMP format requires.
    auto put32 = [&bmp](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, fileBytes);
    put32(10, 54);
    put32(14, 40);
    // A positive height means rows are stored bottom-up; the compression field at offset 30 stays
    // zero for uncompressed RGB.
    put32(18, width);
    put32(22, height);
    // Planes at offset 26 must be 1, and 24 bits per pixel goes at offset 28.
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, pixelBytes);
    // Company 1 gets a reddish pattern and every other company a bluish one.
    const unsigned char red = static_cast<unsigned char>(company == 1 ? 170 : 30);
    const unsigned char blue = static_cast<unsigned char>(company == 1 ? 30 : 150);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &bmp[54 + y * rowBytes + x * 3];
            // A checkerboard of 10x10 squares: band squares take the company colour and the rest
            // are white.
            const bool band = (x / 10 + y / 10) % 2 == 0;
            p[0] = band ? blue : 255; // BMP pixels are blue, green, red
            p[1] = band ? 40 : 255;
            p[2] = band ? red : 255;
        }
    }
    return bmp;
}

// Kept so that writeOrder can pick a customer by index and default the order's region to the
// customer's.
struct Customer
{
    int code;
    int region;
};

struct PcpItem
{
    int id;
    std::string rastreabilidade; // empty: none recorded
};

// Open slaughter lot for one company and day; nextSequence numbers the REGISTRO_ABATE rows added
// to it, starting at 1.
struct SlaughterLot
{
    int id;
    int nextSequence;
};

// Values for one ZARNO_PCP.LOTE_ENTRADA row, collected before writing. product is a 0-based index
// into DemoCatalog::products() and is written plus one. The optional members are the columns a lot
// may lack.
struct EntryLot
{
    int product;
    // One of 'P', 'E' or 'R', drawn in entryLot.
    char origem;
    std::int64_t numeroLote;
    std::optional<double> dataImpressa;
    double dataEtiqueta;
    std::optional<double> dataAbate;
    double dataValidade;
    std::int64_t quantidade;
    double peso;
    std::optional<double> pesoPadraoReal;
    std::optional<double> taraTotal;
    std::optional<int> itemTabelaPcp;
    // Set only for carcass products; when set, writeLotItem also writes a slaughter record and a
    // QUARTEIO row.
    bool quartered;
};

// One box on an order item, i.e. one ZARNO_VEN.ITEM_PEDIDO_LOTE row. An empty numeroCaixa is
// written as an empty string, and a present entry adds a LOTE_ENTRADA row.
struct LotItem
{
    int product;
    std::string numeroCaixa;
    std::int64_t quantidade;
    double peso;
    // Whole day number; dataMovimentacao, by contrast, carries a time of day as a fraction.
    double dataProducao;
    double dataMovimentacao;
    std::optional<int> itemPrateleira;
    std::optional<EntryLot> entry;
};

class Builder
{
public:
    // Only a reference to options is kept, so the Builder must not outlive them; generate keeps it
    // inside its own scope.
    Builder(sqlite3* db, const DemoOptions& options) : m_db(db), m_options(options), m_rng(options.seed) {}

    // Tables must exist before openInserters builds INSERT statements for them. writeShipments
    // depends on the customers, agents, drivers, shelf items, product weights and company shares
    // written before it. Indexes and views follow the bulk inserts, and ANALYZE runs last so its
    // statistics cover the finished data and indexes.
    void build()
    {
        HostSchema::run(m_db, HostSchema::Section::Tables);
        HostSchema::run(m_db, HostSchema::Section::Seed);
        openInserters();
        writeCompanies();
        writeRegionsTeamsLines();
        writeProducts();
        writeUsers();
        writePeople();
        writeShelves();
        writeShipments();
        HostSchema::run(m_db, HostSchema::Section::Indexes);
        HostSchema::run(m_db, HostSchema::Section::Views);
        exec(m_db, "ANALYZE");
    }

    // One entry per opened inserter, keyed by table name, including tables that received no rows.
    std::map<std::string, std::int64_t> rowCounts() const
    {
        std::map<std::string, std::int64_t> counts;
        for (const auto& entry : m_inserters)
            counts[entry.first] = entry.second->rowsInserted();
        return counts;
    }

private:
    // map::at throws std::out_of_range for a name that openInserters did not register.
    SqlInserter& table(const std::string& name) { return *m_inserters.at(name); }

    // Each entry pairs a table with its column list; the SQL placeholders are derived from the
    // list.
    void openInserters()
    {
        static const std::pair<const char*, const char*> inserts[] = {
            {"ZARNO_FIS.EMPRESA",
             "(CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, CIDADE, UF, SIF, LOGOTIPO)"},
            {"ZARNO_VEN.PARAMETROS", "(CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, EXIBE_PROD_EXPEDICAO)"},
            {"ZARNO_PCP.PARAMETROS", "(CODIGO_EMPRESA, MASCARA_RASTREABILIDADE)"},
            {"ZARNO_FIN.REGIAO_VENDA", "(SEQUENCIAL_REGIAO_VENDA, NOME, UF)"},
            {"ZARNO_VEN.EQUIPE_VENDA", "(ID_EQUIPE_VENDA, DESCRICAO, CODIGO_EMPRESA)"},
            {"ZARNO_VEN.LINHA", "(SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO, SIGLA)"},
            {"ZARNO_VEN.PRODUTO",
             "(SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, TIPO_PECA,"
             " TIPO_CLASSIFICACAO, UNIDADE, DIAS_VALIDADE, PESO_PADRAO)"},
            {"ZARNO.USUARIO", "(USERNAME, NOME, ACESSO_TODAS_EMPRESAS, ATIVO)"},
            {"ZARNO.USUARIO_EMPRESA", "(USERNAME, CODIGO_EMPRESA)"},
            {"ZARNO_RH.FUNCIONARIO",
             "(CODIGO_FUNCIONARIO, NOME, USERNAME, CODIGO_EMPRESA, FUNCAO, VISUALIZAR_REGIOES)"},
            {"ZARNO_FIN.REGIAO_USUARIO", "(SEQUENCIAL_REGIAO_VENDA, USUARIO)"},
            {"ZARNO_VEN.EQUIPE_VENDA_USUARIO", "(ID_EQUIPE_VENDA, USERNAME)"},
            {"ZARNO_FIN.CLIENTE", "(CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ_CPF, CIDADE, UF,"
                                  " SEQUENCIAL_REGIAO_VENDA)"},
            {"ZARNO_FIN.REPRESENTANTE", "(CODIGO_REPRESENTANTE, RAZAO_SOCIAL, CIDADE, UF)"},
            {"ZARNO_PCP.PRATELEIRA", "(ID_PRATELEIRA, CODIGO_EMPRESA, CORREDOR, NUMERO_PRATELEIRA)"},
            {"ZARNO_PCP.ITEM_PRATELEIRA", "(ID_ITEM_PRATELEIRA, ID_PRATELEIRA, NIVEL, POSICAO)"},
            {"ZARNO_VEN.ROMANEIO", "(SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, PLACA_VEICULO, NUMERO_LACRE,"
                                   " NUMERO_CONTAINER, CODIGO_MOTORISTA, SEQUENCIAL_REGIAO_VENDA)"},
            {"ZARNO_VEN.PEDIDO",
             "(SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,"
             " SEQUENCIAL_REGIAO_VENDA, ID_EQUIPE_VENDA, SEQUENCIAL_ROMANEIO, DATA_EMISSAO,"
             " DATA_FATURAMENTO, OBSERVACAO)"},
            {"ZARNO_VEN.ITEM_PEDIDO",
             "(SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE,"
             " PESO, PRECO_UNITARIO)"},
            {"ZARNO_VEN.ITEM_PEDIDO_LOTE",
             "(ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO,"
             " NUMERO_CAIXA, QUANTIDADE, PESO, DATA_PRODUCAO, DATA_MOVIMENTACAO,"
             " ID_ITEM_PRATELEIRA)"},
            {"ZARNO_PCP.TABELA_PCP", "(ID_TABELA_PCP, CODIGO_EMPRESA, DESCRICAO, DATA)"},
            {"ZARNO_PCP.ITEM_TABELA_PCP",
             "(ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, RASTREABILIDADE)"},
            {"ZARNO_PCP.LOTE_ENTRADA",
             "(ID_LOTE_ENTRADA, CODIGO_EMPRESA, NUMERO_LOTE, ORIGEM, SEQUENCIAL_PRODUTO,"
             " ID_ITEM_PEDIDO_LOTE, ID_ITEM_TABELA_PCP, DATA_IMPRESSA, DATA_ETIQUETA,"
             " DATA_ABATE, DATA_VALIDADE, QUANTIDADE, PESO, PESO_PADRAO_REAL, TARA_TOTAL)"},
            {"ZARNO_PCP.QUARTEIO",
             "(ID_QUARTEIO, ID_LOTE_ENTRADA, ID_REGISTRO_ABATE, SEQUENCIAL_PRODUTO, DATA_QUARTEIO)"},
            {"ZARNO_PEC.LOTE_ABATE", "(ID_LOTE_ABATE, CODIGO_EMPRESA, NUMERO_LOTE, DATA_ABATE, RASTREADO)"},
            {"ZARNO_PEC.REGISTRO_ABATE",
             "(ID_REGISTRO_ABATE, ID_LOTE_ABATE, DATA_ABATE, SEQUENCIA, PESO_CARCACA)"},
            {"ZARNO_MAT.NOTA_SAIDA", "(ID_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, SEQUENCIAL_PEDIDO,"
                                     " SEQUENCIAL_ROMANEIO, DATA_EMISSAO, VALOR_TOTAL)"},
        };
        for (const auto& [name, columns] : inserts) {
            const std::string cols(columns);
            // The number of placeholders is the comma count plus one: "(USERNAME, CODIGO_EMPRESA)"
            // has one comma, giving "?1, ?2". A column name containing a comma would break this
            // count.
            const int count = static_cast<int>(std::count(cols.begin(), cols.end(), ',')) + 1;
            std::string values;
            for (int i = 1; i <= count; ++i)
                values += (i > 1 ? ", ?" : "?") + std::to_string(i);
            // The whole name is quoted as one identifier, so "ZARNO_FIS.EMPRESA" names a single
            // table with a dot in it rather than a table in a schema.
            m_inserters[name] = std::make_unique<SqlInserter>(
                m_db, "INSERT INTO \"" + std::string(name) + "\" " + cols + " VALUES (" + values + ")");
        }
    }

    // --- Reference data ------------------------------------------------------------------------

    void writeCompanies()
    {
        // Companies without a logo get an empty byte vector in LOGOTIPO.
        for (const DemoCompany& c : DemoCatalog::companies()) {
            table("ZARNO_FIS.EMPRESA")
                .row(c.code, c.razaoSocial, c.nomeFantasia, c.cnpj, c.cidade, c.uf, c.sif,
                     c.hasLogo ? logoBitmap(c.code) : std::vector<unsigned char>());
            // Both parameter tables are written only together and only when hasParameters is set;
            // the filter and the mask may be null.
            if (c.hasParameters) {
                table("ZARNO_VEN.PARAMETROS").row(c.code, c.filtroDigitacaoPedido, c.exibeProdExpedicao);
                table("ZARNO_PCP.PARAMETROS").row(c.code, c.mascaraRastreabilidade);
            }
            // Shares are appended in catalogue order, so an index drawn from them in
            // writeShipments maps straight back to companies()[index].
            m_companyShares.push_back(c.orderShare);
        }
    }

    void writeRegionsTeamsLines()
    {
        for (const DemoRegion& r : DemoCatalog::regions())
            table("ZARNO_FIN.REGIAO_VENDA").row(r.id, r.nome, r.uf);
        for (const DemoTeam& t : DemoCatalog::teams()) {
            table("ZARNO_VEN.EQUIPE_VENDA").row(t.id, t.descricao, t.company);
            // Groups team ids by company for teamOf; a company with no team gets no key.
            m_teamsByCompany[t.company].push_back(t.id);
        }
        for (const DemoLine& l : DemoCatalog::lines())
            table("ZARNO_VEN.LINHA").row(l.id, l.code, l.descricao, l.sigla);
    }

    // SEQUENCIAL_PRODUTO is catalogue position plus one, and every product index elsewhere in
    // Builder is 0-based and written plus one. The unit is always "KG", and PESO_PADRAO takes the
    // nominal box weight.
    void writeProducts()
    {
        const auto& products = DemoCatalog::products();
        double total = 0;
        for (std::size_t i = 0; i < products.size(); ++i) {
            const DemoProduct& p = products[i];
            table("ZARNO_VEN.PRODUTO")
                .row(static_cast<int>(i + 1), p.code, p.descricao, p.line, p.tipoPeca, p.tipoClassificacao,
                     "KG", p.diasValidade, p.pesoCaixa);
            total += p.weight;
            // Running sums of the weights for drawProduct, e.g. weights 2, 1, 3 give 2, 3, 6.
            m_productCumulative.push_back(total);
            m_productsByLine[p.line].push_back(static_cast<int>(i));
        }
    }

    // Each user gets the same password from the options and the shared role, and is locked on the
    // server when flagged. ATIVO is written as 1 even for locked users.
    void writeUsers()
    {
        ServerAccounts accounts(m_db, m_options.hashIterations);
        accounts.createRole(kRole, m_options.rolePassword);
        for (const DemoUser& u : DemoCatalog::users()) {
            accounts.createUser(u.userName, m_options.userPassword);
            accounts.grantRole(kRole, u.userName);
            if (u.locked)
                accounts.lockUser(u.userName);
            table("ZARNO.USUARIO").row(u.userName, u.nome, u.allCompanies ? 1 : 0, 1);
            for (int company : u.companies)
                table("ZARNO.USUARIO_EMPRESA").row(u.userName, company);
            // Employee rows for users take the first employee codes, all under company 1 with
            // function VENDAS; drivers are numbered after them because writePeople runs later.
            if (u.hasEmployeeRecord)
                table("ZARNO_RH.FUNCIONARIO")
                    .row(++m_lastEmployee, u.nome, u.userName, 1, "VENDAS", u.visualizarRegioes);
            for (int region : u.regions)
                table("ZARNO_FIN.REGIAO_USUARIO").row(region, u.userName);
            for (int team : u.teams)
                table("ZARNO_VEN.EQUIPE_VENDA_USUARIO").row(team, u.userName);
        }
    }

    // A first name plus two surnames drawn independently, so the two surnames may repeat.
    std::string personName()
    {
        const auto& first = DemoCatalog::firstNames();
        const auto& last = DemoCatalog::surnames();
        return std::string(first[m_rng.below(first.size())]) + " " + last[m_rng.below(last.size())] + " " +
               last[m_rng.below(last.size())];
    }

    // Catalogue entries are split at the first '/'. Without a slash, find gives npos, npos + 1
    // wraps to 0, and both city and state become the whole entry.
    std::pair<std::string, std::string> cityAndState()
    {
        const std::string entry = DemoCatalog::cities()[m_rng.below(DemoCatalog::cities().size())];
        const std::size_t slash = entry.find('/');
        return {entry.substr(0, slash), entry.substr(slash + 1)};
    }

    // Random decimal digits; leading zeros are kept, so the result always has count characters.
    std::string digits(int count)
    {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += static_cast<char>('0' + m_rng.below(10));
        return out;
    }

    // Counts scale with the options, each clamped to a range. A scale of 100000 gives 25 drivers
    // (100000/4000), 1666 customers (100000/60) and 40 agents (100000/2500). A scale of zero or
    // less is treated as 1, which yields the minimums of 6, 40 and 8.
    void writePeople()
    {
        const std::int64_t scale = std::max<std::int64_t>(m_options.scale, 1);
        const int drivers = static_cast<int>(std::clamp<std::int64_t>(scale / 4000, 6, 300));
        for (int i = 0; i < drivers; ++i) {
            m_drivers.push_back(++m_lastEmployee);
            table("ZARNO_RH.FUNCIONARIO")
                .row(m_lastEmployee, personName(), std::nullopt, static_cast<int>(1 + m_rng.below(3)),
                     "MOTORISTA", std::nullopt);
        }
        const int customers = static_cast<int>(std::clamp<std::int64_t>(scale / 60, 40, 20000));
        const auto& words = DemoCatalog::businessWords();
        const auto& kinds = DemoCatalog::businessKinds();
        const int regionCount = static_cast<int>(DemoCatalog::regions().size());
        for (int i = 0; i < customers; ++i) {
            // Customer codes run contiguously from 1001.
            const int code = 1001 + i;
            // In 85% of cases the customer is a firm named "KIND WORD LTDA", with the word as its
            // trade name and a 14-digit document number. Otherwise it is a person with no trade
            // name and 11 digits.
            const bool company = m_rng.chance(0.85);
            const std::string word = words[m_rng.below(words.size())];
            const std::string name =
                company ? std::string(kinds[m_rng.below(kinds.size())]) + " " + word + " LTDA" : personName();
            const auto [city, uf] = cityAndState();
            // The region is drawn as 1 up to the number of catalogue regions.
            const int region = static_cast<int>(1 + m_rng.below(regionCount));
            m_customers.push_back({code, region});
            table("ZARNO_FIN.CLIENTE")
                .row(code, name, company ? word : std::string(), digits(company ? 14 : 11), city, uf, region);
        }
        const int agents = static_cast<int>(std::clamp<std::int64_t>(scale / 2500, 8, 400));
        for (int i = 0; i < agents; ++i) {
            // Agent codes run contiguously from 101.
            const int code = 101 + i;
            const auto [city, uf] = cityAndState();
            const std::string name = m_rng.chance(0.6) ? personName() + " REPRESENTAÇÕES LTDA" : personName();
            m_agents.push_back(code);
            table("ZARNO_FIN.REPRESENTANTE").row(code, name, city, uf);
        }
    }

    // Lays out 4 corridors × 3 shelves, i.e. 12 shelves, each with 5 levels × 8 positions, giving
    // 480 shelf items, all for company 1. lotItem draws shelf item ids from 1 to m_lastShelfItem.
    void writeShelves()
    {
        const char* corridors[] = {"A", "B", "C", "D"};
        int shelf = 0;
        for (const char* corridor : corridors) {
            for (int number = 1; number <= 3; ++number) {
                table("ZARNO_PCP.PRATELEIRA").row(++shelf, 1, corridor, number);
                for (int level = 1; level <= 5; ++level)
                    for (int position = 1; position <= 8; ++position)
                        table("ZARNO_PCP.ITEM_PRATELEIRA").row(++m_lastShelfItem, shelf, level, position);
            }
        }
    }

    // --- Shipments -----------------------------------------------------------------------------

    int drawProduct()
    {
        // Weighted pick through the cumulative sums. With sums 2, 3, 6 and a unit draw of 0.6,
        // pick is 3.6, upper_bound lands on 6, and index 2 is returned. The product list must not
        // be empty.
        const double pick = m_rng.unit() * m_productCumulative.back();
        return static_cast<int>(
            std::upper_bound(m_productCumulative.begin(), m_productCumulative.end(), pick) -
            m_productCumulative.begin());
    }

    // Another product of the same line, when the line has one.
    int substitute(int product)
    {
        // The line is always present because writeProducts registered every product under its
        // line.
        const auto& sameLine = m_productsByLine.at(DemoCatalog::products()[product].line);
        if (sameLine.size() < 2)
            return product;
        // The loop ends because each index occurs once in the list, so with two or more entries a
        // different one exists.
        int other = product;
        while (other == product)
            other = sameLine[m_rng.below(sameLine.size())];
        return other;
    }

    // Three letters, a digit, a letter and two digits: seven characters.
    std::string plate()
    {
        std::string p;
        for (int i = 0; i < 3; ++i)
            p += static_cast<char>('A' + m_rng.below(26));
        p += static_cast<char>('0' + m_rng.below(10));
        p += static_cast<char>('A' + m_rng.below(26));
        p += digits(2);
        return p;
    }

    std::string orderNote()
    {
        const auto& notes = DemoCatalog::orderNotes();
        // Out of every 100 notes: 45 are empty, 30 are one catalogue note, 10 are long, 8 are
        // blank and 7 are indented.
        switch (m_rng.weighted({45, 30, 10, 8, 7})) {
        case 0:
            return {}; // none
        case 1:
            return notes[m_rng.below(notes.size())];
        case 2: { // longer than the 100 characters the report prints
            std::string note;
            // Notes are appended until the text reaches 160 characters; the trailing separator is
            // then dropped.
            while (note.size() < 160)
                note += std::string(notes[m_rng.below(notes.size())]) + " ";
            note.pop_back();
            return note;
        }
        case 3:
            // Between one and four spaces and nothing else.
            return std::string(1 + m_rng.below(4), ' '); // blank
        default:
            return "   " + std::string(notes[m_rng.below(notes.size())]); // indented
        }
    }

    // Three-digit unit code appended to box numbers; company 1 splits 60/40 between two units.
    const char* plantUnit(int company)
    {
        switch (company) {
        case 1:
            return m_rng.chance(0.6) ? "101" : "102";
        case 2:
            return "201";
        case 3:
            return "301";
        default:
            return "401";
        }
    }

    // One TABELA_PCP row per company and day, created on first use. The key company*1000000 + day
    // keeps companies apart while day numbers stay below a million. Ids follow creation order from
    // 1, and the description reads "OP <id>/<year> - DESOSSA dd/MM/yyyy".
    int pcpTable(int company, int day)
    {
        const std::int64_t key = static_cast<std::int64_t>(company) * 1000000 + day;
        auto found = m_pcpTables.find(key);
        if (found != m_pcpTables.end())
            return found->second;
        const int id = static_cast<int>(m_pcpTables.size() + 1);
        const QDate date = kDayZero.addDays(day);
        const std::string description = "OP " + std::to_string(id) + "/" + std::to_string(date.year()) +
                                        " - DESOSSA " + date.toString("dd/MM/yyyy").toStdString();
        table("ZARNO_PCP.TABELA_PCP").row(id, company, description, static_cast<double>(day));
        m_pcpTables.emplace(key, id);
        return id;
    }

    // One item per PCP table and product. The key tableId*1000 + product stays unique for up to
    // 1000 products.
    int pcpItem(int company, int day, int product)
    {
        const int tableId = pcpTable(company, day);
        const std::int64_t key = static_cast<std::int64_t>(tableId) * 1000 + product;
        auto found = m_pcpItems.find(key);
        if (found != m_pcpItems.end())
            return found->second;
        const int id = static_cast<int>(m_pcpItems.size() + 1);
        std::string trace;
        // In 75% of items the trace is SIF as four digits, then DDMMYY, then id mod 10000 as four
        // digits; SIF 1234 with id 12345 gives 1234, the six date digits and 2345. The remaining
        // items get an empty trace. The company code is used as companies()[company - 1], so codes
        // must match position plus one.
        if (m_rng.chance(0.75)) {
            char text[32];
            std::snprintf(text, sizeof text, "%04d%s%04d", DemoCatalog::companies()[company - 1].sif,
                          dateDigits(day, "DDMMYY").c_str(), id % 10000);
            trace = text;
        }
        table("ZARNO_PCP.ITEM_TABELA_PCP").row(id, tableId, product + 1, trace);
        m_pcpItems.emplace(key, id);
        return id;
    }

    // The slaughter lot for a company and day is created on first use, and each call adds one more
    // record to it.
    int slaughterRecord(int company, int day)
    {
        const std::int64_t key = static_cast<std::int64_t>(company) * 1000000 + day;
        auto found = m_slaughterLots.find(key);
        if (found == m_slaughterLots.end()) {
            const int id = static_cast<int>(m_slaughterLots.size() + 1);
            // Lot number is YYMMDD * 10 + company, e.g. 240305 * 10 + 2 = 2403052.
            const std::int64_t number = std::stoll(dateDigits(day, "YYMMDD")) * 10 + company;
            table("ZARNO_PEC.LOTE_ABATE")
                .row(id, company, number, static_cast<double>(day), m_rng.chance(0.7) ? 1 : 0);
            found = m_slaughterLots.emplace(key, SlaughterLot{id, 1}).first;
        }
        const int record = ++m_lastSlaughterRecord;
        // Sequences run 1, 2, ... within a lot; carcass weight falls between 230 and 330 kg,
        // rounded to grams.
        table("ZARNO_PEC.REGISTRO_ABATE")
            .row(record, found->second.id, static_cast<double>(day), found->second.nextSequence++,
                 grams(230.0 + m_rng.unit() * 100.0));
        return record;
    }

    // Shelf life and box weight come from the item's product even when the lot is switched to
    // another product.
    EntryLot entryLot(int company, const LotItem& item, int productionDay)
    {
        const DemoProduct& product = DemoCatalog::products()[item.product];
        const bool carcass = std::string(product.tipoClassificacao) == "CCO";
        EntryLot lot;
        lot.product = m_rng.chance(0.03) ? substitute(item.product) : item.product;
        // Indexing "PER" by the draw gives 'P' 80%, 'E' 14% and 'R' 6% of the time.
        lot.origem = "PER"[m_rng.weighted({80, 14, 6})];
        // YYMMDD * 100 + company * 10 + 1 or 2, e.g. 240305 * 100 + 20 + 1 = 24030521.
        lot.numeroLote =
            std::stoll(dateDigits(productionDay, "YYMMDD")) * 100 + company * 10 + 1 + m_rng.below(2);
        if (m_rng.chance(0.92))
            lot.dataImpressa = productionDay;
        // Label time falls between 06:00 and 18:00 on the production day.
        lot.dataEtiqueta = at(productionDay, 6 * 3600 + static_cast<int>(m_rng.below(12 * 3600)));
        // A slaughter date, one to three days before production, is set for 15% of carcass lots
        // and 75% of the others.
        if (carcass ? m_rng.chance(0.15) : m_rng.chance(0.75))
            lot.dataAbate = productionDay - static_cast<int>(1 + m_rng.below(3));
        lot.dataValidade = productionDay + product.diasValidade;
        lot.quantidade = m_rng.chance(0.02) ? 0 : item.quantidade;
        // Only 'E' lots are reweighed, at 97% to 103% of the box weight.
        lot.peso = lot.origem == 'E' ? grams(item.peso * (0.97 + m_rng.unit() * 0.06)) : item.peso;
        if (m_rng.chance(0.55))
            lot.pesoPadraoReal = product.pesoCaixa;
        if (m_rng.chance(0.85))
            lot.taraTotal = grams(0.35 + m_rng.unit() * 0.85);
        // PCP items are linked far more often for non-carcass lots (65%) than for carcass lots
        // (10%).
        if (m_rng.chance(carcass ? 0.10 : 0.65))
            lot.itemTabelaPcp = pcpItem(company, productionDay, lot.product);
        lot.quartered = carcass && m_rng.chance(0.9);
        return lot;
    }

    // Age before loading is 1 to 90 days when shelf life exceeds 200 days, otherwise 1 up to
    // max(2, shelf life / 3). Shelf life 12 gives below(4), i.e. 1 to 4 days.
    LotItem lotItem(int company, int product, int loadDay, int loadSeconds)
    {
        const DemoProduct& p = DemoCatalog::products()[product];
        LotItem item;
        item.product = m_rng.chance(0.03) ? substitute(product) : product;
        const int age =
            static_cast<int>(1 + m_rng.below(p.diasValidade > 200 ? 90 : std::max(2, p.diasValidade / 3)));
        const int productionDay = loadDay - age;
        // 99% of boxes get a number: YYMMDD, a 9-digit running counter and the plant unit, e.g.
        // 240305 000000017 101 run together into 18 characters.
        if (!m_rng.chance(0.01)) {
            char box[32];
            std::snprintf(box, sizeof box, "%s%09lld%s", dateDigits(productionDay, "YYMMDD").c_str(),
                          static_cast<long long>(++m_lastBox), plantUnit(company));
            item.numeroCaixa = box;
        }
        // Pieces are the nominal count plus or minus one, but at least 1; 1% of boxes get zero.
        item.quantidade =
            m_rng.chance(0.01) ? 0 : std::max<std::int64_t>(1, p.pecasCaixa + m_rng.between(-1, 1));
        item.peso = grams(p.pesoCaixa * (0.9 + m_rng.unit() * 0.2));
        item.dataProducao = productionDay;
        // Moved up to three hours before the load time, clamped at the start of the load day.
        item.dataMovimentacao =
            at(loadDay, std::max(0, loadSeconds - static_cast<int>(m_rng.below(3 * 3600))));
        if (m_rng.chance(0.3))
            item.itemPrateleira = static_cast<int>(1 + m_rng.below(m_lastShelfItem));
        if (m_rng.chance(0.86))
            item.entry = entryLot(company, item, productionDay);
        return item;
    }

    void writeLotItem(int company, int orderItem, const LotItem& item)
    {
        // The lot item id is taken first because the entry lot row refers to it.
        const int id = ++m_lastLotItem;
        table("ZARNO_VEN.ITEM_PEDIDO_LOTE")
            .row(id, orderItem, item.product + 1, item.numeroCaixa, item.quantidade, item.peso,
                 item.dataProducao, item.dataMovimentacao, item.itemPrateleira);
        if (!item.entry)
            return;
        const EntryLot& e = *item.entry;
        const int lotId = ++m_lastEntryLot;
        table("ZARNO_PCP.LOTE_ENTRADA")
            .row(lotId, company, e.numeroLote, std::string(1, e.origem), e.product + 1, id, e.itemTabelaPcp,
                 e.dataImpressa, e.dataEtiqueta, e.dataAbate, e.dataValidade, e.quantidade, e.peso,
                 e.pesoPadraoReal, e.taraTotal);
        if (e.quartered) {
            // Quartering uses the day before production, regardless of the entry lot's own
            // slaughter date.
            const int slaughterDay = static_cast<int>(item.dataProducao) - 1;
            const int record = slaughterRecord(company, slaughterDay);
            table("ZARNO_PCP.QUARTEIO")
                .row(++m_lastQuartering, lotId, record, e.product + 1, static_cast<double>(slaughterDay));
        }
    }

    // The same box weighed and moved again later: a second lot item row the analytic report merges.
    LotItem movedAgain(const LotItem& item)
    {
        // Requires item.entry; the only caller checks for it.
        LotItem again = item;
        again.peso = grams(item.peso + (m_rng.unit() - 0.5) * 0.2);
        again.dataMovimentacao = item.dataMovimentacao + (1 + m_rng.below(3)) / 24.0;
        // Keeps the entry lot's weight equal to the new box weight.
        again.entry->peso = again.peso;
        return again;
    }

    // Draws 1 to 8 boxes of one product, each possibly followed by a re-moved copy. The item id is
    // reserved before its lot rows are written because they refer to it. Returns the number of lot
    // item rows written.
    std::int64_t writeOrderItem(int company, int order, int loadDay, int loadSeconds, double& orderValue)
    {
        const int product = drawProduct();
        const int itemId = ++m_lastOrderItem;
        const int lots = static_cast<int>(1 + m_rng.below(8));
        std::vector<LotItem> items;
        for (int i = 0; i < lots; ++i) {
            items.push_back(lotItem(company, product, loadDay, loadSeconds));
            const LotItem& last = items.back();
            const bool carcass =
                std::string(DemoCatalog::products()[last.product].tipoClassificacao) == "CCO";
            if (last.entry && !carcass && last.quantidade > 0 && m_rng.chance(0.01))
                items.push_back(movedAgain(last));
        }
        double quantity = 0;
        double weight = 0;
        for (const LotItem& item : items) {
            quantity += static_cast<double>(item.quantidade);
            weight += item.peso;
        }
        // Price depends only on the product index: index 20 gives 20 % 17 = 3, so 18 + 3 × 2.35 =
        // 25.05.
        const double price = std::round((18.0 + (product % 17) * 2.35) * 100.0) / 100.0;
        table("ZARNO_VEN.ITEM_PEDIDO").row(itemId, order, product + 1, quantity, grams(weight), price);
        for (const LotItem& item : items)
            writeLotItem(company, itemId, item);
        // The value uses the unrounded total weight, while the row stores it rounded to grams.
        orderValue += weight * price;
        return static_cast<std::int64_t>(items.size());
    }

    // Companies without teams get none; companies other than 2 also leave 20% of orders without a
    // team.
    std::optional<int> teamOf(int company)
    {
        const auto found = m_teamsByCompany.find(company);
        if (found == m_teamsByCompany.end() || (company != 2 && m_rng.chance(0.2)))
            return std::nullopt;
        return found->second[m_rng.below(found->second.size())];
    }

    std::int64_t writeOrder(int company, std::optional<int> loadList, int loadDay, int loadSeconds)
    {
        const int order = ++m_lastOrder;
        const Customer& customer = m_customers[m_rng.below(m_customers.size())];
        // 90% of orders take the customer's region; the rest take any region.
        const int region = m_rng.chance(0.9)
                               ? customer.region
                               : static_cast<int>(1 + m_rng.below(DemoCatalog::regions().size()));
        const bool invoiced = m_rng.chance(0.9);
        const int items = static_cast<int>(1 + m_rng.below(6));
        const std::optional<int> team = teamOf(company);
        const int agent = m_agents[m_rng.below(m_agents.size())];
        const std::string note = orderNote();
        // Issued one to six days before loading; invoiced orders are billed on the load day.
        const double issued = loadDay - static_cast<int>(1 + m_rng.below(6));
        // The order row precedes its items and its invoice, which both refer to it.
        table("ZARNO_VEN.PEDIDO")
            .row(order, company, customer.code, agent, region, team, loadList, issued,
                 invoiced ? std::optional<double>(loadDay) : std::nullopt, note);
        double value = 0;
        std::int64_t lots = 0;
        for (int i = 0; i < items; ++i)
            lots += writeOrderItem(company, order, loadDay, loadSeconds, value);
        if (invoiced) {
            // Invoice numbers count per company from 10001, all in series "1"; the total is
            // rounded to cents.
            const int number = ++m_lastInvoiceNumber[company];
            table("ZARNO_MAT.NOTA_SAIDA")
                .row(++m_lastInvoice, company, 10000 + number, "1", order, loadList,
                     static_cast<double>(loadDay), std::round(value * 100.0) / 100.0);
        }
        return lots;
    }

    // Load lists are generated until the lot item rows reach scale. The last order always writes
    // all its items, so the total may exceed scale. Days span clamp(scale/1500, 30, 730) ending on
    // lastDay. With scale 90000 the span is 60 and 1000 lists are expected; list 500 falls 30 days
    // in, on lastDay - 29. Lists beyond the expected count all fall on lastDay.
    void writeShipments()
    {
        const std::int64_t scale = std::max<std::int64_t>(m_options.scale, 1);
        const int lastDay = dayNumber(m_options.lastDay);
        const int span = static_cast<int>(std::clamp<std::int64_t>(scale / 1500, 30, 730));
        const std::int64_t expectedLoadLists = std::max<std::int64_t>(1, scale / 90);
        std::int64_t lots = 0;
        for (std::int64_t n = 0; lots < scale; ++n) {
            const int company = DemoCatalog::companies()[m_rng.weighted(m_companyShares)].code;
            const int day = lastDay - span + 1 +
                            static_cast<int>(std::min<std::int64_t>(span - 1, n * span / expectedLoadLists));
            // Load time falls between 05:00 and 22:00.
            const int seconds = 5 * 3600 + static_cast<int>(m_rng.below(17 * 3600));
            const int loadList = ++m_lastLoadList;
            const std::string placa = m_rng.chance(0.92) ? plate() : std::string();
            const std::string lacre = m_rng.chance(0.88) ? digits(8) : std::string();
            const std::string container = m_rng.chance(0.15) ? "MSKU" + digits(7) : std::string();
            std::optional<int> driver;
            if (m_rng.chance(0.95))
                driver = m_drivers[m_rng.below(m_drivers.size())];
            const int region = static_cast<int>(1 + m_rng.below(DemoCatalog::regions().size()));
            table("ZARNO_VEN.ROMANEIO")
                .row(loadList, company, at(day, seconds), placa, lacre, container, driver, region);
            const int orders = static_cast<int>(1 + m_rng.below(8));
            for (int i = 0; i < orders && lots < scale; ++i) {
                // 3% of orders are written without a load list.
                const std::optional<int> onList =
                    m_rng.chance(0.03) ? std::nullopt : std::optional<int>(loadList);
                lots += writeOrder(company, onList, day, seconds);
            }
        }
    }

    sqlite3* m_db;
    // A reference, so the options must outlive the Builder.
    const DemoOptions& m_options;
    DemoRandom m_rng;
    std::map<std::string, std::unique_ptr<SqlInserter>> m_inserters;

    std::vector<double> m_companyShares;
    std::map<int, std::vector<int>> m_teamsByCompany;
    std::vector<double> m_productCumulative;
    std::map<int, std::vector<int>> m_productsByLine;
    std::vector<Customer> m_customers;
    std::vector<int> m_agents;
    std::vector<int> m_drivers;
    // Keyed by company*1000000 + day; value is the TABELA_PCP id.
    std::unordered_map<std::int64_t, int> m_pcpTables;
    // Keyed by table id*1000 + product; value is the ITEM_TABELA_PCP id.
    std::unordered_map<std::int64_t, int> m_pcpItems;
    std::unordered_map<std::int64_t, SlaughterLot> m_slaughterLots;
    // Last invoice number used per company code; a missing key starts at 0.
    std::map<int, int> m_lastInvoiceNumber;

    // Each counter holds the last id used and is pre-incremented, so ids start at 1.
    int m_lastEmployee = 0;
    int m_lastShelfItem = 0;
    int m_lastLoadList = 0;
    int m_lastOrder = 0;
    int m_lastOrderItem = 0;
    int m_lastLotItem = 0;
    int m_lastEntryLot = 0;
    int m_lastQuartering = 0;
    int m_lastSlaughterRecord = 0;
    int m_lastInvoice = 0;
    std::int64_t m_lastBox = 0;
};

} // namespace

DemoDataGenerator::DemoDataGenerator(DemoOptions options) : m_options(std::move(options)) {}

// Row counts are taken only after a complete build. On any exception the transaction is rolled
// back, ignoring the rollback's result, and the original exception is rethrown.
void DemoDataGenerator::generate(sqlite3* db)
{
    exec(db, "BEGIN");
    try {
        Builder builder(db, m_options);
        builder.build();
        m_rowCounts = builder.rowCounts();
        exec(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Builds into path + ".building", removing any leftover first. Only a finished database is renamed
// to path, and a failed build removes the side file.
void DemoDataGenerator::generateFile(const std::string& path)
{
    const std::string building = path + ".building";
    std::remove(building.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(building.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // A failed open may still return a handle, whose message is read before closing it.
        const std::string message = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        throw DatabaseError(DatabaseError::Category::Database, message + ": " + building);
    }
    try {
        // A new file: nothing to protect from a crash half-way, so no journal and no syncs.
        exec(db, "PRAGMA journal_mode = OFF");
        exec(db, "PRAGMA synchronous = OFF");
        // A negative size is in KiB, so this asks for a 256 MiB page cache.
        exec(db, "PRAGMA cache_size = -262144");
        exec(db, "PRAGMA temp_store = MEMORY");
        generate(db);
    } catch (...) {
        sqlite3_close(db);
        std::remove(building.c_str());
        throw;
    }
    sqlite3_close(db);
    // If the rename fails, the finished side file stays on disk.
    if (std::rename(building.c_str(), path.c_str()) != 0)
        throw DatabaseError(DatabaseError::Category::Database, "cannot rename " + building + " to " + path);
}

} // namespace zarno::standin
