// Oracle's datetime format models, reading: to_date, to_timestamp and
// to_timestamp_tz of text by a compiled model, with Oracle's defaults
// for the fields the text leaves out.

#include <cstring>

#include "datetime/settings.hpp"
#include "formats/date_languages.hpp"
#include "formats/format_model.hpp"
#include "frame/callconv.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "access/xact.h"
#include "pgtime.h"
#include "utils/date.h"
#include "utils/datetime.h"
#include "utils/numeric.h"
#include "utils/timestamp.h"
}

namespace velmic::formats {
namespace {

// The fields an input string has given so far.
struct Parsed {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, usec = 0;
    int julian = 0, doy = 0, sssss = -1;
    bool has_year = false, has_month = false, has_day = false, bc = false, pm = false, has_meridian = false;
    bool hh12 = false;
    bool has_hour = false, has_minute = false, has_second = false;
    int year_digits = 0; // digits given for a YY/YYY/Y year
    bool rr = false;     // the year follows the RR rule
    // Time zone of to_timestamp_tz: an offset (TZH, TZM) or a name (TZR,
    // else TZD), kept as a view of the input.
    bool has_offset = false;
    int tz_sign = 1, tzh = 0, tzm = 0;
    std::string_view tzr, tzd;
};

// Raises one of Oracle's errors about the text being read.
[[noreturn]] void value_error(const char *msg, int code = ERRCODE_INVALID_DATETIME_FORMAT)
{
    ereport(ERROR, (errcode(code), errmsg("%s", msg)));
    pg_unreachable();
}

// ASCII digits and letters, whatever the C library's locale says.
[[nodiscard]] bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}
[[nodiscard]] bool is_alnum(char c)
{
    return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Reads the input against a model.
class Reader {
public:
    Reader(std::string_view in, const DtModel &model, const DateLanguage *lang = nullptr)
        : in_(in)
        , model_(model)
        , lang_(lang)
    {
    }

    void run(Parsed *p)
    {
        for (int n = 0; n < model_.count; n++) {
            if ((n & 255) == 0)
                CHECK_FOR_INTERRUPTS();
            const DtNode &node = model_.nodes[n];
            if (!node.exact)
                skip_blanks();
            if (pos_ >= in_.size()) {
                // Elements at the end of the model may be left out, except
                // under FX and except the fields of the date itself.
                if (node.exact || date_field_follows(n))
                    value_error("input value not long enough for date format");
                break;
            }
            read_node(node, n, p);
        }
        skip_blanks();
        if (pos_ < in_.size())
            value_error("date format picture ends before converting entire input string");
    }

private:
    std::string_view in_;
    const DtModel &model_;
    const DateLanguage *lang_;
    std::size_t pos_ = 0;

    // Matches one of the language's words (full names first, then
    // abbreviations, the longest match winning); returns its index or -1.
    [[nodiscard]] int match_language(const char *const *names, const char *const *abbrs, int count)
    {
        int best = -1;
        std::size_t best_len = 0;
        for (const char *const *list : {names, abbrs})
            for (int i = 0; i < count; i++) {
                const std::size_t len =
                    match_language_word(std::string_view(in_.data() + pos_, in_.size() - pos_), list[i]);
                if (len > best_len) {
                    best = i;
                    best_len = len;
                }
            }
        pos_ += best_len;
        return best;
    }

    void skip_blanks()
    {
        while (pos_ < in_.size() && (in_[pos_] == ' ' || in_[pos_] == '\t' || in_[pos_] == '\n'))
            pos_++;
    }

    // True when node n or a later one reads a field of the date (a year,
    // month, day of month, day of year or Julian day), which Oracle does not
    // default when the text ends before it.
    [[nodiscard]] bool date_field_follows(int n) const
    {
        for (; n < model_.count; n++) {
            switch (model_.nodes[n].kind) {
            case Dt::yyyy:
            case Dt::syyyy:
            case Dt::yyy:
            case Dt::yy:
            case Dt::y:
            case Dt::y_yyy:
            case Dt::rr:
            case Dt::rrrr:
            case Dt::mm:
            case Dt::mon:
            case Dt::month:
            case Dt::rm:
            case Dt::dd:
            case Dt::ddd:
            case Dt::j:
                return true;
            default:
                break;
            }
        }
        return false;
    }

    // True when the next model node after n reads digits directly.
    [[nodiscard]] bool digits_follow(int n) const
    {
        if (n + 1 >= model_.count)
            return false;
        const Dt k = model_.nodes[n + 1].kind;
        return k != Dt::literal && k != Dt::mon && k != Dt::month && k != Dt::day && k != Dt::dy && k != Dt::am &&
               k != Dt::ad && k != Dt::rm;
    }

    // Reads an unsigned number of at most max digits; under FX without FM
    // exactly max digits.
    [[nodiscard]] int read_digits(const DtNode &node, int max, int *count)
    {
        std::int64_t v = 0;
        int d = 0;
        while (pos_ < in_.size() && d < max && is_digit(in_[pos_])) {
            v = v * 10 + (in_[pos_] - '0');
            pos_++;
            d++;
        }
        if (d == 0)
            value_error("a non-numeric character was found where a numeric was expected");
        if (node.exact && !node.fill && d != max)
            value_error("the numeric value does not match the length of the format item");
        if (count != nullptr)
            *count = d;
        return static_cast<int>(v);
    }

    // Reads a field of at most max digits whose value must lie in [lo, hi].
    [[nodiscard]] int read_field(const DtNode &node, int max, int lo, int hi, const char *range_message)
    {
        const int v = read_digits(node, max, nullptr);
        if (v < lo || v > hi)
            value_error(range_message, ERRCODE_DATETIME_VALUE_OUT_OF_RANGE);
        return v;
    }

    // Matches one of the words, full length first, ignoring case; returns
    // its index or -1.
    [[nodiscard]] int match_words(const char *const *words, int count, int prefix, bool exact)
    {
        int best = -1;
        std::size_t best_len = 0;
        if (pos_ >= in_.size())
            return -1;
        // The words are upper case: one whose first letter is not the
        // input's (folded as pg_strncasecmp folds it) is passed over
        // without a comparison.
        const unsigned char first = pg_toupper(static_cast<unsigned char>(in_[pos_]));
        for (int i = 0; i < count; i++) {
            const auto w0 = static_cast<unsigned char>(words[i][0]);
            if (w0 < 0x80 && w0 != first)
                continue;
            std::size_t len = prefix > 0 ? static_cast<std::size_t>(prefix) : strlen(words[i]);
            if (len > best_len && pos_ + len <= in_.size() && pg_strncasecmp(words[i], in_.data() + pos_, len) == 0) {
                best = i;
                best_len = len;
            }
        }
        if (best >= 0) {
            pos_ += best_len;
            // FX: a full name is blank-padded to the widest name.
            if (exact && prefix == 0)
                while (best_len < 9 && pos_ < in_.size() && in_[pos_] == ' ') {
                    pos_++;
                    best_len++;
                }
        }
        return best;
    }

    // A month by name (MON, MONTH, and MM given a name).
    [[nodiscard]] int read_month_name(const DtNode &node, bool full_first)
    {
        if (pos_ < in_.size() && is_digit(in_[pos_]))
            value_error("a non-alphabetic character was found where an alphabetic was expected");
        int m;
        if (lang_ != nullptr) {
            m = match_language(lang_->months, lang_->month_abbrs, 12);
        } else if (node.exact) {
            m = match_words(month_names, 12, full_first ? 0 : 3, true);
        } else {
            m = match_words(month_names, 12, 0, false);
            if (m < 0)
                m = match_words(month_names, 12, 3, false);
        }
        if (m < 0)
            value_error("not a valid month");
        return m + 1;
    }

    void read_node(const DtNode &node, int n, Parsed *p)
    {
        switch (node.kind) {
        case Dt::literal:
            read_literal(node);
            return;
        case Dt::ad: {
            const char *const words[] = {"A.D.", "B.C.", "AD", "BC"};
            const int w = match_words(words, 4, 0, false);
            if (w < 0)
                value_error("BC/B.C. or AD/A.D. required");
            p->bc = w == 1 || w == 3;
            return;
        }
        case Dt::am: {
            const char *const words[] = {"A.M.", "P.M.", "AM", "PM"};
            const int w = match_words(words, 4, 0, false);
            if (w < 0)
                value_error("AM/A.M. or PM/P.M. required");
            p->pm = w == 1 || w == 3;
            p->has_meridian = true;
            return;
        }
        case Dt::d: {
            const int v = read_digits(node, 1, nullptr);
            if (v < 1 || v > 7)
                value_error("not a valid day of the week");
            return;
        }
        case Dt::day:
        case Dt::dy: {
            int w = lang_ != nullptr ? match_language(lang_->days, lang_->day_abbrs, 7)
                                     : match_words(day_names, 7, node.kind == Dt::dy && node.exact ? 3 : 0, node.exact);
            if (w < 0 && !node.exact && lang_ == nullptr)
                w = match_words(day_names, 7, 3, false);
            if (w < 0)
                value_error("not a valid day of the week");
            return;
        }
        case Dt::dd:
            p->day = read_field(node, 2, 1, 31, "day of month must be between 1 and last day of month");
            p->has_day = true;
            break;
        case Dt::ddd:
            p->doy = read_field(node, 3, 1, 366, "day of year must be between 1 and 365 (366 for leap year)");
            break;
        case Dt::ff: {
            const int max = node.ff == 0 ? 9 : node.ff;
            int d = 0;
            int v = 0;
            while (pos_ < in_.size() && d < max && is_digit(in_[pos_])) {
                if (d < 6)
                    v = v * 10 + (in_[pos_] - '0');
                pos_++;
                d++;
            }
            if (d == 0)
                value_error("a non-numeric character was found where a numeric was expected");
            for (int i = d; i < 6; i++)
                v *= 10;
            p->usec = v;
            break;
        }
        case Dt::hh:
            p->hour = read_field(node, 2, 1, 12, "hour must be between 1 and 12");
            p->hh12 = true;
            p->has_hour = true;
            break;
        case Dt::hh24:
            p->hour = read_field(node, 2, 0, 23, "hour must be between 0 and 23");
            p->has_hour = true;
            break;
        case Dt::j:
            p->julian = read_field(node, 7, 1, 5373484, "julian date must be between 1 and 5373484");
            break;
        case Dt::mi:
            p->minute = read_field(node, 2, 0, 59, "minutes must be between 0 and 59");
            p->has_minute = true;
            break;
        case Dt::ss:
            p->second = read_field(node, 2, 0, 59, "seconds must be between 0 and 59");
            p->has_second = true;
            break;
        case Dt::sssss:
            p->sssss = read_field(node, 5, 0, 86399, "seconds in day must be between 0 and 86399");
            break;
        case Dt::mm:
            if (pos_ < in_.size() && !is_digit(in_[pos_]) && !node.exact) {
                p->month = read_month_name(node, true);
            } else {
                p->month = read_field(node, 2, 1, 12, "not a valid month");
            }
            p->has_month = true;
            break;
        case Dt::mon:
            p->month = read_month_name(node, false);
            p->has_month = true;
            break;
        case Dt::month:
            p->month = read_month_name(node, true);
            p->has_month = true;
            break;
        case Dt::rm: {
            const char *const numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
            const int m = match_words(numerals, 12, 0, false);
            if (m < 0)
                value_error("not a valid month");
            p->month = m + 1;
            p->has_month = true;
            break;
        }
        case Dt::yyyy:
        case Dt::rrrr:
        case Dt::syyyy: {
            bool negative = false;
            if (node.kind == Dt::syyyy && pos_ < in_.size() && (in_[pos_] == '-' || in_[pos_] == '+')) {
                negative = in_[pos_] == '-';
                pos_++;
            }
            int digits;
            const int v = read_digits(node, 4, &digits);
            p->has_year = true;
            if (node.kind == Dt::rrrr && digits <= 2) {
                p->year = v;
                p->year_digits = 2;
                p->rr = true;
            } else {
                p->year = negative ? -v : v;
                p->year_digits = 4;
            }
            break;
        }
        case Dt::yy:
        case Dt::rr:
        case Dt::yyy:
        case Dt::y: {
            const int width = node.kind == Dt::yyy ? 3 : node.kind == Dt::y ? 1 : 2;
            int digits;
            // Four digits where two are expected: the full year (YY -> YYYY).
            const int max = !node.exact && !digits_follow(n) && width == 2 ? 4 : width;
            const int v = read_digits(node, max, &digits);
            p->has_year = true;
            p->year = v;
            p->year_digits = digits > width ? 4 : width;
            p->rr = node.kind == Dt::rr && digits <= 2;
            break;
        }
        case Dt::y_yyy: {
            int thousands = read_digits(node, 1, nullptr);
            if (pos_ < in_.size() && in_[pos_] == ',')
                pos_++;
            int digits;
            const int rest = read_digits(node, 3, &digits);
            p->year = thousands * 1000 + rest;
            p->has_year = true;
            p->year_digits = 4;
            break;
        }
        case Dt::tzh: {
            if (pos_ < in_.size() && (in_[pos_] == '-' || in_[pos_] == '+')) {
                p->tz_sign = in_[pos_] == '-' ? -1 : 1;
                pos_++;
            }
            p->tzh = read_field(node, 2, 0, 15, "time zone hour must be between -15 and 15");
            p->has_offset = true;
            break;
        }
        case Dt::tzm:
            p->tzm = read_field(node, 2, 0, 59, "time zone minute must be between -59 and 59");
            p->has_offset = true;
            break;
        case Dt::tzr:
        case Dt::tzd: {
            const std::size_t start = pos_;
            while (pos_ < in_.size() && in_[pos_] != ' ' && in_[pos_] != '\t')
                pos_++;
            if (pos_ == start)
                value_error("not a valid time zone");
            (node.kind == Dt::tzr ? p->tzr : p->tzd) = std::string_view(in_.data() + start, pos_ - start);
            break;
        }
        case Dt::x:
            if (pos_ < in_.size() && (in_[pos_] == '.' || in_[pos_] == ','))
                pos_++;
            else
                value_error("literal does not match format string");
            break;
        default:
            date_format_error();
        }
        if (node.suffix == Suffix::th && pos_ + 2 <= in_.size() && (in_[pos_] | 0x20) >= 'a' &&
            (in_[pos_ + 1] | 0x20) >= 'a')
            pos_ += 2;
    }

    // Punctuation matches any non-alphanumeric character (or none, when the
    // numbers around it are given in full); quoted text must match.
    void read_literal(const DtNode &node)
    {
        const char *lit = model_.text + node.lit_off;
        for (std::uint32_t i = 0; i < node.lit_len; i++) {
            const char c = lit[i];
            if (node.exact) {
                if (pos_ >= in_.size() || pg_ascii_tolower(static_cast<unsigned char>(in_[pos_])) !=
                                              pg_ascii_tolower(static_cast<unsigned char>(c)))
                    value_error("literal does not match format string");
                pos_++;
                continue;
            }
            if (c == ' ') {
                skip_blanks();
                continue;
            }
            if (pos_ >= in_.size())
                return;
            if (is_alnum(c) || (c & 0x80)) {
                if (pg_ascii_tolower(static_cast<unsigned char>(in_[pos_])) !=
                    pg_ascii_tolower(static_cast<unsigned char>(c)))
                    value_error("literal does not match format string");
                pos_++;
                continue;
            }
            skip_blanks();
            if (pos_ < in_.size() && !is_alnum(in_[pos_]) && !(in_[pos_] & 0x80))
                pos_++;
            else if (node.quoted && pos_ < in_.size())
                value_error("literal does not match format string");
            skip_blanks();
        }
    }
};

// The current date's year and month in velmic.timezone, the defaults of
// fields the input leaves out.
void current_year_month(int *year, int *month)
{
    Datum local = DirectFunctionCall2(timestamptz_zone, CStringGetTextDatum(velmic::datetime::timezone),
                                      TimestampTzGetDatum(GetCurrentStatementStartTimestamp()));
    struct pg_tm tm;
    fsec_t fsec;
    if (timestamp2tm(DatumGetTimestamp(local), nullptr, &tm, &fsec, nullptr, nullptr) != 0)
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("timestamp out of range")));
    *year = tm.tm_year;
    *month = tm.tm_mon;
}

