// velmic.sys_guid_source: the generator behind sys_guid.
#pragma once

#include "frame/settings.hpp"

namespace velmic::general {

// The generator's name, in its canonical lower-case spelling.
extern char *sys_guid_source;

// Whether velmic.sys_guid_source was set by anything but its built-in
// default: only then must sys_guid use uuid-ossp's generator.
extern bool sys_guid_source_explicit;

// Defines the setting; called when the library loads.
void init();

} // namespace velmic::general
