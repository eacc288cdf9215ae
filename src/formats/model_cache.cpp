// The per-call-site cache of format models: the compiled model and NLS
// parameters of a call, kept in fn_extra while the call's texts stay the
// same.

#include <cstring>

#include "formats/format_model.hpp"
#include "frame/callconv.hpp"

namespace velmic::formats {
namespace {

// What one call site compiled last.
struct Cache {
    MemoryContext cxt;
    bool valid;
    bool number;
    DtUse use;
    char *fmt;
    std::size_t fmt_len;
    char *nls;
    std::size_t nls_len;
    bool has_nls;
    Compiled compiled;
};

// True when the kept bytes equal the argument's.
[[nodiscard]] bool same(const char *kept, std::size_t kept_len, std::string_view now)
{
    return kept_len == now.size() && (now.empty() || memcmp(kept, now.data(), now.size()) == 0);
}

// The compiled model of this call, compiled again only when the model,
// the parameter string or the use differs from the last call's.
const Compiled &cached_model(FunctionCallInfo fcinfo, int fmt_arg, int nls_arg, bool number, DtUse use)
{
    const std::string_view fmt = frame::text_arg(fcinfo, fmt_arg);
    const bool has_nls = nls_arg >= 0 && frame::has_arg(fcinfo, nls_arg);
    const std::string_view nls = has_nls ? frame::text_arg(fcinfo, nls_arg) : std::string_view{};
    auto *cache = static_cast<Cache *>(fcinfo->flinfo->fn_extra);
    if (cache == nullptr) {
        cache = static_cast<Cache *>(MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(Cache)));
        cache->cxt = AllocSetContextCreate(fcinfo->flinfo->fn_mcxt, "velmic format model", ALLOCSET_SMALL_SIZES);
        fcinfo->flinfo->fn_extra = cache;
    }
    if (cache->valid && cache->number == number && cache->use == use && cache->has_nls == has_nls &&
        same(cache->fmt, cache->fmt_len, fmt) && same(cache->nls, cache->nls_len, nls))
        return cache->compiled;
    cache->valid = false;
    MemoryContextReset(cache->cxt);
    MemoryContext old = MemoryContextSwitchTo(cache->cxt);
    cache->fmt = frame::to_cstring(fmt);
    cache->fmt_len = fmt.size();
    cache->nls = frame::to_cstring(nls);
    cache->nls_len = nls.size();
    cache->has_nls = has_nls;
    cache->number = number;
    cache->use = use;
    cache->compiled = Compiled{};
    if (number)
        cache->compiled.num = compile_number(fmt);
    else
        cache->compiled.dt = compile_datetime(fmt, use, false);
    if (has_nls)
        parse_nls(nls, number ? NlsUse::number : NlsUse::datetime, &cache->compiled.nls);
    MemoryContextSwitchTo(old);
    cache->valid = true;
    return cache->compiled;
}

} // namespace

// A datetime model for this call site.
const Compiled &datetime_model(FunctionCallInfo fcinfo, int fmt_arg, int nls_arg, DtUse use)
{
    return cached_model(fcinfo, fmt_arg, nls_arg, false, use);
}

// A number model for this call site.
const Compiled &number_model(FunctionCallInfo fcinfo, int fmt_arg, int nls_arg)
{
    return cached_model(fcinfo, fmt_arg, nls_arg, true, DtUse::char_date);
}

} // namespace velmic::formats