// The timestamp the parsed fields make, with Oracle's defaults.
Timestamp make_timestamp(Parsed &p)
{
    // The current date costs a time zone conversion: it is read only when
    // a field that defaults to it, or a year given in fewer than four
    // digits, needs it.
    int cur_year = 0, cur_month = 0;
    if (!p.has_year || p.rr || p.year_digits < 4 || !p.has_month)
        current_year_month(&cur_year, &cur_month);
    int year = cur_year;
    if (p.has_year) {
        if (p.rr) {
            const int cur2 = cur_year % 100, century = cur_year - cur2;
            if (p.year < 50)
                year = century + p.year + (cur2 >= 50 ? 100 : 0);
            else
                year = century + p.year - (cur2 < 50 ? 100 : 0);
        } else if (p.year_digits < 4) {
            int scale = p.year_digits == 3 ? 1000 : p.year_digits == 2 ? 100 : 10;
            year = cur_year - cur_year % scale + p.year;
        } else {
            year = p.year;
        }
        if (year == 0 || year < -4713 || year > 9999)
            value_error("(full) year must be between -4713 and +9999, and not be 0",
                        ERRCODE_DATETIME_VALUE_OUT_OF_RANGE);
        if (p.bc)
            year = -year;
        if (year < 0)
            year++; // astronomical: 1 BC is year 0
    }
    int month = p.has_month ? p.month : cur_month;
    int day = p.has_day ? p.day : 1;
    if (p.julian > 0) {
        // Oracle takes a year, month and day given beside a Julian day when
        // they agree with it.
        int jy, jm, jd;
        j2date(p.julian, &jy, &jm, &jd);
        if (p.has_year && year != jy)
            value_error("year conflicts with Julian date");
        if (p.has_month && month != jm)
            value_error("month conflicts with Julian date");
        if (p.has_day && day != jd)
            value_error("day of month conflicts with Julian date");
        year = jy;
        month = jm;
        day = jd;
    } else if (p.doy > 0) {
        const int days = date2j(year + 1, 1, 1) - date2j(year, 1, 1);
        if (p.doy > days)
            value_error("day of year must be between 1 and 365 (366 for leap year)",
                        ERRCODE_DATETIME_VALUE_OUT_OF_RANGE);
        j2date(date2j(year, 1, 1) + p.doy - 1, &year, &month, &day);
    } else {
        const int last = date2j(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) - date2j(year, month, 1);
        if (day > last)
            value_error("day of month must be between 1 and last day of month", ERRCODE_DATETIME_VALUE_OUT_OF_RANGE);
    }
    int hour = p.hour;
    if (p.has_meridian) {
        if (hour == 12)
            hour = 0;
        if (p.pm)
            hour += 12;
    }
    int minute = p.minute, second = p.second;
    if (p.sssss >= 0) {
        // As with the Julian day, fields that agree are accepted.
        if (p.has_hour && hour != p.sssss / 3600)
            value_error("hour conflicts with seconds in day");
        if (p.has_minute && minute != p.sssss / 60 % 60)
            value_error("minutes of hour conflicts with seconds in day");
        if (p.has_second && second != p.sssss % 60)
            value_error("seconds of minute conflicts with seconds in day");
        hour = p.sssss / 3600;
        minute = p.sssss / 60 % 60;
        second = p.sssss % 60;
    }
    struct pg_tm tm { };
    tm.tm_year = year;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    Timestamp result;
    if (tm2timestamp(&tm, p.usec, nullptr, &result) != 0)
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("timestamp out of range")));
    return result;
}

} // namespace

