// plvstr and plvchr: positional string utilities that count characters of
// the database encoding, plus Oracle's substr, substrb and instr.

#include <climits>
#include <cstring>

#include "frame/callconv.hpp"
#include "frame/compat.hpp"
#include "frame/settings.hpp"
#include "strings/settings.hpp"

extern "C" {
#include "catalog/pg_collation.h"
#include "mb/pg_wchar.h"
}

namespace velmic::strings {
namespace {

using frame::make_text;
using frame::text_view;

// True when characters may take more than one byte in this database.
[[nodiscard]] inline bool multibyte()
{
    return pg_database_encoding_max_length() > 1;
}

// Character count of bytes in the database encoding.
[[nodiscard]] int char_length(std::string_view s)
{
    if (!multibyte())
        return static_cast<int>(s.size());
    return pg_mbstrlen_with_len(s.data(), static_cast<int>(s.size()));
}

// Byte length of the character at p (1 in a one-byte database).
[[nodiscard]] inline int char_bytes(const char *p)
{
    return multibyte() ? pg_mblen(p) : 1;
}

// Reads a text argument as a de-toasted (packed) value.
[[nodiscard]] inline text *text_value(FunctionCallInfo fcinfo, int n)
{
    return PG_GETARG_TEXT_PP(n);
}

// Payload bytes of a de-toasted text value.
[[nodiscard]] inline std::string_view view_of(text *t)
{
    return text_view(reinterpret_cast<struct varlena *>(t));
}

// Narrows a position or length computed in 64 bits to the server's int4.
[[nodiscard]] inline int32 clamp32(int64 v)
{
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int32>(v);
}

// Oracle's rule for a start position: 0 is 1 and a negative one counts
// from the end. Returns false when the position lies before the string.
[[nodiscard]] bool resolve_start(Datum *str, int64 *start)
{
    if (*start == 0)
        *start = 1;
    if (*start < 0) {
        text *t = DatumGetTextPP(*str);
        *str = PointerGetDatum(t);
        *start = char_length(view_of(t)) + *start + 1;
        if (*start <= 0)
            return false;
    }
    return true;
}

// The characters of str from start to the end, start taken as Oracle does.
[[nodiscard]] Datum substr_from(Datum str, int64 start)
{
    if (!resolve_start(&str, &start) || start > INT_MAX)
        return PointerGetDatum(cstring_to_text(""));
    return DirectFunctionCall2(text_substr_no_len, str, Int32GetDatum(static_cast<int32>(start)));
}

// len characters of str from start; a negative length fails in the
// server's substr as it does there.
[[nodiscard]] Datum substr_len(Datum str, int64 start, int64 len)
{
    if (!resolve_start(&str, &start) || start > INT_MAX)
        return PointerGetDatum(cstring_to_text(""));
    return DirectFunctionCall3(text_substr, str, Int32GetDatum(static_cast<int32>(start)), Int32GetDatum(clamp32(len)));
}

// Characters that begin in the UTF-8 bytes [p, end): every byte but the
// continuation bytes 10xxxxxx.
[[nodiscard]] int utf8_chars(const char *p, const char *end)
{
    int n = 0;
    for (; p < end; p++)
        n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    return n;
}

// The forward search of instr for a non-empty pattern, from byte b (the
// character at position pos): memmem finds the bytes and the characters
// passed are counted once. In UTF-8 a byte match of a valid pattern always
// begins a character; in the other multibyte encodings a trail byte can
// look like a lead byte, so a match is taken only where the walk over the
// characters lands on it.
[[nodiscard]] int find_forward(std::string_view str, std::string_view pat, std::size_t b, int pos, int nth)
{
    const char *data = str.data();
    const std::size_t size = str.size();
    const bool mb = multibyte();
    const bool utf8 = GetDatabaseEncoding() == PG_UTF8;
    while (b < size) {
        CHECK_FOR_INTERRUPTS();
        const void *hit = memmem(data + b, size - b, pat.data(), pat.size());
        if (hit == nullptr)
            return 0;
        const auto h = static_cast<std::size_t>(static_cast<const char *>(hit) - data);
        if (!mb) {
            pos += static_cast<int>(h - b);
            b = h;
        } else if (utf8) {
            pos += utf8_chars(data + b, data + h);
            b = h;
        } else {
            while (b < h) {
                b += pg_mblen(data + b);
                pos++;
            }
            if (b != h)
                continue;
        }
        if (--nth == 0)
            return pos;
        b += mb ? pg_mblen(data + b) : 1;
        pos++;
    }
    return 0;
}

// Position (1-based, in characters) of the nth occurrence of pat in str,
// searching forwards from start or, for a negative start, backwards from
// that position counted from the end; 0 when there is none.
[[nodiscard]] int ora_instr(std::string_view str, std::string_view pat, int start, int nth)
{
    if (nth < 1)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                        errdetail("Four parameter isn't positive.")));
    if (start == 0)
        return 0;

