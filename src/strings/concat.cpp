// Oracle's concatenation in schema oracle: a NULL operand counts as the
// empty string (l := l || x works from a NULL start), and under
// velmic.compatibility = oracle a date or timestamp operand is written by
// velmic.nls_date_format, as Oracle's implicit conversion writes it.

#include "formats/format_model.hpp"
#include "formats/settings.hpp"
#include "frame/callconv.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "utils/date.h"
#include "utils/timestamp.h"
}

namespace velmic::strings {
namespace {

// a || b of two non-NULL texts in one allocation, as the built-in does.
text *concat_texts(text *a, text *b)
{
    const Size la = VARSIZE_ANY_EXHDR(a);
    const Size lb = VARSIZE_ANY_EXHDR(b);
    text *r = static_cast<text *>(palloc(VARHDRSZ + la + lb));
    SET_VARSIZE(r, VARHDRSZ + la + lb);
    memcpy(VARDATA(r), VARDATA_ANY(a), la);
    memcpy(VARDATA(r) + la, VARDATA_ANY(b), lb);
    return r;
}

// Text of argument n, a timestamp (or a date when is_date): by
// velmic.nls_date_format under oracle when it is set, else the type's
// standard output as the built-in cast to text writes it.
text *datetime_text(FunctionCallInfo fcinfo, int n, bool is_date)
{
    const char *fmt = velmic::formats::nls_date_format;
    if (fmt != nullptr && fmt[0] != '\0' && velmic::settings::oracle_mode()) {
        Timestamp ts;
        if (is_date) {
            const DateADT d = PG_GETARG_DATEADT(n);
            if (DATE_NOT_FINITE(d))
                return cstring_to_text(DatumGetCString(DirectFunctionCall1(date_out, DateADTGetDatum(d))));
            ts = date2timestamp_opt_overflow(d, nullptr);
        } else {
            ts = PG_GETARG_TIMESTAMP(n);
        }
        return velmic::formats::char_by_session_format(fcinfo, ts, fmt);
    }
    const Datum out = is_date ? DirectFunctionCall1(date_out, PG_GETARG_DATUM(n))
                              : DirectFunctionCall1(timestamp_out, PG_GETARG_DATUM(n));
    return cstring_to_text(DatumGetCString(out));
}

// The concatenation of a text argument and a date or timestamp argument
// (date_first: which comes first), NULL counting as empty.
Datum concat_datetime(FunctionCallInfo fcinfo, bool date_first, bool is_date)
{
    const int t = date_first ? 1 : 0;
    const int d = date_first ? 0 : 1;
    if (PG_ARGISNULL(d)) {
        if (PG_ARGISNULL(t))
            PG_RETURN_NULL();
        PG_RETURN_DATUM(PG_GETARG_DATUM(t));
    }
    text *dt = datetime_text(fcinfo, d, is_date);
    if (PG_ARGISNULL(t))
        PG_RETURN_TEXT_P(dt);
    text *s = PG_GETARG_TEXT_PP(t);
    PG_RETURN_TEXT_P(date_first ? concat_texts(dt, s) : concat_texts(s, dt));
}

} // namespace
} // namespace velmic::strings

using namespace velmic::strings;

// oracle.||(text, text): NULL counts as the empty string; NULL || NULL is
// NULL. A NULL operand returns the other unchanged, without a copy.
VELMIC_FUNCTION(ora_concat_text)
{
    if (PG_ARGISNULL(0)) {
        if (PG_ARGISNULL(1))
            PG_RETURN_NULL();
        PG_RETURN_DATUM(PG_GETARG_DATUM(1));
    }
    if (PG_ARGISNULL(1))
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));
    PG_RETURN_TEXT_P(concat_texts(PG_GETARG_TEXT_PP(0), PG_GETARG_TEXT_PP(1)));
}

// oracle.||(text, timestamp)
VELMIC_FUNCTION(ora_concat_text_timestamp)
{
    return concat_datetime(fcinfo, false, false);
}

// oracle.||(timestamp, text)
VELMIC_FUNCTION(ora_concat_timestamp_text)
{
    return concat_datetime(fcinfo, true, false);
}

// oracle.||(text, date)
VELMIC_FUNCTION(ora_concat_text_date)
{
    return concat_datetime(fcinfo, false, true);
}

// oracle.||(date, text)
VELMIC_FUNCTION(ora_concat_date_text)
{
    return concat_datetime(fcinfo, true, true);
}
