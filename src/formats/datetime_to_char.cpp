// Oracle's datetime format models, writing: to_char of dates and
// timestamps by a compiled model.

#include <cstring>

#include "formats/date_languages.hpp"
#include "formats/format_model.hpp"
#include "frame/callconv.hpp"

extern "C" {
#include "pgtime.h"
#include "utils/date.h"
#include "utils/datetime.h"
#include "utils/timestamp.h"
}

namespace velmic::formats {
namespace {

constexpr const char *roman_months[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

// The year as printed: 1 BC (astronomical 0) is 1.
[[nodiscard]] int display_year(int y)
{
    return y > 0 ? y : 1 - y;
}

// Appends a word in the element's case, blank-padded to width unless
// fill mode is on.
void append_word(StringInfo buf, const char *word, int len, Case c, int width, bool fill)
{
    const int start = buf->len;
    appendBinaryStringInfo(buf, word, len);
    apply_case(buf->data + start, len, c);
    if (!fill)
        for (int i = len; i < width; i++)
            appendStringInfoChar(buf, ' ');
}

// Appends a non-negative number zero-padded to width digits (the common
// case of every numeric element, so without printf).
void append_padded(StringInfo buf, std::int64_t value, int width)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 24);
    enlargeStringInfo(buf, (width > n ? width : n) + 1);
    for (int i = n; i < width; i++)
        buf->data[buf->len++] = '0';
    while (n > 0)
        buf->data[buf->len++] = digits[--n];
    buf->data[buf->len] = '\0';
}

// Appends a number of a numeric element: zero-padded to width unless fill
// mode is on, then spelled or given its ordinal suffix as the node says.
void append_number(StringInfo buf, const DtNode &node, std::int64_t value, int width)
{
    if (node.suffix == Suffix::sp || node.suffix == Suffix::spth) {
        const int start = buf->len;
        if (node.suffix == Suffix::sp)
            spell_cardinal(buf, value);
        else
            spell_ordinal(buf, value);
        apply_case(buf->data + start, buf->len - start, node.casing);
        return;
    }
    append_padded(buf, value, node.fill ? 1 : width);
    if (node.suffix == Suffix::th) {
        const char *th = ordinal_suffix(value);
        if (node.th_upper)
            appendStringInfoChar(buf, pg_ascii_toupper(static_cast<unsigned char>(th[0]))),
                appendStringInfoChar(buf, pg_ascii_toupper(static_cast<unsigned char>(th[1])));
        else
            appendStringInfoString(buf, th);
    }
}

// Appends a signed year (SYYYY, SCC): a minus for BC, a blank for AD
// unless fill mode is on.
void append_signed(StringInfo buf, const DtNode &node, bool bc, std::int64_t value, int width)
{
    if (bc)
        appendStringInfoChar(buf, '-');
    else if (!node.fill)
        appendStringInfoChar(buf, ' ');
    append_number(buf, node, value, width);
}

} // namespace

// The date language of a call: its nlsparam's, else the session's.
[[nodiscard]] const DateLanguage *date_language(const Nls &nls)
{
    return nls.has_date_language ? nls.date_language : session_date_language();
}

