// greatest and least: the extreme of a list of values by the type's
// ordering, NULL when any value is NULL, as in Oracle.

#include "frame/callconv.hpp"

extern "C" {
#include "parser/parse_oper.h"
#include "utils/array.h"
#include "utils/datum.h"
#include "utils/lsyscache.h"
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

} // namespace
} // namespace velmic::general

using namespace velmic::general;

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
