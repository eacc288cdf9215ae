// Row triggers that treat the empty string and NULL as one value in the
// character columns of a table: one turns '' into NULL, the other NULL
// into ''.

#include <cstring>

#include "frame/callconv.hpp"

extern "C" {
#include "access/detoast.h"
#include "access/tupdesc.h"
#include "commands/trigger.h"
#include "utils/lsyscache.h"
#include "utils/rel.h"
}

namespace velmic::triggers {
namespace {

// How replacements are reported, from the trigger's argument.
struct ReportMode {
    bool report;
    int level;
};

// What a column's type is to the triggers.
struct ColumnKind {
    Oid type = InvalidOid;
    bool character = false; // a variable-length type of the string category
    bool domain = false;    // its constraints must accept the replacement
};

// Refuses calls that are not a BEFORE ROW trigger with at most one argument.
TriggerData *trigger_sanity_check(FunctionCallInfo fcinfo, const char *fname)
{
    if (!CALLED_AS_TRIGGER(fcinfo))
        elog(ERROR, "%s: not fired by trigger manager", fname);
    auto *trigdata = reinterpret_cast<TriggerData *>(fcinfo->context);
    if (!TRIGGER_FIRED_FOR_ROW(trigdata->tg_event))
        elog(ERROR, "%s: must be fired for row", fname);
    if (!TRIGGER_FIRED_BEFORE(trigdata->tg_event))
        elog(ERROR, "%s: must be fired before event", fname);
    if (trigdata->tg_trigger->tgnargs > 1)
        elog(ERROR, "%s: only one trigger parameter is allowed", fname);
    return trigdata;
}

// The reporting mode named by the trigger's argument; unknown words and
// other spellings report nothing.
ReportMode get_mode(const TriggerData *trigdata)
{
    if (trigdata->tg_trigger->tgnargs == 0)
        return {false, 0};
    const char *arg = trigdata->tg_trigger->tgargs[0];
    if (strcmp(arg, "on") == 0 || strcmp(arg, "true") == 0 || strcmp(arg, "warning") == 0)
        return {true, WARNING};
    if (strcmp(arg, "error") == 0)
        return {true, ERROR};
    return {false, 0};
}

// The row about to be stored: the inserted row or the new version.
HeapTuple get_rettuple(const TriggerData *trigdata)
{
    if (TRIGGER_FIRED_BY_INSERT(trigdata->tg_event))
        return trigdata->tg_trigtuple;
    if (TRIGGER_FIRED_BY_UPDATE(trigdata->tg_event))
        return trigdata->tg_newtuple;
    elog(ERROR, "remove_empty_string: cannot process DELETE events");
    pg_unreachable();
}

// Classifies a column type, reusing the previous answer for runs of
// columns of one type. Only variable-length values are measured or
// replaced: fixed-length string types such as name have no empty form of
// their own that a text value could stand for.
const ColumnKind &column_kind(ColumnKind *last, Oid type)
{
    if (last->type == type)
        return *last;
    const Oid base = getBaseType(type);
    char category;
    bool preferred;
    get_type_category_preferred(base, &category, &preferred);
    last->type = type;
    last->character = category == TYPCATEGORY_STRING && get_typlen(base) == -1;
    last->domain = base != type;
    return *last;
}

// The per-row list of replaced columns, allocated on the first one.
struct Replacements {
    int count = 0;
    int *columns = nullptr;
    Datum *values = nullptr;
    bool *nulls = nullptr;

    void add(int natts, int attnum, Datum value, bool isnull)
    {
        if (columns == nullptr) {
            columns = static_cast<int *>(palloc(natts * sizeof(int)));
            values = static_cast<Datum *>(palloc(natts * sizeof(Datum)));
            nulls = static_cast<bool *>(palloc(natts * sizeof(bool)));
        }
        columns[count] = attnum;
        values[count] = value;
        nulls[count] = isnull;
        count++;
    }

    // The row with the replaced columns, or the row itself.
    HeapTuple apply(HeapTuple tuple, TupleDesc desc)
    {
        if (count == 0)
            return tuple;
        HeapTuple result = heap_modify_tuple_by_cols(tuple, desc, count, columns, values, nulls);
        pfree(columns);
        pfree(values);
        pfree(nulls);
        return result;
    }
};

// The SQLSTATE of a report: a warning, or the refusal of the row.
int report_code(const ReportMode &mode, int refusal)
{
    return mode.level == ERROR ? refusal : ERRCODE_WARNING;
}

// Runs one of the two triggers over the character columns of the new
// row: from_empty replaces '' by NULL, else NULL by ''. The replacement is
// checked against a column's domain as an assignment would be.
Datum replace_strings(FunctionCallInfo fcinfo, const char *name, bool from_empty)
{
    TriggerData *trigdata = trigger_sanity_check(fcinfo, name);
    const ReportMode mode = get_mode(trigdata);
    HeapTuple tuple = get_rettuple(trigdata);
    if (!from_empty && !HeapTupleHasNulls(tuple))
        return PointerGetDatum(tuple);
    Relation rel = trigdata->tg_relation;
    TupleDesc desc = RelationGetDescr(rel);

    ColumnKind last;
    Replacements repl;
    for (int attnum = 1; attnum <= desc->natts; attnum++) {
        Form_pg_attribute attr = TupleDescAttr(desc, attnum - 1);
        if (attr->attisdropped)
            continue;
        const ColumnKind &kind = column_kind(&last, attr->atttypid);
        if (!kind.character)
            continue;
        Datum replacement = (Datum) 0;
        if (from_empty) {
            bool isnull;
            Datum value = heap_getattr(tuple, attnum, desc, &isnull);
            if (isnull || toast_raw_datum_size(value) != VARHDRSZ)
                continue;
        } else {
            if (!heap_attisnull(tuple, attnum, desc))
                continue;
            replacement = PointerGetDatum(cstring_to_text_with_len("", 0));
        }
        repl.add(desc->natts, attnum, replacement, from_empty);
        if (mode.report)
            ereport(mode.level, (errcode(report_code(mode, from_empty ? ERRCODE_ZERO_LENGTH_CHARACTER_STRING
                                                                      : ERRCODE_NULL_VALUE_NOT_ALLOWED)),
                                 errmsg(from_empty ? "Field \"%s\" of table \"%s\" is empty string (replaced by NULL)."
                                                   : "Field \"%s\" of table \"%s\" is NULL (replaced by '').",
                                        NameStr(attr->attname), RelationGetRelationName(rel))));
        if (kind.domain)
            domain_check(replacement, from_empty, attr->atttypid, nullptr, nullptr);
    }
    return PointerGetDatum(repl.apply(tuple, desc));
}

} // namespace
} // namespace velmic::triggers

using namespace velmic::triggers;

// Trigger: every empty string in a character column of the new row becomes NULL.
VELMIC_FUNCTION(velmic_replace_empty_strings)
{
    return replace_strings(fcinfo, "replace_empty_strings", true);
}

// Trigger: every NULL in a character column of the new row becomes ''.
VELMIC_FUNCTION(velmic_replace_null_strings)
{
    return replace_strings(fcinfo, "replace_null_strings", false);
}
