// Accessors for server internals whose shape changes between the majors
// velmic builds for (15 to 19); each difference is settled here once.
#pragma once

#include "frame/pg.hpp"

extern "C" {
#include "nodes/nodeFuncs.h"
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

// A walker over expression and query trees.
using TreeWalker = bool (*)(Node *node, void *context);

#if PG_VERSION_NUM < 160000
// The walker as the server's walkers before 16 take it; through the
// generic function type, which the compiler lets pass.
inline bool (*untyped(TreeWalker walker))()
{
    return reinterpret_cast<bool (*)()>(reinterpret_cast<void (*)()>(walker));
}
#endif

// The server's expression walker: declared without its arguments' types
// before 16.
inline bool walk_expression(Node *node, TreeWalker walker, void *context)
{
#if PG_VERSION_NUM >= 160000
    return expression_tree_walker(node, walker, context);
#else
    return expression_tree_walker(node, untyped(walker), context);
#endif
}

// The server's walker over the expressions of a query.
inline bool walk_query(Query *query, TreeWalker walker, void *context, int flags)
{
#if PG_VERSION_NUM >= 160000
    return query_tree_walker(query, walker, context, flags);
#else
    return query_tree_walker(query, untyped(walker), context, flags);
#endif
}

} // namespace velmic::pg
