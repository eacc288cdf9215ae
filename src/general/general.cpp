// General SQL functions: null handling, decode, greatest and least; value
// dumps, collation sort keys, unique identifiers and version texts.

#include <clocale>
#include <locale.h>
#include <cstdio>
#include <cstring>

#include "frame/callconv.hpp"
#include "frame/subsystem.hpp"
#include "frame/pgversion.hpp"
#include "frame/settings.hpp"
#include "general/settings.hpp"

extern "C" {
#include "access/genam.h"
#include "access/table.h"
#include "access/xact.h"
#include "catalog/indexing.h"
#include "catalog/pg_extension.h"
#include "catalog/pg_proc.h"
#include "catalog/pg_type.h"
#include "commands/extension.h"
#include "lib/stringinfo.h"
#include "utils/timestamp.h"
#include "utils/numeric.h"
#include "utils/date.h"
#include "parser/parse_coerce.h"
#include "mb/pg_wchar.h"
#include "parser/parse_oper.h"
#include "storage/proc.h"
#include "utils/array.h"
#include "utils/catcache.h"
#include "utils/datum.h"
#include "utils/fmgroids.h"
#include "utils/lsyscache.h"
#include "utils/syscache.h"
#include "utils/uuid.h"
}

namespace velmic::general {
namespace {

// Call-site cache of greatest and least: the element type last seen and the
// ordering function that goes with it.
struct OrderingCache {
    Oid typid;
    int16 typlen;
    bool typbyval;
    char typalign;
    FmgrInfo cmp;
};

// Shared worker of greatest and least: argument 0 against every element of
// the variadic array; any NULL element makes the result NULL.
Datum pick_extreme(FunctionCallInfo fcinfo, bool greatest)
{
    Datum raw = PG_GETARG_DATUM(1);
    ArrayType *arr = DatumGetArrayTypeP(raw);
    const bool copied = reinterpret_cast<Pointer>(arr) != DatumGetPointer(raw);

    if (array_contains_nulls(arr))
        PG_RETURN_NULL();

    const Oid elemtype = ARR_ELEMTYPE(arr);
    auto *cache = static_cast<OrderingCache *>(fcinfo->flinfo->fn_extra);
    if (cache == nullptr || cache->typid != elemtype) {
        Oid lt = InvalidOid;
        Oid gt = InvalidOid;
        // The look-up raises the server's own error for a type without
        // ordering, before anything is cached.
        get_sort_group_operators(elemtype, !greatest, false, greatest, &lt, nullptr, &gt, nullptr);
        if (cache == nullptr) {
            cache =
                static_cast<OrderingCache *>(MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(OrderingCache)));
            fcinfo->flinfo->fn_extra = cache;
        }
        cache->typid = InvalidOid;
        get_typlenbyvalalign(elemtype, &cache->typlen, &cache->typbyval, &cache->typalign);
        fmgr_info_cxt(get_opcode(greatest ? gt : lt), &cache->cmp, fcinfo->flinfo->fn_mcxt);
        cache->typid = elemtype;
    }

