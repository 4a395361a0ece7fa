/*
 * Registers Oracle-style SQL functions on a SQLite connection, each a thin adapter that converts
 * SQLite values the way Oracle would and passes them to OracleFormat or the format models. install
 * walks kFunctions and registers every entry once per argument count, all sharing one NlsSettings
 * that each call reads back through sqlite3_user_data and that ora_set_nls changes. Each body runs
 * inside guarded, which turns any C++ exception into an SQLite error carrying its message.
 * TextArgument and asNumber treat NULL and the empty string alike, text results are built in a
 * per-thread scratch buffer that SQLite copies out, and an empty result becomes NULL. Format
 * models given as an argument are kept by KeptModel as auxiliary data between rows.
 */
#include "OracleFunctions.h"

#include "DateFormatModel.h"
#include "NumberFormatModel.h"
#include "OracleFormat.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace zarno::db::oracle {

namespace {

// The session's date format, read once when it is set.
struct NlsSettings
{
    // The session date format before any NLS_DATE_FORMAT is set; the decimal and group characters
    // start as '.' and ','.
    NlsSettings() : dateFormat("DD/MM/YYYY") {}
    DateFormatModel dateFormat;
    char decimal = '.'; // NLS_NUMERIC_CHARACTERS
    char group = ',';
};

// Every function is registered with the same NlsSettings as its user data, so all calls on one
// connection read and change the same settings.
NlsSettings& nls(sqlite3_context* ctx)
{
    return *static_cast<NlsSettings*>(sqlite3_user_data(ctx));
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

std::string_view rawText(sqlite3_value* v)
{
    // sqlite3_value_text is called before sqlite3_value_bytes so the byte count is that of the
    // UTF-8 text; a value without text gives an empty view.
    const auto* p = sqlite3_value_text(v);
    return p ? std::string_view(reinterpret_cast<const char*>(p),
                                static_cast<std::size_t>(sqlite3_value_bytes(v)))
             : std::string_view();
}

// Writes a whole number with all its digits, without printf.
std::size_t writeWholeNumber(long long value, char* out)
{
    // Twenty digits hold the largest 64-bit magnitude; the caller's buffer needs room for those
    // plus a minus sign.
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps LLONG_MIN exact, whose magnitude a signed negation
    // could not hold.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    // Digits come out least significant first and the do loop writes one '0' for zero; the loop
    // below reverses them, so -205 collects "502" and writes "-205".
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    std::size_t size = 0;
    if (negative)
        out[size++] = '-';
    while (n > 0)
        out[size++] = digits[--n];
    return size;
}

// An argument as Oracle converts it to text, without copying a text value: NULL and '' give
// nothing, numbers are written as Oracle writes them (whole numbers into a buffer of its own).
class TextArgument
{
public:
    // Only integers and floats are turned into text here; any other type is read through rawText
    // as it stands.
    explicit TextArgument(sqlite3_value* v)
    {
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            // NULL leaves m_view empty, the same state as '', so isNull covers both.
            return;
        case SQLITE_INTEGER:
            // Every digit, also of numbers beyond a double's 15 (18-digit box numbers).
            m_view = std::string_view(m_digits, writeWholeNumber(sqlite3_value_int64(v), m_digits));
            break;
        case SQLITE_FLOAT:
            // The float's text is kept in m_owned and m_view points into it (or into m_digits),
            // which is why copying is deleted below.
            m_view = m_owned = OracleFormat::numberText(sqlite3_value_double(v));
            break;
        default:
            m_view = rawText(v);
        }
    }
    TextArgument(const TextArgument&) = delete;
    TextArgument& operator=(const TextArgument&) = delete;

    // An empty view stands for both NULL and '', as Oracle treats the empty string as NULL.
    bool isNull() const { return m_view.empty(); }
    std::string_view view() const { return m_view; }

private:
    std::string_view m_view;
    char m_digits[24];
    std::string m_owned;
};

// Oracle's implicit conversion to a number; NULL and '' give nothing.
std::optional<double> asNumber(sqlite3_value* v)
{
    // Integers and floats pass as doubles; text goes through parseNumber, which throws
    // OracleFormatError for text that is no number.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default: {
        const std::string_view s = rawText(v);
        if (s.empty())
            return std::nullopt;
        return OracleFormat::parseNumber(s);
    }
    }
}

