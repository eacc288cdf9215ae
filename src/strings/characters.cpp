// Oracle's character, raw and hash functions: nchr, asciistr, soundex,
// to_clob and to_nclob, oracle.translate, hextoraw and rawtohex,
// standard_hash, ora_hash, empty_clob and empty_blob.

#include <cstdint>
#include <string_view>

#include "frame/text.hpp"
#include "frame/callconv.hpp"
#include "frame/compat.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "common/cryptohash.h"
#include "common/hashfn.h"
#include "mb/pg_wchar.h"
#include "utils/fmgrprotos.h"
#include "utils/lsyscache.h"
#include "utils/numeric.h"
}

namespace velmic::characters {
namespace {

using frame::text_arg;

[[noreturn]] void illegal_argument(const char *detail)
{
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("illegal argument for function"),
                    errdetail("%s", detail)));
    pg_unreachable();
}

constexpr char hex_upper[] = "0123456789ABCDEF";

[[nodiscard]] int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Upper-case hex text of bytes, two digits a byte.
[[nodiscard]] text *hex_text(std::string_view bytes)
{
    text *r = static_cast<text *>(palloc(VARHDRSZ + bytes.size() * 2));
    SET_VARSIZE(r, VARHDRSZ + bytes.size() * 2);
    char *out = VARDATA(r);
    for (std::size_t i = 0; i < bytes.size(); i++) {
        if ((i & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[2 * i] = hex_upper[b >> 4];
        out[2 * i + 1] = hex_upper[b & 15];
    }
    return r;
}

// Bytes of hex text; an odd count of digits has a 0 assumed before it.
[[nodiscard]] bytea *hex_bytes(std::string_view s)
{
    const std::size_t n = (s.size() + 1) / 2;
    bytea *r = static_cast<bytea *>(palloc(VARHDRSZ + n));
    SET_VARSIZE(r, VARHDRSZ + n);
    auto *out = reinterpret_cast<unsigned char *>(VARDATA(r));
    std::size_t i = 0;
    std::size_t o = 0;
    int hi = s.size() % 2 == 1 ? 0 : -1;
    for (; i < s.size(); i++) {
        if ((i & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        const int v = hex_value(s[i]);
        if (v < 0)
            ereport(ERROR, (errcode(ERRCODE_INVALID_TEXT_REPRESENTATION), errmsg("invalid hex number"),
                            errdetail("\"%c\" is not a hex digit.", s[i])));
        if (hi < 0) {
            hi = v;
        } else {
            out[o++] = static_cast<unsigned char>(hi << 4 | v);
            hi = -1;
        }
    }
    return r;
}

// soundex's digit of an upper-case letter: 0 for the vowels and y, -1
// for h and w, which do not separate letters of the same digit.
[[nodiscard]] int soundex_code(char c)
{
    switch (c) {
    case 'B':
    case 'F':
    case 'P':
    case 'V':
        return 1;
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z':
        return 2;
    case 'D':
    case 'T':
        return 3;
    case 'L':
        return 4;
    case 'M':
    case 'N':
        return 5;
    case 'R':
        return 6;
    case 'H':
    case 'W':
        return -1;
    default:
        return 0;
    }
}

[[nodiscard]] char ascii_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

[[nodiscard]] bool ascii_letter(char c)
{
    c = ascii_upper(c);
    return c >= 'A' && c <= 'Z';
}

struct HashMethod {
    std::string_view name;
    pg_cryptohash_type type;
    int bytes;
};

constexpr HashMethod hash_methods[] = {
    {"SHA1", PG_SHA1, 20},     {"SHA256", PG_SHA256, 32}, {"SHA384", PG_SHA384, 48},
    {"SHA512", PG_SHA512, 64}, {"MD5", PG_MD5, 16},
};

// standard_hash of bytes by the named method.
Datum standard_hash_call(FunctionCallInfo fcinfo)
{
    const std::string_view data = text_arg(fcinfo, 0);
    const HashMethod *method = &hash_methods[0];
    if (PG_NARGS() > 1) {
        const std::string_view name = text_arg(fcinfo, 1);
        method = nullptr;
        for (const HashMethod &m : hash_methods)
            if (velmic::frame::names_match(name, m.name))
                method = &m;
        if (method == nullptr)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid hash method"),
                            errdetail("\"%.*s\" is not SHA1, SHA256, SHA384, SHA512 or MD5.",
                                      static_cast<int>(name.size()), name.data())));
    }
    bytea *r = static_cast<bytea *>(palloc(VARHDRSZ + method->bytes));
    SET_VARSIZE(r, VARHDRSZ + method->bytes);
    // The context belongs to the resource owner, which frees it when a
    // cancel interrupts the hashing of a long value chunk by chunk.
    pg_cryptohash_ctx *ctx = pg_cryptohash_create(method->type);
    bool ok = pg_cryptohash_init(ctx) >= 0;
    constexpr std::size_t chunk = 1 << 20;
    for (std::size_t off = 0; ok && off < data.size(); off += chunk) {
        CHECK_FOR_INTERRUPTS();
        const std::size_t n = data.size() - off < chunk ? data.size() - off : chunk;
        ok = pg_cryptohash_update(ctx, reinterpret_cast<const uint8 *>(data.data() + off), n) >= 0;
    }
    ok = ok && pg_cryptohash_final(ctx, reinterpret_cast<uint8 *>(VARDATA(r)), method->bytes) >= 0;
    pg_cryptohash_free(ctx);
    if (!ok)
        elog(ERROR, "could not compute %s hash", method->name.data());
    PG_RETURN_BYTEA_P(r);
}

// What ora_hash needs to turn a value of its argument type into bytes.
struct HashInput {
    Oid type;
    char category;
    FmgrInfo output;
};

// The bytes ora_hash hashes: the payload of character and raw values, the
// number without trailing fractional zeros for numbers (1 and 1.0 are the
// same NUMBER), the type's text form for the rest.
[[nodiscard]] std::string_view hash_bytes_of(FunctionCallInfo fcinfo, const HashInput *in)
{
    const Datum v = PG_GETARG_DATUM(0);
    if (in->category == TYPCATEGORY_STRING || in->type == BYTEAOID)
        return frame::text_view(reinterpret_cast<struct varlena *>(PG_DETOAST_DATUM_PACKED(v)));
    char *s;
    if (in->category == TYPCATEGORY_NUMERIC) {
        Datum n = in->type == NUMERICOID
                      ? v
                      : DirectFunctionCall3(numeric_in,
                                            CStringGetDatum(OutputFunctionCall(const_cast<FmgrInfo *>(&in->output), v)),
                                            ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1));
        if (!numeric_is_nan(DatumGetNumeric(n)) && !numeric_is_inf(DatumGetNumeric(n)))
            n = DirectFunctionCall1(numeric_trim_scale, n);
        s = DatumGetCString(DirectFunctionCall1(numeric_out, n));
    } else {
        s = OutputFunctionCall(const_cast<FmgrInfo *>(&in->output), v);
    }
    return {s, strlen(s)};
}

constexpr int64 max_uint32 = 4294967295LL;

} // namespace
} // namespace velmic::characters

