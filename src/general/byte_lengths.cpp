// lengthb and vsize: the size of a value in bytes, NULL for an empty one as
// in Oracle.

#include <cstring>

#include "frame/callconv.hpp"

extern "C" {
#include "access/detoast.h"
#include "utils/lsyscache.h"
}

// lengthb(str): bytes of a text or char(n) value (trailing blanks of
// char(n) included); the empty string, which is NULL in Oracle, gives NULL.
VELMIC_FUNCTION(ora_lengthb)
{
    const Size bytes = toast_raw_datum_size(PG_GETARG_DATUM(0)) - VARHDRSZ;
    if (bytes == 0)
        PG_RETURN_NULL();
    PG_RETURN_INT32(static_cast<int32>(bytes));
}

// vsize(expr): bytes of the value as the server stores it, without the
// length header of variable-length types; an empty value (NULL in Oracle)
// gives NULL.
VELMIC_FUNCTION(ora_vsize)
{
    const Oid type = get_fn_expr_argtype(fcinfo->flinfo, 0);
    if (!OidIsValid(type))
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("could not determine the argument type")));
    const int16 typlen = get_typlen(type);
    if (typlen > 0)
        PG_RETURN_INT32(typlen);
    const Size bytes = typlen == -2 ? strlen(DatumGetCString(PG_GETARG_DATUM(0)))
                                    : toast_raw_datum_size(PG_GETARG_DATUM(0)) - VARHDRSZ;
    if (bytes == 0)
        PG_RETURN_NULL();
    PG_RETURN_INT32(static_cast<int32>(bytes));
}
