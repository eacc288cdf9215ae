// nlssort and set_nls_sort: binary sort keys of texts under a collation
// locale of the system, chosen per call or for the session.

#include <clocale>
#include <cstring>
#include <locale.h>

#include "frame/callconv.hpp"
#include "frame/subsystem.hpp"

namespace velmic::general {
namespace {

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

} // namespace
} // namespace velmic::general

using namespace velmic::general;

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
