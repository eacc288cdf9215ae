// Accessors for server internals whose shape changes between the majors
// velmic builds for (15 to 19); each difference is settled here once.
#pragma once

#include "frame/pg.hpp"

extern "C" {
#include "storage/proc.h"
}

namespace velmic::pg {

// This backend's local transaction id: moved into PGPROC.vxid in 17.
inline LocalTransactionId my_lxid()
{
#if PG_VERSION_NUM >= 170000
    return MyProc->vxid.lxid;
#else
    return MyProc->lxid;
#endif
}

} // namespace velmic::pg
