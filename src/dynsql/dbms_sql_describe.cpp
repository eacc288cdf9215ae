// dbms_sql: describe_columns, the description of a cursor's result columns,
// with Oracle's type codes and character set forms under oracle.

#include <cstring>

#include "dynsql/dbms_sql_cursor.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "mb/pg_wchar.h"
#include "nodes/parsenodes.h"
#include "utils/datetime.h"
#include "utils/lsyscache.h"
#include "utils/plancache.h"
#include "utils/syscache.h"
#include "utils/timestamp.h"
#include "utils/typcache.h"
}

namespace velmic::dynsql {
namespace {

// Length of a name in characters of the database encoding.
int char_length(const char *s)
{
    return pg_mbstrlen(s);
}

// Oracle's DBMS_SQL type codes, as describe_columns reports them under oracle.
namespace oracle_code {
constexpr int varchar2 = 1;
constexpr int number = 2;
constexpr int date = 12;
constexpr int raw = 23;
constexpr int char_type = 96;
constexpr int user_defined = 109;
constexpr int timestamp = 180;
constexpr int timestamp_tz = 181;
constexpr int interval_ym = 182;
constexpr int interval_ds = 183;
constexpr int boolean = 252;
} // namespace oracle_code

// The code of the Oracle type nearest to a column's base type; a type
// Oracle has no counterpart for is reported as Oracle reports an object
// type, user-defined, with its schema and name.
[[nodiscard]] int oracle_type_code(Oid base, int32 type_mod, char category)
{
    switch (base) {
    case BPCHAROID:
    case CHAROID:
        return oracle_code::char_type;
    case INT2OID:
    case INT4OID:
    case INT8OID:
    case NUMERICOID:
    case FLOAT4OID:
    case FLOAT8OID:
    case OIDOID:
    case CASHOID:
        return oracle_code::number;
    case DATEOID:
        return oracle_code::date;
    case TIMESTAMPOID:
        // a timestamp without fractional seconds is how migration tools
        // write Oracle's DATE
        return type_mod >= 1 ? oracle_code::timestamp : oracle_code::date;
    case TIMESTAMPTZOID:
        return oracle_code::timestamp_tz;
    case INTERVALOID: {
        constexpr int year_month = INTERVAL_MASK(YEAR) | INTERVAL_MASK(MONTH);
        if (type_mod >= 0 && (INTERVAL_RANGE(type_mod) & ~year_month) == 0)
            return oracle_code::interval_ym;
        return oracle_code::interval_ds;
    }
    case BYTEAOID:
        return oracle_code::raw;
    case BOOLOID:
        return oracle_code::boolean;
    default:
        return category == TYPCATEGORY_STRING ? oracle_code::varchar2 : oracle_code::user_defined;
    }
}

// Oracle's character set form of a column: 1 for the database character
// set, 2 for the national one (nvarchar2), 0 for other types.
[[nodiscard]] int oracle_charset_form(int code, const FormData_pg_type *base)
{
    if (code != oracle_code::varchar2 && code != oracle_code::char_type)
        return 0;
    if (strcmp(NameStr(base->typname), "nvarchar2") == 0) {
        char *input = get_func_name(base->typinput);
        const bool national = input != nullptr && strcmp(input, "nvarchar2in") == 0;
        if (input != nullptr)
            pfree(input);
        if (national)
            return 2;
    }
    return 1;
}

// Prepares the parsed statement under SPI (left connected, the plan in
// *kept) and returns the descriptor of its result rows, or nullptr.
TupleDesc statement_result_desc(FunctionCallInfo fcinfo, Cursor *c, MemoryContext caller, SPIPlanPtr *kept)
{
    Oid *types = parameter_types(c);
    const bool nonatomic = fcinfo->context != nullptr && IsA(fcinfo->context, CallContext) &&
                           !castNode(CallContext, fcinfo->context)->atomic;
    const int rc = SPI_connect_ext(nonatomic ? SPI_OPT_NONATOMIC : 0);
    if (rc != SPI_OK_CONNECT)
        elog(ERROR, "SPI_connect failed: %s", SPI_result_code_string(rc));

    // Parse analysis runs input functions of constants, which may be user
    // code; the statement text must stay while it runs.
    volatile SPIPlanPtr prepared = nullptr;
    last_error_offset = 0;
    c->busy = true;
    PG_TRY();
    {
        prepared = SPI_prepare(c->parsed_query, c->variable_count, types);
    }
    PG_CATCH();
    {
        c->busy = false;
        note_error_position(c, caller);
        PG_RE_THROW();
    }
    PG_END_TRY();
    c->busy = false;
    SPIPlanPtr plan = prepared;
    *kept = plan;
    if (plan == nullptr || !SPI_plan_is_valid(plan))
        elog(ERROR, "plan is not valid");
    List *sources = SPI_plan_get_plan_sources(plan);
    if (list_length(sources) != 1)
        elog(ERROR, "plan is not single execution plany");
    auto *source = static_cast<CachedPlanSource *>(linitial(sources));
    return source->resultDesc;
}

// Rewrites a column description with Oracle's type code and character set
// form; Oracle names the schema and type of user-defined types only.
void describe_as_oracle(const FormData_pg_attribute *attr, const FormData_pg_type *type, Datum *values, bool *nulls)
{
    int32 type_mod = attr->atttypmod;
    const Oid base = type->typtype == TYPTYPE_DOMAIN ? getBaseTypeAndTypmod(attr->atttypid, &type_mod) : attr->atttypid;
    HeapTuple base_tuple = nullptr;
    const FormData_pg_type *base_type = [&]() -> const FormData_pg_type * {
        if (base == attr->atttypid)
            return type;
        base_tuple = SearchSysCache1(TYPEOID, ObjectIdGetDatum(base));
        if (!HeapTupleIsValid(base_tuple))
            elog(ERROR, "cache lookup failed for type %u", base);
        return reinterpret_cast<Form_pg_type>(GETSTRUCT(base_tuple));
    }();
    const int code = oracle_type_code(base, type_mod, base_type->typcategory);
    values[0] = Int32GetDatum(code);
    values[9] = Int32GetDatum(oracle_charset_form(code, base_type));
    if (base_tuple != nullptr)
        ReleaseSysCache(base_tuple);
    if (code == oracle_code::user_defined)
        return;
    nulls[4] = nulls[11] = true;
    values[5] = values[12] = Int32GetDatum(0);
}

// Whether result column i (from 0) of the plan's statement is a table
// column declared NOT NULL; Oracle's col_null_ok says so.
[[nodiscard]] bool source_not_null(SPIPlanPtr plan, int i)
{
    if (plan == nullptr)
        return false;
    List *sources = SPI_plan_get_plan_sources(plan);
    if (list_length(sources) != 1)
        return false;
    auto *source = static_cast<CachedPlanSource *>(linitial(sources));
    if (list_length(source->query_list) != 1)
        return false;
    const Query *query = linitial_node(Query, source->query_list);
    int n = 0;
    ListCell *lc;
    foreach (lc, query->targetList) {
        const TargetEntry *tle = lfirst_node(TargetEntry, lc);
        if (tle->resjunk)
            continue;
        if (n++ != i)
            continue;
        if (!OidIsValid(tle->resorigtbl) || tle->resorigcol <= 0)
            return false;
        HeapTuple att = SearchSysCache2(ATTNUM, ObjectIdGetDatum(tle->resorigtbl), Int16GetDatum(tle->resorigcol));
        if (!HeapTupleIsValid(att))
            return false;
        const bool not_null = reinterpret_cast<Form_pg_attribute>(GETSTRUCT(att))->attnotnull;
        ReleaseSysCache(att);
        return not_null;
    }
    return false;
}

// Describes the result columns of the parsed statement.
Datum describe_columns(FunctionCallInfo fcinfo)
{
    TupleDesc result_desc;
    if (get_call_result_type(fcinfo, nullptr, &result_desc) != TYPEFUNC_COMPOSITE)
        elog(ERROR, "return type must be a row type");
    if (result_desc->natts < 2)
        elog(ERROR, "second output field must be an array");
    const Oid array_type = TupleDescAttr(result_desc, 1)->atttypid;
    const Oid record_type = get_element_type(getBaseType(array_type));
    if (!OidIsValid(record_type))
        elog(ERROR, "second output field must be an array");
    TupleDesc record_desc = lookup_rowtype_tupdesc_copy(record_type, -1);
    if (record_desc->natts != 13)
        elog(ERROR, "description record must have 13 fields");
    MemoryContext caller = CurrentMemoryContext;
    ArrayBuildState *astate = initArrayResult(record_type, caller, false);

    Cursor *c = get_idle_cursor(fcinfo);
    // A cursor taken over from a refcursor has no statement: its portal's
    // rows are described.
    Portal taken_over = c->parsed_query == nullptr ? live_portal(c) : nullptr;
    if (c->parsed_query == nullptr && taken_over == nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("cursor is not parsed")));
    TupleDesc desc;
    SPIPlanPtr plan = nullptr;
    if (taken_over != nullptr)
        desc = taken_over->tupDesc;
    else
        desc = statement_result_desc(fcinfo, c, caller, &plan);
    int count = 0;