long long asInteger(double v)
{
    // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
    return static_cast<long long>(std::trunc(v));
}

void resultText(sqlite3_context* ctx, std::string_view s)
{
    // An empty result is returned as NULL; SQLITE_TRANSIENT makes SQLite copy the bytes, so views
    // into scratch or into argument text may be passed.
    if (s.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text64(ctx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void resultText(sqlite3_context* ctx, const std::string& s)
{
    resultText(ctx, std::string_view(s));
}

void resultText(sqlite3_context* ctx, const std::optional<std::string_view>& s)
{
    // A nullopt from OracleFormat becomes an empty view and so NULL.
    resultText(ctx, s ? *s : std::string_view());
}

void resultNumber(sqlite3_context* ctx, double v)
{
    // Whole values below 9e15 go back as integers, so 3.0 is returned as 3; larger or fractional
    // values stay doubles.
    if (v == std::trunc(v) && std::fabs(v) < 9e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v));
    else
        sqlite3_result_double(ctx, v);
}

// A buffer for building a result, reused from call to call (SQLite copies the result out).
std::string& scratch()
{
    // One buffer per thread, cleared at each call; its content is copied out by resultText before
    // the next call on that thread clears it.
    thread_local std::string buffer;
    buffer.clear();
    return buffer;
}

// A format model read once per statement: SQLite keeps it as the auxiliary data of a constant
// argument and may drop it at any time, so a missing or different one is read again. The model
// is handed to SQLite only after its last use here, as SQLite may delete it at once.
template <class Model> class KeptModel
{
public:
    // Reuses the model SQLite kept for this argument only when its text equals the current one;
    // otherwise a new model is parsed and held by m_fresh.
    KeptModel(sqlite3_context* ctx, int argument, std::string_view text) : m_ctx(ctx), m_argument(argument)
    {
        m_model = static_cast<Model*>(sqlite3_get_auxdata(ctx, argument));
        if (!m_model || m_model->text() != text) {
            m_fresh = std::make_unique<Model>(text);
            m_model = m_fresh.get();
        }
    }
    KeptModel(const KeptModel&) = delete;
    KeptModel& operator=(const KeptModel&) = delete;
    ~KeptModel()
    {
        // Only a newly parsed model is handed over; a reused one already belongs to SQLite, and
        // release gives up ownership so m_fresh does not delete it too.
        if (m_fresh)
            sqlite3_set_auxdata(m_ctx, m_argument, m_fresh.release(),
                                [](void* p) { delete static_cast<Model*>(p); });
    }

    const Model& operator*() const { return *m_model; }
    // Gives write access to a model SQLite may keep across calls, so a change made through it
    // stays for later rows.
    Model& modifiable() { return *m_model; }

private:
    sqlite3_context* m_ctx;
    int m_argument;
    Model* m_model = nullptr;
    std::unique_ptr<Model> m_fresh;
};

DateParts today()
{
    // Only today's local date is filled; hour, minute and second keep DateParts' zero defaults.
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
    // The body is a template argument, so each instantiation is a plain function pointer SQLite
    // can call; the -1 length makes SQLite take the message up to its terminator.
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
    std::string& out = scratch();
    // Arguments are appended in order and NULL or '' adds nothing, so NULL || 'a' gives 'a' and
    // all-NULL arguments give NULL.
    for (int i = 0; i < argc; ++i) {
        const TextArgument s(argv[i]);
        out.append(s.view());
    }
    resultText(ctx, out);
}

void text(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Non-empty text is returned as the same value without conversion; everything else goes
    // through TextArgument, so '' and NULL both give NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) > 0)
        return sqlite3_result_value(ctx, argv[0]);
    const TextArgument s(argv[0]);
    resultText(ctx, s.view());
}

// A whole number written as text, with at most 18 digits: it keeps every digit as an integer.
std::optional<long long> wholeNumberText(std::string_view text)
{
    // Blanks at both ends are skipped and one sign is allowed, so " -42 " gives -42 and a lone
    // sign gives nullopt.
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    const bool negative = b < e && text[b] == '-';
    if (b < e && (text[b] == '-' || text[b] == '+'))
        ++b;
    // At most 18 digits keeps the value below 10^18, inside a long long; longer or decimal text
    // gives nullopt and is read as a double by the caller.
    if (b == e || e - b > 18)
        return std::nullopt;
    long long value = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

void number(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    // Integers pass unchanged and whole-number text is read as an exact integer first, since
    // asNumber goes through a double that cannot hold every 17- or 18-digit value.
    if (type == SQLITE_INTEGER)
        return sqlite3_result_value(ctx, argv[0]);
    if (type == SQLITE_TEXT) {
        if (const auto whole = wholeNumberText(rawText(argv[0])))
            return sqlite3_result_int64(ctx, *whole);
    }
    // Other text goes through parseNumber and may throw ORA-01722.
    if (auto n = asNumber(argv[0]))
        resultNumber(ctx, *n);
    else
        sqlite3_result_null(ctx);
}

void writeDate(sqlite3_context* ctx, double value, const DateFormatModel& format)
{
    // The date is written through the given model into scratch; an empty text comes back as NULL.
    std::string& out = scratch();
    format.write(value, out);
    resultText(ctx, out);
}

void dateText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto d = asNumber(argv[0]);
    if (!d)
        return sqlite3_result_null(ctx);
    writeDate(ctx, *d, nls(ctx).dateFormat);
}

void substr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const TextArgument s(argv[0]);
    const auto start = asNumber(argv[1]);
    // With three arguments a NULL count makes the result NULL; without it n stays empty and
    // OracleFormat::substr takes the rest of the text.
    std::optional<double> count;
    if (argc > 2) {
        count = asNumber(argv[2]);
        if (!count)
            return sqlite3_result_null(ctx);
    }
    if (s.isNull() || !start)
        return sqlite3_result_null(ctx);
    std::optional<long long> n;
    if (count)
        n = asInteger(*count);
    // Start and count are truncated toward zero, so a start of 2.7 begins at character 2.
    resultText(ctx, OracleFormat::substr(s.view(), asInteger(*start), n));
}

void length(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const TextArgument s(argv[0]);
    if (s.isNull())
        return sqlite3_result_null(ctx);
    // OracleFormat::length counts characters, so a two-byte UTF-8 letter counts once.
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(OracleFormat::length(s.view())));
}