    Datum result = PG_GETARG_DATUM(0);
    ArrayIterator it = array_create_iterator(arr, 0, nullptr);
    Datum value;
    bool isnull;
    unsigned int steps = 0;
    while (array_iterate(it, &value, &isnull)) {
        if ((++steps & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        // Among equal values the later one wins.
        if (!DatumGetBool(FunctionCall2Coll(&cache->cmp, PG_GET_COLLATION(), result, value)))
            result = value;
    }
    result = datumCopy(result, cache->typbyval, cache->typlen);
    array_free_iterator(it);
    if (copied)
        pfree(arr);
    PG_RETURN_DATUM(result);
}

// Writes one byte of a dump in the requested format.
void append_dump_byte(StringInfo out, unsigned char b, int format)
{
    switch (format) {
    case 8:
        appendStringInfo(out, "%ho", static_cast<unsigned short>(b));
        break;
    case 10:
        appendStringInfo(out, "%hu", static_cast<unsigned short>(b));
        break;
    case 16:
        appendStringInfo(out, "%hx", static_cast<unsigned short>(b));
        break;
    case 17:
        if (b < 32 || b >= 127)
            appendStringInfoChar(out, '?');
        else
            appendStringInfoChar(out, static_cast<char>(b));
        break;
    default:
        elog(ERROR, "unknown format");
    }
}

// Writes "Typ=... Len=...: " and the bytes of the value, comma-separated;
// start (from 1, negative from the end) and length pick the bytes shown.
void appendDatum(StringInfo out, Oid typid, Datum value, int format, int start, int length)
{
    if (format != 8 && format != 10 && format != 16 && format != 17)
        elog(ERROR, "unknown format");
    int16 typlen;
    bool typbyval;
    get_typlenbyval(typid, &typlen, &typbyval);
    // A TOAST pointer or an expanded object only refers to the value (and
    // its bytes would show a heap address); compressed bytes are not the
    // value either. All are shown as the value itself, with a 4-byte
    // header; a short inline value keeps its 1-byte header.
    if (typlen == -1) {
        auto *v = reinterpret_cast<struct varlena *>(DatumGetPointer(value));
        if (VARATT_IS_EXTERNAL(v) || VARATT_IS_COMPRESSED(v))
            value = PointerGetDatum(PG_DETOAST_DATUM(value));
    }
    const Size size = datumGetSize(value, typbyval, typlen);

    unsigned char local[sizeof(Datum)];
    const unsigned char *bytes;
    if (typbyval) {
        // The value's own machine representation, whatever the Datum width.
        switch (size) {
        case 1: {
            const char v = DatumGetChar(value);
            memcpy(local, &v, 1);
            break;
        }
        case 2: {
            const int16 v = DatumGetInt16(value);
            memcpy(local, &v, 2);
            break;
        }
        case 4: {
            const int32 v = DatumGetInt32(value);
            memcpy(local, &v, 4);
            break;
        }
        default: {
            memcpy(local, &value, sizeof(Datum));
            break;
        }
        }
        bytes = local;
    } else {
        bytes = reinterpret_cast<const unsigned char *>(DatumGetPointer(value));
    }

    appendStringInfo(out, "Typ=%d Len=%d: ", static_cast<int>(typid), static_cast<int>(size));
    const int64 total = static_cast<int64>(size);
    const int64 from = Max(start > 0 ? start - 1 : start < 0 ? total + start : 0, 0);
    const int64 to = length > 0 ? Min(total, from + length) : total;
    for (Size i = static_cast<Size>(from); static_cast<int64>(i) < to; i++) {
        if (static_cast<int64>(i) > from)
            appendStringInfoChar(out, ',');
        append_dump_byte(out, bytes[i], format);
        if ((i & 0xffff) == 0xffff)
            CHECK_FOR_INTERRUPTS();
    }
}

// Oracle's internal form of a NUMBER: an exponent byte and base-100
// digits, each plus one (negative numbers: 63 - exponent, 101 - digit and
// a closing 102); zero is the single byte 128. False for NaN and infinities.
bool oracle_number_bytes(Datum num, StringInfo bytes)
{
    const Numeric n = DatumGetNumeric(num);
    if (numeric_is_nan(n) || numeric_is_inf(n))
        return false;
    const char *s = DatumGetCString(DirectFunctionCall1(numeric_out, num));
    const bool negative = s[0] == '-';
    if (negative)
        s++;
    const char *point = strchr(s, '.');
    const char *int_end = point != nullptr ? point : s + strlen(s);
    const char *frac = point != nullptr ? point + 1 : int_end;
    while (s < int_end && *s == '0')
        s++;
    const int int_len = static_cast<int>(int_end - s);
    int frac_len = static_cast<int>(strlen(frac));
    while (frac_len > 0 && frac[frac_len - 1] == '0')
        frac_len--;
    // the digits on a grid of pairs aligned at the decimal point
    StringInfoData digits;
    initStringInfo(&digits);
    if (int_len % 2 != 0)
        appendStringInfoChar(&digits, '0');
    appendBinaryStringInfo(&digits, s, int_len);
    appendBinaryStringInfo(&digits, frac, frac_len);
    if (frac_len % 2 != 0)
        appendStringInfoChar(&digits, '0');
    int exponent = (int_len + 1) / 2;
    int first = 0;
    const int pairs = digits.len / 2;
    while (first < pairs && digits.data[2 * first] == '0' && digits.data[2 * first + 1] == '0') {
        first++;
        exponent--;
    }
    int last = pairs;
    while (last > first && digits.data[2 * last - 2] == '0' && digits.data[2 * last - 1] == '0')
        last--;
    if (first == last) {
        appendStringInfoChar(bytes, static_cast<char>(128));
        return true;
    }
    // Oracle keeps at most 20 mantissa bytes
    last = Min(last, first + 20);
    appendStringInfoChar(bytes, static_cast<char>(negative ? 63 - exponent : 192 + exponent));
    for (int k = first; k < last; k++) {
        const int d = (digits.data[2 * k] - '0') * 10 + (digits.data[2 * k + 1] - '0');
        appendStringInfoChar(bytes, static_cast<char>(negative ? 101 - d : d + 1));
    }
    if (negative && last - first < 20)
        appendStringInfoChar(bytes, static_cast<char>(102));
    return true;
}

// Oracle's internal form of a DATE (7 bytes: century and year of the
// century plus 100, month, day, hour, minute and second plus one), with
// the nanoseconds in 4 more bytes for a TIMESTAMP with a fraction.
bool oracle_date_bytes(Timestamp ts, StringInfo bytes, bool *fraction)
{
    struct pg_tm tm;
    fsec_t fsec;
    if (TIMESTAMP_NOT_FINITE(ts) || timestamp2tm(ts, nullptr, &tm, &fsec, nullptr, nullptr) != 0)
        return false;
    const int year = tm.tm_year;
    const int century = year > 0 ? 100 + year / 100 : 100 - (-year) / 100;
    const int in_century = year > 0 ? 100 + year % 100 : 100 - (-year) % 100;
    const int b[7] = {century, in_century, tm.tm_mon, tm.tm_mday, tm.tm_hour + 1, tm.tm_min + 1, tm.tm_sec + 1};
    for (int v : b)
        appendStringInfoChar(bytes, static_cast<char>(v));
    *fraction = fsec != 0;
    if (*fraction) {
        const uint32 ns = static_cast<uint32>(fsec) * 1000;
        for (int shift = 24; shift >= 0; shift -= 8)
            appendStringInfoChar(bytes, static_cast<char>((ns >> shift) & 0xff));
    }
    return true;
}

// Oracle's name of the database character set, for format 1000 and up.
const char *oracle_charset_name()
{
    switch (GetDatabaseEncoding()) {
    case PG_UTF8:
        return "AL32UTF8";
    case PG_LATIN1:
        return "WE8ISO8859P1";
    case PG_SQL_ASCII:
        return "US7ASCII";
    case PG_WIN1252:
        return "WE8MSWIN1252";
    default:
        return GetDatabaseEncodingName();
    }
}

// One byte in Oracle's format 17: printable ASCII as itself, a control
// character as ^X, anything else in hexadecimal.
void append_oracle_char(StringInfo out, unsigned char b)
{
    if (b >= 32 && b < 127)
        appendStringInfoChar(out, static_cast<char>(b));
    else if (b < 32)
        appendStringInfo(out, "^%c", static_cast<char>(b + 64));
    else
        appendStringInfo(out, "%hx", static_cast<unsigned short>(b));
}

// dump as Oracle shows it: Oracle's type code and the value's bytes in
// Oracle's form, without PostgreSQL's header; false for a type (or value)
// Oracle has no form of, which keeps velmic's dump.
bool append_oracle_dump(StringInfo out, Oid typid, Datum value, int format, int start, int length)
{
    const Oid base = getBaseType(typid);
    const bool with_charset = format >= 1000;
    const int fmt = format % 1000;
    if (fmt != 8 && fmt != 10 && fmt != 16 && fmt != 17)
        elog(ERROR, "unknown format");
    StringInfoData bytes;
    initStringInfo(&bytes);
    int code;
    bool character = false;
    switch (base) {
    case INT2OID:
        value = DirectFunctionCall1(int2_numeric, value);
        [[fallthrough]];
    case NUMERICOID:
        code = 2;
        if (!oracle_number_bytes(value, &bytes))
            return false;
        break;
    case INT4OID:
        code = 2;
        if (!oracle_number_bytes(DirectFunctionCall1(int4_numeric, value), &bytes))
            return false;
        break;
    case INT8OID:
        code = 2;
        if (!oracle_number_bytes(DirectFunctionCall1(int8_numeric, value), &bytes))
            return false;
        break;
    case DATEOID: {
        const DateADT d = DatumGetDateADT(value);
        bool fraction;
        code = 12;
        if (DATE_NOT_FINITE(d) || !oracle_date_bytes(date2timestamp_opt_overflow(d, nullptr), &bytes, &fraction))
            return false;
        break;
    }
    case TIMESTAMPOID: {
        bool fraction;
        if (!oracle_date_bytes(DatumGetTimestamp(value), &bytes, &fraction))
            return false;
        code = fraction ? 180 : 12;
        break;
    }
    case BYTEAOID:
    case BPCHAROID:
    default: {
        const char category = TypeCategory(base);
        if (base != BYTEAOID && category != TYPCATEGORY_STRING)
            return false;
        code = base == BYTEAOID ? 23 : base == BPCHAROID ? 96 : 1;
        character = base != BYTEAOID;
        auto *v = reinterpret_cast<struct varlena *>(PG_DETOAST_DATUM_PACKED(value));
        appendBinaryStringInfo(&bytes, VARDATA_ANY(v), static_cast<int>(VARSIZE_ANY_EXHDR(v)));
        break;
    }
    }
    appendStringInfo(out, "Typ=%d Len=%d", code, bytes.len);
    if (with_charset && character)
        appendStringInfo(out, " CharacterSet=%s", oracle_charset_name());
    appendStringInfoString(out, ": ");
    // start_position from 1, or from the end when negative; length bytes
    int from = start > 0 ? start - 1 : start < 0 ? bytes.len + start : 0;
    from = Max(from, 0);
    int to = length > 0 ? Min(bytes.len, from + length) : bytes.len;
    for (int i = from; i < to; i++) {
        if (i > from)
            appendStringInfoChar(out, ',');
        const auto b = static_cast<unsigned char>(bytes.data[i]);
        if (fmt == 17)
            append_oracle_char(out, b);
        else
            append_dump_byte(out, b, fmt);
        if ((i & 0xffff) == 0xffff)
            CHECK_FOR_INTERRUPTS();
    }
    return true;
}

// Session sort locale for nlssort; NULL until set_nls_sort is called.
char *session_sort_locale = nullptr;

// After DISCARD ALL the sort locale is the database's again.
void forget_sort_locale()
{
    if (session_sort_locale != nullptr)
        pfree(session_sort_locale);
    session_sort_locale = nullptr;
}

// Expected sort-key bytes per input byte, learnt from earlier keys.
uint64 key_multiplier = 1;

// Collation locales nlssort has loaded, by name, for the session. The
// process's own locale is never switched: a key is built under a locale
// object of its own, so nothing else in the backend sees another collation.
struct CollateEntry {
    char *name;
    locale_t loc;
};
constexpr int COLLATE_CACHE_SIZE = 8;
CollateEntry collate_cache[COLLATE_CACHE_SIZE];
int collate_next_victim = 0;

// The locale object of a collation locale name, loaded on first use; the
// oldest entry makes room when the cache is full. Names that are paths are
// refused so that only the system's installed locales can be loaded.
locale_t collate_locale(const char *name)
{
    for (const auto &e : collate_cache)
        if (e.name != nullptr && strcmp(e.name, name) == 0)
            return e.loc;
    if (strchr(name, '/') != nullptr)
        elog(ERROR, "failed to set the requested LC_COLLATE value [%s]", name);
    // Copied before the locale is made, so that nothing can fail with a
    // locale made and not yet cached.
    char *copy = MemoryContextStrdup(TopMemoryContext, name);
    const locale_t loc = newlocale(LC_COLLATE_MASK, name, static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) {
        pfree(copy);
        elog(ERROR, "failed to set the requested LC_COLLATE value [%s]", name);
    }
    CollateEntry &slot = collate_cache[collate_next_victim];
    collate_next_victim = (collate_next_victim + 1) % COLLATE_CACHE_SIZE;
    if (slot.name != nullptr) {
        freelocale(slot.loc);
        pfree(slot.name);
    }
    slot.name = copy;
    slot.loc = loc;
    return loc;
}

// One strxfrm into dst of at most limit bytes, under loc, or under the
// process's collation when loc is none.
Size transform(char *dst, const char *src, Size limit, locale_t loc)
{
    return loc == static_cast<locale_t>(0) ? strxfrm(dst, src, limit) : strxfrm_l(dst, src, limit, loc);
}

// Builds the strxfrm key of src under loc; n receives the key length. A
// key that does not fit the estimate costs a second pass, so the estimate
// is learnt from the keys made so far. A single pass cannot be interrupted:
// cancel is checked before and between passes.
bytea *_nls_run_strxfrm(const char *src, Size len, Size *n, locale_t loc)
{
    Size limit = len * key_multiplier + 1;
    if (limit > MaxAllocSize - VARHDRSZ)
        limit = MaxAllocSize - VARHDRSZ;
    CHECK_FOR_INTERRUPTS();
    bytea *result = static_cast<bytea *>(palloc(VARHDRSZ + limit));
    Size got = transform(VARDATA(result), src, limit, loc);
    while (got >= limit) {
        CHECK_FOR_INTERRUPTS();
        if (got >= MaxAllocSize - VARHDRSZ)
            ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("sort key of %zu bytes is too long", got)));
        limit = got + 1;
        result = static_cast<bytea *>(repalloc(result, VARHDRSZ + limit));
        got = transform(VARDATA(result), src, limit, loc);
        if (len > 0)
            key_multiplier = got / len + 2;
    }
    *n = got;
    return result;
}

// Looks up the schema an extension was created in.
Oid extension_schema(Oid ext_oid)
{
    Relation rel = table_open(ExtensionRelationId, AccessShareLock);
    ScanKeyData key;
    ScanKeyInit(&key, Anum_pg_extension_oid, BTEqualStrategyNumber, F_OIDEQ, ObjectIdGetDatum(ext_oid));
    SysScanDesc scan = systable_beginscan(rel, ExtensionOidIndexId, true, nullptr, 1, &key);
    Oid result = InvalidOid;
    HeapTuple tuple = systable_getnext(scan);
    if (HeapTupleIsValid(tuple))
        result = reinterpret_cast<Form_pg_extension>(GETSTRUCT(tuple))->extnamespace;
    systable_endscan(scan);
    table_close(rel, AccessShareLock);
    return result;
}

// Generator cache: valid for one local transaction and one setting value.
constexpr std::size_t guid_name_size = 32;
Oid guid_func = InvalidOid;
char guid_func_name[guid_name_size];
LocalTransactionId guid_lxid = InvalidLocalTransactionId;
Oid guid_user = InvalidOid;
FmgrInfo *guid_finfo = nullptr;

// Finds the generator named by velmic.sys_guid_source: the server's own
// gen_random_uuid, or a uuid-ossp function taken only from that
// extension's schema.
Oid get_uuid_generate_func_oid(const char *name)
{
    if (strcmp(name, "gen_random_uuid") == 0)
        return fmgr_internal_function("gen_random_uuid");

    const Oid ext = get_extension_oid("uuid-ossp", true);
    // a stock server has no uuid-ossp: the default falls back to the
    // built-in generator; a generator that was asked for is required
    if (!OidIsValid(ext) && !velmic::general::sys_guid_source_explicit)
        return fmgr_internal_function("gen_random_uuid");
    if (!OidIsValid(ext))
        ereport(ERROR, (errcode(ERRCODE_UNDEFINED_OBJECT), errmsg("extension \"uuid-ossp\" is not installed"),
                        errhint("the extension \"uuid-ossp\" should be installed before using \"sys_guid\" function")));
    const Oid nsp = extension_schema(ext);

    Oid result = InvalidOid;
    CatCList *list = SearchSysCacheList1(PROCNAMEARGSNSP, CStringGetDatum(name));
    for (int i = 0; i < list->n_members; i++) {
        HeapTuple tuple = &list->members[i]->tuple;
        auto *proc = reinterpret_cast<Form_pg_proc>(GETSTRUCT(tuple));
        if (proc->pronamespace == nsp && proc->pronargs == 0 && proc->prorettype == UUIDOID) {
            result = proc->oid;
            break;
        }
    }
    ReleaseSysCacheList(list);
    // velmic runs the function for the caller, who must be allowed to
    if (OidIsValid(result) && velmic::pg::function_aclcheck(result, GetUserId()) != ACLCHECK_OK)
        aclcheck_error(ACLCHECK_NO_PRIV, OBJECT_FUNCTION, name);
    return result;
}

// Version texts fixed when the module is built.
constexpr int major_version = PG_VERSION_NUM / 10000;
constexpr int minor_version = PG_VERSION_NUM % 100;

} // namespace
} // namespace velmic::general

