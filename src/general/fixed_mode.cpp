// Functions of fixed meaning: name_velmic and name_oracle are IMMUTABLE
// twins of a velmic function whose result depends on velmic.compatibility.
// A twin runs the function it is named after with the setting pinned to its
// mode and the specific settings that follow the mode at their defaults, so
// that indexes, generated columns and constraints can store it; the planner
// support of the setting-dependent function rewrites calls into the twin of
// the mode in force at planning.

#include "frame/callconv.hpp"
#include "frame/settings.hpp"
#include "general/fixed_mode.hpp"
#include "strings/settings.hpp"

#include <cstring>

extern "C" {
#include "catalog/pg_proc.h"
#include "utils/builtins.h"
#include "utils/lsyscache.h"
#include "utils/regproc.h"
#include "utils/syscache.h"
}

namespace velmic::general {
namespace {

using settings::Compatibility;

constexpr const char *suffix_of(Compatibility mode)
{
    return mode == Compatibility::oracle ? "_oracle" : "_velmic";
}

// The function named name in the namespace with the argument types and the
// owner of the pg_proc row, or InvalidOid: a function another role has
// created under such a name is never taken.
[[nodiscard]] Oid sibling(Form_pg_proc proc, const char *name)
{
    HeapTuple tup = SearchSysCache3(PROCNAMEARGSNSP, CStringGetDatum(name), PointerGetDatum(&proc->proargtypes),
                                    ObjectIdGetDatum(proc->pronamespace));
    if (!HeapTupleIsValid(tup))
        return InvalidOid;
    const Form_pg_proc found = reinterpret_cast<Form_pg_proc>(GETSTRUCT(tup));
    const Oid oid = found->proowner == proc->proowner ? found->oid : InvalidOid;
    ReleaseSysCache(tup);
    return oid;
}

// The function a twin is named after, found from the twin's own catalog
// row: its name without the mode's suffix, the same namespace, argument
// and result types.
[[nodiscard]] Oid twin_target(Oid twin, Compatibility mode)
{
    HeapTuple tup = SearchSysCache1(PROCOID, ObjectIdGetDatum(twin));
    if (!HeapTupleIsValid(tup))
        elog(ERROR, "cache lookup failed for function %u", twin);
    Form_pg_proc proc = reinterpret_cast<Form_pg_proc>(GETSTRUCT(tup));
    const char *name = NameStr(proc->proname);
    const char *suffix = suffix_of(mode);
    const std::size_t len = strlen(name);
    const std::size_t slen = strlen(suffix);
    Oid target = InvalidOid;
    if (len > slen && strcmp(name + len - slen, suffix) == 0) {
        char *base = pnstrdup(name, len - slen);
        target = sibling(proc, base);
        if (OidIsValid(target) && get_func_rettype(target) != proc->prorettype)
            target = InvalidOid;
    }
    ReleaseSysCache(tup);
    if (!OidIsValid(target))
        ereport(ERROR, (errcode(ERRCODE_UNDEFINED_FUNCTION),
                        errmsg("function %s is not a velmic function of fixed meaning", format_procedure(twin))));
    return target;
}

// The settings a twin pins, saved to be put back.
struct Pinned {
    int compatibility;
    int substr_zero_width;
    bool substr_zero_width_explicit;
    bool null_safe_concat;
    bool null_safe_concat_explicit;
};

[[nodiscard]] Pinned pin(Compatibility mode)
{
    const Pinned saved = {settings::compatibility, strings::using_substring_zero_width_in_substr,
                          strings::substr_zero_width_explicit, strings::varchar2_null_safe_concat,
                          strings::varchar2_null_safe_concat_explicit};
    settings::compatibility = static_cast<int>(mode);
    strings::using_substring_zero_width_in_substr = static_cast<int>(strings::SubstrZeroWidth::warning_oracle);
    strings::substr_zero_width_explicit = false;
    strings::varchar2_null_safe_concat = false;
    strings::varchar2_null_safe_concat_explicit = false;
    return saved;
}

void unpin(const Pinned &saved)
{
    settings::compatibility = saved.compatibility;
    strings::using_substring_zero_width_in_substr = saved.substr_zero_width;
    strings::substr_zero_width_explicit = saved.substr_zero_width_explicit;
    strings::varchar2_null_safe_concat = saved.null_safe_concat;
    strings::varchar2_null_safe_concat_explicit = saved.null_safe_concat_explicit;
}

// Calls the twin's target with the twin's arguments under its mode; the
// settings are put back however the call ends.
[[nodiscard]] Datum call_fixed(FunctionCallInfo fcinfo, Compatibility mode)
{
    FmgrInfo *flinfo = fcinfo->flinfo;
    if (flinfo->fn_extra == nullptr) {
        const Oid target = twin_target(flinfo->fn_oid, mode);
        FmgrInfo *f = static_cast<FmgrInfo *>(MemoryContextAllocZero(flinfo->fn_mcxt, sizeof(FmgrInfo)));
        fmgr_info_cxt(target, f, flinfo->fn_mcxt);
        flinfo->fn_extra = f;
    }
    FmgrInfo *target = static_cast<FmgrInfo *>(flinfo->fn_extra);
    LOCAL_FCINFO(call, FUNC_MAX_ARGS);
    InitFunctionCallInfoData(*call, target, fcinfo->nargs, fcinfo->fncollation, nullptr, nullptr);
    for (int i = 0; i < fcinfo->nargs; i++)
        call->args[i] = fcinfo->args[i];
    const Pinned saved = pin(mode);
    volatile Datum result = 0;
    PG_TRY();
    {
        result = FunctionCallInvoke(call);
    }
    PG_FINALLY();
    {
        unpin(saved);
    }
    PG_END_TRY();
    fcinfo->isnull = call->isnull;
    return result;
}

} // namespace

// The twin of a setting-dependent call for the mode in force, or InvalidOid
// when the call has none or the specific settings that otherwise follow the
// mode are set: then only the setting-dependent function gives the same.
Oid fixed_twin(Oid funcid)
{
    if (strings::substr_zero_width_explicit || strings::varchar2_null_safe_concat_explicit)
        return InvalidOid;
    const Compatibility mode = settings::oracle_mode() ? Compatibility::oracle : Compatibility::velmic;
    HeapTuple tup = SearchSysCache1(PROCOID, ObjectIdGetDatum(funcid));
    if (!HeapTupleIsValid(tup))
        return InvalidOid;
    Form_pg_proc proc = reinterpret_cast<Form_pg_proc>(GETSTRUCT(tup));
    char *name = psprintf("%s%s", NameStr(proc->proname), suffix_of(mode));
    Oid twin = sibling(proc, name);
    if (OidIsValid(twin) &&
        (func_volatile(twin) != PROVOLATILE_IMMUTABLE || get_func_rettype(twin) != proc->prorettype))
        twin = InvalidOid;
    ReleaseSysCache(tup);
    pfree(name);
    return twin;
}

} // namespace velmic::general

// A velmic function as under velmic.compatibility = velmic, immutable.
VELMIC_FUNCTION(velmic_fixed_velmic)
{
    return velmic::general::call_fixed(fcinfo, velmic::settings::Compatibility::velmic);
}

// A velmic function as under velmic.compatibility = oracle, immutable.
VELMIC_FUNCTION(velmic_fixed_oracle)
{
    return velmic::general::call_fixed(fcinfo, velmic::settings::Compatibility::oracle);
}
