// Oracle's number format models: to_char of numbers and to_number of text
// by a model, with the NLS decimal, group and currency characters.

#include <cstring>

#include "formats/format_model.hpp"
#include "frame/callconv.hpp"

extern "C" {
#include "utils/float.h"
#include "utils/numeric.h"
#include "utils/pg_locale.h"
}

namespace velmic::formats {
namespace {

// The characters and symbols a call uses: the NLS string's, else the
// locale's, else those of Oracle's default territory (AMERICA).
struct Marks {
    char decimal, group;
    // The three pointers are borrowed from literals, the locale's record or the Nls, and the
    // lengths count bytes, not characters. A Marks therefore serves one call and must not outlive
    // its sources.
    const char *local;
    int local_len;
    const char *iso;
    int iso_len;
    const char *dual;
    int dual_len;
};

// Works in layers: fixed defaults first, then what the locale supplies, then what the NLS string
// sets. Later assignments win, so the order of the blocks is the order of precedence.
[[nodiscard]] Marks marks_of(const Nls &nls)
{
    Marks k{'.', ',', "$", 1, "USD", 3, "$", 1};
    struct lconv *lc = PGLC_localeconv();
    // Marks holds a single byte per separator, so a multibyte or empty decimal point from the
    // locale leaves the default in place.
    if (lc->decimal_point != nullptr && strlen(lc->decimal_point) == 1)
        k.decimal = lc->decimal_point[0];
    // The group character must differ from the decimal one, or read_number could not tell them
    // apart. A locale with decimal ',' and no usable separator gets '.' as its group.
    if (lc->thousands_sep != nullptr && strlen(lc->thousands_sep) == 1 && lc->thousands_sep[0] != k.decimal)
        k.group = lc->thousands_sep[0];
    else if (k.decimal == ',')
        k.group = '.';
    if (lc->currency_symbol != nullptr && lc->currency_symbol[0] != '\0') {
        k.local = lc->currency_symbol;
        k.local_len = static_cast<int>(strlen(lc->currency_symbol));
        // The dual symbol follows the locale's local symbol here; an NLS currency set further down
        // changes only local and leaves dual alone.
        k.dual = k.local;
        k.dual_len = k.local_len;
    }
    if (lc->int_curr_symbol != nullptr && strlen(lc->int_curr_symbol) >= 3) {
        k.iso = lc->int_curr_symbol;
        // C's int_curr_symbol is a three-letter code followed by a separator character, so only
        // three bytes are taken.
        k.iso_len = 3;
    }
    if (nls.has_numeric) {
        // The NLS string sets both characters together, which is why the clash test above is not
        // repeated for them.
        k.decimal = nls.decimal;
        k.group = nls.group;
    }
    if (nls.has_currency) {
        k.local = nls.currency;
        k.local_len = nls.currency_len;
    }
    if (nls.has_iso) {
        k.iso = nls.iso;
        k.iso_len = 3;
    }
    if (nls.has_dual) {
        k.dual = nls.dual;
        k.dual_len = nls.dual_len;
    }
    return k;
}

// A number as decimal digits: sign, integer digits without leading zeros
// (none for a zero integer part) and fraction digits.
struct Decimal {
    bool negative;
    // Points into the text given to split_decimal and is not terminated at int_len, so it has to
    // be read by length. The text must stay allocated as long as the Decimal is used.
    const char *int_digits;
    int int_len;
    const char *frac;
    int frac_len;
};

// Splits numeric_out's text.
[[nodiscard]] Decimal split_decimal(const char *s)
{
    // Expects plain digits with an optional sign and point. NaN and infinities have no such form,
    // so char_of handles them before any formatter gets here.
    Decimal d{false, nullptr, 0, nullptr, 0};
    if (*s == '-') {
        d.negative = true;
        s++;
    }
    // Dropping the leading zeros makes int_len the true magnitude: "0.05" gives int_len 0 and frac
    // "05", while "120" gives int_len 3.
    while (*s == '0')
        s++;
    d.int_digits = s;
    while (*s >= '0' && *s <= '9')
        s++;
    d.int_len = static_cast<int>(s - d.int_digits);
    if (*s == '.')
        s++;
    d.frac = s;
    d.frac_len = static_cast<int>(strlen(s));
    // Zero means no integer digits and nothing but '0' in the fraction. Its sign is cleared so
    // that a value that rounds to zero never prints a minus.
    bool zero = d.int_len == 0;
    for (int i = 0; zero && i < d.frac_len; i++)
        zero = d.frac[i] == '0';
    if (zero)
        d.negative = false;
    return d;
}

// The decimal digits of num rounded half away from zero to scale places.
[[nodiscard]] Decimal rounded(Numeric num, int scale)
{
    // Rounding has to come before the digits are counted, because it can lengthen the integer
    // part: 99.9 at scale 0 becomes "100", which no longer fits a two-digit model.
    Datum r = DirectFunctionCall2(numeric_round, NumericGetDatum(num), Int32GetDatum(scale));
    return split_decimal(DatumGetCString(DirectFunctionCall1(numeric_out, r)));
}

// Appends n copies of c.
void append_repeat(StringInfo buf, char c, int n)
{
    for (int i = 0; i < n; i++) {
        // A model can ask for long runs, so a cancel request is honoured once every 65536
        // characters.
        if ((i & 65535) == 65535)
            CHECK_FOR_INTERRUPTS();
        appendStringInfoChar(buf, c);
    }
}

// Significant digits and decimal exponent of a number: value = d.ddd x 10^exp.
struct Scientific {
    bool negative;
    char *digits; // at least one; "0" for zero
    int len;
    int exp;
};

// The scientific form, rounded half away from zero to sig digits (all
// significant digits when sig is 0).
[[nodiscard]] Scientific scientific(Numeric num, int sig)
{
    const Decimal d = split_decimal(DatumGetCString(DirectFunctionCall1(numeric_out, NumericGetDatum(num))));
    // The two spare bytes leave room for the "0" written for a zero value, whose digit lists may
    // both be empty.
    Scientific s{d.negative, static_cast<char *>(palloc(d.int_len + d.frac_len + 2)), 0, 0};
    int lead = 0;
    if (d.int_len > 0) {
        // With an integer part the exponent is its length less one, so 1234.5 has exponent 3.
        // Without one it comes from the zeros after the point: 0.00123 has lead 2 and exponent -3.
        s.exp = d.int_len - 1;
    } else {
        while (lead < d.frac_len && d.frac[lead] == '0')
            lead++;
        s.exp = -(lead + 1);
    }
    for (int i = 0; i < d.int_len; i++)
        s.digits[s.len++] = d.int_digits[i];
    // The zeros counted in lead are skipped only when there is no integer part; in 10.05 the
    // fraction's zero is significant and must be copied.
    for (int i = d.int_len > 0 ? 0 : lead; i < d.frac_len; i++)
        s.digits[s.len++] = d.frac[i];
    // Trailing zeros carry no information here, so 1200 is kept as "12" with exponent 3. Callers
    // that need a fixed number of digits pad with '0' themselves.
    while (s.len > 1 && s.digits[s.len - 1] == '0')
        s.len--;
    if (s.len == 0) {
        s.digits[s.len++] = '0';
        s.exp = 0;
        s.negative = false;
        return s;
    }
    if (sig > 0 && s.len > sig) {
        // The first dropped digit alone decides. Since the digits hold the magnitude, rounding up
        // moves away from zero for either sign.
        const bool up = s.digits[sig] >= '5';
        s.len = sig;
        if (up) {
            // The carry runs left through the nines. For 9.996 with sig 3, "999" turns into "000"
            // and i ends at -1, so a 1 is put in front.
            int i = sig - 1;
            while (i >= 0 && s.digits[i] == '9')
                s.digits[i--] = '0';
            if (i >= 0) {
                s.digits[i]++;
            } else {
                // The shift writes one byte past len, which is free because more than sig digits
                // were stored. len stays at sig, so 9.996 ends as "100" with exponent 1, that is
                // 1.00E+01.
                memmove(s.digits + 1, s.digits, s.len);
                s.digits[0] = '1';
                s.exp++;
            }
        }
    }
    return s;
}

// Appends E, the exponent's sign and at least two digits.
void append_exponent(StringInfo buf, int exp)
{
    appendStringInfo(buf, "E%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
}

// TM and TME: the shortest text of the number.
void format_tm(StringInfo out, const NumModel &m, const Marks &k, Numeric num)
{
    // TM first writes plain notation and measures it. Only when that is longer than 64 bytes, sign
    // and decimal character included, is it undone and the scientific form used; TME goes straight
    // to the latter.
    if (m.kind == NumKind::tm) {
        const Decimal d = split_decimal(DatumGetCString(DirectFunctionCall1(numeric_out, NumericGetDatum(num))));
        int frac_len = d.frac_len;
        while (frac_len > 0 && d.frac[frac_len - 1] == '0')
            frac_len--;
        const int start = out->len;
        if (d.negative)
            appendStringInfoChar(out, '-');
        // A zero integer part prints nothing, so 0.5 appears as ".5". Zero itself would then be
        // empty and needs this explicit digit.
        if (d.int_len == 0 && frac_len == 0)
            appendStringInfoChar(out, '0');
        appendBinaryStringInfo(out, d.int_digits, d.int_len);
        if (frac_len > 0) {
            appendStringInfoChar(out, k.decimal);
            appendBinaryStringInfo(out, d.frac, frac_len);
        }
        if (out->len - start <= 64)
            return;
        // Rewinds to where this number began, keeping whatever out held before. A StringInfo must
        // stay terminated at len, hence the zero byte.
        out->len = start;
        out->data[start] = '\0';
    }
    // TM rounds the scientific form to 40 significant digits, whereas TME passes 0 and keeps them
    // all.
    const Scientific s = scientific(num, m.kind == NumKind::tm ? 40 : 0);
    if (s.negative)
        appendStringInfoChar(out, '-');
    appendStringInfoChar(out, s.digits[0]);
    if (s.len > 1) {
        appendStringInfoChar(out, k.decimal);
        appendBinaryStringInfo(out, s.digits + 1, s.len - 1);
    } else if (m.kind == NumKind::tm) {
        // TM's scientific form keeps one fraction digit: 1.0E+100.
        appendStringInfoChar(out, k.decimal);
        appendStringInfoChar(out, '0');
    }
    append_exponent(out, s.exp);
}

// Models made of 9, 0, separators, sign and currency elements, V and EEEE.
void format_digits(StringInfo out, const NumModel &m, const Marks &k, Numeric num)
{
    StringInfoData body;
    initStringInfo(&body);
    bool negative, overflow = false, all_blank = false;
    if (m.eeee) {
        const Scientific s = scientific(num, 1 + m.frac_digits);
        negative = s.negative;
        append_repeat(&body, ' ', m.int_digits - 1 + (s.exp > -100 && s.exp < 100 ? 1 : 0));
        appendStringInfoChar(&body, s.digits[0]);
        if (m.decimal)
            appendStringInfoChar(&body, m.nls_decimal ? k.decimal : '.');
        for (int i = 1; i <= m.frac_digits; i++)
            appendStringInfoChar(&body, i < s.len ? s.digits[i] : '0');
        append_exponent(&body, s.exp);
        all_blank = m.blank_zero && s.digits[0] == '0';
    } else {
        Decimal d = rounded(num, m.frac_digits + m.v_digits);
        negative = d.negative;
        // V moves v_digits of the fraction into the integer.
        const char *ints = d.int_digits;
        int int_len = d.int_len;
        if (m.v_digits > 0) {
            char *joined = static_cast<char *>(palloc(d.int_len + m.v_digits + 1));
            memcpy(joined, d.int_digits, d.int_len);
            for (int i = 0; i < m.v_digits; i++)
                joined[d.int_len + i] = i < d.frac_len ? d.frac[i] : '0';
            int skip = 0;
            while (skip < d.int_len + m.v_digits && joined[skip] == '0')
                skip++;
            ints = joined + skip;
            int_len = d.int_len + m.v_digits - skip;
            d.frac_len = 0;
        }
        const int positions = m.int_digits + m.v_digits;
        bool frac_zero = true;
        for (int i = 0; i < d.frac_len && i < m.frac_digits; i++)
            frac_zero &= d.frac[i] == '0';
        overflow = int_len > positions;
        all_blank = m.blank_zero && int_len == 0 && frac_zero;
        const bool blank_int = m.blank_zero && int_len == 0;
        bool printed = false;
        int p = 0;
        for (int li = 0; li < m.layout_len + m.v_digits && !overflow; li++) {
            const char item = li < m.layout_len ? m.layout[li] : 'd';
            if (item != 'd') {
                appendStringInfoChar(&body, printed ? (item == ',' ? ',' : k.group) : ' ');
                continue;
            }
            char ch = ' ';
            if (p >= positions - int_len)
                ch = ints[p - (positions - int_len)];
            else if (p >= m.first_zero && !blank_int)
                ch = '0';
            else if (p == positions - 1 && !blank_int &&
                     (m.frac_digits == 0 || (m.fm && frac_zero && m.last_frac_zero < 0)))
                ch = '0'; // a zero value shows one 0, also when FM leaves no fraction
            printed |= ch != ' ';
            appendStringInfoChar(&body, ch);
            p++;
        }
        if (m.decimal) {
            appendStringInfoChar(&body, m.nls_decimal ? k.decimal : '.');
            int frac_len = m.frac_digits;
            if (m.fm)
                while (frac_len > m.last_frac_zero + 1 && frac_len <= d.frac_len && d.frac[frac_len - 1] == '0')
                    frac_len--;
            for (int i = 0; i < frac_len; i++)
                appendStringInfoChar(&body, i < d.frac_len ? d.frac[i] : '0');
        }
    }
    // Sign and currency around the digits.
    const char *lead_sign = "", *trail_sign = "";
    switch (m.sign) {
    case Sign::none:
        lead_sign = negative ? "-" : " ";
        break;
    case Sign::lead:
        lead_sign = negative ? "-" : "+";
        break;
    case Sign::trail:
        trail_sign = negative ? "-" : "+";
        break;
    case Sign::mi:
        trail_sign = negative ? "-" : " ";
        break;
    case Sign::pr:
        lead_sign = negative ? "<" : " ";
        trail_sign = negative ? ">" : " ";
        break;
    }
    const char *cur = "";
    int cur_len = 0;
    switch (m.currency) {
    case Currency::none:
        break;
    case Currency::dollar:
        cur = "$";
        cur_len = 1;
        break;
    case Currency::iso:
        cur = k.iso;
        cur_len = k.iso_len;
        break;
    case Currency::local:
        cur = k.local;
        cur_len = k.local_len;
        break;
    case Currency::dual:
        cur = k.dual;
        cur_len = k.dual_len;
        break;
    }
    const bool cur_trailing = m.currency_trailing && m.currency != Currency::dollar;
    // Oracle gives the local and dual currency symbols a field of ten
    // characters (the longest NLS_CURRENCY), so that the width of the
    // result does not depend on the symbol: a shorter one has blanks in
    // front of the result (none in fill mode).
    constexpr int currency_field = 10;
    int cur_width = pg_mbstrlen_with_len(cur, cur_len);
    int cur_pad = 0;
    if ((m.currency == Currency::local || m.currency == Currency::dual) && cur_width < currency_field) {
        cur_pad = currency_field - cur_width;
        cur_width = currency_field;
    }
    const int width = body.len + static_cast<int>(strlen(lead_sign) + strlen(trail_sign)) + cur_width;
    const int start = out->len;
    if (overflow) {
        // The width without the digits' row: count the model's positions.
        int w = m.layout_len + m.v_digits + (m.decimal ? 1 + m.frac_digits : 0) +
                static_cast<int>(strlen(lead_sign) + strlen(trail_sign)) + cur_width;
        append_repeat(out, '#', w);
        return;
    }
    if (all_blank) {
        append_repeat(out, ' ', width);
    } else {
        int blanks = 0;
        while (blanks < body.len && body.data[blanks] == ' ')
            blanks++;
        append_repeat(out, ' ', blanks + cur_pad);
        appendStringInfoString(out, lead_sign);
        if (!cur_trailing)
            appendBinaryStringInfo(out, cur, cur_len);
        appendBinaryStringInfo(out, body.data + blanks, body.len - blanks);
        if (cur_trailing)
            appendBinaryStringInfo(out, cur, cur_len);
        appendStringInfoString(out, trail_sign);
    }
    if (m.fm) {
        int b = start;
        while (b < out->len && out->data[b] == ' ')
            b++;
        int e = out->len;
        while (e > b && out->data[e - 1] == ' ')
            e--;
        memmove(out->data + start, out->data + b, e - b);
        out->len = start + (e - b);
        out->data[out->len] = '\0';
    }
}

// Integer value of a rounded numeric that fits in int64, else false.
[[nodiscard]] bool small_integer(const Decimal &d, std::int64_t *v)
{
    // Eighteen digits always fit in int64, so the loop needs no overflow check. *v is set only
    // when the result is true.
    if (d.int_len > 18)
        return false;
    std::int64_t r = 0;
    for (int i = 0; i < d.int_len; i++)
        r = r * 10 + (d.int_digits[i] - '0');
    *v = d.negative ? -r : r;
    return true;
}

// RN: a Roman numeral padded to 15 unless FM, # outside 1..3999.
void format_roman(StringInfo out, const NumModel &m, Numeric num)
{
    const Decimal d = rounded(num, 0);
    std::int64_t v;
    // The order matters: v is unset when small_integer fails, and the short circuit keeps it from
    // being read. Because num is rounded first, 0.5 counts as 1 while 3999.5 becomes 4000 and is
    // out of range.
    if (!small_integer(d, &v) || v < 1 || v > 3999) {
        append_repeat(out, '#', 15);
        return;
    }
    StringInfoData r;
    initStringInfo(&r);
    append_roman(&r, static_cast<int>(v), m.lower);
    // The longest numeral in range, MMMDCCCLXXXVIII for 3888, has 15 letters, so the padding count
    // cannot be negative.
    if (!m.fm)
        append_repeat(out, ' ', 15 - r.len);
    appendBinaryStringInfo(out, r.data, r.len);
}

// X: hexadecimal of the rounded value, # when negative or too long.
void format_hex(StringInfo out, const NumModel &m, Numeric num)
{
    const Decimal d = rounded(num, 0);
    const int n = m.int_digits;
    // n hexadecimal digits hold at most 1.21 n decimal digits.
    if (d.negative || d.int_len > n + n / 4 + 2) {
        // The extra # stands for the sign position, which a fitting value fills with a blank.
        append_repeat(out, '#', n + 1);
        return;
    }
    char *dec = static_cast<char *>(palloc(d.int_len + 1));
    for (int i = 0; i < d.int_len; i++)
        dec[i] = static_cast<char>(d.int_digits[i] - '0');
    char *hex = static_cast<char *>(palloc(d.int_len + 2));
    int hex_len = 0, len = d.int_len;
    const char *alphabet = m.lower ? "0123456789abcdef" : "0123456789ABCDEF";
    // Long division by 16 on the decimal digits, so the value may exceed any machine integer. Each
    // pass yields one hexadecimal digit, lowest first: 255 leaves quotient 15 and remainder 15,
    // then 0 and 15, giving FF.
    while (len > 0) {
        CHECK_FOR_INTERRUPTS();
        int rem = 0, out_len = 0;
        for (int i = 0; i < len; i++) {
            const int cur = rem * 10 + dec[i];
            const int q = cur / 16;
            rem = cur % 16;
            // Leading zeros of the quotient are not stored, so len shrinks to 0 and the loop ends.
            // The quotient overwrites dec in place, since out_len never passes the digit being
            // read.
            if (out_len > 0 || q > 0)
                dec[out_len++] = static_cast<char>(q);
        }
        hex[hex_len++] = alphabet[rem];
        len = out_len;
    }
    // Zero has no integer digits, so the division loop did not run and the digit is supplied here.
    if (hex_len == 0)
        hex[hex_len++] = '0';
    if (hex_len > n) {
        append_repeat(out, '#', n + 1);
        return;
    }
    if (!m.fm)
        appendStringInfoChar(out, ' ');
    // A model with zeros pads to n digits even under FM; otherwise blanks fill the gap, and FM
    // leaves them out.
    if (m.hex_zeros > 0)
        append_repeat(out, '0', n - hex_len);
    else if (!m.fm)
        append_repeat(out, ' ', n - hex_len);
    for (int i = hex_len - 1; i >= 0; i--)
        appendStringInfoChar(out, hex[i]);
}

// to_char of a numeric by the model in argument 1; NaN and infinities
// fill the model with # (TM spells them).
Datum char_of(FunctionCallInfo fcinfo, Numeric num)
{
    const std::string_view fmt = frame::text_arg(fcinfo, 1);
    if (fmt.empty())
        PG_RETURN_NULL();
    const Compiled &c = number_model(fcinfo, 1, 2);
    const NumModel &m = *c.num;
    const Marks k = marks_of(c.nls);
    StringInfoData out;
    initStringInfo(&out);
    // Must come before the dispatch, because the formatters work on digit text that these values
    // lack.
    if (numeric_is_nan(num) || numeric_is_inf(num)) {
        if (m.kind == NumKind::tm || m.kind == NumKind::tme) {
            appendStringInfoString(
                &out, numeric_is_nan(num) ? "Nan"
                      : DatumGetBool(DirectFunctionCall2(numeric_lt, NumericGetDatum(num),
                                                         DirectFunctionCall1(int4_numeric, Int32GetDatum(0))))
                          ? "-Inf"
                          : "Inf");
        } else {
            // The width of the model for the value 0.
            StringInfoData zero;
            initStringInfo(&zero);
            // A copy is changed, not the compiled model. With FM off the text for zero keeps its
            // padding, so its length is the model's full width.
            NumModel wide = m;
            wide.fm = false;
            Numeric z = DatumGetNumeric(DirectFunctionCall1(int4_numeric, Int32GetDatum(0)));
            if (m.kind == NumKind::roman)
                appendStringInfoString(&zero, "               ");
            else if (m.kind == NumKind::hex)
                format_hex(&zero, wide, z);
            else
                format_digits(&zero, wide, k, z);
            append_repeat(&out, '#', zero.len);
        }
        PG_RETURN_TEXT_P(cstring_to_text_with_len(out.data, out.len));
    }
    switch (m.kind) {
    case NumKind::digits:
        format_digits(&out, m, k, num);
        break;
    case NumKind::roman:
        format_roman(&out, m, num);
        break;
    case NumKind::hex:
        format_hex(&out, m, num);
        break;
    case NumKind::tm:
    case NumKind::tme:
        format_tm(&out, m, k, num);
        break;
    }
    PG_RETURN_TEXT_P(cstring_to_text_with_len(out.data, out.len));
}

// The numeric of a float's shortest text, so 0.1 stays 0.1.
[[nodiscard]] Numeric numeric_of_float(float8 v)
{
    if (isnan(v) || isinf(v))
        return DatumGetNumeric(DirectFunctionCall1(float8_numeric, Float8GetDatum(v)));
    // The direct cast float8_numeric keeps only 15 significant digits, while the output text can
    // carry enough to restore the double exactly.
    char *s = DatumGetCString(DirectFunctionCall1(float8out, Float8GetDatum(v)));
    return DatumGetNumeric(
        DirectFunctionCall3(numeric_in, CStringGetDatum(s), ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1)));
}

// ---------------------------------------------------------------------------
// Reading numbers

// Oracle's error for text that is not a number of the model.
[[noreturn]] void invalid_number(std::string_view in)
{
    // The text is a string_view without a terminator, so it is printed by length, after clipped
    // has limited it.
    ereport(ERROR, (errcode(ERRCODE_INVALID_TEXT_REPRESENTATION), errmsg("invalid number"),
                    errdetail("The text \"%.*s\" does not match the format model.",
                              static_cast<int>(clipped(in).size()), clipped(in).data())));
    pg_unreachable();
}

// The numeric of a decimal text the reader has checked.
[[nodiscard]] Numeric numeric_of_text(const char *s)
{
    return DatumGetNumeric(
        DirectFunctionCall3(numeric_in, CStringGetDatum(s), ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1)));
}

// True when the text at pos starts with s, ignoring ASCII case.
[[nodiscard]] bool at(std::string_view in, std::size_t pos, const char *s, int len)
{
    // The length test comes first so that the comparison cannot run past the end of the text.
    return pos + len <= in.size() && pg_strncasecmp(in.data() + pos, s, len) == 0;
}

// Reads text by a number model.
Numeric read_number(std::string_view in, const NumModel &m, const Marks &k)
{
    // pos and end bound the part still to be read. Blanks, signs and currency are taken off by
    // moving them inward, and what remains must be digits, separators, a decimal character and an
    // exponent.
    std::size_t pos = 0, end = in.size();
    while (pos < end && in[pos] == ' ')
        pos++;
    while (end > pos && in[end - 1] == ' ')
        end--;
    if (pos == end)
        invalid_number(in);
    StringInfoData num;
    initStringInfo(&num);
    if (m.kind == NumKind::hex) {
        Datum v = DirectFunctionCall1(int4_numeric, Int32GetDatum(0));
        const Datum sixteen = DirectFunctionCall1(int4_numeric, Int32GetDatum(16));
        // The limit counts characters, so leading zeros use up positions too.
        if (static_cast<int>(end - pos) > m.int_digits)
            invalid_number(in);
        for (; pos < end; pos++) {
            const char c = in[pos];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0)
                invalid_number(in);
            // Each step multiplies by 16 and adds the digit: 1F gives 1, then 31. Working in
            // numeric lets long models go beyond int64.
            v = DirectFunctionCall2(numeric_add, DirectFunctionCall2(numeric_mul, v, sixteen),
                                    DirectFunctionCall1(int4_numeric, Int32GetDatum(digit)));
        }
        return DatumGetNumeric(v);
    }
    if (m.kind == NumKind::roman) {
        constexpr struct {
            char c;
            int v;
        } values[] = {{'I', 1}, {'V', 5}, {'X', 10}, {'L', 50}, {'C', 100}, {'D', 500}, {'M', 1000}};
        int total = 0, prev = 0;
        // Read from the right, a letter smaller than the largest one seen so far is subtracted.
        // XIV gives 5, then 4, then 14. The form is not compared with the canonical one, so IIII
        // reads as 4 just as IV does.
        for (std::size_t i = end; i > pos; i--) {
            const char c = pg_ascii_toupper(static_cast<unsigned char>(in[i - 1]));
            int v = 0;
            for (const auto &r : values)
                if (r.c == c)
                    v = r.v;
            if (v == 0)
                invalid_number(in);
            total += v < prev ? -v : v;
            prev = v > prev ? v : prev;
        }
        if (total < 1 || total > 3999)
            invalid_number(in);
        return DatumGetNumeric(DirectFunctionCall1(int4_numeric, Int32GetDatum(total)));
    }
    bool negative = false;
    // Leading sign and currency, in either order.
    for (int round = 0; round < 2; round++) {
        if (pos < end && (in[pos] == '-' || in[pos] == '+') && m.sign != Sign::mi && m.sign != Sign::pr &&
            m.sign != Sign::trail) {
            negative = in[pos] == '-';
            pos++;
        } else if (pos < end && in[pos] == '<' && m.sign == Sign::pr) {
            // An opening bracket needs its partner at the very end; both are removed together. The
            // length test keeps a lone '<' from being taken as a pair.
            if (end - pos < 2 || in[end - 1] != '>')
                invalid_number(in);
            negative = true;
            pos++;
            end--;
        }
        if (!m.currency_trailing || m.currency == Currency::dollar) {
            const char *cur = m.currency == Currency::dollar  ? "$"
                              : m.currency == Currency::iso   ? k.iso
                              : m.currency == Currency::local ? k.local
                              : m.currency == Currency::dual  ? k.dual
                                                              : "";
            const int cur_len = m.currency == Currency::dollar  ? 1
                                : m.currency == Currency::iso   ? k.iso_len
                                : m.currency == Currency::local ? k.local_len
                                : m.currency == Currency::dual  ? k.dual_len
                                                                : 0;
            // The currency symbol is optional in the text: when it is absent, pos stays and the
            // digits follow.
            if (cur_len > 0 && at(in, pos, cur, cur_len))
                pos += cur_len;
        }
    }
    // Trailing sign and currency.
    if ((m.sign == Sign::mi || m.sign == Sign::trail) && end > pos && (in[end - 1] == '-' || in[end - 1] == '+')) {
        // The sign is taken off before the currency because format_digits writes the trailing
        // currency first and the sign last, as in 5USD-.
        negative = in[end - 1] == '-';
        end--;
    }
    if (m.currency_trailing && m.currency != Currency::dollar) {
        const char *cur = m.currency == Currency::iso ? k.iso : m.currency == Currency::local ? k.local : k.dual;
        const int cur_len = m.currency == Currency::iso     ? k.iso_len
                            : m.currency == Currency::local ? k.local_len
                                                            : k.dual_len;
        // The size test guards the unsigned subtraction end - cur_len, which would wrap for a text
        // shorter than the symbol.
        if (end - pos >= static_cast<std::size_t>(cur_len) && at(in, end - cur_len, cur, cur_len))
            end -= cur_len;
    }
    if (negative)
        appendStringInfoChar(&num, '-');
    // The layout tells which separators the model has; a literal comma and the NLS group character
    // are accepted independently of each other.
    const bool has_comma = memchr(m.layout, ',', m.layout_len) != nullptr;
    const bool has_group = memchr(m.layout, 'G', m.layout_len) != nullptr;
    const char decimal = m.kind == NumKind::tm ? k.decimal : m.nls_decimal ? k.decimal : '.';
    int int_count = 0, frac_count = 0, exp_digits = 0;
    bool in_frac = false, in_exp = false, any = false;
    for (; pos < end; pos++) {
        if ((pos & 65535) == 0)
            CHECK_FOR_INTERRUPTS();
        const char c = in[pos];
        if (c >= '0' && c <= '9') {
            // num collects text in the syntax numeric_in reads: the digits are copied, separators
            // are dropped and the decimal character becomes '.'.
            appendStringInfoChar(&num, c);
            if (in_exp)
                exp_digits++;
            else if (in_frac)
                frac_count++;
            else if (int_count > 0 || c != '0')
                int_count++;
            any = true;
            if (m.kind == NumKind::digits && !m.eeee &&
                (int_count > m.int_digits + m.v_digits || frac_count > m.frac_digits))
                invalid_number(in);
        } else if (!in_frac && !in_exp && ((c == ',' && has_comma) || (c == k.group && has_group))) {
            // A separator needs a digit before it, but its place is not compared with the layout.
            if (!any)
                invalid_number(in);
        } else if (c == decimal && !in_frac && !in_exp && (m.decimal || m.kind == NumKind::tm || m.eeee)) {
            appendStringInfoChar(&num, '.');
            in_frac = true;
        } else if ((c == 'E' || c == 'e') && (m.eeee || m.kind != NumKind::digits) && any && !in_exp) {
            appendStringInfoChar(&num, 'E');
            in_exp = true;
            // The exponent's sign is consumed together with the E, so a sign anywhere else in the
            // digits falls through to the error.
            if (pos + 1 < end && (in[pos + 1] == '+' || in[pos + 1] == '-'))
                appendStringInfoChar(&num, in[++pos]);
        } else {
            invalid_number(in);
        }
    }
    // Rejects a text without digits, such as a lone decimal character, and an exponent without
    // digits, such as 1E.
    if (!any || (in_exp && exp_digits == 0))
        invalid_number(in);
    if (m.kind == NumKind::digits && !m.eeee && (int_count > m.int_digits + m.v_digits || frac_count > m.frac_digits))
        invalid_number(in);
    if (m.v_digits > 0) {
        // V: the digits hold the value times 10^v.
        appendStringInfo(&num, "E-%d", m.v_digits);
        // The negative exponent undoes the shift: 1200 with two V digits becomes 1200E-2, which is
        // 12.00, and trimming the scale leaves 12.
        return DatumGetNumeric(DirectFunctionCall1(numeric_trim_scale, NumericGetDatum(numeric_of_text(num.data))));
    }
    return numeric_of_text(num.data);
}

} // namespace

} // namespace velmic::formats

