// The load-time setup of the planner rewrites: the calls of functions that
// follow velmic.compatibility become their mode's twin when a statement is
// analysed (see simplify.cpp).
#pragma once

namespace velmic::general {
void init_rewrites();
} // namespace velmic::general
