// The setting every subsystem shares, velmic.compatibility, and what a
// subsystem needs to define its own velmic.* settings: the hooks that track
// whether a setting was set by anything but its built-in default, so that a
// setting left alone may follow velmic.compatibility.
#pragma once

#include <cstddef>

#include "frame/pg.hpp"

extern "C" {
#include "utils/guc.h"
#include "utils/plancache.h"
}

namespace velmic::settings {

// Values of velmic.compatibility.
enum class Compatibility : int {
    velmic = 0,
    oracle = 1,
};

extern int compatibility;

// Set by a planner rewrite whose result holds only under the value of
// velmic.compatibility in force; a change of the setting drops the
// session's cached plans only while it is set, and clears it.
extern bool compatibility_dependent_plans;

// Records that a plan now holds a rewrite that depends on
// velmic.compatibility.
inline void note_compatibility_dependent_plan()
{
    compatibility_dependent_plans = true;
}

// True under velmic.compatibility = oracle.
[[nodiscard]] inline bool oracle_mode()
{
    return compatibility == static_cast<int>(Compatibility::oracle);
}

// Memory for a setting's value or extra data, as the server's setting code
// frees it; nullptr when there is none.
[[nodiscard]] void *guc_alloc(std::size_t size);

// Frees a setting's value that a check hook replaces.
void guc_release(void *value);

// Records in the setting's extra data whether this value comes from anything
// but the built-in default. The extra data travels with the value through
// SET LOCAL, RESET and rollback, so the assign hook always sees the flag of
// the value in force.
[[nodiscard]] bool note_explicit(void **extra, GucSource source);

// Check hook of a setting whose explicitness is tracked.
template <typename T>
bool check_explicit([[maybe_unused]] T *newval, void **extra, GucSource source)
{
    return note_explicit(extra, source);
}

// Assign hook that copies the value's explicitness into *flag. Plans made
// while the setting followed velmic.compatibility may hold calls of the
// functions of fixed meaning, which ignore it: a change of its
// explicitness drops the session's cached plans.
template <typename T, bool *flag>
void assign_explicit([[maybe_unused]] T newval, void *extra)
{
    const bool now = extra != nullptr && *static_cast<bool *>(extra);
    if (now != *flag)
        ResetPlanCache();
    *flag = now;
}

} // namespace velmic::settings
