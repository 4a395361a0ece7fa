/*
 * Exposes the ReferenceFormat conversions as SQLite scalar functions named with a "ref_" prefix,
 * so that SQL run against a connection can call them. Each function body turns its SQLite
 * arguments into Oracle-style text or numbers with asText/asNumber, calls ReferenceFormat, and
 * reports through resultText/resultNumber, where empty text becomes NULL. Every body is wrapped by
 * guarded, which turns a thrown ReferenceFormatError into an SQLite error carrying its message.
 * install registers one SQLite function per allowed argument count from kFunctions. All of them
 * share one NlsSettings per connection as user data, whose date format ref_set_nls changes and the
 * date functions read.
 */
#include "ReferenceFunctions.h"

#include "ReferenceFormat.h"

#include <cmath>
#include <ctime>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>

namespace zarno::db::oracle::reference {

namespace {

// Per-connection session state, reached through the user-data pointer that install gives to every
// registered function.
struct NlsSettings
{
    std::string dateFormat = "DD/MM/YYYY";
};

// Only valid inside functions registered by install, whose user data is the shared NlsSettings.
NlsSettings& nls(sqlite3_context* ctx)
{
    return *static_cast<NlsSettings*>(sqlite3_user_data(ctx));
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

std::string rawText(sqlite3_value* v)
{
    const auto* p = sqlite3_value_text(v);
    // The byte count is taken after sqlite3_value_text so that it measures the UTF-8 text just
    // produced; bytes after an embedded NUL are kept.
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_value_bytes(v)))
             : std::string();
}

// Oracle's implicit conversion to text; NULL and '' give nothing.
std::optional<std::string> asText(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        // Integers go through the double form of numberText, so 5 gives "5", as a FLOAT 5.0 would.
        return ReferenceFormat::numberText(static_cast<double>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return ReferenceFormat::numberText(sqlite3_value_double(v));
    // Text and blobs are taken as raw bytes; only the empty string is folded to NULL.
    default: {
        std::string s = rawText(v);
        if (s.empty())
            return std::nullopt;
        return s;
    }
    }
}

// Oracle's implicit conversion to a number; NULL and '' give nothing.
std::optional<double> asNumber(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default: {
        const std::string s = rawText(v);
        if (s.empty())
            return std::nullopt;
        // parseNumber throws on text that is not a number, which guarded reports as an SQL error.
        return ReferenceFormat::parseNumber(s);
    }
    }
}

long long asInteger(double v)
{
    // Truncates toward zero, so -2.7 becomes -2 and 2.7 becomes 2, for counts, positions and
    // places.
    return static_cast<long long>(std::trunc(v));
}

void resultText(sqlite3_context* ctx, const std::optional<std::string>& s)
{
    // Both a missing result and an empty string are returned as NULL, since Oracle has no empty
    // string.
    if (!s || s->empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double v)
{
    // Whole values below 9e15 stay exactly representable in a double, so they can be returned as
    // integers: 2.0 gives the integer 2, while 2.5 stays a double.
    if (v == std::trunc(v) && std::fabs(v) < 9e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v));
    else
        sqlite3_result_double(ctx, v);
}

// Only the date is filled; hour, minute and second keep their zero defaults, so TO_DATE fills in
// midnight of today's date.
DateParts today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DateParts p;
    p.year = local.tm_year + 1900;
    p.month = local.tm_mon + 1;
    p.day = local.tm_mday;
    return p;
}

using Body = void (*)(sqlite3_context*, int, sqlite3_value**);

// SQLite calls into C++ here: no exception may travel back into SQLite's C frames.
template <Body body> void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Each instantiation is a separate plain function that SQLite can call through a C function
    // pointer.
    try {
        body(ctx, argc, argv);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "internal error in an Oracle function", -1);
    }
}

// ---- the functions

void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // NULL and empty arguments add nothing, so only an all-empty concatenation gives NULL.
    std::string out;
    for (int i = 0; i < argc; ++i) {
        if (auto s = asText(argv[i]))
            out += *s;
    }
    resultText(ctx, out);
}

void text(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    resultText(ctx, asText(argv[0]));
}

