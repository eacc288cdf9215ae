// plvsubst: fills a template with values, replacing each occurrence of the
// session's substitution keyword by the next value of a list.

#include <cstring>

#include "frame/callconv.hpp"
#include "frame/subsystem.hpp"

extern "C" {
#include "catalog/pg_collation.h"
#include "catalog/pg_type.h"
#include "mb/pg_wchar.h"
#include "utils/array.h"
#include "utils/lsyscache.h"
}

namespace velmic::strings {
namespace {

using frame::text_view;

constexpr const char *default_keyword = "%s";

// The session keyword; NULL until first needed. Kept in TopMemoryContext
// so it lives as long as the session, and not undone by a rollback.
text *keyword = nullptr;

void forget_keyword();

// Replaces the session keyword by a copy of the given bytes.
void store_keyword(std::string_view kw)
{
    velmic::frame::on_discard_all(forget_keyword);
    text *copy = static_cast<text *>(MemoryContextAlloc(TopMemoryContext, VARHDRSZ + kw.size()));
    SET_VARSIZE(copy, VARHDRSZ + kw.size());
    memcpy(VARDATA(copy), kw.data(), kw.size());
    if (keyword != nullptr)
        pfree(keyword);
    keyword = copy;
}

// After DISCARD ALL the keyword is the default again, as in a new session.
void forget_keyword()
{
    if (keyword != nullptr)
        pfree(keyword);
    keyword = nullptr;
}

// The session keyword, set to the default on first use.
[[nodiscard]] std::string_view session_keyword()
{
    if (keyword == nullptr)
        store_keyword(default_keyword);
    return {VARDATA(keyword), VARSIZE(keyword) - VARHDRSZ};
}

// Payload bytes of a de-toasted text value.
[[nodiscard]] std::string_view view_of(text *t)
{
    return text_view(reinterpret_cast<struct varlena *>(t));
}

// Builds the filled template: each keyword found walking the template
// character by character takes the next array element (NULL as "NULL").
[[nodiscard]] text *plvsubst_string(std::string_view tmpl, ArrayType *values, std::string_view kw)
{
    const int ndim = ARR_NDIM(values);
    if (ndim > 1)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                        errdetail("Array of arguments has wrong dimension: %d", ndim)));

    const Oid elemtype = ARR_ELEMTYPE(values);
    int16 typlen;
    bool typbyval;
    char typalign;
    char typdelim;
    Oid typioparam;
    Oid typoutput;
    get_type_io_data(elemtype, IOFunc_output, &typlen, &typbyval, &typalign, &typdelim, &typioparam, &typoutput);
    FmgrInfo outproc;
    fmgr_info(typoutput, &outproc);

    // The values are taken one by one as keywords come: an array far
    // longer than the template costs nothing beyond what is used.
    ArrayIterator it = ndim == 1 ? array_create_iterator(values, 0, nullptr) : nullptr;

    const bool mb = pg_database_encoding_max_length() > 1;
    StringInfoData out;
    initStringInfo(&out);
    std::size_t run = 0;
    unsigned int steps = 0;
    for (std::size_t i = 0; i < tmpl.size();) {
        if ((++steps & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        if (tmpl.size() - i >= kw.size() && memcmp(tmpl.data() + i, kw.data(), kw.size()) == 0) {
            Datum value;
            bool isnull;
            if (it == nullptr || !array_iterate(it, &value, &isnull))
                ereport(ERROR,
                        (errcode(ERRCODE_SYNTAX_ERROR), errmsg("too few parameters specified for template string")));
            appendBinaryStringInfo(&out, tmpl.data() + run, static_cast<int>(i - run));
            if (isnull)
                appendStringInfoString(&out, "NULL");
            else
                appendStringInfoString(&out, OutputFunctionCall(&outproc, value));
            i += kw.size();
            run = i;
            continue;
        }
        i += mb ? static_cast<std::size_t>(pg_mblen(tmpl.data() + i)) : 1;
    }
    if (run < tmpl.size())
        appendBinaryStringInfo(&out, tmpl.data() + run, static_cast<int>(tmpl.size() - run));
    if (it != nullptr)
        array_free_iterator(it);
    return cstring_to_text_with_len(out.data, out.len);
}

} // namespace
} // namespace velmic::strings

using namespace velmic::strings;

// plvsubst.string(template, values[], keyword): values of any element type.
VELMIC_FUNCTION(plvsubst_string_array)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    const std::string_view kw = PG_NARGS() > 2 && !PG_ARGISNULL(2) ? view_of(PG_GETARG_TEXT_PP(2)) : session_keyword();
    PG_RETURN_TEXT_P(plvsubst_string(view_of(PG_GETARG_TEXT_PP(0)), PG_GETARG_ARRAYTYPE_P(1), kw));
}

// plvsubst.string(template, values, delimiter, keyword): values split from
// a delimited string.
VELMIC_FUNCTION(plvsubst_string_string)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    Datum delim = PG_NARGS() > 2 && !PG_ARGISNULL(2) ? PG_GETARG_DATUM(2) : PointerGetDatum(cstring_to_text(","));
    const std::string_view kw = PG_NARGS() > 3 && !PG_ARGISNULL(3) ? view_of(PG_GETARG_TEXT_PP(3)) : session_keyword();
    Oid collation = PG_GET_COLLATION();
    if (!OidIsValid(collation))
        collation = DEFAULT_COLLATION_OID;
    ArrayType *values =
        DatumGetArrayTypeP(DirectFunctionCall2Coll(text_to_array, collation, PG_GETARG_DATUM(1), delim));
    PG_RETURN_TEXT_P(plvsubst_string(view_of(PG_GETARG_TEXT_PP(0)), values, kw));
}

// plvsubst.setsubst(keyword): sets the session keyword.
VELMIC_FUNCTION(plvsubst_setsubst)
{
    if (PG_ARGISNULL(0))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("substition is NULL"),
                        errdetail("Substitution keyword may not be NULL.")));
    store_keyword(view_of(PG_GETARG_TEXT_PP(0)));
    PG_RETURN_VOID();
}

// plvsubst.setsubst(): restores the default keyword "%s".
VELMIC_FUNCTION(plvsubst_setsubst_default)
{
    store_keyword(default_keyword);
    PG_RETURN_VOID();
}

// plvsubst.subst(): the session keyword.
VELMIC_FUNCTION(plvsubst_subst)
{
    PG_RETURN_TEXT_P(velmic::frame::make_text(session_keyword()));
}