// The whole output of a model for one value.
void format_datetime(StringInfo buf, const DtModel &model, const Fields &f, const DateLanguage *lang)
{
    const int dy = display_year(f.year);
    const bool bc = f.year <= 0;
    const int julian = date2j(f.year, f.month, f.day);
    const int dow = j2day(julian);
    const int doy = julian - date2j(f.year, 1, 1) + 1;
    const int h12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    for (int n = 0; n < model.count; n++) {
        if ((n & 255) == 0)
            CHECK_FOR_INTERRUPTS();
        const DtNode &node = model.nodes[n];
        switch (node.kind) {
        case Dt::literal:
            appendBinaryStringInfo(buf, model.text + node.lit_off, static_cast<int>(node.lit_len));
            break;
        case Dt::ad: {
            const char *w = node.dots ? (bc ? "B.C." : "A.D.") : (bc ? "BC" : "AD");
            append_word(buf, w, static_cast<int>(strlen(w)), node.casing, 0, true);
            break;
        }
        case Dt::am: {
            const bool pm = f.hour >= 12;
            const char *w = node.dots ? (pm ? "P.M." : "A.M.") : (pm ? "PM" : "AM");
            append_word(buf, w, static_cast<int>(strlen(w)), node.casing, 0, true);
            break;
        }
        case Dt::cc:
            append_number(buf, node, (dy + 99) / 100, 2);
            break;
        case Dt::scc:
            append_signed(buf, node, bc, (dy + 99) / 100, 2);
            break;
        case Dt::d:
            append_number(buf, node, dow + 1, 1);
            break;
        case Dt::day: {
            if (lang != nullptr) {
                append_language_word(buf, lang->days[dow], node.casing, widest_word(lang->days, 7), node.fill);
                break;
            }
            const char *w = day_names[dow];
            append_word(buf, w, static_cast<int>(strlen(w)), node.casing, 9, node.fill);
            break;
        }
        case Dt::dy:
            if (lang != nullptr) {
                append_language_word(buf, lang->day_abbrs[dow], node.casing, widest_word(lang->day_abbrs, 7),
                                     node.fill);
                break;
            }
            append_word(buf, day_names[dow], 3, node.casing, 3, true);
            break;
        case Dt::dd:
            append_number(buf, node, f.day, 2);
            break;
        case Dt::ddd:
            append_number(buf, node, doy, 3);
            break;
        case Dt::dl: {
            if (lang != nullptr) {
                append_language_word(buf, lang->days[dow], Case::initcap, 0, true);
                appendStringInfoString(buf, ", ");
                append_language_word(buf, lang->months[f.month - 1], Case::initcap, 0, true);
                appendStringInfo(buf, " %02d, %04d", f.day, dy);
                break;
            }
            const int start = buf->len;
            appendStringInfo(buf, "%s, %s %02d, %04d", day_names[dow], month_names[f.month - 1], f.day, dy);
            apply_case(buf->data + start, buf->len - start, Case::initcap);
            break;
        }
        case Dt::ds:
            appendStringInfo(buf, "%02d/%02d/%04d", f.month, f.day, dy);
            break;
        case Dt::ts:
            appendStringInfo(buf, "%d:%02d:%02d %s", h12, f.minute, f.second, f.hour >= 12 ? "PM" : "AM");
            break;
        case Dt::ff: {
            const int digits = node.ff == 0 ? 6 : node.ff;
            int v = f.usec;
            for (int i = digits; i < 6; i++)
                v /= 10;
            appendStringInfo(buf, "%0*d", digits < 6 ? digits : 6, v);
            for (int i = 6; i < digits; i++)
                appendStringInfoChar(buf, '0');
            break;
        }
        case Dt::hh:
            append_number(buf, node, h12, 2);
            break;
        case Dt::hh24:
            append_number(buf, node, f.hour, 2);
            break;
        case Dt::iw:
            append_number(buf, node, date2isoweek(f.year, f.month, f.day), 2);
            break;
        case Dt::iyyy:
        case Dt::iyy:
        case Dt::iy:
        case Dt::i: {
            const int iy = display_year(date2isoyear(f.year, f.month, f.day));
            const int width = node.kind == Dt::iyyy ? 4 : node.kind == Dt::iyy ? 3 : node.kind == Dt::iy ? 2 : 1;
            append_number(buf, node, width == 4 ? iy : iy % (width == 3 ? 1000 : width == 2 ? 100 : 10), width);
            break;
        }
        case Dt::j:
            append_number(buf, node, julian, 7);
            break;
        case Dt::mi:
            append_number(buf, node, f.minute, 2);
            break;
        case Dt::mm:
            append_number(buf, node, f.month, 2);
            break;
        case Dt::mon:
            if (lang != nullptr) {
                append_language_word(buf, lang->month_abbrs[f.month - 1], node.casing,
                                     widest_word(lang->month_abbrs, 12), node.fill);
                break;
            }
            append_word(buf, month_names[f.month - 1], 3, node.casing, 3, true);
            break;
        case Dt::month: {
            if (lang != nullptr) {
                append_language_word(buf, lang->months[f.month - 1], node.casing, widest_word(lang->months, 12),
                                     node.fill);
                break;
            }
            const char *w = month_names[f.month - 1];
            append_word(buf, w, static_cast<int>(strlen(w)), node.casing, 9, node.fill);
            break;
        }
        case Dt::q:
            append_number(buf, node, (f.month - 1) / 3 + 1, 1);
            break;
        case Dt::rm: {
            const char *w = roman_months[f.month - 1];
            append_word(buf, w, static_cast<int>(strlen(w)), node.casing == Case::lower ? Case::lower : Case::upper, 4,
                        node.fill);
            break;
        }
        case Dt::rr:
        case Dt::yy:
            append_number(buf, node, dy % 100, 2);
            break;
        case Dt::rrrr:
        case Dt::yyyy:
            append_number(buf, node, dy, 4);
            break;
        case Dt::syyyy:
            append_signed(buf, node, bc, dy, 4);
            break;
        case Dt::yyy:
            append_number(buf, node, dy % 1000, 3);
            break;
        case Dt::y:
            append_number(buf, node, dy % 10, 1);
            break;
        case Dt::y_yyy:
            if (node.fill && dy < 1000)
                appendStringInfo(buf, "%d", dy);
            else
                appendStringInfo(buf, node.fill ? "%d,%03d" : "%01d,%03d", dy / 1000, dy % 1000);
            break;
        case Dt::year:
        case Dt::syear: {
            if (node.kind == Dt::syear && bc)
                appendStringInfoChar(buf, '-');
            else if (node.kind == Dt::syear && !node.fill)
                appendStringInfoChar(buf, ' ');
            const int start = buf->len;
            spell_year(buf, dy);
            apply_case(buf->data + start, buf->len - start, node.casing);
            break;
        }
        case Dt::ss:
            append_number(buf, node, f.second, 2);
            break;
        case Dt::sssss:
            append_number(buf, node, f.hour * 3600 + f.minute * 60 + f.second, 5);
            break;
        case Dt::w:
            append_number(buf, node, (f.day - 1) / 7 + 1, 1);
            break;
        case Dt::ww:
            append_number(buf, node, (doy - 1) / 7 + 1, 2);
            break;
        case Dt::x:
            appendStringInfoChar(buf, '.');
            break;
        case Dt::tzh: {
            const int off = f.gmtoff < 0 ? -f.gmtoff : f.gmtoff;
            appendStringInfo(buf, "%c%02d", f.gmtoff < 0 ? '-' : '+', off / 3600);
            break;
        }
        case Dt::tzm: {
            const int off = f.gmtoff < 0 ? -f.gmtoff : f.gmtoff;
            appendStringInfo(buf, "%02d", (off / 60) % 60);
            break;
        }
        case Dt::tzd:
            appendStringInfoString(buf, f.zone_abbrev != nullptr ? f.zone_abbrev : "");
            break;
        case Dt::tzr: {
            const char *name = pg_get_timezone_name(session_timezone);
            appendStringInfoString(buf, name != nullptr ? name : "");
            break;
        }
        }
    }
}

