// utl_raw: Oracle's RAW package over bytea: casts between raw and
// character values, length, substr, concat, compare, the bitwise
// operations, copies, reverse and convert between character sets.

#include <string_view>

#include "frame/callconv.hpp"

extern "C" {
#include "mb/pg_wchar.h"
}

namespace velmic::utl_raw {
namespace {

using frame::text_arg;

// Oracle's limit of a RAW in PL/SQL.
constexpr std::size_t max_raw = 32767;

// Oracle's VALUE_ERROR (ORA-06502).
[[noreturn]] void value_error(const char *detail)
{
    ereport(ERROR, (errcode(ERRCODE_DATA_EXCEPTION), errmsg("numeric or value error"), errdetail("%s", detail)));
    pg_unreachable();
}

[[nodiscard]] bytea *make_raw(std::size_t n)
{
    bytea *r = static_cast<bytea *>(palloc(VARHDRSZ + n));
    SET_VARSIZE(r, VARHDRSZ + n);
    return r;
}

[[nodiscard]] bytea *copy_raw(std::string_view s)
{
    bytea *r = make_raw(s.size());
    memcpy(VARDATA(r), s.data(), s.size());
    return r;
}

enum class BitOp { and_, or_, xor_ };

// Bytewise operation up to the end of the shorter value; the rest of the
// longer one follows unchanged.
Datum bit_call(FunctionCallInfo fcinfo, BitOp op)
{
    const std::string_view a = text_arg(fcinfo, 0);
    const std::string_view b = text_arg(fcinfo, 1);
    const std::string_view &longer = a.size() >= b.size() ? a : b;
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    bytea *r = copy_raw(longer);
    auto *out = reinterpret_cast<unsigned char *>(VARDATA(r));
    for (std::size_t i = 0; i < common; i++) {
        if ((i & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        out[i] = static_cast<unsigned char>(op == BitOp::and_ ? x & y : op == BitOp::or_ ? x | y : x ^ y);
    }
    PG_RETURN_BYTEA_P(r);
}

struct Charset {
    std::string_view oracle;
    pg_enc encoding;
};

// Oracle's names of the character sets PostgreSQL can convert.
constexpr Charset charsets[] = {
    {"AL32UTF8", PG_UTF8},           {"UTF8", PG_UTF8},
    {"WE8ISO8859P1", PG_LATIN1},     {"WE8ISO8859P15", PG_LATIN9},
    {"WE8MSWIN1252", PG_WIN1252},    {"EE8ISO8859P2", PG_LATIN2},
    {"EE8MSWIN1250", PG_WIN1250},    {"CL8ISO8859P5", PG_ISO_8859_5},
    {"CL8MSWIN1251", PG_WIN1251},    {"CL8KOI8R", PG_KOI8R},
    {"EL8ISO8859P7", PG_ISO_8859_7}, {"IW8ISO8859P8", PG_ISO_8859_8},
    {"WE8ISO8859P9", PG_LATIN5},     {"NEE8ISO8859P4", PG_LATIN4},
    {"BLT8MSWIN1257", PG_WIN1257},   {"JA16EUC", PG_EUC_JP},
    {"JA16SJIS", PG_SJIS},           {"ZHS16GBK", PG_GBK},
    {"ZHT16BIG5", PG_BIG5},          {"KO16KSC5601", PG_EUC_KR},
    {"KO16MSWIN949", PG_UHC},        {"ZHS32GB18030", PG_GB18030},
    {"TH8TISASCII", PG_WIN874},
};

// The encoding of a character set named as in NLS_LANG
// ('AMERICAN_AMERICA.WE8ISO8859P1' or the part after the dot).
[[nodiscard]] pg_enc charset_encoding(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    std::string_view set =
        dot == std::string_view::npos ? name : std::string_view(name.data() + dot + 1, name.size() - dot - 1);
    while (!set.empty() && set.front() == ' ')
        set.remove_prefix(1);
    while (!set.empty() && set.back() == ' ')
        set.remove_suffix(1);
    for (const Charset &c : charsets) {
        if (c.oracle.size() != set.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < set.size() && same; i++) {
            char ch = set[i];
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
            same = ch == c.oracle[i];
        }
        if (same)
            return c.encoding;
    }
    ereport(ERROR, (errcode(ERRCODE_DATA_EXCEPTION), errmsg("numeric or value error"),
                    errdetail("\"%.*s\" is not a character set utl_raw.convert knows.", static_cast<int>(name.size()),
                              name.data())));
    pg_unreachable();
}

} // namespace
} // namespace velmic::utl_raw

using namespace velmic::utl_raw;

// utl_raw.cast_to_raw(c): the bytes of a character value, unconverted.
VELMIC_FUNCTION(utl_raw_cast_to_raw)
{
    const std::string_view s = text_arg(fcinfo, 0);
    if (s.empty())
        PG_RETURN_NULL();
    PG_RETURN_BYTEA_P(copy_raw(s));
}

// utl_raw.cast_to_varchar2(r): the bytes read as text of the database's
// encoding; bytes that are not valid text in it are refused.
VELMIC_FUNCTION(utl_raw_cast_to_varchar2)
{
    const std::string_view s = text_arg(fcinfo, 0);
    if (s.empty())
        PG_RETURN_NULL();
    (void) pg_verifymbstr(s.data(), static_cast<int>(s.size()), false);
    PG_RETURN_TEXT_P(velmic::frame::make_text(s));
}

// utl_raw.length(r): bytes of r.
VELMIC_FUNCTION(utl_raw_length)
{
    PG_RETURN_INT32(static_cast<int32>(text_arg(fcinfo, 0).size()));
}

// utl_raw.substr(r, pos [, len]): pos counts from 1, or from the end when
// negative; pos 0, a position outside r, len below 1 or a len past the end
// raise VALUE_ERROR.
VELMIC_FUNCTION(utl_raw_substr)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    if (PG_ARGISNULL(1))
        value_error("The position of utl_raw.substr is NULL.");
    const std::string_view s = text_arg(fcinfo, 0);
    const int64 n = static_cast<int64>(s.size());
    int64 pos = PG_GETARG_INT32(1);
    if (pos < 0)
        pos = n + pos + 1;
    if (pos < 1 || pos > n)
        value_error("The position is outside the raw value.");
    int64 len = n - pos + 1;
    if (PG_NARGS() > 2 && !PG_ARGISNULL(2)) {
        len = PG_GETARG_INT32(2);
        if (len < 1 || pos + len - 1 > n)
            value_error("The length is below 1 or runs past the end of the raw value.");
    }
    PG_RETURN_BYTEA_P(copy_raw({s.data() + pos - 1, static_cast<std::size_t>(len)}));
}

// utl_raw.concat(r1 .. r12): the values joined, NULLs skipped; NULL when
// all are NULL; more than 32767 bytes raise VALUE_ERROR.
VELMIC_FUNCTION(utl_raw_concat)
{
    std::size_t total = 0;
    bool any = false;
    for (int i = 0; i < PG_NARGS(); i++)
        if (!PG_ARGISNULL(i)) {
            total += text_arg(fcinfo, i).size();
            any = true;
        }
    if (!any)
        PG_RETURN_NULL();
    if (total > max_raw)
        value_error("The result would be longer than 32767 bytes.");
    bytea *r = make_raw(total);
    char *out = VARDATA(r);
    for (int i = 0; i < PG_NARGS(); i++)
        if (!PG_ARGISNULL(i)) {
            const std::string_view s = text_arg(fcinfo, i);
            memcpy(out, s.data(), s.size());
            out += s.size();
        }
    PG_RETURN_BYTEA_P(r);
}

// utl_raw.compare(r1, r2 [, pad]): 0 when equal (both NULL or empty
// included), else the position of the first differing byte, the shorter
// value extended with pad's first byte (0x00 by default).
VELMIC_FUNCTION(utl_raw_compare)
{
    const std::string_view a = PG_ARGISNULL(0) ? std::string_view{} : text_arg(fcinfo, 0);
    const std::string_view b = PG_ARGISNULL(1) ? std::string_view{} : text_arg(fcinfo, 1);
    unsigned char pad = 0;
    if (PG_NARGS() > 2 && !PG_ARGISNULL(2)) {
        const std::string_view p = text_arg(fcinfo, 2);
        if (!p.empty())
            pad = static_cast<unsigned char>(p[0]);
    }
    const std::size_t n = a.size() > b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; i++) {
        if ((i & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : pad;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : pad;
        if (x != y)
            PG_RETURN_INT32(static_cast<int32>(i + 1));
    }
    PG_RETURN_INT32(0);
}

// utl_raw.bit_and(r1, r2).
VELMIC_FUNCTION(utl_raw_bit_and)
{
    return bit_call(fcinfo, BitOp::and_);
}

// utl_raw.bit_or(r1, r2).
VELMIC_FUNCTION(utl_raw_bit_or)
{
    return bit_call(fcinfo, BitOp::or_);
}

// utl_raw.bit_xor(r1, r2).
VELMIC_FUNCTION(utl_raw_bit_xor)
{
    return bit_call(fcinfo, BitOp::xor_);
}

// utl_raw.bit_complement(r): every bit inverted.
VELMIC_FUNCTION(utl_raw_bit_complement)
{
    const std::string_view s = text_arg(fcinfo, 0);
    bytea *r = copy_raw(s);
    auto *out = reinterpret_cast<unsigned char *>(VARDATA(r));
    for (std::size_t i = 0; i < s.size(); i++) {
        if ((i & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        out[i] = static_cast<unsigned char>(~out[i]);
    }
    PG_RETURN_BYTEA_P(r);
}

// utl_raw.reverse(r): the bytes in reverse order.
VELMIC_FUNCTION(utl_raw_reverse)
{
    const std::string_view s = text_arg(fcinfo, 0);
    if (s.empty())
        value_error("utl_raw.reverse of an empty raw value.");
    bytea *r = make_raw(s.size());
    char *out = VARDATA(r);
    for (std::size_t i = 0; i < s.size(); i++) {
        if ((i & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        out[i] = s[s.size() - 1 - i];
    }
    PG_RETURN_BYTEA_P(r);
}

// utl_raw.copies(r, n): r repeated n times; n below 1, or a result longer
// than 32767 bytes, raises VALUE_ERROR.
VELMIC_FUNCTION(utl_raw_copies)
{
    const std::string_view s = text_arg(fcinfo, 0);
    const int32 n = PG_GETARG_INT32(1);
    if (s.empty() || n < 1)
        value_error("utl_raw.copies needs a raw value and a count of at least 1.");
    if (static_cast<uint64>(s.size()) * static_cast<uint64>(n) > max_raw)
        value_error("The result would be longer than 32767 bytes.");
    bytea *r = make_raw(s.size() * static_cast<std::size_t>(n));
    for (int32 i = 0; i < n; i++)
        memcpy(VARDATA(r) + s.size() * static_cast<std::size_t>(i), s.data(), s.size());
    PG_RETURN_BYTEA_P(r);
}

// utl_raw.convert(r, to_charset, from_charset): the text in r converted
// between character sets named as Oracle names them.
VELMIC_FUNCTION(utl_raw_convert)
{
    const std::string_view s = text_arg(fcinfo, 0);
    const pg_enc to = charset_encoding(text_arg(fcinfo, 1));
    const pg_enc from = charset_encoding(text_arg(fcinfo, 2));
    auto *src = reinterpret_cast<unsigned char *>(const_cast<char *>(s.data()));
    (void) pg_verify_mbstr(from, s.data(), static_cast<int>(s.size()), false);
    unsigned char *out = pg_do_encoding_conversion(src, static_cast<int>(s.size()), from, to);
    if (out == src)
        PG_RETURN_BYTEA_P(copy_raw(s));
    PG_RETURN_BYTEA_P(copy_raw({reinterpret_cast<char *>(out), strlen(reinterpret_cast<char *>(out))}));
}