    if (desc != nullptr) {
        for (int i = 0; i < desc->natts; i++) {
            const Form_pg_attribute attr = TupleDescAttr(desc, i);
            if (attr->attisdropped)
                continue;
            HeapTuple type_tuple = SearchSysCache1(TYPEOID, ObjectIdGetDatum(attr->atttypid));
            if (!HeapTupleIsValid(type_tuple))
                elog(ERROR, "cache lookup failed for type %u", attr->atttypid);
            const auto *type = reinterpret_cast<Form_pg_type>(GETSTRUCT(type_tuple));

            MemoryContext old = MemoryContextSwitchTo(caller);
            Datum values[13];
            bool nulls[13] = {};
            int max_length = 0;
            if (attr->attlen != -1)
                max_length = attr->attlen;
            else if (type->typcategory == TYPCATEGORY_STRING && attr->atttypmod > VARHDRSZ)
                max_length = attr->atttypmod - VARHDRSZ;
            int precision = 0;
            int scale = 0;
            if (attr->atttypid == NUMERICOID && attr->atttypmod > VARHDRSZ) {
                const int32 tm = attr->atttypmod - VARHDRSZ;
                precision = (tm >> 16) & 0xffff;
                scale = ((tm & 0x7ff) ^ 1024) - 1024;
            }
            const char *name = NameStr(attr->attname);
            char *schema = get_namespace_name(type->typnamespace);
            if (schema == nullptr)
                schema = pstrdup("");
            const char *type_name = NameStr(type->typname);
            values[0] = ObjectIdGetDatum(attr->atttypid);
            values[1] = Int32GetDatum(max_length);
            values[2] = PointerGetDatum(cstring_to_text(name));
            values[3] = Int32GetDatum(char_length(name));
            values[4] = PointerGetDatum(cstring_to_text(schema));
            values[5] = Int32GetDatum(char_length(schema));
            values[6] = Int32GetDatum(precision);
            values[7] = Int32GetDatum(scale);
            values[8] = Int32GetDatum(0);
            values[9] = Int32GetDatum(0);
            values[10] = BoolGetDatum(!(attr->attnotnull || (type->typtype == TYPTYPE_DOMAIN && type->typnotnull)));
            values[11] = PointerGetDatum(cstring_to_text(type_name));
            values[12] = Int32GetDatum(char_length(type_name));
            if (velmic::settings::oracle_mode()) {
                describe_as_oracle(attr, type, values, nulls);
                if (source_not_null(plan, i))
                    values[10] = BoolGetDatum(false);
            }
            HeapTuple rec = heap_form_tuple(record_desc, values, nulls);
            accumArrayResult(astate, HeapTupleGetDatum(rec), false, record_type, caller);
            MemoryContextSwitchTo(old);
            ReleaseSysCache(type_tuple);
            count++;
        }
    }

    if (plan != nullptr) {
        SPI_freeplan(plan);
        const int frc = SPI_finish();
        if (frc != SPI_OK_FINISH)
            elog(ERROR, "SPI_finish failed: %s", SPI_result_code_string(frc));
    }
    MemoryContextSwitchTo(caller);

    Datum values[2];
    bool nulls[2] = {false, false};
    values[0] = Int32GetDatum(count);
    values[1] = makeArrayResult(astate, caller);
    HeapTuple tuple = heap_form_tuple(BlessTupleDesc(result_desc), values, nulls);
    return HeapTupleGetDatum(tuple);
}

} // namespace
} // namespace velmic::dynsql

using namespace velmic::dynsql;

// CALL dbms_sql.describe_columns(c, col_cnt, desc_t).
VELMIC_FUNCTION(dbms_sql_describe_columns)
{
    return describe_columns(fcinfo);
}

// dbms_sql.describe_columns_f(c).
VELMIC_FUNCTION(dbms_sql_describe_columns_f)
{
    return describe_columns(fcinfo);
}