    const std::size_t size = str.size();
    const std::size_t psize = pat.size();
    const bool mb = multibyte();
    // A byte match of the pattern at a character boundary is a match of
    // its characters, so bounding by bytes also keeps every candidate
    // inside the string.
    auto matches_at = [&](std::size_t b) {
        return b + psize <= size &&
               (psize == 0 || (str[b] == pat[0] && memcmp(str.data() + b, pat.data(), psize) == 0));
    };

    if (start > 0) {
        int pos = 1;
        std::size_t b = 0;
        if (!mb) {
            if (static_cast<std::size_t>(start) > size + 1)
                return 0;
            b = static_cast<std::size_t>(start) - 1;
            pos = start;
        }
        while (pos < start) {
            if ((pos & 0xffff) == 0)
                CHECK_FOR_INTERRUPTS();
            if (b >= size)
                return 0;
            b += mb ? pg_mblen(str.data() + b) : 1;
            pos++;
        }
        if (psize > 0)
            return find_forward(str, pat, b, pos, nth);
        // A comparison can cost the pattern's length: cancel is checked at
        // every position.
        for (;;) {
            CHECK_FOR_INTERRUPTS();
            if (matches_at(b) && --nth == 0)
                return pos;
            if (b >= size)
                return 0;
            b += mb ? pg_mblen(str.data() + b) : 1;
            pos++;
        }
    }

    int n;
    int m;
    int *offsets = nullptr;
    if (!mb) {
        n = static_cast<int>(size);
        m = static_cast<int>(psize);
    } else {
        m = pg_mbstrlen_with_len(pat.data(), static_cast<int>(psize));
        offsets = static_cast<int *>(palloc((size + 1) * sizeof(int)));
        n = 0;
        for (std::size_t b = 0; b < size; b += pg_mblen(str.data() + b)) {
            if ((n & 0xffff) == 0)
                CHECK_FOR_INTERRUPTS();
            offsets[n++] = static_cast<int>(b);
        }
        offsets[n] = static_cast<int>(size);
    }
    int64 first = static_cast<int64>(n) + start + 1;
    if (first > n - m + 1)
        first = n - m + 1;
    for (int64 c = first; c >= 1; c--) {
        CHECK_FOR_INTERRUPTS();
        const std::size_t b = mb ? static_cast<std::size_t>(offsets[c - 1]) : static_cast<std::size_t>(c - 1);
        if (matches_at(b) && --nth == 0)
            return static_cast<int>(c);
    }
    return 0;
}

// Length in characters of a text argument.
[[nodiscard]] int arg_char_length(FunctionCallInfo fcinfo, int n)
{
    return char_length(view_of(text_value(fcinfo, n)));
}

// Oracle's substr without a length.
Datum substr2(FunctionCallInfo fcinfo)
{
    return substr_from(PG_GETARG_DATUM(0), PG_GETARG_INT32(1));
}

// Oracle's substr with a length: a negative one gives NULL and a zero one
// follows velmic.using_substring_zero_width_in_substr.
Datum substr3(FunctionCallInfo fcinfo)
{
    const int32 len = PG_GETARG_INT32(2);
    if (len < 0)
        PG_RETURN_NULL();
    if (len == 0) {
        using strings::SubstrZeroWidth;
        const SubstrZeroWidth mode = strings::substr_zero_width();
        if (mode == SubstrZeroWidth::warning_oracle || mode == SubstrZeroWidth::warning_velmic)
            ereport(WARNING, (errmsg("zero substring_length is used in substr function")));
        if (mode == SubstrZeroWidth::warning_oracle || mode == SubstrZeroWidth::oracle)
            PG_RETURN_NULL();
    }
    return substr_len(PG_GETARG_DATUM(0), PG_GETARG_INT32(1), len);
}