using namespace velmic::general;

// lnnvl(condition): true when the condition is false or unknown.
VELMIC_FUNCTION(ora_lnnvl)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_BOOL(true);
    PG_RETURN_BOOL(!PG_GETARG_BOOL(0));
}

// nvl(a, b): a unless it is NULL, else b.
VELMIC_FUNCTION(ora_nvl)
{
    if (!PG_ARGISNULL(0))
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));
    if (!PG_ARGISNULL(1))
        PG_RETURN_DATUM(PG_GETARG_DATUM(1));
    PG_RETURN_NULL();
}

// nvl2(x, a, b): a when x is not NULL, else b; a or b may themselves be NULL.
VELMIC_FUNCTION(ora_nvl2)
{
    const int pick = PG_ARGISNULL(0) ? 2 : 1;
    if (PG_ARGISNULL(pick))
        PG_RETURN_NULL();
    PG_RETURN_DATUM(PG_GETARG_DATUM(pick));
}

// concat(a, b): joins two texts, a NULL side counting as nothing; NULL only
// when both are NULL.
VELMIC_FUNCTION(ora_concat)
{
    if (PG_ARGISNULL(0)) {
        if (PG_ARGISNULL(1))
            PG_RETURN_NULL();
        PG_RETURN_DATUM(PG_GETARG_DATUM(1));
    }
    if (PG_ARGISNULL(1))
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));

    std::string_view a = velmic::frame::text_arg(fcinfo, 0);
    std::string_view b = velmic::frame::text_arg(fcinfo, 1);
    const Size len = a.size() + b.size();
    text *result = static_cast<text *>(palloc(VARHDRSZ + len));
    SET_VARSIZE(result, VARHDRSZ + len);
    memcpy(VARDATA(result), a.data(), a.size());
    memcpy(VARDATA(result) + a.size(), b.data(), b.size());
    PG_RETURN_TEXT_P(result);
}