// Reads text by a compiled model.
Timestamp read_datetime(std::string_view in, const DtModel &model, const DateLanguage *lang)
{
    Parsed p;
    Reader(in, model, lang).run(&p);
    return make_timestamp(p);
}

// Seconds east of UTC of an offset written [+|-]h[h][:mi], or false.
[[nodiscard]] bool read_offset(std::string_view z, int *seconds)
{
    std::size_t i = 0;
    int sign = 1;
    if (i < z.size() && (z[i] == '+' || z[i] == '-'))
        sign = z[i++] == '-' ? -1 : 1;
    int h = 0, m = 0, d = 0;
    while (i < z.size() && is_digit(z[i]) && d < 2)
        h = h * 10 + (z[i++] - '0'), d++;
    if (d == 0)
        return false;
    if (i < z.size() && z[i] == ':') {
        i++;
        d = 0;
        while (i < z.size() && is_digit(z[i]) && d < 2)
            m = m * 10 + (z[i++] - '0'), d++;
        if (d == 0)
            return false;
    }
    if (i != z.size())
        return false;
    if (h > 15)
        value_error("time zone hour must be between -15 and 15", ERRCODE_DATETIME_VALUE_OUT_OF_RANGE);
    if (m > 59)
        value_error("time zone minute must be between -59 and 59", ERRCODE_DATETIME_VALUE_OUT_OF_RANGE);
    *seconds = sign * (h * 3600 + m * 60);
    return true;
}