// Oracle's substrb: start and length count bytes. In a multi-byte database
// a character cut in two at either end is replaced by spaces, so the result
// is always valid text of the requested byte length.
Datum substrb(FunctionCallInfo fcinfo, bool with_len)
{
    text *t = text_value(fcinfo, 0);
    const std::string_view s = view_of(t);
    const int64 size = static_cast<int64>(s.size());
    int64 start = PG_GETARG_INT32(1);
    int64 len = with_len ? PG_GETARG_INT32(2) : -1;
    if (with_len && len < 0)
        ereport(ERROR, (errcode(ERRCODE_SUBSTRING_ERROR), errmsg("negative substring length not allowed")));
    if (start == 0)
        start = 1;
    if (start < 0) {
        start = size + start + 1;
        if (start <= 0)
            PG_RETURN_TEXT_P(cstring_to_text(""));
    }
    const int64 b0 = start - 1;
    int64 b1 = with_len ? b0 + len : size;
    if (b1 > size)
        b1 = size;
    if (b0 >= b1)
        PG_RETURN_TEXT_P(cstring_to_text(""));

    text *result = cstring_to_text_with_len(s.data() + b0, static_cast<int>(b1 - b0));
    if (multibyte()) {
        char *out = VARDATA(result);
        int64 i = 0;
        unsigned int steps = 0;
        while (i < b1) {
            if ((++steps & 0xffff) == 0)
                CHECK_FOR_INTERRUPTS();
            const int64 next = i + pg_mblen(s.data() + i);
            const bool cut = (i < b0 && next > b0) || (i < b1 && next > b1);
            if (cut) {
                const int64 from = i < b0 ? b0 : i;
                const int64 to = next < b1 ? next : b1;
                memset(out + (from - b0), ' ', static_cast<std::size_t>(to - from));
            }
            i = next;
        }
    }
    PG_RETURN_TEXT_P(result);
}

// Instr with defaults for the arguments not passed.
Datum instr(FunctionCallInfo fcinfo, int start, int nth)
{
    PG_RETURN_INT32(ora_instr(view_of(text_value(fcinfo, 0)), view_of(text_value(fcinfo, 1)), start, nth));
}

// Tests the byte b for one of the five character kinds.
[[nodiscard]] bool is_kind(unsigned char b, int kind)
{
    switch (kind) {
    case 1:
        return b == ' ';
    case 2:
        return b >= '0' && b <= '9';
    case 3:
        return b == '\'';
    case 4:
        return (b >= 0x20 && b <= 0x2F) || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x60) ||
               (b >= 0x7B && b <= 0x7E);
    case 5:
        return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    default:
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                        errdetail("Second parametr isn't in enum {1,2,3,4,5}")));
    }
    return false;
}

// Rejects the empty string where a first character is needed.
void require_nonempty(std::string_view s)
{
    if (s.empty())
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                        errdetail("Not allowed empty string.")));
}

constexpr const char *char_names[] = {
    "NULL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "DEL", "BS", "HT",  "NL",  "VT", "NP", "CR", "SO", "SI", "DLE",
    "DC1",  "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US", "SP",
};
static_assert(sizeof(char_names) / sizeof(char_names[0]) == 33);

// Decimal prefix test shared by the int4 and int8 forms.
template <typename T>
[[nodiscard]] bool is_prefix_number(T n, T prefix)
{
    if (prefix == 0)
        return n == 0;
    while (n != 0) {
        if (n == prefix)
            return true;
        n /= 10;
    }
    return false;
}