// decode(expr, search, result [, search, result]... [, default]): the result
// of the first search equal to expr (NULL matching NULL), else the default.
VELMIC_FUNCTION(ora_decode)
{
    const int nargs = PG_NARGS();
    int result_pos = (nargs % 2 == 0) ? nargs - 1 : -1;
    const int pairs_end = (nargs % 2 == 0) ? nargs - 2 : nargs - 1;

    if (PG_ARGISNULL(0)) {
        for (int i = 1; i < pairs_end; i += 2) {
            if (PG_ARGISNULL(i)) {
                result_pos = i + 1;
                break;
            }
        }
    } else {
        auto *eq = static_cast<FmgrInfo *>(fcinfo->flinfo->fn_extra);
        if (eq == nullptr) {
            const Oid argtype = get_fn_expr_argtype(fcinfo->flinfo, 0);
            Oid eqop = InvalidOid;
            get_sort_group_operators(argtype, false, true, false, nullptr, &eqop, nullptr, nullptr);
            eq = static_cast<FmgrInfo *>(MemoryContextAlloc(fcinfo->flinfo->fn_mcxt, sizeof(FmgrInfo)));
            fmgr_info_cxt(get_opcode(eqop), eq, fcinfo->flinfo->fn_mcxt);
            fcinfo->flinfo->fn_extra = eq;
        }
        const Datum expr = PG_GETARG_DATUM(0);
        for (int i = 1; i < pairs_end; i += 2) {
            if (PG_ARGISNULL(i))
                continue;
            if (DatumGetBool(FunctionCall2Coll(eq, PG_GET_COLLATION(), expr, PG_GETARG_DATUM(i)))) {
                result_pos = i + 1;
                break;
            }
        }
    }

    if (result_pos < 0 || PG_ARGISNULL(result_pos))
        PG_RETURN_NULL();
    PG_RETURN_DATUM(PG_GETARG_DATUM(result_pos));
}

