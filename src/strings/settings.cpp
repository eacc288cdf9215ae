// Definitions of the string functions' settings.

#include "strings/settings.hpp"

#include "frame/pg.hpp"

extern "C" {
#include "utils/guc.h"
}

namespace velmic::strings {

int using_substring_zero_width_in_substr = static_cast<int>(SubstrZeroWidth::warning_oracle);
bool varchar2_null_safe_concat = false;
bool substr_zero_width_explicit = false;
bool varchar2_null_safe_concat_explicit = false;

namespace {

const struct config_enum_entry substr_zero_width_options[] = {
    {"warning_oracle", static_cast<int>(SubstrZeroWidth::warning_oracle), false},
    {"warning_velmic", static_cast<int>(SubstrZeroWidth::warning_velmic), false},
    {"oracle", static_cast<int>(SubstrZeroWidth::oracle), false},
    {"velmic", static_cast<int>(SubstrZeroWidth::velmic), false},
    {nullptr, 0, false},
};

} // namespace

// Defines both settings with their explicitness tracked.
void init()
{
    DefineCustomBoolVariable("velmic.varchar2_null_safe_concat",
                             "Concatenation of varchar2 values treats NULL as an empty string.", nullptr,
                             &varchar2_null_safe_concat, false, PGC_USERSET, 0, settings::check_explicit<bool>,
                             settings::assign_explicit<bool, &varchar2_null_safe_concat_explicit>, nullptr);

    DefineCustomEnumVariable("velmic.using_substring_zero_width_in_substr",
                             "behaviour of substr function when substring_length argument is zero", nullptr,
                             &using_substring_zero_width_in_substr, static_cast<int>(SubstrZeroWidth::warning_oracle),
                             substr_zero_width_options, PGC_USERSET, 0, settings::check_explicit<int>,
                             settings::assign_explicit<int, &substr_zero_width_explicit>, nullptr);
}

} // namespace velmic::strings