// Strips up to count copies of s from the front (or the end) of str.
Datum strip(FunctionCallInfo fcinfo, bool front)
{
    const std::string_view str = view_of(text_value(fcinfo, 0));
    const std::string_view s = view_of(text_value(fcinfo, 1));
    const int count = PG_GETARG_INT32(2);
    const char *p = str.data();
    std::size_t len = str.size();
    if (!s.empty()) {
        for (int i = 0; i < count && len >= s.size(); i++) {
            if ((i & 0xffff) == 0)
                CHECK_FOR_INTERRUPTS();
            const char *at = front ? p : p + len - s.size();
            if (memcmp(at, s.data(), s.size()) != 0)
                break;
            if (front)
                p += s.size();
            len -= s.size();
        }
    }
    PG_RETURN_TEXT_P(make_text({p, len}));
}

// The characters before (lpart) or after (rpart) the nth divider.
Datum part(FunctionCallInfo fcinfo, bool left)
{
    text *str = text_value(fcinfo, 0);
    const int pos = ora_instr(view_of(str), view_of(text_value(fcinfo, 1)), PG_GETARG_INT32(2), PG_GETARG_INT32(3));
    if (pos == 0) {
        if (PG_GETARG_BOOL(4))
            PG_RETURN_TEXT_P(make_text(view_of(str)));
        PG_RETURN_NULL();
    }
    if (left)
        return substr_len(PointerGetDatum(str), 1, pos - 1);
    return substr_from(PointerGetDatum(str), static_cast<int64>(pos) + 1);
}

// Concatenates up to three text values into a new one.
[[nodiscard]] text *concat_texts(text *a, text *b, text *c)
{
    const std::string_view va = view_of(a);
    const std::string_view vb = view_of(b);
    const std::string_view vc = c ? view_of(c) : std::string_view{};
    const std::size_t total = va.size() + vb.size() + vc.size();
    text *r = static_cast<text *>(palloc(VARHDRSZ + total));
    SET_VARSIZE(r, VARHDRSZ + total);
    char *out = VARDATA(r);
    memcpy(out, va.data(), va.size());
    memcpy(out + va.size(), vb.data(), vb.size());
    if (!vc.empty())
        memcpy(out + va.size() + vb.size(), vc.data(), vc.size());
    return r;
}

