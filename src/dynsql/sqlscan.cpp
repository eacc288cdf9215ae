// plvlex.tokens: splits SQL text into classified tokens. Every byte of the
// input lands in some token (white space and comments included), and
// unterminated strings, comments and quoted identifiers come back as
// marked tokens rather than errors. Keywords are the server's own.

#include <cstring>
#include <string_view>

#include "dynsql/sqlscan.hpp"
#include "frame/callconv.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "common/keywords.h"
#include "mb/pg_wchar.h"
#include "miscadmin.h"
#include "parser/scanner.h"
#include "parser/scansup.h"
}

namespace velmic::sqlscan {
namespace {

// Longest separator returned, in bytes.
constexpr int MAX_SEPARATOR = 254;

constexpr const char *class_name(TokenClass c)
{
    switch (c) {
    case TokenClass::ident:
        return "IDENT";
    case TokenClass::nconst:
        return "NCONST";
    case TokenClass::sconst:
        return "SCONST";
    case TokenClass::op:
        return "OP";
    case TokenClass::param:
        return "PARAM";
    case TokenClass::comment:
        return "COMMENT";
    case TokenClass::whitespace:
        return "WHITESPACE";
    case TokenClass::keyword:
        return "KEYWORD";
    case TokenClass::others:
        return "OTHERS";
    }
    return "OTHERS";
}

// The scan of one text: the input, the position reached, the literal being
// collected and the tokens produced so far.
struct Scanner {
    const char *buf;
    int len;
    int pos;
    int tokstart; // first byte of the token being scanned
    bool warn;    // report names cut to the name length
    StringInfoData lit;
    TokenList tokens;
};

constexpr bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

constexpr bool is_horiz_space(char c)
{
    return c == ' ' || c == '\t' || c == '\f';
}

constexpr bool is_newline(char c)
{
    return c == '\n' || c == '\r';
}

constexpr bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool is_hex(char c)
{
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr int hexval(char c)
{
    return is_digit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10;
}

constexpr bool is_ident_start(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

constexpr bool is_ident_cont(char c)
{
    return is_ident_start(c) || is_digit(c) || c == '$';
}

constexpr bool is_dolq_cont(char c)
{
    return is_ident_start(c) || is_digit(c);
}

constexpr std::string_view op_chars = "~!@#^&|`?+-*/%<>=";
constexpr std::string_view special_op_chars = "~!@#^&|`?%";
constexpr std::string_view self_chars = ",()[].;:+-*/%^<>=";

constexpr bool in(std::string_view set, char c)
{
    return c != '\0' && set.find(c) != std::string_view::npos;
}

// The byte at i, or zero past the end, as if the text were followed by
// zero bytes.
char at(const Scanner *s, int i)
{
    return i < s->len ? s->buf[i] : '\0';
}

// Raises a syntax error about the token that starts at tokstart and ends
// before end, positioned at that token.
[[noreturn]] void velmic_sql_yyerror(const Scanner *s, int end, const char *message)
{
    const int cursor = pg_mbstrlen_with_len(s->buf, s->tokstart) + 1;
    if (s->tokstart >= s->len)
        ereport(ERROR, (errcode(ERRCODE_SYNTAX_ERROR), errmsg("%s at end of input", message), errposition(cursor)));
    ereport(ERROR, (errcode(ERRCODE_SYNTAX_ERROR),
                    errmsg("%s at or near \"%s\"", message, pnstrdup(s->buf + s->tokstart, end - s->tokstart)),
                    errposition(cursor)));
    pg_unreachable();
}

// Appends a token that starts at tokstart and ends where the scan now is.
void add_token(Scanner *s, TokenClass cls, char *text, int keycode, const char *modifier, char *separator = nullptr)
{
    TokenList &l = s->tokens;
    if (l.count == l.capacity) {
        l.capacity *= 2;
        l.items = static_cast<Token *>(repalloc(l.items, l.capacity * sizeof(Token)));
    }
    l.items[l.count++] = Token{cls, text, keycode, s->tokstart, s->pos - s->tokstart, separator, modifier};
}

// A token whose text is the input from tokstart up to end; the scan goes on there.
void add_span(Scanner *s, int end, TokenClass cls, int keycode, const char *modifier)
{
    s->pos = end;
    add_token(s, cls, pnstrdup(s->buf + s->tokstart, end - s->tokstart), keycode, modifier);
}

char *take_literal(Scanner *s)
{
    char *text = pnstrdup(s->lit.data, s->lit.len);
    resetStringInfo(&s->lit);
    return text;
}

// A comment opened by "slash star", nested ones included.
void scan_comment(Scanner *s)
{
    appendBinaryStringInfo(&s->lit, "/*", 2);
    int depth = 0;
    int p = s->pos + 2;
    while (p < s->len) {
        CHECK_FOR_INTERRUPTS();
        const char c = s->buf[p];
        if (c == '/' && at(s, p + 1) == '*') {
            depth++;
            appendBinaryStringInfo(&s->lit, "/*", 2);
            p += 2;
        } else if (c == '*') {
            int q = p;
            while (at(s, q) == '*')
                q++;
            if (at(s, q) == '/') {
                appendBinaryStringInfo(&s->lit, "*/", 2);
                p = q + 1;
                if (depth == 0) {
                    s->pos = p;
                    add_token(s, TokenClass::comment, take_literal(s), -1, "ec");
                    return;
                }
                depth--;
            } else {
                appendBinaryStringInfo(&s->lit, s->buf + p, q - p);
                p = q;
            }
        } else {
            appendStringInfoChar(&s->lit, c);
            p++;
        }
    }
    s->pos = p;
    add_token(s, TokenClass::comment, take_literal(s), -1, "ecu");
}

enum class StringKind { bit, hex, standard, escape };

// Length of a string continuation at p (a quote, white space with a
// newline, another quote), or 0 when there is none.
int continuation(const Scanner *s, int p)
{
    int q = p + 1;
    while (q < s->len && is_horiz_space(s->buf[q]))
        q++;
    if (q >= s->len || !is_newline(s->buf[q]))
        return 0;
    while (q < s->len && is_space(s->buf[q]))
        q++;
    if (q >= s->len || s->buf[q] != '\'')
        return 0;
    return q + 1 - p;
}

// Decodes one backslash escape of an escape string at p; returns the
// bytes consumed and tells whether the byte produced is zero or not ASCII.
int unescape(Scanner *s, int p, bool *non_ascii)
{
    const char d = at(s, p + 1);
    if (p + 1 >= s->len) {
        appendStringInfoChar(&s->lit, '\\');
        return 1;
    }
    if (d >= '0' && d <= '7') {
        int v = 0;
        int n = 1;
        while (n <= 3 && at(s, p + n) >= '0' && at(s, p + n) <= '7') {
            v = v * 8 + (at(s, p + n) - '0');
            n++;
        }
        const char b = static_cast<char>(v & 0xFF);
        *non_ascii |= b == '\0' || IS_HIGHBIT_SET(b);
        appendStringInfoChar(&s->lit, b);
        return n;
    }
    if (d == 'x' && is_hex(at(s, p + 2))) {
        int v = 0;
        int n = 2;
        while (n <= 3 && is_hex(at(s, p + n))) {
            v = v * 16 + hexval(at(s, p + n));
            n++;
        }
        const char b = static_cast<char>(v);
        *non_ascii |= b == '\0' || IS_HIGHBIT_SET(b);
        appendStringInfoChar(&s->lit, b);
        return n;
    }
    char b = d;
    switch (d) {
    case 'b':
        b = '\b';
        break;
    case 'f':
        b = '\f';
        break;
    case 'n':
        b = '\n';
        break;
    case 'r':
        b = '\r';
        break;
    case 't':
        b = '\t';
        break;
    default:
        break;
    }
    appendStringInfoChar(&s->lit, b);
    return 2;
}

// A quoted string of one of the four kinds; p is the byte after the
// opening quote.
void scan_string(Scanner *s, StringKind kind, int p)
{
    struct Tags {
        TokenClass cls;
        const char *done;
        const char *unterminated;
    };
    Tags tags{};
    switch (kind) {
    case StringKind::bit:
        tags = {TokenClass::nconst, "b", "bu"};
        appendStringInfoChar(&s->lit, 'b');
        break;
    case StringKind::hex:
        tags = {TokenClass::nconst, "x", "xu"};
        appendStringInfoChar(&s->lit, 'x');
        break;
    case StringKind::standard:
        tags = {TokenClass::sconst, "qs", "qsu"};
        break;
    case StringKind::escape:
        tags = {TokenClass::sconst, "es", "esu"};
        break;
    }
    const bool quotes_double = kind == StringKind::standard || kind == StringKind::escape;
    bool non_ascii = false;
    const char *modifier = tags.unterminated;
    while (p < s->len) {
        CHECK_FOR_INTERRUPTS();
        const char c = s->buf[p];
        if (c == '\'') {
            if (quotes_double && at(s, p + 1) == '\'') {
                appendStringInfoChar(&s->lit, '\'');
                p += 2;
                continue;
            }
            if (int n = continuation(s, p); n > 0) {
                p += n;
                continue;
            }
            p++;
            modifier = tags.done;
            break;
        }
        if (c == '\\' && kind == StringKind::escape) {
            p += unescape(s, p, &non_ascii);
            continue;
        }
        appendStringInfoChar(&s->lit, c);
        p++;
    }
    // Escapes can spell any byte; what they spell must still be text of
    // the database encoding.
    if (non_ascii)
        pg_verifymbstr(s->lit.data, s->lit.len, false);
    s->pos = p;
    add_token(s, tags.cls, take_literal(s), -1, modifier);
}

// A quoted identifier; its case is kept.
void scan_quoted_ident(Scanner *s)
{
    int p = s->pos + 1;
    while (p < s->len) {
        CHECK_FOR_INTERRUPTS();
        const char c = s->buf[p];
        if (c == '"') {
            if (at(s, p + 1) == '"') {
                appendStringInfoChar(&s->lit, '"');
                p += 2;
                continue;
            }
            p++;
            if (s->lit.len == 0)
                velmic_sql_yyerror(s, p, "zero-length delimited identifier");
            if (s->lit.len >= NAMEDATALEN) {
                truncate_identifier(s->lit.data, s->lit.len, s->warn);
                s->lit.len = static_cast<int>(strlen(s->lit.data));
            }
            s->pos = p;
            add_token(s, TokenClass::ident, take_literal(s), -1, "dq");
            return;
        }
        appendStringInfoChar(&s->lit, c);
        p++;
    }
    s->pos = p;
    add_token(s, TokenClass::ident, take_literal(s), -1, "dqu");
}

// End of a dollar-quote delimiter starting at p (just after its closing
// dollar sign); otherwise -(end of the tag) when only "$tag" is there.
int delimiter_end(const Scanner *s, int p)
{
    int q = p + 1;
    if (is_ident_start(at(s, q))) {
        q++;
        while (q < s->len && is_dolq_cont(s->buf[q]))
            q++;
    }
    return at(s, q) == '$' ? q + 1 : -q;
}

// A dollar-quoted string whose opening delimiter ends before body.
void scan_dollar_string(Scanner *s, int body)
{
    const std::string_view delim(s->buf + s->tokstart, body - s->tokstart);
    int p = body;
    while (p < s->len) {
        CHECK_FOR_INTERRUPTS();
        if (s->buf[p] != '$') {
            const int start = p;
            while (p < s->len && s->buf[p] != '$')
                p++;
            appendBinaryStringInfo(&s->lit, s->buf + start, p - start);
            continue;
        }
        const int end = delimiter_end(s, p);
        if (end > 0 && std::string_view(s->buf + p, end - p) == delim) {
            s->pos = end;
            char *sep =
                pnstrdup(delim.data(), pg_mbcliplen(delim.data(), static_cast<int>(delim.size()), MAX_SEPARATOR));
            add_token(s, TokenClass::sconst, take_literal(s), -1, "dolq", sep);
            return;
        }
        // Another delimiter is content, except for its closing dollar sign,
        // which may open the one that ends the string.
        const int stop = end > 0 ? end - 1 : -end;
        appendBinaryStringInfo(&s->lit, s->buf + p, stop - p);
        p = stop;
    }
    s->pos = p;
    add_token(s, TokenClass::sconst, take_literal(s), -1, "dolqu");
}

// A number: integer, decimal or real.
void scan_number(Scanner *s)
{
    int p = s->pos;
    bool integer = true;
    while (is_digit(at(s, p)))
        p++;
    if (at(s, p) == '.') {
        integer = false;
        p++;
        while (is_digit(at(s, p)))
            p++;
    }
    if (at(s, p) == 'e' || at(s, p) == 'E') {
        integer = false;
        int q = p + 1;
        if (at(s, q) == '+' || at(s, q) == '-')
            q++;
        if (is_digit(at(s, q))) {
            while (is_digit(at(s, q)))
                q++;
            p = q;
        }
    }
    if (integer) {
        int64 v = 0;
        for (int i = s->pos; i < p && integer; i++) {
            v = v * 10 + (s->buf[i] - '0');
            integer = v <= PG_INT32_MAX;
        }
    }
    add_span(s, p, TokenClass::nconst, -1, integer ? "i" : "f");
}

// A run of operator characters, cut as the server's scanner cuts it.
void scan_operator(Scanner *s, int run)
{
    const char *text = s->buf + s->pos;
    int n = run;
    for (int i = 0; i + 1 < run; i++) {
        if ((text[i] == '/' && text[i + 1] == '*') || (text[i] == '-' && text[i + 1] == '-')) {
            n = i;
            break;
        }
    }
    if (n > 1 && (text[n - 1] == '+' || text[n - 1] == '-')) {
        int i = n - 2;
        while (i >= 0 && !in(special_op_chars, text[i]))
            i--;
        if (i < 0) {
            do {
                n--;
            } while (n > 1 && (text[n - 1] == '+' || text[n - 1] == '-'));
        }
    }
    if (n < run && n == 1 && in(self_chars, text[0])) {
        add_span(s, s->pos + 1, TokenClass::others, static_cast<unsigned char>(text[0]), nullptr);
        return;
    }
    if (n >= NAMEDATALEN)
        velmic_sql_yyerror(s, s->pos + n, "operator too long");
    if (n == 2 && text[0] == '!' && text[1] == '=') {
        s->pos += 2;
        add_token(s, TokenClass::op, pstrdup("<>"), -1, nullptr);
        return;
    }
    add_span(s, s->pos + n, TokenClass::op, -1, nullptr);
}

// A word: a keyword of the server's list as the list spells it, or an
// identifier folded to lower case.
void scan_word(Scanner *s)
{
    int p = s->pos + 1;
    while (p < s->len && is_ident_cont(s->buf[p]))
        p++;
    char *word = pnstrdup(s->buf + s->pos, p - s->pos);
    const int word_len = p - s->pos;
    s->pos = p;
    const int kw = ScanKeywordLookup(word, &ScanKeywords);
    if (kw >= 0)
        add_token(s, TokenClass::keyword, pstrdup(GetScanKeyword(kw, &ScanKeywords)), ScanKeywordTokens[kw], nullptr);
    else
        add_token(s, TokenClass::ident, downcase_truncate_identifier(word, word_len, s->warn), -1, nullptr);
}

// The keyword an N before a quote stands for.
void scan_nchar(Scanner *s)
{
    const int kw = ScanKeywordLookup("nchar", &ScanKeywords);
    s->pos++;
    add_token(s, TokenClass::keyword, pstrdup(GetScanKeyword(kw, &ScanKeywords)), ScanKeywordTokens[kw], nullptr);
}

// Scans the next token from the normal condition.
void scan_token(Scanner *s)
{
    s->tokstart = s->pos;
    const int p = s->pos;
    const char c = s->buf[p];
    const char next = at(s, p + 1);

    if (is_space(c)) {
        int q = p;
        while (q < s->len && is_space(s->buf[q]))
            q++;
        add_span(s, q, TokenClass::whitespace, -1, nullptr);
    } else if (c == '-' && next == '-') {
        int q = p;
        while (q < s->len && !is_newline(s->buf[q]))
            q++;
        add_span(s, q, TokenClass::comment, -1, "sc");
    } else if (c == '/' && next == '*') {
        scan_comment(s);
    } else if ((c == 'b' || c == 'B') && next == '\'') {
        scan_string(s, StringKind::bit, p + 2);
    } else if ((c == 'x' || c == 'X') && next == '\'') {
        scan_string(s, StringKind::hex, p + 2);
    } else if ((c == 'n' || c == 'N') && next == '\'') {
        scan_nchar(s);
    } else if (c == '\'') {
        scan_string(s, StringKind::standard, p + 1);
    } else if ((c == 'e' || c == 'E') && next == '\'') {
        scan_string(s, StringKind::escape, p + 2);
    } else if (c == '$') {
        if (is_digit(next)) {
            int q = p + 1;
            while (is_digit(at(s, q)))
                q++;
            add_span(s, q, TokenClass::param, -1, nullptr);
        } else if (const int end = delimiter_end(s, p); end > 0) {
            scan_dollar_string(s, end);
        } else if (is_ident_start(next)) {
            add_span(s, p + 1, TokenClass::others, -1, "dolqf");
        } else {
            add_span(s, p + 1, TokenClass::others, '$', nullptr);
        }
    } else if (c == '"') {
        scan_quoted_ident(s);
    } else if (c == ':' && next == ':') {
        add_span(s, p + 2, TokenClass::others, X_TYPECAST, "typecast");
    } else if (is_digit(c) || (c == '.' && is_digit(next))) {
        scan_number(s);
    } else if (in(op_chars, c) && !(in(self_chars, c) && !in(op_chars, next))) {
        int q = p;
        while (in(op_chars, at(s, q)))
            q++;
        scan_operator(s, q - p);
    } else if (in(self_chars, c)) {
        add_span(s, p + 1, TokenClass::others, static_cast<unsigned char>(c), "self");
    } else if (is_ident_start(c)) {
        scan_word(s);
    } else {
        add_span(s, p + 1, TokenClass::others, static_cast<unsigned char>(c), nullptr);
    }
}

} // namespace

TokenList scan(std::string_view sql, bool warn)
{
    Scanner s{};
    s.warn = warn;
    s.buf = sql.data();
    s.len = static_cast<int>(sql.size());
    initStringInfo(&s.lit);
    s.tokens.capacity = 16;
    s.tokens.items = static_cast<Token *>(palloc(s.tokens.capacity * sizeof(Token)));
    while (s.pos < s.len) {
        CHECK_FOR_INTERRUPTS();
        scan_token(&s);
    }
    pfree(s.lit.data);
    return s.tokens;
}

namespace {

// The text of one part of a joined name; a quoted part is quoted again.
void append_name_part(StringInfo out, const Token &t)
{
    if (t.modifier == nullptr || strcmp(t.modifier, "dq") != 0) {
        appendStringInfoString(out, t.text);
        return;
    }
    appendStringInfoChar(out, '"');
    for (const char *p = t.text; *p; p++) {
        if (*p == '"')
            appendStringInfoChar(out, '"');
        appendStringInfoChar(out, *p);
    }
    appendStringInfoChar(out, '"');
}

bool is_dot(const Token &t)
{
    return t.cls == TokenClass::others && t.text[0] == '.';
}

// Applies the two options: joins identifiers directly separated by full
// stops into one, then leaves out white space. Each chain of parts is
// found first and its name built once, so long chains cost linear time.
TokenList apply_options(TokenList in, bool skip_spaces, bool qualified)
{
    TokenList out{static_cast<Token *>(palloc((in.count + 1) * sizeof(Token))), 0, in.count + 1};
    for (int i = 0; i < in.count;) {
        CHECK_FOR_INTERRUPTS();
        const Token &t = in.items[i];
        int last = i;
        if (qualified && t.cls == TokenClass::ident)
            while (last + 2 < in.count && is_dot(in.items[last + 1]) && in.items[last + 2].cls == TokenClass::ident)
                last += 2;
        if (last > i) {
            StringInfoData name;
            initStringInfo(&name);
            for (int k = i; k <= last; k += 2) {
                if (k > i)
                    appendStringInfoChar(&name, '.');
                append_name_part(&name, in.items[k]);
            }
            const Token &end = in.items[last];
            out.items[out.count++] =
                Token{TokenClass::ident, name.data, -1, t.pos, end.pos + end.len - t.pos, nullptr, nullptr};
        } else if (!(skip_spaces && t.cls == TokenClass::whitespace)) {
            out.items[out.count++] = t;
        }
        i = last + 1;
    }
    return out;
}

struct TokensState {
    TokenList tokens;
};

TupleDesc tokens_desc()
{
    TupleDesc desc = CreateTemplateTupleDesc(6);
    TupleDescInitEntry(desc, 1, "start_pos", INT4OID, -1, 0);
    TupleDescInitEntry(desc, 2, "token", TEXTOID, -1, 0);
    TupleDescInitEntry(desc, 3, "keycode", INT4OID, -1, 0);
    TupleDescInitEntry(desc, 4, "class", TEXTOID, -1, 0);
    TupleDescInitEntry(desc, 5, "separator", TEXTOID, -1, 0);
    TupleDescInitEntry(desc, 6, "mod", TEXTOID, -1, 0);
    return BlessTupleDesc(desc);
}

} // namespace
} // namespace velmic::sqlscan

using namespace velmic::sqlscan;

// plvlex.tokens(str, skip_spaces, qualified_names): the tokens of the SQL
// text, one row each.
VELMIC_FUNCTION(plvlex_tokens)
{
    FuncCallContext *funcctx;
    if (SRF_IS_FIRSTCALL()) {
        funcctx = SRF_FIRSTCALL_INIT();
        MemoryContext old = MemoryContextSwitchTo(funcctx->multi_call_memory_ctx);
        std::string_view sql = velmic::frame::text_arg(fcinfo, 0);
        TokenList tokens = scan(sql, true);
        if (tokens.count == 0)
            ereport(ERROR, (errcode(ERRCODE_SYNTAX_ERROR), errmsg("syntax error at end of input"), errposition(1)));
        auto *state = static_cast<TokensState *>(palloc(sizeof(TokensState)));
        state->tokens = apply_options(tokens, PG_GETARG_BOOL(1), PG_GETARG_BOOL(2));
        funcctx->user_fctx = state;
        funcctx->tuple_desc = tokens_desc();
        MemoryContextSwitchTo(old);
    }
    funcctx = SRF_PERCALL_SETUP();
    auto *state = static_cast<TokensState *>(funcctx->user_fctx);
    if (funcctx->call_cntr >= static_cast<uint64>(state->tokens.count))
        SRF_RETURN_DONE(funcctx);

    const Token &t = state->tokens.items[funcctx->call_cntr];
    Datum values[6];
    bool nulls[6] = {false, false, false, false, false, false};
    values[0] = Int32GetDatum(t.pos);
    values[1] = CStringGetTextDatum(t.text);
    values[2] = Int32GetDatum(t.keycode);
    nulls[2] = t.keycode == -1;
    values[3] = CStringGetTextDatum(class_name(t.cls));
    values[4] = t.separator != nullptr ? CStringGetTextDatum(t.separator) : (Datum) 0;
    nulls[4] = t.separator == nullptr;
    values[5] = t.modifier != nullptr ? CStringGetTextDatum(t.modifier) : (Datum) 0;
    nulls[5] = t.modifier == nullptr;
    SRF_RETURN_NEXT(funcctx, HeapTupleGetDatum(heap_form_tuple(funcctx->tuple_desc, values, nulls)));
}