using namespace velmic::characters;

// nchr(n): the character whose Unicode code point is n, as nvarchar2.
VELMIC_FUNCTION(velmic_nchr)
{
    const int32 n = PG_GETARG_INT32(0);
    if (n == 0)
        ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("null character not permitted")));
    if (n < 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF))
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("illegal argument for function"),
                        errdetail("%d is not a Unicode code point.", n)));
    unsigned char buf[MAX_MULTIBYTE_CHAR_LEN + 1];
    pg_unicode_to_server(static_cast<pg_wchar>(n), buf);
    PG_RETURN_TEXT_P(cstring_to_text(reinterpret_cast<char *>(buf)));
}

// asciistr(str): ASCII characters kept, every other one (and the
// backslash) written \XXXX as UTF-16 code units.
VELMIC_TEXT_FUNCTION(velmic_asciistr)
{
    const std::string_view in = text_arg(fcinfo, 0);
    const char *utf8 = in.data();
    int len = static_cast<int>(in.size());
    if (GetDatabaseEncoding() != PG_UTF8) {
        utf8 = pg_server_to_any(in.data(), len, PG_UTF8);
        len = static_cast<int>(strlen(utf8));
    }
    StringInfoData buf;
    initStringInfo(&buf);
    int i = 0;
    while (i < len) {
        if ((i & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        const auto *p = reinterpret_cast<const unsigned char *>(utf8 + i);
        if (p[0] < 0x80 && p[0] != '\\') {
            appendStringInfoChar(&buf, static_cast<char>(p[0]));
            i++;
            continue;
        }
        const pg_wchar c = utf8_to_unicode(p);
        i += pg_utf_mblen(p);
        if (c > 0xFFFF) {
            const pg_wchar v = c - 0x10000;
            appendStringInfo(&buf, "\\%04X\\%04X", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
        } else {
            appendStringInfo(&buf, "\\%04X", c);
        }
    }
    PG_RETURN_TEXT_P(cstring_to_text_with_len(buf.data, buf.len));
}

// soundex(str): the American Soundex code of the letters of str (other
// characters are skipped); NULL when it has no letter.
VELMIC_FUNCTION(velmic_soundex)
{
    const std::string_view s = text_arg(fcinfo, 0);
    char out[5] = {'0', '0', '0', '0', '\0'};
    int n = 0;
    int last = 0;
    for (std::size_t i = 0; i < s.size() && n < 4; i++) {
        if ((i & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        if (!ascii_letter(s[i]))
            continue;
        const char c = ascii_upper(s[i]);
        const int code = soundex_code(c);
        if (n == 0) {
            out[n++] = c;
            last = code;
            continue;
        }
        if (code == -1)
            continue;
        if (code != 0 && code != last)
            out[n++] = static_cast<char>('0' + code);
        last = code;
    }
    if (n == 0)
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(cstring_to_text(out));
}

// to_clob(str), to_nclob(str), to_nchar(str): a character value unchanged
// (the database has one character set).
VELMIC_FUNCTION(velmic_character_value)
{
    PG_RETURN_DATUM(PG_GETARG_DATUM(0));
}

// oracle.translate(expr, from_string, to_string): Oracle has no empty
// string, so an empty argument is NULL and so is the result; characters of
// from_string past the end of to_string are removed.
VELMIC_TEXT_FUNCTION(velmic_translate)
{
    for (int i = 0; i < 3; i++)
        if (PG_ARGISNULL(i) || VARSIZE_ANY_EXHDR(PG_GETARG_DATUM(i)) == 0)
            PG_RETURN_NULL();
    PG_RETURN_DATUM(DirectFunctionCall3(translate, PG_GETARG_DATUM(0), PG_GETARG_DATUM(1), PG_GETARG_DATUM(2)));
}

// hextoraw(str): the bytes written in hex (either case; an odd count of
// digits has a 0 assumed before it); the empty string gives NULL.
VELMIC_FUNCTION(velmic_hextoraw)
{
    const std::string_view s = text_arg(fcinfo, 0);
    if (s.empty())
        PG_RETURN_NULL();
    PG_RETURN_BYTEA_P(hex_bytes(s));
}

// rawtohex(raw): upper-case hex, two digits a byte; empty gives NULL.
VELMIC_FUNCTION(velmic_rawtohex)
{
    const std::string_view s = text_arg(fcinfo, 0);
    if (s.empty())
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(hex_text(s));
}

// rawtohex(str): a character argument is read as hex first, as Oracle's
// SQL does (rawtohex('7d') is '7D').
VELMIC_FUNCTION(velmic_rawtohex_text)
{
    const std::string_view s = text_arg(fcinfo, 0);
    if (s.empty())
        PG_RETURN_NULL();
    bytea *raw = hex_bytes(s);
    PG_RETURN_TEXT_P(hex_text({VARDATA(raw), VARSIZE(raw) - VARHDRSZ}));
}

// standard_hash(expr [, method]): SHA1 (default), SHA256, SHA384, SHA512
// or MD5 of the value's bytes.
VELMIC_ALIAS(velmic_standard_hash, standard_hash_call)

// ora_hash(expr [, max_bucket [, seed]]): a bucket 0..max_bucket of a
// 32-bit hash of the value, changed by seed; max_bucket and seed are
// 0..4294967295.
VELMIC_FUNCTION(velmic_ora_hash)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    const int64 max_bucket = PG_NARGS() > 1 && !PG_ARGISNULL(1) ? PG_GETARG_INT64(1) : max_uint32;
    const int64 seed = PG_NARGS() > 2 && !PG_ARGISNULL(2) ? PG_GETARG_INT64(2) : 0;
    if ((PG_NARGS() > 1 && PG_ARGISNULL(1)) || (PG_NARGS() > 2 && PG_ARGISNULL(2)))
        PG_RETURN_NULL();
    if (max_bucket < 0 || max_bucket > max_uint32)
        illegal_argument("max_bucket must be between 0 and 4294967295.");
    if (seed < 0 || seed > max_uint32)
        illegal_argument("seed must be between 0 and 4294967295.");
    auto *in = static_cast<HashInput *>(fcinfo->flinfo->fn_extra);
    const Oid type = get_fn_expr_argtype(fcinfo->flinfo, 0);
    if (in == nullptr || in->type != type) {
        if (!OidIsValid(type))
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("could not determine the argument type")));
        in = static_cast<HashInput *>(MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(HashInput)));
        in->type = type;
        bool preferred;
        get_type_category_preferred(getBaseType(type), &in->category, &preferred);
        Oid out;
        bool varlena;
        getTypeOutputInfo(type, &out, &varlena);
        fmgr_info_cxt(out, &in->output, fcinfo->flinfo->fn_mcxt);
        fcinfo->flinfo->fn_extra = in;
    }
    const std::string_view bytes = hash_bytes_of(fcinfo, in);
    const uint64 h = hash_bytes_extended(reinterpret_cast<const unsigned char *>(bytes.data()),
                                         static_cast<int>(bytes.size()), static_cast<uint64>(seed));
    const uint64 h32 = (h ^ (h >> 32)) & 0xFFFFFFFFULL;
    PG_RETURN_INT64(static_cast<int64>(h32 % (static_cast<uint64>(max_bucket) + 1)));
}

// empty_clob(): an empty character value, not NULL.
VELMIC_FUNCTION(velmic_empty_clob)
{
    PG_RETURN_TEXT_P(cstring_to_text(""));
}

// empty_blob(): an empty raw value, not NULL.
VELMIC_FUNCTION(velmic_empty_blob)
{
    bytea *r = static_cast<bytea *>(palloc(VARHDRSZ));
    SET_VARSIZE(r, VARHDRSZ);
    PG_RETURN_BYTEA_P(r);
}