// Bytes from p to the start of the character n characters later (or to e).
[[nodiscard]] const char *skip_chars(const char *p, const char *e, int64 n)
{
    if (!multibyte())
        return n < e - p ? p + n : e;
    for (; n > 0 && p < e; n--) {
        if ((n & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        p += IS_HIGHBIT_SET(*p) ? pg_mblen(p) : 1;
    }
    return p < e ? p : e;
}

// The text holding the characters of [p, e) last character first.
[[nodiscard]] text *reversed_text(const char *p, const char *e)
{
    const std::size_t total = static_cast<std::size_t>(e - p);
    text *r = static_cast<text *>(palloc(VARHDRSZ + total));
    SET_VARSIZE(r, VARHDRSZ + total);
    char *w = VARDATA(r) + total;
    if (!multibyte()) {
        while (p < e)
            *--w = *p++;
        return r;
    }
    unsigned int steps = 0;
    while (p < e) {
        if ((++steps & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        if (!IS_HIGHBIT_SET(*p)) {
            *--w = *p++;
            continue;
        }
        int len = pg_mblen(p);
        if (len > e - p)
            len = static_cast<int>(e - p);
        w -= len;
        memcpy(w, p, len);
        p += len;
    }
    return r;
}

} // namespace
} // namespace velmic::strings

using namespace velmic::strings;

// plvstr.normalize: collapses white space to single spaces between words
// and drops control characters.
VELMIC_TEXT_FUNCTION(plvstr_normalize)
{
    const std::string_view s = view_of(text_value(fcinfo, 0));
    const bool mb = multibyte();
    char *out = static_cast<char *>(palloc(s.size() + 1));
    std::size_t n = 0;
    bool pending = false;
    bool retained = false;
    unsigned int steps = 0;
    for (std::size_t i = 0; i < s.size();) {
        if ((++steps & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            pending = retained;
            i++;
            continue;
        }
        const int len = mb ? pg_mblen(s.data() + i) : 1;
        if (len == 1 && c < 0x21) {
            i++;
            continue;
        }
        if (pending) {
            out[n++] = ' ';
            pending = false;
        }
        memcpy(out + n, s.data() + i, len);
        n += len;
        i += len;
        retained = true;
    }
    PG_RETURN_TEXT_P(cstring_to_text_with_len(out, static_cast<int>(n)));
}

// plvstr.instr(str, patt): first occurrence from the start.
VELMIC_FUNCTION(plvstr_instr2)
{
    return instr(fcinfo, 1, 1);
}

// plvstr.instr(str, patt, start): first occurrence from start.
VELMIC_FUNCTION(plvstr_instr3)
{
    return instr(fcinfo, PG_GETARG_INT32(2), 1);
}

// plvstr.instr(str, patt, start, nth): nth occurrence from start.
VELMIC_FUNCTION(plvstr_instr4)
{
    return instr(fcinfo, PG_GETARG_INT32(2), PG_GETARG_INT32(3));
}

// plvstr.is_prefix(str, prefix, case_sensitive) for text.
VELMIC_FUNCTION(plvstr_is_prefix_text)
{
    text *str = text_value(fcinfo, 0);
    text *prefix = text_value(fcinfo, 1);
    const bool case_sensitive = PG_GETARG_BOOL(2);
    if (!case_sensitive && multibyte()) {
        str = DatumGetTextPP(DirectFunctionCall1Coll(lower, DEFAULT_COLLATION_OID, PointerGetDatum(str)));
        prefix = DatumGetTextPP(DirectFunctionCall1Coll(lower, DEFAULT_COLLATION_OID, PointerGetDatum(prefix)));
    }
    const std::string_view s = view_of(str);
    const std::string_view p = view_of(prefix);
    if (p.size() > s.size())
        PG_RETURN_BOOL(false);
    if (case_sensitive || multibyte())
        PG_RETURN_BOOL(memcmp(s.data(), p.data(), p.size()) == 0);
    for (std::size_t i = 0; i < p.size(); i++) {
        if ((i & 0xfffff) == 0)
            CHECK_FOR_INTERRUPTS();
        if (pg_toupper(static_cast<unsigned char>(s[i])) != pg_toupper(static_cast<unsigned char>(p[i])))
            PG_RETURN_BOOL(false);
    }
    PG_RETURN_BOOL(true);
}

// plvstr.is_prefix(n, prefix) for integers: a prefix of the decimal digits.
VELMIC_FUNCTION(plvstr_is_prefix_int)
{
    PG_RETURN_BOOL(is_prefix_number<int32>(PG_GETARG_INT32(0), PG_GETARG_INT32(1)));
}

// plvstr.is_prefix(n, prefix) for bigints.
VELMIC_FUNCTION(plvstr_is_prefix_int64)
{
    PG_RETURN_BOOL(is_prefix_number<int64>(PG_GETARG_INT64(0), PG_GETARG_INT64(1)));
}

// plvstr.rvrs(str, start, end): the characters from start to end reversed.
// A range reaching before the first character is clipped to the string.
VELMIC_TEXT_FUNCTION(plvstr_rvrs)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    const std::string_view s = view_of(text_value(fcinfo, 0));
    // The whole of an empty string is empty, not a range in the wrong order.
    if (s.empty() && PG_ARGISNULL(2))
        PG_RETURN_TEXT_P(cstring_to_text(""));
    const char *const e = s.data() + s.size();
    int64 start = PG_ARGISNULL(1) ? 1 : PG_GETARG_INT32(1);
    // From a position to the end, the usual call: one pass, and a start past
    // the last character is the range in the wrong order.
    if (PG_ARGISNULL(2) && start >= 0) {
        const char *p = skip_chars(s.data(), e, start > 1 ? start - 1 : 0);
        if (p == e)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                            errdetail("Second parameter is bigger than third.")));
        PG_RETURN_TEXT_P(reversed_text(p, e));
    }
    const int64 L = char_length(s);
    int64 end = PG_ARGISNULL(2) ? -L : PG_GETARG_INT32(2);
    if ((start > end && start > 0) || (start < end && start < 0))
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                        errdetail("Second parameter is bigger than third.")));
    if (start < 0) {
        const int64 new_start = L + end + 1;
        end = L + start + 1;
        start = new_start;
    }
    const int64 first = start < 1 ? 1 : start;
    const int64 last = end < L ? end : L;
    if (last < first)
        PG_RETURN_TEXT_P(cstring_to_text(""));
    const char *p = skip_chars(s.data(), e, first - 1);
    PG_RETURN_TEXT_P(reversed_text(p, skip_chars(p, e, last - first + 1)));
}

