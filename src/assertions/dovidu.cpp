// dovidu: assertions for test code; a failed assertion raises 23514 with
// the caller's message or a default one.

#include <cmath>

#include "frame/callconv.hpp"

extern "C" {
#include "catalog/pg_collation.h"
#include "parser/parse_oper.h"
#include "utils/lsyscache.h"
}

namespace velmic::dovidu {
namespace {

// One assertion: how many arguments its message form takes, its default
// message, the detail of its failure report and the test it makes.
struct Assertion {
    int full_nargs;
    const char *default_message;
    const char *detail;
    bool (*holds)(FunctionCallInfo);
};

// The message of a failure: the last argument when the call passes the
// message form's full argument count, else the default.
const char *assert_get_message(FunctionCallInfo fcinfo, const Assertion &a)
{
    if (PG_NARGS() != a.full_nargs)
        return a.default_message;
    const int n = a.full_nargs - 1;
    if (PG_ARGISNULL(n))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("message is NULL"),
                        errdetail("Message may not be NULL.")));
    return text_to_cstring(PG_GETARG_TEXT_PP(n));
}

[[noreturn]] void fail(const Assertion &a, const char *message)
{
    ereport(ERROR, (errcode(ERRCODE_CHECK_VIOLATION), errmsg("%s", message), errdetail("%s", a.detail)));
    pg_unreachable();
}

// The equality function of the argument type, kept in the call site so
// that it is looked up once per call site.
struct EqualityCache {
    Oid fn_oid;
    FmgrInfo fn;
};

// Compares arguments 0 and 1 with the equality of their type.
bool assert_equals_base(FunctionCallInfo fcinfo)
{
    auto *cache = static_cast<EqualityCache *>(fcinfo->flinfo->fn_extra);
    if (cache == nullptr) {
        const Oid type = get_fn_expr_argtype(fcinfo->flinfo, 0);
        if (!OidIsValid(type))
            elog(ERROR, "could not determine data type of input");
        Oid eqop;
        get_sort_group_operators(type, false, true, false, nullptr, &eqop, nullptr, nullptr);
        const Oid fn_oid = get_opcode(eqop);
        if (!OidIsValid(fn_oid))
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("unknown equal operand for datatype")));
        cache = static_cast<EqualityCache *>(MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(EqualityCache)));
        fmgr_info_cxt(fn_oid, &cache->fn, fcinfo->flinfo->fn_mcxt);
        cache->fn_oid = fn_oid;
        fcinfo->flinfo->fn_extra = cache;
    }
    return DatumGetBool(FunctionCall2Coll(&cache->fn, DEFAULT_COLLATION_OID, PG_GETARG_DATUM(0), PG_GETARG_DATUM(1)));
}

// True when expected and actual lie strictly closer than range.
bool assert_equals_range_base(FunctionCallInfo fcinfo)
{
    const float8 expected = PG_GETARG_FLOAT8(0);
    const float8 actual = PG_GETARG_FLOAT8(1);
    const float8 range = PG_GETARG_FLOAT8(2);
    if (range < 0)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("cannot set range to negative number")));
    return std::fabs(expected - actual) < range;
}

bool any_null(FunctionCallInfo fcinfo, int n)
{
    for (int i = 0; i < n; i++)
        if (PG_ARGISNULL(i))
            return true;
    return false;
}

// The tests the assertions make; a NULL argument passes only is_null.
bool is_true(FunctionCallInfo fcinfo)
{
    return !PG_ARGISNULL(0) && PG_GETARG_BOOL(0);
}

bool is_false(FunctionCallInfo fcinfo)
{
    return !PG_ARGISNULL(0) && !PG_GETARG_BOOL(0);
}

bool is_null(FunctionCallInfo fcinfo)
{
    return PG_ARGISNULL(0);
}

bool is_not_null(FunctionCallInfo fcinfo)
{
    return !PG_ARGISNULL(0);
}

bool are_equal(FunctionCallInfo fcinfo)
{
    return !any_null(fcinfo, 2) && assert_equals_base(fcinfo);
}

bool are_not_equal(FunctionCallInfo fcinfo)
{
    return !any_null(fcinfo, 2) && !assert_equals_base(fcinfo);
}

