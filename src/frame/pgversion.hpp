// Accessors for server internals whose shape changes between the majors
// velmic builds for (15 to 19); each difference is settled here once.
#pragma once

#include "frame/pg.hpp"

extern "C" {
#include "storage/proc.h"
#include "utils/acl.h"
#if PG_VERSION_NUM >= 160000
#include "catalog/pg_proc.h"
#endif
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

// Whether role may execute the function: one catalog-generic check from 16.
inline AclResult function_aclcheck(Oid func, Oid role)
{
#if PG_VERSION_NUM >= 160000
    return object_aclcheck(ProcedureRelationId, func, role, ACL_EXECUTE);
#else
    return pg_proc_aclcheck(func, role, ACL_EXECUTE);
#endif
}

} // namespace velmic::pg