// plvstr.lpart: the characters before the nth divider.
VELMIC_TEXT_FUNCTION(plvstr_lpart)
{
    return part(fcinfo, true);
}

// plvstr.rpart: the characters after the first character of the nth divider.
VELMIC_TEXT_FUNCTION(plvstr_rpart)
{
    return part(fcinfo, false);
}

// plvstr.lstrip: removes up to count leading copies of a string.
VELMIC_TEXT_FUNCTION(plvstr_lstrip)
{
    return strip(fcinfo, true);
}

// plvstr.rstrip: removes up to count trailing copies of a string.
VELMIC_TEXT_FUNCTION(plvstr_rstrip)
{
    return strip(fcinfo, false);
}

// plvstr.left: the first n characters, or all but the last -n.
VELMIC_TEXT_FUNCTION(plvstr_left)
{
    int64 n = PG_GETARG_INT32(1);
    if (n < 0)
        n += arg_char_length(fcinfo, 0);
    return substr_len(PG_GETARG_DATUM(0), 1, n < 0 ? 0 : n);
}

// plvstr.right: the last n characters, or all but the first -n.
VELMIC_TEXT_FUNCTION(plvstr_right)
{
    int64 n = PG_GETARG_INT32(1);
    if (n < 0)
        n += arg_char_length(fcinfo, 0);
    return substr_from(PG_GETARG_DATUM(0), n < 0 ? 0 : -n);
}

// substr(str, start) with Oracle's start rule.
VELMIC_TEXT_ALIAS(oracle_substr2, substr2)

// plvstr.substr(str, start): the same routine as oracle.substr.
VELMIC_TEXT_ALIAS(plvstr_substr2, substr2)

// substr(str, start, len) with Oracle's rules for the start and the length.
VELMIC_TEXT_ALIAS(oracle_substr3, substr3)

// plvstr.substr(str, start, len): runs oracle.substr.
VELMIC_TEXT_ALIAS(plvstr_substr3, substr3)

// substrb(str, start): bytes from start to the end.
VELMIC_TEXT_FUNCTION(oracle_substrb2)
{
    return substrb(fcinfo, false);
}

// substrb(str, start, len): len bytes from start.
VELMIC_TEXT_FUNCTION(oracle_substrb3)
{
    return substrb(fcinfo, true);
}

// plvstr.swap: replaces length characters from start by a replacement.
VELMIC_TEXT_FUNCTION(plvstr_swap)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    text *str = text_value(fcinfo, 0);
    text *rep = text_value(fcinfo, 1);
    const int64 L = char_length(view_of(str));
    int64 start = PG_ARGISNULL(2) ? 1 : PG_GETARG_INT32(2);
    const int64 len = PG_ARGISNULL(3) ? char_length(view_of(rep)) : PG_GETARG_INT32(3);
    if (start < 1) {
        if (start == -(L + 1))
            PG_RETURN_TEXT_P(make_text(view_of(str)));
        start += L + 1;
    }
    if (start > L)
        PG_RETURN_TEXT_P(make_text(view_of(str)));
    text *tail = DatumGetTextPP(substr_from(PointerGetDatum(str), start + len));
    if (start == 1)
        PG_RETURN_TEXT_P(concat_texts(rep, tail, nullptr));
    text *head = DatumGetTextPP(substr_len(PointerGetDatum(str), 1, start - 1));
    PG_RETURN_TEXT_P(concat_texts(head, rep, tail));
}