template <bool left, bool right> void trim(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const TextArgument s(argv[0]);
    std::optional<TextArgument> given;
    // Without a set argument blanks are trimmed; an explicit NULL or '' set gives NULL.
    std::string_view set = " ";
    if (argc > 1) {
        given.emplace(argv[1]);
        set = given->view();
    }
    if (s.isNull() || set.empty())
        return sqlite3_result_null(ctx);
    // Only TRIM of both ends with an explicit set needs a single character; LTRIM and RTRIM accept
    // a set of several.
    if (argc > 1 && left && right && OracleFormat::length(set) != 1)
        throw OracleFormatError("ORA-30001: trim set should have only one character");
    resultText(ctx, OracleFormat::trim(s.view(), set, left, right));
}

template <bool left> void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const TextArgument s(argv[0]);
    const auto width = asNumber(argv[1]);
    std::optional<TextArgument> given;
    // Pads with blanks by default; a NULL or '' fill, like a NULL width, makes the result NULL.
    std::string_view fill = " ";
    if (argc > 2) {
        given.emplace(argv[2]);
        fill = given->view();
    }
    if (s.isNull() || !width || fill.empty())
        return sqlite3_result_null(ctx);
    std::string& out = scratch();
    // padInto builds the result in scratch and returns false when the result is NULL.
    if (!OracleFormat::padInto(s.view(), asInteger(*width), fill, left, out))
        return sqlite3_result_null(ctx);
    resultText(ctx, out);
}

