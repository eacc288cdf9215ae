// The velmic.* settings; the server updates these variables and the
// subsystems read them directly.
#pragma once

namespace velmic::settings {

// Values of velmic.using_substring_zero_width_in_substr.
enum class SubstrZeroWidth : int {
    warning_oracle = 0,
    warning_velmic = 1,
    oracle = 2,
    velmic = 3,
};

// Values of velmic.compatibility.
enum class Compatibility : int {
    velmic = 0,
    oracle = 1,
};

extern char *nls_date_format;
// velmic.nls_date_language: 0 AMERICAN (and its alias ENGLISH), then the
// date languages of the format models in their table's order.
extern int nls_date_language;
extern char *timezone;
extern bool varchar2_null_safe_concat;
extern char *sys_guid_source;
extern int using_substring_zero_width_in_substr;
extern int compatibility;

// Whether the two specific settings were set by anything but their built-in
// default; only then do they hold against velmic.compatibility.
extern bool varchar2_null_safe_concat_explicit;
extern bool substr_zero_width_explicit;

// Whether velmic.sys_guid_source was set by anything but its built-in
// default: only then must sys_guid use uuid-ossp's generator.
extern bool sys_guid_source_explicit;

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

[[nodiscard]] inline SubstrZeroWidth substr_zero_width()
{
    if (!substr_zero_width_explicit && oracle_mode())
        return SubstrZeroWidth::oracle;
    return static_cast<SubstrZeroWidth>(using_substring_zero_width_in_substr);
}

// Whether varchar2 concatenation takes NULL as the empty string.
[[nodiscard]] inline bool null_safe_concat()
{
    if (!varchar2_null_safe_concat_explicit && oracle_mode())
        return true;
    return varchar2_null_safe_concat;
}

} // namespace velmic::settings
