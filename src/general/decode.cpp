// decode: the result paired with the first search value equal to the
// expression, NULL matching NULL as in Oracle.

#include "frame/callconv.hpp"

extern "C" {
#include "parser/parse_oper.h"
#include "utils/lsyscache.h"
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