void upper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const TextArgument s(argv[0]);
    if (s.isNull())
        return sqlite3_result_null(ctx);
    resultText(ctx, OracleFormat::upper(s.view()));
}

void lower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const TextArgument s(argv[0]);
    if (s.isNull())
        return sqlite3_result_null(ctx);
    resultText(ctx, OracleFormat::lower(s.view()));
}

template <bool rounding> void roundNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto v = asNumber(argv[0]);
    // Places default to 0, so ROUND(x) rounds to a whole number; a NULL places argument makes the
    // result NULL.
    std::optional<double> places = 0.0;
    if (argc > 1)
        places = asNumber(argv[1]);
    if (!v || !places)
        return sqlite3_result_null(ctx);
    // Places are truncated toward zero, so ROUND(x, 1.9) uses one place.
    const int p = static_cast<int>(asInteger(*places));
    // A whole number keeps its value when no decimal place is cut.
    if (p >= 0 && *v == std::trunc(*v) && std::fabs(*v) < 1e15)
        return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(*v));
    // Negative places and fractional values reach here, e.g. ROUND(1234, -2), while ROUND(1234, 2)
    // already returned 1234 above.
    resultNumber(ctx, rounding ? OracleFormat::round(*v, p) : OracleFormat::trunc(*v, p));
}

template <bool rounding> void roundDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto v = asNumber(argv[0]);
    if (!v)
        return sqlite3_result_null(ctx);
    // Without a unit a date is cut to its day; a unit given as NULL or '' raises ORA-01898 instead
    // of giving NULL.
    std::string unit = "DD";
    if (argc > 1) {
        const TextArgument given(argv[1]);
        if (given.isNull())
            throw OracleFormatError("ORA-01898: too many precision specifiers");
        unit = given.view();
    }
    // A double even for a whole day, as a date is a day count.
    sqlite3_result_double(ctx, OracleFormat::truncDate(*v, unit, rounding));
}

void charNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto v = asNumber(argv[0]);
    if (!v)
        return sqlite3_result_null(ctx);
    // Without a format a number keeps the text TextArgument gives it, every digit of an integer
    // included, while text is first converted, so '007' comes back in Oracle's number text.
    if (argc < 2) {
        const TextArgument s(argv[0]);
        if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
            return resultText(ctx, s.view());
        return resultText(ctx, OracleFormat::numberText(*v));
    }
    const TextArgument format(argv[1]);
    if (format.isNull())
        return sqlite3_result_null(ctx);
    KeptModel<NumberFormatModel> model(ctx, 1, format.view());
    // The session's numeric characters are set on every call, since a model kept from earlier rows
    // may predate an NLS_NUMERIC_CHARACTERS change.
    model.modifiable().setNumericCharacters(nls(ctx).decimal, nls(ctx).group);
    std::string& out = scratch();
    // Integer arguments go to writeWhole with their 64-bit value rather than the double in v.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        (*model).writeWhole(sqlite3_value_int64(argv[0]), out);
    else
        (*model).write(*v, out);
    resultText(ctx, out);
}

void charDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto v = asNumber(argv[0]);
    if (!v)
        return sqlite3_result_null(ctx);
    // Without a format the session's NLS_DATE_FORMAT writes the date.
    if (argc < 2)
        return writeDate(ctx, *v, nls(ctx).dateFormat);
    const TextArgument format(argv[1]);
    if (format.isNull())
        return sqlite3_result_null(ctx);
    const KeptModel<DateFormatModel> model(ctx, 1, format.view());
    writeDate(ctx, *v, *model);
}