// greatest(first, VARIADIC rest): the greatest value, NULL if any is NULL.
VELMIC_FUNCTION(ora_greatest)
{
    return pick_extreme(fcinfo, true);
}

// least(first, VARIADIC rest): the least value, NULL if any is NULL.
VELMIC_FUNCTION(ora_least)
{
    return pick_extreme(fcinfo, false);
}

// dump(value [, format]): type, stored size and bytes of a value.
// Under oracle, Oracle's type codes and byte forms, format 1000 and up
// with the character set, and 'NULL' for NULL; start_position and
// length (the three- and four-argument forms) pick the bytes shown.
VELMIC_FUNCTION(velmic_dump)
{
    const Oid typid = get_fn_expr_argtype(fcinfo->flinfo, 0);
    if (!OidIsValid(typid))
        elog(ERROR, "function is called from invalid context");
    const bool oracle = velmic::settings::oracle_mode();
    if (PG_ARGISNULL(0)) {
        if (oracle)
            PG_RETURN_TEXT_P(cstring_to_text("NULL"));
        elog(ERROR, "argument is NULL");
    }
    const int format = velmic::frame::has_arg(fcinfo, 1) ? PG_GETARG_INT32(1) : 10;
    const int start = velmic::frame::has_arg(fcinfo, 2) ? PG_GETARG_INT32(2) : 0;
    const int length = velmic::frame::has_arg(fcinfo, 3) ? PG_GETARG_INT32(3) : 0;

    StringInfoData out;
    initStringInfo(&out);
    if (oracle && append_oracle_dump(&out, typid, PG_GETARG_DATUM(0), format, start, length))
        PG_RETURN_TEXT_P(cstring_to_text_with_len(out.data, out.len));
    resetStringInfo(&out);
    appendDatum(&out, typid, PG_GETARG_DATUM(0), oracle ? format % 1000 : format, start, length);
    PG_RETURN_TEXT_P(cstring_to_text_with_len(out.data, out.len));
}

