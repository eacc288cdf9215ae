// oracle.string_agg(value, delimiter) for values that are not text: what
// migration tools make of Oracle's LISTAGG of a number or date column.
// Each value is written as Oracle's LISTAGG converts it: a number without
// trailing fractional zeros, a date or timestamp by velmic.nls_date_format
// under velmic.compatibility = oracle, anything else by its output.

#include "formats/format_model.hpp"
#include "formats/settings.hpp"
#include "frame/callconv.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "utils/date.h"
#include "utils/lsyscache.h"
#include "utils/timestamp.h"
}

namespace velmic::aggregate {
namespace {

// The output function of the value type, kept per call site.
struct ValueOutput {
    Oid type;
    FmgrInfo output;
};

// A number's text without trailing fractional zeros (and without the point
// when nothing follows it), as Oracle writes a NUMBER.
char *number_text(Datum value)
{
    char *s = DatumGetCString(DirectFunctionCall1(numeric_out, value));
    char *point = strchr(s, '.');
    if (point != nullptr) {
        char *end = s + strlen(s);
        while (end > point + 1 && end[-1] == '0')
            end--;
        if (end == point + 1)
            end = point;
        *end = '\0';
        // Oracle writes no zero before the point (.5, -.25), as
        // to_char(number) does under oracle
        if (velmic::settings::oracle_mode()) {
            char *zero = point - 1;
            if (zero >= s && *zero == '0' && (zero == s || (zero == s + 1 && s[0] == '-')))
                memmove(zero, point, strlen(point) + 1);
        }
    }
    return s;
}

// The text of argument 1, of type type.
char *value_text(FunctionCallInfo fcinfo, Oid type)
{
    const Datum value = PG_GETARG_DATUM(1);
    if (type == NUMERICOID)
        return number_text(value);
    const char *fmt = velmic::formats::nls_date_format;
    if ((type == TIMESTAMPOID || type == DATEOID) && fmt != nullptr && fmt[0] != '\0' &&
        velmic::settings::oracle_mode()) {
        if (type == TIMESTAMPOID)
            return velmic::formats::cstring_by_session_format(DatumGetTimestamp(value), fmt);
        const DateADT d = DatumGetDateADT(value);
        if (!DATE_NOT_FINITE(d))
            return velmic::formats::cstring_by_session_format(date2timestamp_opt_overflow(d, nullptr), fmt);
    }
    auto *memo = static_cast<ValueOutput *>(fcinfo->flinfo->fn_extra);
    if (memo == nullptr || memo->type != type) {
        if (memo == nullptr)
            memo = static_cast<ValueOutput *>(MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(ValueOutput)));
        Oid func;
        bool varlena;
        getTypeOutputInfo(type, &func, &varlena);
        fmgr_info_cxt(func, &memo->output, fcinfo->flinfo->fn_mcxt);
        memo->type = type;
        fcinfo->flinfo->fn_extra = memo;
    }
    return OutputFunctionCall(&memo->output, value);
}

} // namespace
} // namespace velmic::aggregate

using namespace velmic::aggregate;

// oracle.string_agg(anynonarray, text): the value's text added by the
// server's string_agg step, which keeps the delimiter rules of string_agg.
VELMIC_FUNCTION(velmic_string_agg_any_transfn)
{
    const Oid type = get_fn_expr_argtype(fcinfo->flinfo, 1);
    if (!OidIsValid(type))
        elog(ERROR, "could not determine the type of the aggregated value");
    LOCAL_FCINFO(step, 3);
    InitFunctionCallInfoData(*step, fcinfo->flinfo, 3, fcinfo->fncollation, fcinfo->context, nullptr);
    step->args[0] = fcinfo->args[0];
    step->args[1].isnull = PG_ARGISNULL(1);
    step->args[1].value = step->args[1].isnull ? static_cast<Datum>(0) : CStringGetTextDatum(value_text(fcinfo, type));
    step->args[2] = fcinfo->args[2];
    const Datum result = string_agg_transfn(step);
    fcinfo->isnull = step->isnull;
    return result;
}

// Final step of oracle.string_agg: the server's string_agg result.
VELMIC_ALIAS(velmic_string_agg_any_finalfn, string_agg_finalfn)