// TO_DATE of a date value (a number here) goes through the session's date text, as in Oracle.
void toDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // The session format is copied as text, so a format argument replaces it for this call only.
    std::string format = nls(ctx).dateFormat.text();
    if (argc > 1) {
        const TextArgument given(argv[1]);
        if (given.isNull())
            return sqlite3_result_null(ctx);
        format = given.view();
    }
    std::string source;
    const int type = sqlite3_value_type(argv[0]);
    // A number is first written with the session's date format and then read back with the format
    // in effect here, a round trip through text.
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        nls(ctx).dateFormat.write(sqlite3_value_double(argv[0]), source);
    else
        source = rawText(argv[0]);
    if (source.empty())
        return sqlite3_result_null(ctx);
    // today() is read anew on each call, so a format without year or month takes them from the
    // current local date.
    sqlite3_result_double(ctx, OracleFormat::parseDate(source, format, today()));
}

void like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const TextArgument s(argv[0]);
    const TextArgument pattern(argv[1]);
    std::optional<TextArgument> given;
    // A third argument given as NULL or '' makes the result NULL; without one the escape string
    // passed is empty.
    if (argc > 2) {
        given.emplace(argv[2]);
        if (given->isNull())
            return sqlite3_result_null(ctx);
    }
    if (s.isNull() || pattern.isNull())
        return sqlite3_result_null(ctx);
    const std::string escape = given ? std::string(given->view()) : std::string();
    // Each argument is copied into a std::string because OracleFormat::like takes strings, not
    // views.
    sqlite3_result_int(
        ctx, OracleFormat::like(std::string(s.view()), std::string(pattern.view()), escape) ? 1 : 0);
}

void instr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const TextArgument s(argv[0]);
    const TextArgument sought(argv[1]);
    // start and occurrence default to 1; either given as NULL makes the result NULL.
    std::optional<double> start = 1.0, occurrence = 1.0;
    if (argc > 2)
        start = asNumber(argv[2]);
    if (argc > 3)
        occurrence = asNumber(argv[3]);
    if (s.isNull() || sought.isNull() || !start || !occurrence)
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(
        ctx, OracleFormat::instr(s.view(), sought.view(), asInteger(*start), asInteger(*occurrence)));
}

void replace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const TextArgument s(argv[0]);
    if (s.isNull())
        return sqlite3_result_null(ctx);
    const TextArgument from(argv[1]);
    std::optional<TextArgument> to;
    if (argc > 2)
        to.emplace(argv[2]);
    // A NULL or '' search string returns the text unchanged, which also keeps the loop below from
    // matching an empty string at the same position forever.
    if (from.isNull())
        return resultText(ctx, s.view());
    const std::string_view text = s.view(), sought = from.view();
    std::string& out = scratch();
    std::size_t pos = 0;
    while (true) {
        // The search is byte-wise and resumes after each match, so matches never overlap: 'aaa'
        // with 'aa' replaced by 'b' gives 'ba'.
        const auto hit = text.find(sought, pos);
        if (hit == std::string_view::npos)
            break;
        out.append(text.substr(pos, hit - pos));
        // Without a replacement, or with a NULL one, each occurrence is removed, so
        // REPLACE('banana', 'an') gives 'ba'.
        if (to)
            out.append(to->view());
        pos = hit + sought.size();
    }
    out.append(text.substr(pos));
    resultText(ctx, out);
}

void mod(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto a = asNumber(argv[0]);
    const auto b = asNumber(argv[1]);
    if (!a || !b)
        return sqlite3_result_null(ctx);
    // A zero divisor returns the dividend, and the result takes the dividend's sign: MOD(-7, 3) is
    // -7 - 3 * trunc(-2.33) = -1.
    resultNumber(ctx, *b == 0 ? *a : *a - *b * std::trunc(*a / *b));
}

