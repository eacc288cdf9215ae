// Planner support for nvl, nvl2, decode and oracle.substr: where a call's
// result cannot differ from the server's own expression, the planner gets
// COALESCE, CASE or pg_catalog.substr in its place and the call costs what
// the built-in costs. Anything the rewrite cannot prove identical stays a
// function call. Calls of functions that follow velmic.compatibility become
// calls of their immutable twin for the mode in force when a query is
// planned, never when an index, generated column or constraint is checked:
// those must store the twin itself. The same rewrite is done on a
// statement's analysed query, before anything plans it: a planner that
// looks at the query first (Citus's) then sees immutable calls too.

#include "frame/callconv.hpp"
#include "general/simplify.hpp"
#include "frame/pgversion.hpp"
#include "frame/settings.hpp"
#include "frame/subsystem.hpp"
#include "general/fixed_mode.hpp"

#include <cstring>

extern "C" {
#include "catalog/pg_language.h"
#include "catalog/pg_proc.h"
#include "catalog/pg_type.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/supportnodes.h"
#include "optimizer/optimizer.h"
#include "parser/parse_oper.h"
#include "utils/fmgroids.h"
#include "utils/builtins.h"
#include "utils/lsyscache.h"
#include "utils/syscache.h"
}

namespace velmic::general {
namespace {

// The call being simplified, or null when the request is another kind.
[[nodiscard]] FuncExpr *simplify_call(FunctionCallInfo fcinfo)
{
    Node *req = reinterpret_cast<Node *>(PG_GETARG_POINTER(0));
    if (!IsA(req, SupportRequestSimplify))
        return nullptr;
    return reinterpret_cast<SupportRequestSimplify *>(req)->fcall;
}

// True when the request comes from planning a query. An expression that is
// only checked for mutability (CREATE INDEX, a generated column) is
// simplified without a planner, and must not pass as immutable because a
// query would be rewritten.
[[nodiscard]] bool planning_query(FunctionCallInfo fcinfo)
{
    return reinterpret_cast<SupportRequestSimplify *>(PG_GETARG_POINTER(0))->root != nullptr;
}

// The call as a call of target, with the same arguments and result, or
// null when there is no target.
[[nodiscard]] Node *retarget(FuncExpr *call, Oid target)
{
    if (!OidIsValid(target))
        return nullptr;
    FuncExpr *f = static_cast<FuncExpr *>(copyObjectImpl(call));
    f->funcid = target;
    // the target holds under the mode in force: the plan depends on it
    settings::note_compatibility_dependent_plan();
    return reinterpret_cast<Node *>(f);
}

// The call as a call of its immutable twin for the mode in force.
[[nodiscard]] Node *simplify_to_twin(FuncExpr *call)
{
    return retarget(call, fixed_twin(call->funcid));
}

// True when evaluating the expression can neither fail nor have an effect,
// so that the built-ins' evaluating it only when needed (the function
// evaluates every argument) changes nothing.
[[nodiscard]] bool free_to_skip(Node *n)
{
    while (n != nullptr && IsA(n, RelabelType))
        n = reinterpret_cast<Node *>(reinterpret_cast<RelabelType *>(n)->arg);
    if (n == nullptr)
        return false;
    if (IsA(n, Const) || IsA(n, Var))
        return true;
    // An executor parameter may run a subplan when it is first read.
    return IsA(n, Param) && reinterpret_cast<Param *>(n)->paramkind == PARAM_EXTERN;
}

// True when the expression is of the call's result type.
[[nodiscard]] bool of_result_type(const FuncExpr *call, Node *n)
{
    return exprType(n) == call->funcresulttype;
}

// The rewritten expression when it reports the same type modifier as the
// call (none), else null: a CREATE TABLE AS over it must make the same
// column.
[[nodiscard]] Node *same_typmod(Node *n)
{
    return exprTypmod(n) == -1 ? n : nullptr;
}

// A CASE with the call's result type and collation.
[[nodiscard]] CaseExpr *make_case(const FuncExpr *call, Expr *arg, List *whens, Node *otherwise)
{
    CaseExpr *c = makeNode(CaseExpr);
    c->casetype = call->funcresulttype;
    c->casecollid = call->funccollid;
    c->arg = arg;
    c->args = whens;
    c->defresult = reinterpret_cast<Expr *>(otherwise);
    c->location = call->location;
    return c;
}

// A WHEN condition THEN result arm.
[[nodiscard]] CaseWhen *make_when(Node *condition, Node *result)
{
    CaseWhen *w = makeNode(CaseWhen);
    w->expr = reinterpret_cast<Expr *>(condition);
    w->result = reinterpret_cast<Expr *>(result);
    w->location = -1;
    return w;
}

// nvl(a, b) as COALESCE(a, b).
[[nodiscard]] Node *simplify_nvl(FuncExpr *call)
{
    if (list_length(call->args) != 2)
        return nullptr;
    Node *a = static_cast<Node *>(linitial(call->args));
    Node *b = static_cast<Node *>(lsecond(call->args));
    if (!of_result_type(call, a) || !of_result_type(call, b) || !free_to_skip(b))
        return nullptr;
    CoalesceExpr *c = makeNode(CoalesceExpr);
    c->coalescetype = call->funcresulttype;
    c->coalescecollid = call->funccollid;
    c->args = list_make2(a, b);
    c->location = call->location;
    return same_typmod(reinterpret_cast<Node *>(c));
}

// nvl2(x, a, b) as CASE WHEN x IS NOT NULL THEN a ELSE b END. The test is
// on the value itself, as the function's is: a row whose fields are all
// NULL is not NULL here.
[[nodiscard]] Node *simplify_nvl2(FuncExpr *call)
{
    if (list_length(call->args) != 3)
        return nullptr;
    Node *x = static_cast<Node *>(linitial(call->args));
    Node *a = static_cast<Node *>(lsecond(call->args));
    Node *b = static_cast<Node *>(lthird(call->args));
    if (!of_result_type(call, a) || !of_result_type(call, b) || !free_to_skip(a) || !free_to_skip(b))
        return nullptr;
    NullTest *test = makeNode(NullTest);
    test->arg = reinterpret_cast<Expr *>(x);
    test->nulltesttype = IS_NOT_NULL;
    test->argisrow = false;
    test->location = -1;
    return same_typmod(reinterpret_cast<Node *>(
        make_case(call, nullptr, list_make1(make_when(reinterpret_cast<Node *>(test), a)), b)));
}

// decode(expr, search, result, ...[, default]) with non-NULL constant
// searches as CASE expr WHEN search THEN result ... ELSE default END, with
// the equality operator and collation the function compares with. A NULL
// search (which matches a NULL expr) keeps the function.
[[nodiscard]] Node *simplify_decode(FuncExpr *call)
{
    const int nargs = list_length(call->args);
    if (nargs < 3)
        return nullptr;
    Node *expr = static_cast<Node *>(linitial(call->args));
    const Oid argtype = exprType(expr);
    Oid eqop = InvalidOid;
    get_sort_group_operators(argtype, false, false, false, nullptr, &eqop, nullptr, nullptr);
    if (!OidIsValid(eqop))
        return nullptr;
    const Oid eqfunc = get_opcode(eqop);
    if (!OidIsValid(eqfunc))
        return nullptr;

    const int pairs_end = (nargs % 2 == 0) ? nargs - 2 : nargs - 1;
    List *whens = NIL;
    for (int i = 1; i < pairs_end; i += 2) {
        Node *search = static_cast<Node *>(list_nth(call->args, i));
        Node *result = static_cast<Node *>(list_nth(call->args, i + 1));
        if (!IsA(search, Const) || reinterpret_cast<Const *>(search)->constisnull || exprType(search) != argtype)
            return nullptr;
        if (!of_result_type(call, result) || !free_to_skip(result))
            return nullptr;
        CaseTestExpr *value = makeNode(CaseTestExpr);
        value->typeId = argtype;
        value->typeMod = exprTypmod(expr);
        value->collation = exprCollation(expr);
        OpExpr *eq = makeNode(OpExpr);
        eq->opno = eqop;
        eq->opfuncid = eqfunc;
        eq->opresulttype = BOOLOID;
        eq->opretset = false;
        eq->opcollid = InvalidOid;
        eq->inputcollid = call->inputcollid;
        eq->args = list_make2(value, search);
        eq->location = -1;
        whens = lappend(whens, make_when(reinterpret_cast<Node *>(eq), result));
    }
    Node *otherwise;
    if (nargs % 2 == 0) {
        otherwise = static_cast<Node *>(llast(call->args));
        if (!of_result_type(call, otherwise) || !free_to_skip(otherwise))
            return nullptr;
    } else {
        otherwise = reinterpret_cast<Node *>(makeNullConst(call->funcresulttype, -1, call->funccollid));
    }
    return same_typmod(reinterpret_cast<Node *>(make_case(call, reinterpret_cast<Expr *>(expr), whens, otherwise)));
}

// True when the argument is a non-NULL integer constant of at least 1.
[[nodiscard]] bool positive_const(Node *n)
{
    if (!IsA(n, Const))
        return false;
    const Const *c = reinterpret_cast<Const *>(n);
    return c->consttype == INT4OID && !c->constisnull && DatumGetInt32(c->constvalue) >= 1;
}

// The function oracle.substr(s, start[, len]) gives the same as under the
// settings in force: pg_catalog.substr for a constant start and length of
// at least 1, as Oracle's rules differ from the server's only for a start
// below 1 and a length below 1 (where the setting on zero lengths applies),
// and under velmic.compatibility = oracle, where an empty result is NULL;
// else the twin of the mode, or InvalidOid. A change of the setting drops
// the plans that hold either, so a plan made under velmic is never run
// under oracle.
[[nodiscard]] Oid substr_target(const FuncExpr *call)
{
    const Oid twin = fixed_twin(call->funcid);
    if (settings::oracle_mode())
        return twin;
    const int nargs = list_length(call->args);
    if (nargs != 2 && nargs != 3)
        return twin;
    if (exprType(static_cast<Node *>(linitial(call->args))) != TEXTOID || call->funcresulttype != TEXTOID)
        return twin;
    for (int i = 1; i < nargs; i++)
        if (!positive_const(static_cast<Node *>(list_nth(call->args, i))))
            return twin;
    return nargs == 3 ? F_SUBSTR_TEXT_INT4_INT4 : F_SUBSTR_TEXT_INT4;
}

// oracle.substr as the function that gives the same under the settings.
[[nodiscard]] Node *simplify_substr(FuncExpr *call)
{
    return retarget(call, substr_target(call));
}

// Which rewrite the planner support of a function does.
enum class Support { none, substr, fixed_mode };

// The rewrite of the function's planner support when it is one of velmic's
// setting-dependent rewrites. Only a superuser can give a function a
// support function, and the twin lookup takes only a function of the same
// owner.
[[nodiscard]] Support support_of(Oid funcid)
{
    const Oid support = get_func_support(funcid);
    if (!OidIsValid(support))
        return Support::none;
    HeapTuple tup = SearchSysCache1(PROCOID, ObjectIdGetDatum(support));
    if (!HeapTupleIsValid(tup))
        return Support::none;
    Support kind = Support::none;
    if (reinterpret_cast<Form_pg_proc>(GETSTRUCT(tup))->prolang == ClanguageId) {
        bool isnull = true;
        const Datum src = SysCacheGetAttr(PROCOID, tup, Anum_pg_proc_prosrc, &isnull);
        if (!isnull) {
            char *name = TextDatumGetCString(src);
            if (strcmp(name, "velmic_substr_support") == 0)
                kind = Support::substr;
            else if (strcmp(name, "velmic_fixed_mode_support") == 0)
                kind = Support::fixed_mode;
            pfree(name);
        }
    }
    ReleaseSysCache(tup);
    return kind;
}

// The call's arguments as the planner gives them to a support function:
// defaults added and named arguments in place, so that they do not depend
// on the catalog row of the function called.
void expand_arguments(FuncExpr *call)
{
    HeapTuple tup = SearchSysCache1(PROCOID, ObjectIdGetDatum(call->funcid));
    if (!HeapTupleIsValid(tup))
        elog(ERROR, "cache lookup failed for function %u", call->funcid);
    call->args = expand_function_arguments(call->args, false, call->funcresulttype, tup);
    ReleaseSysCache(tup);
}

// Turns the call, in place, into the call its planner support would make.
void fix_call(FuncExpr *call)
{
    const Support kind = support_of(call->funcid);
    if (kind == Support::none)
        return;
    expand_arguments(call);
    const Oid target = kind == Support::substr ? substr_target(call) : fixed_twin(call->funcid);
    if (!OidIsValid(target))
        return;
    call->funcid = target;
    settings::note_compatibility_dependent_plan();
}

// Walks an analysed query or expression, fixing every call on the way;
// sublinks and subqueries in FROM and WITH are part of the statement.
bool fix_calls(Node *node, void *context)
{
    if (node == nullptr)
        return false;
    if (IsA(node, FuncExpr))
        fix_call(reinterpret_cast<FuncExpr *>(node));
    else if (IsA(node, Query))
        return pg::walk_query(reinterpret_cast<Query *>(node), fix_calls, context, 0);
    return pg::walk_expression(node, fix_calls, context);
}

// Fixes the calls of a statement that runs now: a query, or the query of
// EXPLAIN, DECLARE CURSOR or CREATE TABLE AS (whose materialized view keeps
// a copy of its query made before this runs). Other utility statements
// store or run nothing of this tree.
void fix_statement(Query *query)
{
    switch (query->commandType) {
    case CMD_SELECT:
    case CMD_INSERT:
    case CMD_UPDATE:
    case CMD_DELETE:
    case CMD_MERGE:
        fix_calls(reinterpret_cast<Node *>(query), nullptr);
        return;
    case CMD_UTILITY:
        break;
    default:
        return;
    }
    Node *stmt = query->utilityStmt;
    Node *inner = nullptr;
    if (stmt == nullptr)
        return;
    if (IsA(stmt, ExplainStmt))
        inner = reinterpret_cast<ExplainStmt *>(stmt)->query;
    else if (IsA(stmt, DeclareCursorStmt))
        inner = reinterpret_cast<DeclareCursorStmt *>(stmt)->query;
    else if (IsA(stmt, CreateTableAsStmt))
        inner = reinterpret_cast<CreateTableAsStmt *>(stmt)->query;
    if (inner != nullptr && IsA(inner, Query))
        fix_statement(reinterpret_cast<Query *>(inner));
}

// Runs one rewrite for a support request.
[[nodiscard]] Datum support(FunctionCallInfo fcinfo, Node *(*rewrite)(FuncExpr *) )
{
    FuncExpr *call = simplify_call(fcinfo);
    if (call == nullptr)
        PG_RETURN_POINTER(nullptr);
    PG_RETURN_POINTER(rewrite(call));
}

// Runs a rewrite that depends on velmic's settings: only for a query.
[[nodiscard]] Datum query_support(FunctionCallInfo fcinfo, Node *(*rewrite)(FuncExpr *) )
{
    FuncExpr *call = simplify_call(fcinfo);
    if (call == nullptr || !planning_query(fcinfo))
        PG_RETURN_POINTER(nullptr);
    PG_RETURN_POINTER(rewrite(call));
}

} // namespace

// Has the analysed query of each statement rewritten as its planning would.
void init_rewrites()
{
    frame::on_query_analysed(fix_statement);
}

} // namespace velmic::general

using namespace velmic::general;

// Planner support of nvl: COALESCE where it gives the same.
VELMIC_FUNCTION(velmic_nvl_support)
{
    return support(fcinfo, simplify_nvl);
}

// Planner support of nvl2: CASE where it gives the same.
VELMIC_FUNCTION(velmic_nvl2_support)
{
    return support(fcinfo, simplify_nvl2);
}

// Planner support of decode: CASE where it gives the same.
VELMIC_FUNCTION(velmic_decode_support)
{
    return support(fcinfo, simplify_decode);
}

// Planner support of oracle.substr: pg_catalog.substr where it gives the
// same, else the twin of the mode.
VELMIC_FUNCTION(velmic_substr_support)
{
    return query_support(fcinfo, simplify_substr);
}

// Planner support of the functions that follow velmic.compatibility: the
// twin of the mode in force.
VELMIC_FUNCTION(velmic_fixed_mode_support)
{
    return query_support(fcinfo, simplify_to_twin);
}
