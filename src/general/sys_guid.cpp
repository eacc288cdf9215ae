// sys_guid: 16 fresh bytes from the UUID generator that
// velmic.sys_guid_source names.

#include <cstring>

#include "frame/callconv.hpp"
#include "frame/pgversion.hpp"
#include "frame/settings.hpp"
#include "general/settings.hpp"

extern "C" {
#include "access/genam.h"
#include "access/table.h"
#include "access/xact.h"
#include "catalog/indexing.h"
#include "catalog/pg_extension.h"
#include "catalog/pg_proc.h"
#include "catalog/pg_type.h"
#include "commands/extension.h"
#include "utils/catcache.h"
#include "utils/fmgroids.h"
#include "utils/syscache.h"
#include "utils/uuid.h"
}

namespace velmic::general {
namespace {

// Looks up the schema an extension was created in.
Oid extension_schema(Oid ext_oid)
{
    Relation rel = table_open(ExtensionRelationId, AccessShareLock);
    ScanKeyData key;
    ScanKeyInit(&key, Anum_pg_extension_oid, BTEqualStrategyNumber, F_OIDEQ, ObjectIdGetDatum(ext_oid));
    SysScanDesc scan = systable_beginscan(rel, ExtensionOidIndexId, true, nullptr, 1, &key);
    Oid result = InvalidOid;
    HeapTuple tuple = systable_getnext(scan);
    if (HeapTupleIsValid(tuple))
        result = reinterpret_cast<Form_pg_extension>(GETSTRUCT(tuple))->extnamespace;
    systable_endscan(scan);
    table_close(rel, AccessShareLock);
    return result;
}

// Generator cache: valid for one local transaction and one setting value.
constexpr std::size_t guid_name_size = 32;
Oid guid_func = InvalidOid;
char guid_func_name[guid_name_size];
LocalTransactionId guid_lxid = InvalidLocalTransactionId;
Oid guid_user = InvalidOid;
FmgrInfo *guid_finfo = nullptr;

// Finds the generator named by velmic.sys_guid_source: the server's own
// gen_random_uuid, or a uuid-ossp function taken only from that
// extension's schema.
Oid get_uuid_generate_func_oid(const char *name)
{
    if (strcmp(name, "gen_random_uuid") == 0)
        return fmgr_internal_function("gen_random_uuid");

    const Oid ext = get_extension_oid("uuid-ossp", true);
    // a stock server has no uuid-ossp: the default falls back to the
    // built-in generator; a generator that was asked for is required
    if (!OidIsValid(ext) && !velmic::general::sys_guid_source_explicit)
        return fmgr_internal_function("gen_random_uuid");
    if (!OidIsValid(ext))
        ereport(ERROR, (errcode(ERRCODE_UNDEFINED_OBJECT), errmsg("extension \"uuid-ossp\" is not installed"),
                        errhint("the extension \"uuid-ossp\" should be installed before using \"sys_guid\" function")));
    const Oid nsp = extension_schema(ext);

    Oid result = InvalidOid;
    CatCList *list = SearchSysCacheList1(PROCNAMEARGSNSP, CStringGetDatum(name));
    for (int i = 0; i < list->n_members; i++) {
        HeapTuple tuple = &list->members[i]->tuple;
        auto *proc = reinterpret_cast<Form_pg_proc>(GETSTRUCT(tuple));
        if (proc->pronamespace == nsp && proc->pronargs == 0 && proc->prorettype == UUIDOID) {
            result = proc->oid;
            break;
        }
    }
    ReleaseSysCacheList(list);
    // velmic runs the function for the caller, who must be allowed to
    if (OidIsValid(result) && velmic::pg::function_aclcheck(result, GetUserId()) != ACLCHECK_OK)
        aclcheck_error(ACLCHECK_NO_PRIV, OBJECT_FUNCTION, name);
    return result;
}

} // namespace
} // namespace velmic::general

using namespace velmic::general;

// sys_guid(): 16 fresh bytes from the generator velmic.sys_guid_source names.
VELMIC_FUNCTION(velmic_sys_guid)
{
    const char *source = velmic::general::sys_guid_source;
    if (!(OidIsValid(guid_func) && guid_lxid == velmic::pg::my_lxid() && guid_user == GetUserId() &&
          strcmp(guid_func_name, source) == 0)) {
        guid_func = InvalidOid;
        const Oid func = get_uuid_generate_func_oid(source);
        if (!OidIsValid(func))
            elog(ERROR, "function \"%s\" doesn't exist", source);
        guid_finfo = static_cast<FmgrInfo *>(MemoryContextAlloc(TopTransactionContext, sizeof(FmgrInfo)));
        fmgr_info_cxt(func, guid_finfo, TopTransactionContext);
        strlcpy(guid_func_name, source, guid_name_size);
        guid_lxid = velmic::pg::my_lxid();
        guid_user = GetUserId();
        guid_func = func;
    }

    const Datum uuid = FunctionCall0Coll(guid_finfo, InvalidOid);
    bytea *result = static_cast<bytea *>(palloc(VARHDRSZ + UUID_LEN));
    SET_VARSIZE(result, VARHDRSZ + UUID_LEN);
    memcpy(VARDATA(result), DatumGetUUIDP(uuid)->data, UUID_LEN);
    PG_RETURN_BYTEA_P(result);
}