void wholeSeconds(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto v = asNumber(argv[0]);
    if (!v)
        return sqlite3_result_null(ctx);
    // Always returned as a double, like the other date results.
    sqlite3_result_double(ctx, OracleFormat::wholeSeconds(*v));
}

// A computed number rounded to 15 significant digits, where it is compared, grouped or returned:
// Oracle's NUMBER is decimal, so 0.1 + 0.2 is 0.3 there, and binary noise must not tell two
// equal amounts apart. Whole numbers, text and NULL pass unchanged.
void number15(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_FLOAT)
        return sqlite3_result_value(ctx, argv[0]);
    const double v = sqlite3_value_double(argv[0]);
    // Whole numbers, infinities and NaN carry no binary noise to remove and are returned as they
    // are.
    if (v == std::trunc(v) || !std::isfinite(v))
        return sqlite3_result_double(ctx, v);
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // The power of ten of the leading digit: 0.30000000000000004 gives -1, so shift is 15 and v *
    // 1e15 rounds to 300000000000000, which divided back is 0.3.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    const int shift = 14 - exponent; // digits after the point that 15 significant digits keep
    double rounded;
    // Shifts 0 to 22 use an exact power from the table; magnitudes at or above 1e15 or below 1e-8
    // fall outside and round through %.15g text instead.
    if (shift >= 0 && shift <= 22) {
        rounded = std::round(v * kPowers[shift]) / kPowers[shift];
    } else {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.15g", v);
        rounded = std::strtod(buf, nullptr);
    }
    sqlite3_result_double(ctx, rounded);
}

void addMonths(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto d = asNumber(argv[0]);
    const auto months = asNumber(argv[1]);
    if (!d || !months)
        return sqlite3_result_null(ctx);
    // Months are truncated toward zero, so ADD_MONTHS(d, 1.5) adds one month.
    sqlite3_result_double(ctx, OracleFormat::addMonths(*d, asInteger(*months)));
}

void lastDay(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto d = asNumber(argv[0]);
    if (!d)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, OracleFormat::lastDay(*d));
}

void monthsBetween(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto a = asNumber(argv[0]);
    const auto b = asNumber(argv[1]);
    if (!a || !b)
        return sqlite3_result_null(ctx);
    // Goes through resultNumber, so a whole number of months comes back as an integer.
    resultNumber(ctx, OracleFormat::monthsBetween(*a, *b));
}

// The divisor of '/', refused when it is zero.
void nonZero(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    // Only a numeric zero is refused; any other value, text included, is returned unchanged.
    if ((type == SQLITE_INTEGER && sqlite3_value_int64(argv[0]) == 0) ||
        (type == SQLITE_FLOAT && sqlite3_value_double(argv[0]) == 0))
        throw OracleFormatError("ORA-01476: divisor is equal to zero");
    sqlite3_result_value(ctx, argv[0]);
}

// Raises the error given; the translations call it where Oracle raises an error at run time.
void raiseError(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const TextArgument message(argv[0]);
    // The message reaches SQLite as the error through guarded; this function never sets a result.
    throw OracleFormatError(std::string(message.view()));
}