// set_nls_sort(locale): the locale nlssort uses when it is given none.
VELMIC_FUNCTION(ora_set_nls_sort)
{
    char *name = MemoryContextStrdup(TopMemoryContext, text_to_cstring(PG_GETARG_TEXT_PP(0)));
    if (session_sort_locale != nullptr)
        pfree(session_sort_locale);
    velmic::frame::on_discard_all(forget_sort_locale);
    session_sort_locale = name;
    PG_RETURN_VOID();
}

// nlssort(str [, locale]): the binary sort key of str under a collation
// locale; without one, under the database's collation.
VELMIC_FUNCTION(ora_nlssort)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();

    const char *locale;
    if (!PG_ARGISNULL(1))
        locale = text_to_cstring(PG_GETARG_TEXT_PP(1));
    else
        locale = session_sort_locale != nullptr ? session_sort_locale : "";
    const locale_t loc = locale[0] != '\0' ? collate_locale(locale) : static_cast<locale_t>(0);

    text *str = PG_GETARG_TEXT_PP(0);
    const Size len = VARSIZE_ANY_EXHDR(str);
    char *src = text_to_cstring(str);

    Size n = 0;
    bytea *result = _nls_run_strxfrm(src, len, &n, loc);
    if (len > 0 && n < (len * key_multiplier) / 4)
        key_multiplier = n / len + 1;

    SET_VARSIZE(result, VARHDRSZ + n);
    PG_RETURN_BYTEA_P(result);
}