void number(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (auto n = asNumber(argv[0]))
        resultNumber(ctx, *n);
    else
        sqlite3_result_null(ctx);
}

void dateText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto d = asNumber(argv[0]);
    if (!d)
        return sqlite3_result_null(ctx);
    resultText(ctx, ReferenceFormat::formatDate(*d, nls(ctx).dateFormat));
}

void substr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto s = asText(argv[0]);
    const auto start = asNumber(argv[1]);
    std::optional<double> count;
    // An explicit NULL count gives NULL even when the text and start are present, while an omitted
    // count means to the end.
    if (argc > 2) {
        count = asNumber(argv[2]);
        if (!count)
            return sqlite3_result_null(ctx);
    }
    if (!s || !start)
        return sqlite3_result_null(ctx);
    std::optional<long long> n;
    if (count)
        n = asInteger(*count);
    resultText(ctx, ReferenceFormat::substr(*s, asInteger(*start), n));
}

void length(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto s = asText(argv[0]);
    if (!s)
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(ReferenceFormat::length(*s)));
}

template <bool left, bool right> void trim(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto s = asText(argv[0]);
    // Without a second argument the set is a single blank; an explicit NULL set gives NULL.
    std::optional<std::string> set = std::string(" ");
    if (argc > 1)
        set = asText(argv[1]);
    if (!s || !set)
        return sqlite3_result_null(ctx);
    // Only the two-sided TRIM limits its set to one character; LTRIM and RTRIM take a set of any
    // length.
    if (argc > 1 && left && right && ReferenceFormat::length(*set) != 1)
        throw ReferenceFormatError("ORA-30001: trim set should have only one character");
    resultText(ctx, ReferenceFormat::trim(*s, *set, left, right));
}

template <bool left> void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto s = asText(argv[0]);
    const auto width = asNumber(argv[1]);
    // Default fill is one blank, as with LPAD and RPAD in Oracle.
    std::optional<std::string> fill = std::string(" ");
    if (argc > 2)
        fill = asText(argv[2]);
    if (!s || !width || !fill)
        return sqlite3_result_null(ctx);
    resultText(ctx, ReferenceFormat::pad(*s, asInteger(*width), *fill, left));
}

void upper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto s = asText(argv[0]);
    resultText(ctx, s ? std::optional<std::string>(ReferenceFormat::upper(*s)) : std::nullopt);
}

void lower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto s = asText(argv[0]);
    resultText(ctx, s ? std::optional<std::string>(ReferenceFormat::lower(*s)) : std::nullopt);
}

template <bool rounding> void roundNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto v = asNumber(argv[0]);
    // Places default to 0; a non-integral place count is truncated, so 1.9 places acts as 1.
    std::optional<double> places = 0.0;
    if (argc > 1)
        places = asNumber(argv[1]);
    if (!v || !places)
        return sqlite3_result_null(ctx);
    const int p = static_cast<int>(asInteger(*places));
    resultNumber(ctx, rounding ? ReferenceFormat::round(*v, p) : ReferenceFormat::trunc(*v, p));
}

template <bool rounding> void roundDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto v = asNumber(argv[0]);
    if (!v)
        return sqlite3_result_null(ctx);
    if (argc > 1) {
        const auto unit = asText(argv[1]);
        // Only day-level units are accepted; any other unit, or a NULL one, is rejected rather
        // than ignored.
        if (!unit || (*unit != "DD" && *unit != "dd" && *unit != "DDD" && *unit != "J"))
            throw ReferenceFormatError("ORA-01898: too many precision specifiers");
    }
    // The fraction is first brought to whole seconds, then rounding adds half a day, so noon
    // rounds up: 45000.5 rounds to 45001 and truncates to 45000.
    const double d = ReferenceFormat::wholeSeconds(*v);
    sqlite3_result_double(ctx, rounding ? std::floor(d + 0.5) : std::floor(d));
}

void charNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto v = asNumber(argv[0]);
    if (!v)
        return sqlite3_result_null(ctx);
    // With no format the number is written as Oracle writes it unformatted, e.g. 0.5 as ".5".
    if (argc < 2)
        return resultText(ctx, ReferenceFormat::numberText(*v));
    const auto format = asText(argv[1]);
    if (!format)
        return sqlite3_result_null(ctx);
    resultText(ctx, ReferenceFormat::formatNumber(*v, *format));
}

void charDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto v = asNumber(argv[0]);
    if (!v)
        return sqlite3_result_null(ctx);
    // The session format applies only when no format is passed; an explicit NULL format gives
    // NULL.
    std::optional<std::string> format = nls(ctx).dateFormat;
    if (argc > 1)
        format = asText(argv[1]);
    if (!format)
        return sqlite3_result_null(ctx);
    resultText(ctx, ReferenceFormat::formatDate(*v, *format));
}

// TO_DATE of a date value (a number here) goes through the session's date text, as in Oracle.
void toDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    std::optional<std::string> format = nls(ctx).dateFormat;
    if (argc > 1)
        format = asText(argv[1]);
    if (!format)
        return sqlite3_result_null(ctx);
    std::string source;
    const int type = sqlite3_value_type(argv[0]);
    // A numeric argument is first written in the session's format and then read back with the
    // given format, so the two formats have to agree.
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        source = ReferenceFormat::formatDate(sqlite3_value_double(argv[0]), nls(ctx).dateFormat);
    else
        source = rawText(argv[0]);
    if (source.empty())
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, ReferenceFormat::parseDate(source, *format, today()));
}

void like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto s = asText(argv[0]);
    const auto pattern = asText(argv[1]);
    // Without an escape argument no escape character is used; an explicit NULL escape gives NULL.
    std::optional<std::string> escape = std::string();
    if (argc > 2)
        escape = asText(argv[2]);
    if (!s || !pattern || !escape)
        return sqlite3_result_null(ctx);
    // Returns 1 or 0 rather than a boolean, as SQLite has no boolean type.
    sqlite3_result_int(ctx, ReferenceFormat::like(*s, *pattern, *escape) ? 1 : 0);
}

void instr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto s = asText(argv[0]);
    const auto sought = asText(argv[1]);
    // Start and occurrence default to 1: the first hit searching from the first character.
    std::optional<double> start = 1.0, occurrence = 1.0;
    if (argc > 2)
        start = asNumber(argv[2]);
    if (argc > 3)
        occurrence = asNumber(argv[3]);
    if (!s || !sought || !start || !occurrence)
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, ReferenceFormat::instr(*s, *sought, asInteger(*start), asInteger(*occurrence)));
}

void replace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto s = asText(argv[0]);
    if (!s)
        return sqlite3_result_null(ctx);
    const auto from = asText(argv[1]);
    // A missing or NULL replacement deletes the matches: replace('abcabc', 'b') gives 'acac'.
    const auto to = argc > 2 ? asText(argv[2]) : std::nullopt;
    // An empty or NULL search string leaves the text unchanged.
    if (!from)
        return resultText(ctx, s);
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const auto hit = s->find(*from, pos);
        if (hit == std::string::npos)
            break;
        out += s->substr(pos, hit - pos);
        if (to)
            out += *to;
        // The search resumes after the whole match, so matches never overlap: replace('aaa', 'aa',
        // 'x') gives 'xa'.
        pos = hit + from->size();
    }
    out += s->substr(pos);
    resultText(ctx, out);
}

void mod(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto a = asNumber(argv[0]);
    const auto b = asNumber(argv[1]);
    if (!a || !b)
        return sqlite3_result_null(ctx);
    // The result takes the sign of the dividend because the quotient is truncated: mod(-7, 3) = -7
    // - 3 * (-2) = -1. A zero divisor returns the dividend.
    resultNumber(ctx, *b == 0 ? *a : *a - *b * std::trunc(*a / *b));
}

void wholeSeconds(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto v = asNumber(argv[0]);
    if (!v)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, ReferenceFormat::wholeSeconds(*v));
}

void setNls(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto name = asText(argv[0]);
    const auto value = asText(argv[1]);
    // Only NLS_DATE_FORMAT is accepted, its name matched in any case.
    if (!name || !value || ReferenceFormat::upper(*name) != "NLS_DATE_FORMAT")
        throw ReferenceFormatError("ORA-00922: missing or invalid option");
    // formatDate throws on a bad model, so the stored format stays unchanged when the new one is
    // invalid.
    ReferenceFormat::formatDate(0, *value); // rejects an invalid model before it is kept
    nls(ctx).dateFormat = *value;
    sqlite3_result_null(ctx);
}