bool within_range(FunctionCallInfo fcinfo)
{
    return !any_null(fcinfo, 3) && assert_equals_range_base(fcinfo);
}

bool outside_range(FunctionCallInfo fcinfo)
{
    return !any_null(fcinfo, 3) && !assert_equals_range_base(fcinfo);
}

bool never(FunctionCallInfo)
{
    return false;
}

constexpr Assertion assert_true = {2, "dovidu.assert_true exception", "Dovidu.assertation fails (assert_true).",
                                   is_true};
constexpr Assertion assert_false = {2, "dovidu.assert_false exception", "Dovidu.assertation fails (assert_false).",
                                    is_false};
constexpr Assertion assert_null = {2, "dovidu.assert_null exception", "Dovidu.assertation fails (assert_null).",
                                   is_null};
constexpr Assertion assert_not_null = {2, "dovidu.assert_not_null exception",
                                       "Dovidu.assertation fails (assert_not_null).", is_not_null};
constexpr Assertion assert_equals = {3, "dovidu.assert_equal exception", "Dovidu.assertation fails (assert_equals).",
                                     are_equal};
constexpr Assertion assert_equals_range = {4, "dovidu.assert_equal exception",
                                           "Dovidu.assertation fails (assert_equals).", within_range};
constexpr Assertion assert_not_equals = {3, "dovidu.assert_not_equal exception",
                                         "Dovidu.assertation fails (assert_not_equals).", are_not_equal};
constexpr Assertion assert_not_equals_range = {4, "dovidu.assert_not_equal exception",
                                               "Dovidu.assertation fails (assert_not_equals).", outside_range};
constexpr Assertion assert_fail = {1, "dovidu.assert_fail exception", "Dovidu.assertation (assert_fail).", never};

// Runs one assertion: the message is read first, so a NULL message is an
// error even when the assertion holds.
Datum check(FunctionCallInfo fcinfo, const Assertion &a)
{
    const char *message = assert_get_message(fcinfo, a);
    if (!a.holds(fcinfo))
        fail(a, message);
    PG_RETURN_VOID();
}

} // namespace
} // namespace velmic::dovidu

using namespace velmic::dovidu;

// Exports the message form and the plain form of an assertion; both run
// the same check, which tells them apart by argument count.
#define DOVIDU_ASSERTION(plain, with_message, assertion) \
    VELMIC_FUNCTION(with_message)                        \
    {                                                    \
        return check(fcinfo, assertion);                 \
    }                                                    \
    VELMIC_ALIAS(plain, with_message)

// dovidu.assert_true(condition [, message]): fails unless the condition is true.
DOVIDU_ASSERTION(dovidu_assert_true, dovidu_assert_true_message, assert_true)

// dovidu.assert_false(condition [, message]): fails unless the condition is false.
DOVIDU_ASSERTION(dovidu_assert_false, dovidu_assert_false_message, assert_false)

// dovidu.assert_null(actual [, message]): fails unless the value is NULL.
DOVIDU_ASSERTION(dovidu_assert_null, dovidu_assert_null_message, assert_null)

// dovidu.assert_not_null(actual [, message]): fails when the value is NULL.
DOVIDU_ASSERTION(dovidu_assert_not_null, dovidu_assert_not_null_message, assert_not_null)

// dovidu.assert_equals(expected, actual [, message]): fails unless both are
// non-NULL and equal.
DOVIDU_ASSERTION(dovidu_assert_equals, dovidu_assert_equals_message, assert_equals)

// dovidu.assert_equals(expected, actual, range [, message]): fails unless
// the numbers lie strictly closer than range.
DOVIDU_ASSERTION(dovidu_assert_equals_range, dovidu_assert_equals_range_message, assert_equals_range)

// dovidu.assert_not_equals(expected, actual [, message]): fails unless both
// are non-NULL and different.
DOVIDU_ASSERTION(dovidu_assert_not_equals, dovidu_assert_not_equals_message, assert_not_equals)

// dovidu.assert_not_equals(expected, actual, range [, message]): fails
// unless the numbers lie at least range apart.
DOVIDU_ASSERTION(dovidu_assert_not_equals_range, dovidu_assert_not_equals_range_message, assert_not_equals_range)

// dovidu.fail([message]): always fails.
DOVIDU_ASSERTION(dovidu_fail, dovidu_fail_message, assert_fail)