// sys_guid(): 16 fresh bytes from the generator velmic.sys_guid_source names.
VELMIC_FUNCTION(velmic_sys_guid)
{
    const char *source = velmic::general::sys_guid_source;
    if (!(OidIsValid(guid_func) && guid_lxid == velmic::pg::my_lxid() && guid_user == GetUserId() &&
          strcmp(guid_func_name, source) == 0)) {
        guid_func = InvalidOid;
        const Oid func = get_uuid_generate_func_oid(source);
        if (!OidIsValid(func))
            elog(ERROR, "function \"%s\" doesn't exist", source);
        guid_finfo = static_cast<FmgrInfo *>(MemoryContextAlloc(TopTransactionContext, sizeof(FmgrInfo)));
        fmgr_info_cxt(func, guid_finfo, TopTransactionContext);
        strlcpy(guid_func_name, source, guid_name_size);
        guid_lxid = velmic::pg::my_lxid();
        guid_user = GetUserId();
        guid_func = func;
    }

    const Datum uuid = FunctionCall0Coll(guid_finfo, InvalidOid);
    bytea *result = static_cast<bytea *>(palloc(VARHDRSZ + UUID_LEN));
    SET_VARSIZE(result, VARHDRSZ + UUID_LEN);
    memcpy(VARDATA(result), DatumGetUUIDP(uuid)->data, UUID_LEN);
    PG_RETURN_BYTEA_P(result);
}

// get_major_version(): "PostgreSQL" and the server version built for.
VELMIC_FUNCTION(ora_get_major_version)
{
    PG_RETURN_TEXT_P(cstring_to_text(psprintf("PostgreSQL %d.%d", major_version, minor_version)));
}

// get_major_version_num(): the major server version built for.
VELMIC_FUNCTION(ora_get_major_version_num)
{
    PG_RETURN_TEXT_P(cstring_to_text(psprintf("%d", major_version)));
}

// get_full_version_num(): major and minor server version built for.
VELMIC_FUNCTION(ora_get_full_version_num)
{
    PG_RETURN_TEXT_P(cstring_to_text(psprintf("%d.%d", major_version, minor_version)));
}

// get_platform(): the pointer width of the build.
VELMIC_FUNCTION(ora_get_platform)
{
    PG_RETURN_TEXT_P(cstring_to_text(sizeof(void *) == 8 ? "64bit" : "32bit"));
}

// get_status(): the release status of the build.
VELMIC_FUNCTION(ora_get_status)
{
    PG_RETURN_TEXT_P(cstring_to_text("Production"));
}