// One entry covers an arity range; -1 for both bounds registers a single function taking any
// number of arguments.
struct Registration
{
    const char* name;
    int minArgs;
    int maxArgs;
    void (*function)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

// ref_set_nls must stay last: install gives the settings' destructor to the last entry at its
// highest arity. It is the only entry not marked deterministic because it changes session state.
const Registration kFunctions[] = {
    {"ref_concat", -1, -1, guarded<concat>, true},
    {"ref_text", 1, 1, guarded<text>, true},
    {"ref_number", 1, 1, guarded<number>, true},
    {"ref_date_text", 1, 1, guarded<dateText>, true},
    {"ref_substr", 2, 3, guarded<substr>, true},
    {"ref_length", 1, 1, guarded<length>, true},
    {"ref_trim", 1, 2, guarded<trim<true, true>>, true},
    {"ref_ltrim", 1, 2, guarded<trim<true, false>>, true},
    {"ref_rtrim", 1, 2, guarded<trim<false, true>>, true},
    {"ref_lpad", 2, 3, guarded<pad<true>>, true},
    {"ref_rpad", 2, 3, guarded<pad<false>>, true},
    {"ref_upper", 1, 1, guarded<upper>, true},
    {"ref_lower", 1, 1, guarded<lower>, true},
    {"ref_round", 1, 2, guarded<roundNumber<true>>, true},
    {"ref_trunc", 1, 2, guarded<roundNumber<false>>, true},
    {"ref_round_date", 1, 2, guarded<roundDate<true>>, true},
    {"ref_trunc_date", 1, 2, guarded<roundDate<false>>, true},
    {"ref_char_number", 1, 2, guarded<charNumber>, true},
    {"ref_char_date", 1, 2, guarded<charDate>, true},
    {"ref_to_date", 1, 2, guarded<toDate>, true},
    {"ref_like", 2, 3, guarded<like>, true},
    {"ref_instr", 2, 4, guarded<instr>, true},
    {"ref_replace", 2, 3, guarded<replace>, true},
    {"ref_mod", 2, 2, guarded<mod>, true},
    {"ref_whole_seconds", 1, 1, guarded<wholeSeconds>, true},
    {"ref_set_nls", 2, 2, guarded<setNls>, false},
};

// Passed to SQLite as the destructor of the single registration that carries ownership of the
// shared settings.
void destroySettings(void* p)
{
    delete static_cast<NlsSettings*>(p);
}

} // namespace

bool ReferenceFunctions::install(sqlite3* db)
{
    // Until the release below, the unique_ptr owns the settings and frees them when install
    // returns early.
    auto settings = std::make_unique<NlsSettings>();
    // The connection owns the settings: SQLite deletes them with the function that carries the
    // destructor (ora_set_nls, registered last) when the connection closes.
    NlsSettings* shared = settings.get();
    for (const Registration& r : kFunctions) {
        // Compared by address, so only the final element of kFunctions counts as last, whatever
        // its name.
        const bool last = &r == &kFunctions[std::size(kFunctions) - 1];
        const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        // Each arity is a separate SQLite registration under the same name, so ref_instr is
        // registered for 2, 3 and 4 arguments.
        for (int n = r.minArgs; n <= r.maxArgs; ++n) {
            const bool carriesOwnership = last && n == r.maxArgs;
            // On failure SQLite runs the destructor itself, so ownership passes before the call.
            if (carriesOwnership)
                settings.release();
            // Every registration shares the same settings pointer, so a format set through
            // ref_set_nls is seen by every function on this connection.
            const int rc = sqlite3_create_function_v2(db, r.name, n, flags, shared, r.function, nullptr,
                                                      nullptr, carriesOwnership ? destroySettings : nullptr);
            if (rc != SQLITE_OK)
                return false;
        }
    }
    return true;
}

} // namespace zarno::db::oracle::reference
