// velmic_version(): which velmic a database runs. The SQL objects of a
// database are those of the version CREATE or ALTER EXTENSION installed;
// the library is whatever the server loads today, possibly of a newer (or,
// after a downgrade of the package, an older) release. It says both, the
// server the library was built for and whether they fit together.

#include <cstdlib>
#include <cstring>

#include "frame/callconv.hpp"

extern "C" {
#include "access/genam.h"
#include "access/htup_details.h"
#include "access/table.h"
#include "catalog/indexing.h"
#include "catalog/pg_extension.h"
#include "utils/fmgroids.h"
#include "utils/guc.h"
#include "utils/rel.h"
}

#ifndef VELMIC_VERSION_STRING
#error "the build defines VELMIC_VERSION_STRING, the version of sql/velmic.control"
#endif

namespace velmic::version_info {
namespace {

// The version the current database's pg_extension row names, or nullptr
// when velmic is not installed in it (a call from another extension's
// script).
char *installed_version()
{
    Relation rel = table_open(ExtensionRelationId, AccessShareLock);
    ScanKeyData key;
    ScanKeyInit(&key, Anum_pg_extension_extname, BTEqualStrategyNumber, F_NAMEEQ, CStringGetDatum("velmic"));
    SysScanDesc scan = systable_beginscan(rel, ExtensionNameIndexId, true, nullptr, 1, &key);
    char *version = nullptr;
    HeapTuple tuple = systable_getnext(scan);
    if (HeapTupleIsValid(tuple)) {
        bool isnull = false;
        Datum d = heap_getattr(tuple, Anum_pg_extension_extversion, RelationGetDescr(rel), &isnull);
        if (!isnull)
            version = text_to_cstring(DatumGetTextPP(d));
    }
    systable_endscan(scan);
    table_close(rel, AccessShareLock);
    return version;
}

// Compares dotted version numbers part by part (1.10 after 1.9).
int compare_versions(const char *a, const char *b)
{
    while (*a != '\0' || *b != '\0') {
        char *end_a = nullptr;
        char *end_b = nullptr;
        const long x = *a != '\0' ? std::strtol(a, &end_a, 10) : 0;
        const long y = *b != '\0' ? std::strtol(b, &end_b, 10) : 0;
        if (x != y)
            return x < y ? -1 : 1;
        a = end_a != nullptr ? end_a : a;
        b = end_b != nullptr ? end_b : b;
        if (*a == '.')
            a++;
        else if (*a != '\0')
            a += std::strlen(a);
        if (*b == '.')
            b++;
        else if (*b != '\0')
            b += std::strlen(b);
    }
    return 0;
}

} // namespace
} // namespace velmic::version_info

using namespace velmic::version_info;

// velmic_version(): the installed extension's version, the library's, the
// server the library was built for, the running server, and a status that
// says what to do when extension and library differ.
VELMIC_FUNCTION(velmic_version)
{
    TupleDesc desc;
    if (get_call_result_type(fcinfo, nullptr, &desc) != TYPEFUNC_COMPOSITE)
        ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                        errmsg("velmic_version must be called in a context that accepts a record")));
    desc = BlessTupleDesc(desc);

    const char *library = VELMIC_VERSION_STRING;
    char *installed = installed_version();
    const char *status;
    if (installed == nullptr)
        status = "velmic is not installed in this database";
    else if (compare_versions(installed, library) == 0)
        status = "ok";
    else if (compare_versions(installed, library) < 0)
        status = psprintf("the library is %s: ALTER EXTENSION velmic UPDATE brings the extension to it", library);
    else
        status = psprintf("the library is older than the extension: install velmic %s's library, or every "
                          "function added after %s fails",
                          installed, library);

    Datum values[5];
    bool nulls[5] = {installed == nullptr, false, false, false, false};
    values[0] = installed != nullptr ? CStringGetTextDatum(installed) : Datum(0);
    values[1] = CStringGetTextDatum(library);
    values[2] = CStringGetTextDatum("PostgreSQL " PG_VERSION);
    values[3] = CStringGetTextDatum(psprintf("PostgreSQL %s", GetConfigOption("server_version", false, false)));
    values[4] = CStringGetTextDatum(status);
    PG_RETURN_DATUM(HeapTupleGetDatum(heap_form_tuple(desc, values, nulls)));
}