using namespace velmic::formats;

// to_char(numeric, fmt [, nls])
VELMIC_FUNCTION(velmic_fmt_char_numeric)
{
    // Only the value and the model are tested here; the optional NLS argument is left to
    // number_model, which char_of calls with its index.
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    return char_of(fcinfo, PG_GETARG_NUMERIC(0));
}

// to_char(double precision, fmt [, nls])
VELMIC_FUNCTION(velmic_fmt_char_float8)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    return char_of(fcinfo, numeric_of_float(PG_GETARG_FLOAT8(0)));
}

// to_char(real, fmt [, nls])
VELMIC_FUNCTION(velmic_fmt_char_float4)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    const float4 v = PG_GETARG_FLOAT4(0);
    // Special values may be widened to double precision without harm, as they have no digits to
    // preserve.
    if (isnan(v) || isinf(v))
        return char_of(fcinfo, numeric_of_float(v));
    // The text is taken from the real itself. Widened to double precision first, 0.1 would turn
    // into 0.10000000149011612.
    char *s = DatumGetCString(DirectFunctionCall1(float4out, Float4GetDatum(v)));
    return char_of(fcinfo, numeric_of_text(s));
}

// to_char(integer, fmt [, nls])
VELMIC_FUNCTION(velmic_fmt_char_int4)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    return char_of(fcinfo, int64_to_numeric(PG_GETARG_INT32(0)));
}

// to_char(bigint, fmt [, nls])
VELMIC_FUNCTION(velmic_fmt_char_int8)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    return char_of(fcinfo, int64_to_numeric(PG_GETARG_INT64(0)));
}

// to_number(text, fmt [, nls]); the empty string is NULL.
VELMIC_FUNCTION(velmic_fmt_to_number)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    const std::string_view in = velmic::frame::text_arg(fcinfo, 0);
    const std::string_view fmt = velmic::frame::text_arg(fcinfo, 1);
    // An empty model also gives NULL, as it does in char_of.
    if (in.empty() || fmt.empty())
        PG_RETURN_NULL();
    const Compiled &c = number_model(fcinfo, 1, 2);
    PG_RETURN_NUMERIC(read_number(in, *c.num, marks_of(c.nls)));
}