// TO_NUMBER(text, format): the format's group separators (G and ',') are left out and its decimal
// character (D or '.') read as the point; any other character is no number (ORA-01722).
void toNumber(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const TextArgument text(argv[0]);
    const TextArgument format(argv[1]);
    if (text.isNull() || format.isNull())
        return sqlite3_result_null(ctx);
    const std::string_view f = format.view();
    // The format must pass as a number format model before the text is read; G and D are then
    // found in either letter case.
    if (!NumberFormatModel::isNumberFormat(f))
        throw OracleFormatError("ORA-01481: invalid number format model");
    auto has = [&f](char c) { return f.find(c) != std::string_view::npos; };
    const NlsSettings& settings = nls(ctx);
    const bool groupG = has('G') || has('g'), decimalD = has('D') || has('d');
    // The digits the format holds before and after its decimal character.
    std::size_t integerSlots = 0, fractionSlots = 0;
    bool inFraction = false;
    // '9G999D99' gives four integer and two fraction slots; G, commas and other characters count
    // for neither.
    for (const char c : f) {
        if (c == '.' || c == 'D' || c == 'd')
            inFraction = true;
        else if (c == '9' || c == '0')
            ++(inFraction ? fractionSlots : integerSlots);
    }
    std::string plain;
    std::size_t integerDigits = 0, fractionDigits = 0;
    bool seenPoint = false;
    // With NLS_NUMERIC_CHARACTERS ',.', format '9G999D99' and text '1.234,50': '.' is skipped as
    // the group, ',' becomes the point, plain is '1234.50' with 4 and 2 digits, read as 1234.5.
    for (const char c : text.view()) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            ++(seenPoint ? fractionDigits : integerDigits);
            plain += c;
        } else if (c == '-' || c == '+' || c == ' ') {
            plain += c;
        } else if (!seenPoint &&
                   ((decimalD && c == settings.decimal) || (!decimalD && c == '.' && has('.')))) {
            seenPoint = true;
            plain += '.';
        } else if (!((groupG && c == settings.group) || (c == ',' && has(',')))) {
            throw OracleFormatError("ORA-01722: invalid number");
        }
    }
    // More digits on either side than the format has slots is ORA-01722, e.g. '12345' against
    // '999'.
    if (integerDigits > integerSlots || fractionDigits > fractionSlots)
        throw OracleFormatError("ORA-01722: invalid number");
    // Whole results of up to 18 digits stay exact integers; anything else is parsed as a double.
    if (const auto whole = wholeNumberText(plain))
        return sqlite3_result_int64(ctx, *whole);
    resultNumber(ctx, OracleFormat::parseNumber(plain));
}

void setNls(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const TextArgument name(argv[0]);
    const TextArgument value(argv[1]);
    // Names match in any letter case; a NULL name becomes '' and so gets the invalid-option error.
    const std::string setting = name.isNull() ? std::string() : OracleFormat::upper(name.view());
    if (value.isNull())
        throw OracleFormatError("ORA-00922: missing or invalid option");
    if (setting == "NLS_DATE_FORMAT") {
        nls(ctx).dateFormat = DateFormatModel(value.view()); // an invalid model is refused before it is kept
    } else if (setting == "NLS_NUMERIC_CHARACTERS") {
        // Two characters, decimal then group, different, neither a digit, sign or blank.
        const std::string_view v = value.view();
        // Also refuses '<' and '>'; e.g. ',.' makes ',' the decimal and '.' the group character.
        auto allowed = [](char c) {
            return !std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != ' ' &&
                   c != '<' && c != '>';
        };
        if (v.size() != 2 || v[0] == v[1] || !allowed(v[0]) || !allowed(v[1]))
            throw OracleFormatError(
                "ORA-12705: Cannot access NLS data files or invalid environment specified");
        // TO_CHAR picks these up through charNumber's per-call setNumericCharacters, TO_NUMBER
        // through nls(ctx) directly.
        nls(ctx).decimal = v[0];
        nls(ctx).group = v[1];
    } else {
        throw OracleFormatError("ORA-00922: missing or invalid option");
    }
    // The change is the effect; the call itself returns NULL.
    sqlite3_result_null(ctx);
}

