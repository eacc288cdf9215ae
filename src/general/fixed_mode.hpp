// Functions of fixed meaning (the _velmic and _oracle twins of the
// functions that follow velmic.compatibility), for the planner support.
#pragma once

#include "frame/pg.hpp"

namespace velmic::general {

// The immutable twin of the function for the mode in force, or InvalidOid.
[[nodiscard]] Oid fixed_twin(Oid funcid);

} // namespace velmic::general
