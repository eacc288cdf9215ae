// The SQL token scanner shared by plvlex.tokens and the bind-variable
// rewriter of dbms_sql.parse: the server's lexical rules, every byte of the
// input in exactly one token.
#pragma once

#include <string_view>

namespace velmic::sqlscan {

// Token classes; the numbers are those of the token grammar plvlex shows.
enum class TokenClass : int {
    ident = 258,
    nconst = 259,
    sconst = 260,
    op = 261,
    param = 262,
    comment = 263,
    whitespace = 264,
    keyword = 265,
    others = 266,
};

// Keyword code of the "::" token.
constexpr int X_TYPECAST = 267;

// One token: its class, its processed text (identifiers folded, quotes and
// escapes resolved), where it lies in the input and how plvlex tags it.
struct Token {
    TokenClass cls;
    char *text;
    int keycode;          // -1 for none; a single character's code for OTHERS
    int pos;              // byte offset of the first byte
    int len;              // bytes of input the token covers
    char *separator;      // dollar-quote delimiter, or nullptr
    const char *modifier; // static tag, or nullptr
};

struct TokenList {
    Token *items;
    int count;
    int capacity;
};

// Scans the text into tokens in the current memory context; an empty text
// gives no tokens. With warn, names cut to the name length are reported
// as the server reports them. Raises the server's errors for what the server's own
// scanner refuses (zero-length quoted names, overlong operators, escapes
// that spell bytes invalid in the database encoding).
[[nodiscard]] TokenList scan(std::string_view sql, bool warn);

} // namespace velmic::sqlscan
