// The NLS parameter string of Oracle's conversion functions: which
// parameters a datetime or number function takes and what they set.

#include <cstring>

#include "formats/date_languages.hpp"
#include "formats/format_model.hpp"
#include "formats/model_text.hpp"

namespace velmic::formats {
namespace {

using model_text::is_alpha;
using model_text::is_digit;
using model_text::part;

// Skips blanks and commas between NLS parameters.
void skip_separators(std::string_view s, std::size_t *pos)
{
    while (*pos < s.size() && (s[*pos] == ' ' || s[*pos] == '\t' || s[*pos] == '\n' || s[*pos] == ','))
        (*pos)++;
}

// Oracle's error for a parameter string it cannot use.
[[noreturn]] void nls_error(std::string_view s)
{
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid NLS parameter string used in SQL function"),
             errdetail("The parameter string is \"%.*s\".", static_cast<int>(clipped(s).size()), clipped(s).data())));
    pg_unreachable();
}

// ISO currency codes of the territories NLS_ISO_CURRENCY may name.
constexpr struct {
    const char *territory, *code;
} territories[] = {
    {"AMERICA", "USD"},     {"UNITED KINGDOM", "GBP"},  {"CANADA", "CAD"},      {"AUSTRALIA", "AUD"},
    {"GERMANY", "EUR"},     {"FRANCE", "EUR"},          {"ITALY", "EUR"},       {"SPAIN", "EUR"},
    {"AUSTRIA", "EUR"},     {"THE NETHERLANDS", "EUR"}, {"BELGIUM", "EUR"},     {"FINLAND", "EUR"},
    {"IRELAND", "EUR"},     {"PORTUGAL", "EUR"},        {"GREECE", "EUR"},      {"LUXEMBOURG", "EUR"},
    {"SWITZERLAND", "CHF"}, {"JAPAN", "JPY"},           {"CHINA", "CNY"},       {"INDIA", "INR"},
    {"SWEDEN", "SEK"},      {"NORWAY", "NOK"},          {"DENMARK", "DKK"},     {"POLAND", "PLN"},
    {"BRAZIL", "BRL"},      {"MEXICO", "MXN"},          {"NEW ZEALAND", "NZD"},
};

} // namespace

// Reads an NLS parameter string into nls, accepting the parameters of use.
void parse_nls(std::string_view s, NlsUse use, Nls *nls)
{
    std::size_t pos = 0;
    char value[64];
    if (s.size() > max_nls_bytes)
        nls_error(s);
    for (;;) {
        CHECK_FOR_INTERRUPTS();
        skip_separators(s, &pos);
        if (pos >= s.size())
            return;
        const std::size_t name_start = pos;
        while (pos < s.size() && (is_alpha(s[pos]) || s[pos] == '_'))
            pos++;
        const std::string_view name = part(s, name_start, pos - name_start);
        while (pos < s.size() && s[pos] == ' ')
            pos++;
        if (name.empty() || pos >= s.size() || s[pos] != '=')
            nls_error(s);
        pos++;
        while (pos < s.size() && s[pos] == ' ')
            pos++;
        std::size_t value_len = 0;
        if (pos < s.size() && (s[pos] == '\'' || s[pos] == '"')) {
            const char quote = s[pos++];
            for (;;) {
                if (pos >= s.size())
                    nls_error(s);
                if (s[pos] == quote) {
                    if (pos + 1 < s.size() && s[pos + 1] == quote) {
                        pos++;
                    } else {
                        pos++;
                        break;
                    }
                }
                if (value_len + 1 >= sizeof(value))
                    nls_error(s);
                value[value_len++] = s[pos++];
            }
        } else {
            while (pos < s.size() && s[pos] != ' ' && s[pos] != ',' && s[pos] != '\t') {
                if (value_len + 1 >= sizeof(value))
                    nls_error(s);
                value[value_len++] = s[pos++];
            }
        }
        value[value_len] = '\0';
        auto named = [&](const char *n) {
            return name.size() == strlen(n) && pg_strncasecmp(n, name.data(), name.size()) == 0;
        };
        if (use == NlsUse::datetime && (named("NLS_DATE_LANGUAGE") || named("NLS_LANGUAGE"))) {
            const DateLanguage *lang = find_date_language(value);
            if (lang == nullptr)
                ereport(ERROR,
                        (errcode(ERRCODE_FEATURE_NOT_SUPPORTED), errmsg("date language \"%s\" is not supported", value),
                         errdetail("Month and day names are built in for AMERICAN, ENGLISH, GERMAN, FRENCH, SPANISH, "
                                   "ITALIAN, DUTCH and PORTUGUESE.")));
            // English is the built-in path.
            nls->date_language = find_date_language("AMERICAN") == lang ? nullptr : lang;
            nls->has_date_language = true;
        } else if (use == NlsUse::datetime && named("NLS_CALENDAR")) {
            if (pg_strcasecmp(value, "GREGORIAN") != 0)
                ereport(ERROR,
                        (errcode(ERRCODE_FEATURE_NOT_SUPPORTED), errmsg("calendar \"%s\" is not supported", value),
                         errdetail("Only the Gregorian calendar is built in.")));
        } else if (use == NlsUse::number && named("NLS_NUMERIC_CHARACTERS")) {
            auto bad = [](char c) { return is_digit(c) || c == '+' || c == '-' || c == '<' || c == '>' || (c & 0x80); };
            if (value_len != 2 || value[0] == value[1] || bad(value[0]) || bad(value[1]))
                nls_error(s);
            nls->has_numeric = true;
            nls->decimal = value[0];
            nls->group = value[1];
        } else if (use == NlsUse::number && (named("NLS_CURRENCY") || named("NLS_DUAL_CURRENCY"))) {
            const bool dual = named("NLS_DUAL_CURRENCY");
            if (value_len == 0 || pg_mbstrlen_with_len(value, static_cast<int>(value_len)) > 10)
                nls_error(s);
            char *dest = dual ? nls->dual : nls->currency;
            memcpy(dest, value, value_len);
            (dual ? nls->dual_len : nls->currency_len) = static_cast<int>(value_len);
            (dual ? nls->has_dual : nls->has_currency) = true;
        } else if (use == NlsUse::number && named("NLS_ISO_CURRENCY")) {
            const char *code = nullptr;
            for (const auto &t : territories)
                if (pg_strcasecmp(value, t.territory) == 0)
                    code = t.code;
            if (code == nullptr)
                ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                                errmsg("territory \"%s\" is not supported for NLS_ISO_CURRENCY", value)));
            memcpy(nls->iso, code, 4);
            nls->has_iso = true;
        } else {
            nls_error(s);
        }
    }
}

} // namespace velmic::formats
