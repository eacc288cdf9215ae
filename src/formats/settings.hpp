// The format models' settings: the default date format and the language of
// month and day names.
#pragma once

namespace velmic::formats {

extern char *nls_date_format;
// velmic.nls_date_language: 0 AMERICAN (and its alias ENGLISH), then the
// date languages of the format models in their table's order.
extern int nls_date_language;

// Defines the settings; called when the library loads.
void init();

} // namespace velmic::formats
