// dump: the type, size and bytes of a value, as velmic stores it or, under
// velmic.compatibility = oracle, in Oracle's type codes and byte forms.

#include <cstring>

#include "frame/callconv.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "lib/stringinfo.h"
#include "mb/pg_wchar.h"
#include "parser/parse_coerce.h"
#include "utils/date.h"
#include "utils/datum.h"
#include "utils/lsyscache.h"
#include "utils/numeric.h"
#include "utils/timestamp.h"
}

namespace velmic::general {
namespace {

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

} // namespace
} // namespace velmic::general

using namespace velmic::general;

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