// plvstr.betwn(str, start, end, inclusive) by positions.
VELMIC_TEXT_FUNCTION(plvstr_betwn_i)
{
    int64 start = PG_GETARG_INT32(1);
    int64 end = PG_GETARG_INT32(2);
    if ((start < 0 && end > 0) || (start > 0 && end < 0) || end < start)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"), errdetail("Wrong positions.")));
    if (start < 0) {
        const int64 L = arg_char_length(fcinfo, 0);
        start += L + 1;
        end += L + 1;
    }
    if (!PG_GETARG_BOOL(3)) {
        start++;
        end--;
        if (start > end)
            PG_RETURN_TEXT_P(cstring_to_text(""));
    }
    return substr_len(PG_GETARG_DATUM(0), start, end - start + 1);
}

// plvstr.betwn(str, start_delim, end_delim, ...) by delimiters. An end
// delimiter that is not found is never mistaken for a position, whatever
// inclusive says.
VELMIC_TEXT_FUNCTION(plvstr_betwn_c)
{
    for (int i : {0, 1, 3, 4, 5, 6})
        if (PG_ARGISNULL(i))
            PG_RETURN_NULL();
    text *str = text_value(fcinfo, 0);
    const std::string_view s = view_of(str);
    const std::string_view start_delim = view_of(text_value(fcinfo, 1));
    const std::string_view end_delim = PG_ARGISNULL(2) ? start_delim : view_of(text_value(fcinfo, 2));
    const int start_nth = PG_GETARG_INT32(3);
    const int end_nth = PG_GETARG_INT32(4);
    const bool inclusive = PG_GETARG_BOOL(5);
    const bool go_to_end = PG_GETARG_BOOL(6);

    int64 f;
    int64 e;
    if (start_nth == 0) {
        e = ora_instr(s, end_delim, 1, end_nth);
        f = 1;
    } else {
        f = ora_instr(s, start_delim, 1, start_nth);
        e = ora_instr(s, end_delim, static_cast<int>(f + 1), end_nth);
        if (f == 0)
            PG_RETURN_NULL();
    }
    const bool found = e != 0;
    if (inclusive) {
        e += char_length(end_delim) - 1;
    } else {
        if (start_nth > 0)
            f += char_length(start_delim);
        e -= 1;
    }
    if (!found) {
        if (go_to_end)
            return substr_from(PointerGetDatum(str), f);
        PG_RETURN_NULL();
    }
    if (f <= e)
        return substr_len(PointerGetDatum(str), f, e - f + 1);
    PG_RETURN_NULL();
}

// plvchr.nth: the nth character.
VELMIC_TEXT_FUNCTION(plvchr_nth)
{
    return substr_len(PG_GETARG_DATUM(0), PG_GETARG_INT32(1), 1);
}

// plvchr.first: the first character.
VELMIC_TEXT_FUNCTION(plvchr_first)
{
    return substr_len(PG_GETARG_DATUM(0), 1, 1);
}

// plvchr.last: the last character.
VELMIC_TEXT_FUNCTION(plvchr_last)
{
    return substr_len(PG_GETARG_DATUM(0), -1, 1);
}

// plvchr.is_kind(code, kind) on the low byte of a character code.
VELMIC_FUNCTION(plvchr_is_kind_i)
{
    PG_RETURN_BOOL(is_kind(static_cast<unsigned char>(PG_GETARG_INT32(0) & 0xFF), PG_GETARG_INT32(1)));
}

// plvchr.is_kind(str, kind) on the first character; a multi-byte character
// counts as a letter.
VELMIC_FUNCTION(plvchr_is_kind_a)
{
    const std::string_view s = view_of(text_value(fcinfo, 0));
    const int kind = PG_GETARG_INT32(1);
    require_nonempty(s);
    if (multibyte() && pg_mblen(s.data()) > 1)
        PG_RETURN_BOOL(kind == 5);
    PG_RETURN_BOOL(is_kind(static_cast<unsigned char>(s[0]), kind));
}

// plvchr.char_name: the name of a control character or space, otherwise
// the first character itself.
VELMIC_FUNCTION(plvchr_char_name)
{
    text *str = text_value(fcinfo, 0);
    const std::string_view s = view_of(str);
    require_nonempty(s);
    const unsigned char c = static_cast<unsigned char>(s[0]);
    if (c < 33)
        PG_RETURN_TEXT_P(cstring_to_text(char_names[c]));
    return substr_len(PointerGetDatum(str), 1, 1);
}