namespace {

// to_char of a timestamp's fields by the model in argument 1.
Datum char_of(FunctionCallInfo fcinfo, Timestamp ts, bool with_zone, DtUse use)
{
    const std::string_view fmt = frame::text_arg(fcinfo, 1);
    if (fmt.empty() || TIMESTAMP_NOT_FINITE(ts))
        PG_RETURN_NULL();
    const Compiled &c = datetime_model(fcinfo, 1, 2, use);
    struct pg_tm tm;
    fsec_t fsec;
    int tz = 0;
    const char *tzn = nullptr;
    if (timestamp2tm(ts, with_zone ? &tz : nullptr, &tm, &fsec, with_zone ? &tzn : nullptr, nullptr) != 0)
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("timestamp out of range")));
    Fields f{tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, fsec, -tz, tzn};
    StringInfoData buf;
    initStringInfo(&buf);
    format_datetime(&buf, *c.dt, f, date_language(c.nls));
    PG_RETURN_TEXT_P(cstring_to_text_with_len(buf.data, buf.len));
}

} // namespace

} // namespace velmic::formats

using namespace velmic::formats;

// to_char(timestamp, fmt [, nls])
VELMIC_FUNCTION(velmic_fmt_char_timestamp)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    return char_of(fcinfo, PG_GETARG_TIMESTAMP(0), false, DtUse::char_timestamp);
}

// to_char(timestamptz, fmt [, nls]): in the session's time zone.
VELMIC_FUNCTION(velmic_fmt_char_timestamptz)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    return char_of(fcinfo, PG_GETARG_TIMESTAMPTZ(0), true, DtUse::char_timestamptz);
}

// to_char(date, fmt [, nls])
VELMIC_FUNCTION(velmic_fmt_char_date)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    const DateADT d = PG_GETARG_DATEADT(0);
    if (DATE_NOT_FINITE(d))
        PG_RETURN_NULL();
    return char_of(fcinfo, date2timestamp_opt_overflow(d, nullptr), false, DtUse::char_date);
}
