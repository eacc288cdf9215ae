// What velmic.compatibility = oracle changes in the shape of results, shared
// by the functions it applies to.
#pragma once

#include "frame/callconv.hpp"
#include "frame/settings.hpp"

namespace velmic::frame {

// Oracle has no empty string: under velmic.compatibility = oracle a text
// result that comes out empty is NULL.
[[nodiscard]] inline Datum empty_as_null(FunctionCallInfo fcinfo, Datum result)
{
    if (fcinfo->isnull || !settings::oracle_mode())
        return result;
    if (VARSIZE_ANY_EXHDR(DatumGetPointer(result)) == 0) {
        fcinfo->isnull = true;
        return static_cast<Datum>(0);
    }
    return result;
}

} // namespace velmic::frame

// Declares an entry point with a text result to which empty_as_null
// applies; the body follows the macro and returns as any entry point does.
#define VELMIC_TEXT_FUNCTION(name)                                          \
    static Datum name##_result(FunctionCallInfo fcinfo);                    \
    VELMIC_FUNCTION(name)                                                   \
    {                                                                       \
        return velmic::frame::empty_as_null(fcinfo, name##_result(fcinfo)); \
    }                                                                       \
    static Datum name##_result([[maybe_unused]] FunctionCallInfo fcinfo)

// VELMIC_ALIAS for an implementation with a text result to which
// empty_as_null applies.
#define VELMIC_TEXT_ALIAS(name, impl)                              \
    VELMIC_FUNCTION(name)                                          \
    {                                                              \
        return velmic::frame::empty_as_null(fcinfo, impl(fcinfo)); \
    }
