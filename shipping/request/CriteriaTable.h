#pragma once
// The criteria of the Shipping Report, one row each: everything the module knows about a criterion
// from its row on the window to its line in the statements and its echo in the page header. The
// window builds its rows from this table and reads it for enabling, descriptions, searches and F3;
// the report request builds its conditions from it; the checks, the page header's echo and the
// command line of expedicao-report read it too. Adding a criterion is adding a row here (and the
// statement files its row names).
//
// Rows are in the order the conditions are appended to the statements (and in which the window
// enables them); `windowRow` places a row on the window, top to bottom, and gives the order in
// which a driver fills the window.
//
// Statement lines are named, never written here: "<name>.sql" under
// shipping/request/statements/criteria (resource ":/shipping/request/statements/criteria/").
// A line's places are filled by the request: {NAME} of a `Bind::DateLiteral` parameter becomes
// the quoted date 'dd/mm/yyyy', {NAME} of a `Bind::IntegerList` parameter the list
// ":NAME_1, ..., :NAME_n" with one whole-number parameter per entry.
//
// `key` names the criterion in ShippingCriteria and CriteriaEcho and is the option of
// expedicao-report ("--" + key).

#include <QString>
#include <vector>

namespace zarno::shipping {

// What the criterion holds and what its window row shows.
enum class CriterionInput
{
    Number,       // a numeric box (value: the number)
    NumberAsText, // a numeric box whose text the run reads (the production order)
    Text,         // a text box
    Dates,        // two date boxes
    DateTimes     // two date boxes with the time of day
};

// How a parameter takes its value from the criterion.
enum class Bind
{
    Float,          // the number (or the text read as a number), floating-point
    Text,           // the text
    Date,           // the start or end date, as a date
    DateAtMidnight, // the start or end date, as a date-time at 00:00
    DateTime,       // the start or end date-time
    DateLiteral,    // written into the line at {NAME} as 'dd/mm/yyyy'; not bound
    IntegerList     // the line list: {NAME} becomes :NAME_1, ..., :NAME_n, each a whole number
};

enum class Part
{
    Value,
    Start,
    End
};

struct CriterionParam
{
    const char* name;
    Bind bind;
    Part part = Part::Value;
};

// When a ticked criterion adds its lines.
enum class Applies
{
    WhenTicked,
    WhenTickedAnalytic, // a synthetic run ignores it (the box number)
    WhenTextAboveZero   // its text sorts after "0": a positive number (the production order)
};

// The description lookup of a numeric box (BuscaCampo's arguments) and its label's text for 0.
struct DescriptionLookup
{
    const char* tables = nullptr;
    const char* expression = nullptr;
    const char* key = nullptr;
    const char* condition = "";
    const char* textForZero = "";
};

// The search button's statement (window statements, ":/shipping/statements/window/").
struct SearchStatement
{
    const char* statement = nullptr;           // nullptr: the button opens the line picker
    const char* allRegionsStatement = nullptr; // region mode, for a user who sees every region
    int defaultField = 1;
    int defaultOperator = 1;
    bool focusBoxFirst = false;
};

// What a criterion does in one of the company's modes (region or sales team).
struct CriterionMode
{
    const char* reportLine = nullptr;  // statement file of the report's condition line
    const char* summaryLine = nullptr; // statement file of the slaughter-lot summary's line
    std::vector<CriterionParam> params;
    DescriptionLookup lookup;
    SearchStatement search;
};

// The value labels of the page headers that echo the criterion.
enum class Echo
{
    DescriptionOrAll,      // "<Todas>" when the box holds 0 or less, else its description
    NumberDashDescription, // "<Todas>" for 0 or less, else "number - description"
    TextOrAll,             // "<Todas>" when empty, else the text
    CodeListOrAll,         // as TextOrAll, a list of codes with runs written "first-last" ("1-4,7")
    DateLabels,            // start, "a", end in three labels; empty when not ticked
    DateRangeInOneLabel    // "start a end" in one label; empty when not ticked
};

struct CriterionEcho
{
    Echo rule = Echo::TextOrAll;
    std::vector<const char*> analytic;  // ppAnalitico's labels (none: not echoed there)
    std::vector<const char*> synthetic; // ppSintetico's labels
};

// Checks before the database.
enum class ShippedItems
{
    None,
    LoadList, // leaving the box checks the load list has shipped items
    Order     // the same for an order
};

struct CriterionRow
{
    const char* key = nullptr;
    CriterionInput input = CriterionInput::Number;

    // Window row: check box, input(s), search button, description label.
    int windowRow = 0;
    const char* check = nullptr;
    const char* caption = nullptr;
    bool tickedAtDesign = false;
    const char* box = nullptr;  // numeric or text box
    int textWidth = 0;          // text box width
    const char* from = nullptr; // date boxes and the "a" between them
    const char* word = nullptr;
    const char* to = nullptr;
    const char* button = nullptr;
    const char* hint = "";
    const char* label = nullptr; // description label of a numeric box

    // Region mode, and team mode where it differs (team.reportLine == nullptr: as in region mode).
    CriterionMode region;
    CriterionMode team;

    Applies applies = Applies::WhenTicked;
    bool countsAsCriterion = true;         // counts for "no criterion" (the region does not)
    bool detailColumnsInSynthetic = false; // the order: its line brings the synthetic details
    bool forcesAnalytic = false;           // ticking it locks the report type on "Analítico"
    ShippedItems shippedItems = ShippedItems::None;
    const char* searchPlace = nullptr;  // {X} of the search statements that takes the box's number
    const char* rangeMessage = nullptr; // a range that ends before it starts
    CriterionEcho echo;
    const char* optionValue = nullptr; // expedicao-report's value name ("N", "LIST", "D,D"...)

    const CriterionMode& mode(bool teamMode) const { return teamMode && team.reportLine ? team : region; }
    bool isNumberBox() const
    {
        return input == CriterionInput::Number || input == CriterionInput::NumberAsText;
    }
    bool isRange() const { return input == CriterionInput::Dates || input == CriterionInput::DateTimes; }
};

class CriteriaTable
{
public:
    static const std::vector<CriterionRow>& rows();
    // The row of `key`; an unknown key is a programming error and throws std::invalid_argument.
    static const CriterionRow& row(const QString& key);
    // The rows in window order, top to bottom.
    static std::vector<const CriterionRow*> windowOrder();
};

} // namespace zarno::shipping
