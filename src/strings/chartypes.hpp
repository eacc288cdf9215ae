// Shared pieces of the varchar2 and nvarchar2 types.
#pragma once

#include "frame/pg.hpp"

// Text output is the same for both types; nvarchar2out forwards here.
extern "C" Datum varchar2out(PG_FUNCTION_ARGS);

namespace velmic::strings {

// Declared maximum length of a typmod, or -1 when none was declared
// (typmods follow the server's varchar scheme: length + header size).
[[nodiscard]] inline int32 declared_length(int32 typmod)
{
    return typmod < static_cast<int32>(VARHDRSZ) ? -1 : typmod - static_cast<int32>(VARHDRSZ);
}

} // namespace velmic::strings
