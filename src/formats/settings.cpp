// Definitions of velmic.nls_date_format and velmic.nls_date_language.

#include "formats/settings.hpp"

#include "frame/pg.hpp"

extern "C" {
#include "utils/guc.h"
}

namespace velmic::formats {

char *nls_date_format = nullptr;
int nls_date_language = 0;

namespace {

// Oracle's date languages whose names the format models have, in the order
// of their table (src/formats/date_languages.cpp).
const struct config_enum_entry nls_date_language_options[] = {
    {"american", 0, false}, {"english", 0, true}, {"german", 1, false},     {"french", 2, false}, {"spanish", 3, false},
    {"italian", 4, false},  {"dutch", 5, false},  {"portuguese", 6, false}, {nullptr, 0, false},
};

} // namespace

// Defines both settings.
void init()
{
    DefineCustomStringVariable("velmic.nls_date_format", "Specify date format for the date output functions.", nullptr,
                               &nls_date_format, nullptr, PGC_USERSET, 0, nullptr, nullptr, nullptr);

    DefineCustomEnumVariable(
        "velmic.nls_date_language", "Language of the month and day names of the Oracle format models.", nullptr,
        &nls_date_language, 0, nls_date_language_options, PGC_USERSET, 0, nullptr, nullptr, nullptr);
}

} // namespace velmic::formats
