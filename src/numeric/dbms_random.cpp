// dbms_random: seedable pseudo-random numbers and strings from one
// generator per session.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "frame/callconv.hpp"
#include "frame/subsystem.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "common/hashfn.h"
#include "lib/stringinfo.h"
#include "utils/fmgrprotos.h"
#include "utils/timestamp.h"
}

namespace velmic::random {
namespace {

// Every formula below works on draws in 0..draw_max.
constexpr int draw_max = 32767;
constexpr double draw_span = draw_max + 1.0;

constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view lower_letters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view upper_alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view upper_letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view printable =
    "`1234567890-=qwertyuiop[]asdfghjkl;'zxcvbnm,./!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVVBNM<>? \\~";
static_assert(letters.size() == 52 && lower_letters.size() == 26 && upper_alnum.size() == 36 &&
              upper_letters.size() == 26 && printable.size() == 96);

// False until the session seeds the generator or first draws from it.
bool seeded = false;

// After DISCARD ALL the generator is unseeded again: the next client does
// not continue the previous client's sequence.
void forget_seed()
{
    seeded = false;
}

// Seeds the generator.
void seed_with(unsigned int seed)
{
    velmic::frame::on_discard_all(forget_seed);
    srand(seed);
    seeded = true;
}

// The generator's next value. A session that draws before seeding gets a
// sequence of its own, as unseeded sessions do in Oracle, rather than the
// same sequence as every other session.
int raw_draw()
{
    if (!seeded)
        seed_with(static_cast<unsigned int>(MyProcPid) ^ static_cast<unsigned int>(GetCurrentTimestamp()) ^
                  static_cast<unsigned int>(static_cast<uint64>(GetCurrentTimestamp()) >> 32));
    return rand();
}

// One draw in 0..draw_max.
int draw()
{
    return static_cast<int>(static_cast<double>(raw_draw()) / (static_cast<double>(RAND_MAX) + 1.0) * draw_span);
}

// Inverse of the standard normal distribution function, by Acklam's
// rational approximation.
double ltqnorm(double p)
{
    constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                            1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                            6.680131188771972e+01, -1.328068155288572e+01};
    constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                            -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00, 3.754408661907416e+00};
    constexpr double low = 0.02425;
    constexpr double high = 1 - low;

    errno = 0;
    if (p < 0 || p > 1) {
        errno = EDOM;
        return 0;
    }
    if (p == 0) {
        errno = ERANGE;
        return -HUGE_VAL;
    }
    if (p == 1) {
        errno = ERANGE;
        return HUGE_VAL;
    }
    if (p < low) {
        const double q = std::sqrt(-2 * std::log(p));
        return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
               ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    }
    if (p > high) {
        const double q = std::sqrt(-2 * std::log(1 - p));
        return -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
               ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    }
    const double q = p - 0.5;
    const double r = q * q;
    return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
           (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

// The character set of a dbms_random.string option.
std::string_view charset(char option)
{
    switch (option) {
    case 'a':
    case 'A':
        return letters;
    case 'l':
    case 'L':
        return lower_letters;
    case 'x':
    case 'X':
        return upper_alnum;
    case 'p':
    case 'P':
        return printable;
    default:
        return upper_letters;
    }
}

} // namespace
} // namespace velmic::random

using namespace velmic::random;

// dbms_random.initialize(val): seeds the generator.
VELMIC_FUNCTION(dbms_random_initialize)
{
    seed_with(static_cast<unsigned int>(PG_GETARG_INT32(0)));
    PG_RETURN_VOID();
}

// dbms_random.seed(val integer): seeds the generator.
VELMIC_FUNCTION(dbms_random_seed_int)
{
    seed_with(static_cast<unsigned int>(PG_GETARG_INT32(0)));
    PG_RETURN_VOID();
}

// dbms_random.seed(val numeric): a NUMBER seed, rounded to the integer
// Oracle's BINARY_INTEGER parameter takes (out of its range: an error).
VELMIC_FUNCTION(dbms_random_seed_numeric)
{
    const Datum rounded = DirectFunctionCall2(numeric_round, PG_GETARG_DATUM(0), Int32GetDatum(0));
    seed_with(static_cast<unsigned int>(DatumGetInt32(DirectFunctionCall1(numeric_int4, rounded))));
    PG_RETURN_VOID();
}

// dbms_random.seed(val text): seeds the generator with a hash of the text.
VELMIC_FUNCTION(dbms_random_seed_varchar)
{
    std::string_view s = velmic::frame::text_arg(fcinfo, 0);
    seed_with(hash_bytes(reinterpret_cast<const unsigned char *>(s.data()), static_cast<int>(s.size())));
    PG_RETURN_VOID();
}

// dbms_random.terminate(): nothing to release.
VELMIC_FUNCTION(dbms_random_terminate)
{
    PG_RETURN_VOID();
}

// dbms_random.random(): an even integer in -32766..32768, or any integer
// under velmic.compatibility = oracle.
VELMIC_FUNCTION(dbms_random_random)
{
    if (velmic::settings::oracle_mode()) {
        // Oracle's range, -2^31 .. 2^31-1: 16 bits from each of two draws.
        const uint32 high = (static_cast<uint32>(raw_draw()) & 0xFFFFu) << 16;
        const uint32 low = static_cast<uint32>(raw_draw()) & 0xFFFFu;
        PG_RETURN_INT32(static_cast<int32>(high | low));
    }
    PG_RETURN_INT32(2 * draw() - (draw_max - 1));
}

// dbms_random.value(): a value in [0, 1).
VELMIC_FUNCTION(dbms_random_value)
{
    PG_RETURN_FLOAT8(draw() / draw_span);
}

// dbms_random.value(low, high): a value in [low, high); NULL when low > high.
VELMIC_FUNCTION(dbms_random_value_range)
{
    const float8 low = PG_GETARG_FLOAT8(0);
    const float8 high = PG_GETARG_FLOAT8(1);
    if (low > high)
        PG_RETURN_NULL();
    PG_RETURN_FLOAT8(low + (draw() / draw_span) * (high - low));
}

// dbms_random.normal(): a standard normal deviate.
VELMIC_FUNCTION(dbms_random_normal)
{
    PG_RETURN_FLOAT8(ltqnorm((draw() + 1) / (draw_span + 1)));
}

// dbms_random.string(opt, len): len random characters of the set opt names.
VELMIC_FUNCTION(dbms_random_string)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("an argument is NULL")));
    std::string_view option = velmic::frame::text_arg(fcinfo, 0);
    if (option.size() != 1)
        ereport(ERROR, (errcode(ERRCODE_STRING_DATA_RIGHT_TRUNCATION),
                        errmsg("this first parameter value is more than 1 characters long")));
    const std::string_view set = charset(option[0]);
    const int32 len = PG_GETARG_INT32(1);
    // One byte per character: a length the result cannot hold fails at once
    // instead of after drawing a gigabyte of characters.
    if (len > static_cast<int32>(MaxAllocSize - VARHDRSZ - 1))
        ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("requested length too large")));

    StringInfoData out;
    initStringInfo(&out);
    for (int32 i = 0; i < len; i++) {
        const auto index = static_cast<std::size_t>((draw() / draw_span) * static_cast<double>(set.size()));
        appendStringInfoChar(&out, set[index]);
        if ((i & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
    }
    PG_RETURN_TEXT_P(cstring_to_text_with_len(out.data, out.len));
}