// The instant a local timestamp names in a zone given by offset or by the
// name of a region of the time zone database (DST chosen from the date);
// Oracle's "not a valid time zone" for other names.
TimestampTz instant_in_zone(Timestamp local, std::string_view zone)
{
    int seconds;
    if (read_offset(zone, &seconds))
        return local - static_cast<TimestampTz>(seconds) * USECS_PER_SEC;
    char *name = pnstrdup(zone.data(), zone.size());
    if (pg_tzset(name) == nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("not a valid time zone"),
                        errdetail("\"%s\" is neither an offset nor a time zone region the server knows.", name)));
    return DatumGetTimestampTz(
        DirectFunctionCall2(timestamp_zone, CStringGetTextDatum(name), TimestampGetDatum(local)));
}

namespace {

// to_timestamp_tz: the fields read, in the zone the text names (TZH and
// TZM, else TZR, else TZD), else in the session's time zone.
Datum read_arg_tz(FunctionCallInfo fcinfo, std::string_view in)
{
    const std::string_view fmt = frame::text_arg(fcinfo, 1);
    if (in.empty() || fmt.empty())
        PG_RETURN_NULL();
    const Compiled &c = datetime_model(fcinfo, 1, 2, DtUse::input_timestamptz);
    Parsed p;
    Reader(in, *c.dt, date_language(c.nls)).run(&p);
    const Timestamp local = make_timestamp(p);
    if (p.has_offset) {
        const int seconds = p.tz_sign * (p.tzh * 3600 + p.tzm * 60);
        PG_RETURN_TIMESTAMPTZ(local - static_cast<TimestampTz>(seconds) * USECS_PER_SEC);
    }
    if (!p.tzr.empty())
        PG_RETURN_TIMESTAMPTZ(instant_in_zone(local, p.tzr));
    if (!p.tzd.empty())
        PG_RETURN_TIMESTAMPTZ(instant_in_zone(local, p.tzd));
    return DirectFunctionCall1(timestamp_timestamptz, TimestampGetDatum(local));
}

// to_date / to_timestamp of text in argument 0.
Datum read_arg(FunctionCallInfo fcinfo, std::string_view in, DtUse use)
{
    const std::string_view fmt = frame::text_arg(fcinfo, 1);
    if (in.empty() || fmt.empty())
        PG_RETURN_NULL();
    const Compiled &c = datetime_model(fcinfo, 1, 2, use);
    PG_RETURN_TIMESTAMP(read_datetime(in, *c.dt, date_language(c.nls)));
}

} // namespace

} // namespace velmic::formats

using namespace velmic::formats;

// to_date(text, fmt [, nls]): a timestamp to the second.
VELMIC_FUNCTION(velmic_fmt_to_date)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    return read_arg(fcinfo, velmic::frame::text_arg(fcinfo, 0), DtUse::input_date);
}

// to_date(number, fmt [, nls]): the number's text read by the model (J).
VELMIC_FUNCTION(velmic_fmt_to_date_numeric)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    char *s = DatumGetCString(DirectFunctionCall1(numeric_out, PG_GETARG_DATUM(0)));
    return read_arg(fcinfo, s, DtUse::input_date);
}

// to_timestamp(text, fmt [, nls]): with fractional seconds.
VELMIC_FUNCTION(velmic_fmt_to_timestamp)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    return read_arg(fcinfo, velmic::frame::text_arg(fcinfo, 0), DtUse::input_timestamp);
}

// oracle.to_timestamp_tz(str, fmt [, nlsparam]): a timestamp with time
// zone read by an Oracle model, whose TZH and TZM elements read an offset
// and TZR (or TZD) a time zone name.
VELMIC_FUNCTION(velmic_fmt_to_timestamp_tz)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    return read_arg_tz(fcinfo, velmic::frame::text_arg(fcinfo, 0));
}