// One entry of kFunctions; each count from minArgs to maxArgs is registered, and -1 for both
// registers one function taking any count.
struct Registration
{
    const char* name;
    int minArgs;
    int maxArgs;
    void (*function)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

// The settings' destructor is attached to the last entry's maxArgs registration, so whichever
// entry is listed last carries them.
const Registration kFunctions[] = {
    {"ora_concat", -1, -1, guarded<concat>, true},
    {"ora_text", 1, 1, guarded<text>, true},
    {"ora_number", 1, 1, guarded<number>, true},
    {"ora_date_text", 1, 1, guarded<dateText>, true},
    {"ora_substr", 2, 3, guarded<substr>, true},
    {"ora_length", 1, 1, guarded<length>, true},
    {"ora_trim", 1, 2, guarded<trim<true, true>>, true},
    {"ora_ltrim", 1, 2, guarded<trim<true, false>>, true},
    {"ora_rtrim", 1, 2, guarded<trim<false, true>>, true},
    {"ora_lpad", 2, 3, guarded<pad<true>>, true},
    {"ora_rpad", 2, 3, guarded<pad<false>>, true},
    {"ora_upper", 1, 1, guarded<upper>, true},
    {"ora_lower", 1, 1, guarded<lower>, true},
    {"ora_round", 1, 2, guarded<roundNumber<true>>, true},
    {"ora_trunc", 1, 2, guarded<roundNumber<false>>, true},
    {"ora_round_date", 1, 2, guarded<roundDate<true>>, true},
    {"ora_trunc_date", 1, 2, guarded<roundDate<false>>, true},
    {"ora_char_number", 1, 2, guarded<charNumber>, true},
    {"ora_char_date", 1, 2, guarded<charDate>, true},
    {"ora_to_date", 1, 2, guarded<toDate>, true},
    {"ora_like", 2, 3, guarded<like>, true},
    {"ora_instr", 2, 4, guarded<instr>, true},
    {"ora_replace", 2, 3, guarded<replace>, true},
    {"ora_mod", 2, 2, guarded<mod>, true},
    {"ora_whole_seconds", 1, 1, guarded<wholeSeconds>, true},
    {"ora_number15", 1, 1, guarded<number15>, true},
    {"ora_to_number", 2, 2, guarded<toNumber>, true},
    {"ora_add_months", 2, 2, guarded<addMonths>, true},
    {"ora_last_day", 1, 1, guarded<lastDay>, true},
    {"ora_months_between", 2, 2, guarded<monthsBetween>, true},
    // Not deterministic: SQLite would compute a constant call once before the first row, and
    // raise the error also for a statement whose rows never reach it.
    {"ora_nonzero", 1, 1, guarded<nonZero>, false},
    {"ora_error", 1, 1, guarded<raiseError>, false},
    {"ora_set_nls", 2, 2, guarded<setNls>, false},
};

void destroySettings(void* p)
{
    // Runs once, from the one registration that carries the settings.
    delete static_cast<NlsSettings*>(p);
}

} // namespace

bool OracleFunctions::install(sqlite3* db)
{
    auto settings = std::make_unique<NlsSettings>();
    // The connection owns the settings: SQLite deletes them with the function that carries the
    // destructor (ora_set_nls, registered last) when the connection closes.
    NlsSettings* shared = settings.get();
    for (const Registration& r : kFunctions) {
        // Compares addresses, so the last table entry is found whatever its name.
        const bool last = &r == &kFunctions[std::size(kFunctions) - 1];
        const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        // Each count is a separate SQLite function of the same name, so ora_instr is registered
        // for 2, 3 and 4 arguments.
        for (int n = r.minArgs; n <= r.maxArgs; ++n) {
            const bool carriesOwnership = last && n == r.maxArgs;
            // On failure SQLite runs the destructor itself, so ownership passes before the call.
            if (carriesOwnership)
                settings.release();
            // Every registration passes the same settings pointer as user data, which nls() reads
            // back in each call.
            const int rc = sqlite3_create_function_v2(db, r.name, n, flags, shared, r.function, nullptr,
                                                      nullptr, carriesOwnership ? destroySettings : nullptr);
            // Returns false at the first failure, leaving the later entries unregistered.
            if (rc != SQLITE_OK)
                return false;
        }
    }
    return true;
}

} // namespace zarno::db::oracle
