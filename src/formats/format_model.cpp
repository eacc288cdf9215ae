// The one parser of Oracle format models: a keyword lexer shared by
// datetime and number models and the compilers that check each model's
// rules. The NLS parameter string is read in nls_parameters.cpp, and
// model_cache.cpp keeps both per call site.

#include <cstring>
#include <iterator>

#include "formats/format_model.hpp"
#include "formats/model_text.hpp"

namespace velmic::formats {
namespace {

using model_text::is_alpha;
using model_text::is_digit;
using model_text::is_lower;
using model_text::is_upper;
using model_text::part;

// A keyword of a model, upper case, and what it stands for.
struct Keyword {
    // Matched ignoring case, but stored in upper case because compile_datetime looks at the first
    // letter of a suffix word in the same way.
    const char *word;
    // For datetime keywords this is a Dt value, with kw_dots added for the dotted spellings, or
    // one of the kw_ codes from 1000 up. For number keywords it is a NumKw. A dotted id stays
    // below 1000, so a comparison with kw_fm separates real elements from modifiers, and masking
    // with 0xFF gives back the Dt.
    int id;
};

// Modifiers and suffixes share the lexer with the elements.
constexpr int kw_fm = 1000, kw_fx = 1001, kw_dots = 0x100, kw_unsupported = 1002;

// The order of the rows does not matter, since match_keyword keeps the longest match. Several
// spellings can share one id: AD and BC both give Dt::ad, and HH and HH12 both give Dt::hh, so an
// input model that uses both spellings counts as a repeat. E and EE are listed only to be refused.
constexpr Keyword datetime_keywords[] = {
    {"A.D.", int(Dt::ad) | kw_dots},
    {"AD", int(Dt::ad)},
    {"B.C.", int(Dt::ad) | kw_dots},
    {"BC", int(Dt::ad)},
    {"A.M.", int(Dt::am) | kw_dots},
    {"AM", int(Dt::am)},
    {"P.M.", int(Dt::am) | kw_dots},
    {"PM", int(Dt::am)},
    {"CC", int(Dt::cc)},
    {"SCC", int(Dt::scc)},
    {"D", int(Dt::d)},
    {"DAY", int(Dt::day)},
    {"DY", int(Dt::dy)},
    {"DD", int(Dt::dd)},
    {"DDD", int(Dt::ddd)},
    {"DL", int(Dt::dl)},
    {"DS", int(Dt::ds)},
    {"TS", int(Dt::ts)},
    {"FF", int(Dt::ff)},
    {"HH", int(Dt::hh)},
    {"HH12", int(Dt::hh)},
    {"HH24", int(Dt::hh24)},
    {"IW", int(Dt::iw)},
    {"IYYY", int(Dt::iyyy)},
    {"IYY", int(Dt::iyy)},
    {"IY", int(Dt::iy)},
    {"I", int(Dt::i)},
    {"J", int(Dt::j)},
    {"MI", int(Dt::mi)},
    {"MM", int(Dt::mm)},
    {"MON", int(Dt::mon)},
    {"MONTH", int(Dt::month)},
    {"Q", int(Dt::q)},
    {"RM", int(Dt::rm)},
    {"RR", int(Dt::rr)},
    {"RRRR", int(Dt::rrrr)},
    {"SS", int(Dt::ss)},
    {"SSSSS", int(Dt::sssss)},
    {"TZD", int(Dt::tzd)},
    {"TZH", int(Dt::tzh)},
    {"TZM", int(Dt::tzm)},
    {"TZR", int(Dt::tzr)},
    {"W", int(Dt::w)},
    {"WW", int(Dt::ww)},
    {"X", int(Dt::x)},
    {"Y,YYY", int(Dt::y_yyy)},
    {"YEAR", int(Dt::year)},
    {"SYEAR", int(Dt::syear)},
    {"YYYY", int(Dt::yyyy)},
    {"SYYYY", int(Dt::syyyy)},
    {"YYY", int(Dt::yyy)},
    {"YY", int(Dt::yy)},
    {"Y", int(Dt::y)},
    {"FM", kw_fm},
    {"FX", kw_fx},
    {"E", kw_unsupported},
    {"EE", kw_unsupported},
};

// Plain consecutive ids for the number lexer. They overlap the values of Dt, so an id has meaning
// only together with the table it was matched in.
enum NumKw : int {
    nk_comma,
    nk_period,
    nk_dollar,
    nk_zero,
    nk_nine,
    nk_b,
    nk_c,
    nk_d,
    nk_eeee,
    nk_g,
    nk_l,
    nk_mi,
    nk_pr,
    nk_rn,
    nk_s,
    nk_tm,
    nk_tm9,
    nk_tme,
    nk_u,
    nk_v,
    nk_x,
    nk_fm,
};

// TM, TM9 and TME share a prefix and rely on the longest match. X is listed although hexadecimal
// models are recognised before the main loop of compile_number, so an X found by that loop is an
// error in its own right.
constexpr Keyword number_keywords[] = {
    {",", nk_comma}, {".", nk_period}, {"$", nk_dollar},  {"0", nk_zero}, {"9", nk_nine},  {"B", nk_b},
    {"C", nk_c},     {"D", nk_d},      {"EEEE", nk_eeee}, {"G", nk_g},    {"L", nk_l},     {"MI", nk_mi},
    {"PR", nk_pr},   {"RN", nk_rn},    {"S", nk_s},       {"TM", nk_tm},  {"TM9", nk_tm9}, {"TME", nk_tme},
    {"U", nk_u},     {"V", nk_v},      {"X", nk_x},       {"FM", nk_fm},
};

// The longest keyword of the table at fmt[pos], matched ignoring case;
// its length goes to *len (0 when none matches).
template <std::size_t N>
[[nodiscard]] int match_keyword(std::string_view fmt, std::size_t pos, const Keyword (&table)[N], std::size_t *len)
{
    // Real ids are zero or more, so callers test for a negative id to see that nothing matched.
    int id = -1;
    *len = 0;
    for (const Keyword &k : table) {
        const std::size_t n = strlen(k.word);
        // The strict comparison with *len makes the longest keyword win whatever the row order: at
        // "HH24" the row HH sets the length to 2, HH12 fails, and HH24 replaces it with 4. The
        // bounds test comes before the comparison because the view need not end in a NUL byte.
        if (n > *len && pos + n <= fmt.size() && pg_strncasecmp(k.word, fmt.data() + pos, n) == 0) {
            id = k.id;
            *len = n;
        }
    }
    return id;
}

// The case an element is written in: its first two letters decide.
[[nodiscard]] Case case_of(std::string_view fmt, std::size_t pos)
{
    // "month" gives lower, "Month" gives initcap and "MONTH" gives upper. A lower first letter
    // decides alone, so "mONTH" is lower too. In "A.M." the second character is a dot, which is
    // not a lower letter, so the result is upper.
    if (is_lower(fmt[pos]))
        return Case::lower;
    if (pos + 1 < fmt.size() && is_lower(fmt[pos + 1]))
        return Case::initcap;
    return Case::upper;
}

// Elements that print a number (and take TH, SP and SPTH).
[[nodiscard]] bool numeric_element(Dt k)
{
    // Only for these kinds do the lexers look for a suffix. After a word such as MONTH the letters
    // TH are therefore read as the next element, which compile_datetime refuses because no keyword
    // matches.
    switch (k) {
    case Dt::cc:
    case Dt::scc:
    case Dt::d:
    case Dt::dd:
    case Dt::ddd:
    case Dt::hh:
    case Dt::hh24:
    case Dt::iw:
    case Dt::iyyy:
    case Dt::iyy:
    case Dt::iy:
    case Dt::i:
    case Dt::j:
    case Dt::mi:
    case Dt::mm:
    case Dt::q:
    case Dt::rr:
    case Dt::rrrr:
    case Dt::ss:
    case Dt::sssss:
    case Dt::w:
    case Dt::ww:
    case Dt::y_yyy:
    case Dt::yyyy:
    case Dt::syyyy:
    case Dt::yyy:
    case Dt::yy:
    case Dt::y:
        return true;
    default:
        return false;
    }
}

// Elements that print a word (the server's TM prefix may precede them).
[[nodiscard]] bool word_element(Dt k)
{
    // Used for the look-ahead after TM: the prefix is skipped only when one of these follows,
    // otherwise TM is reported as an unknown element.
    return k == Dt::day || k == Dt::dy || k == Dt::mon || k == Dt::month || k == Dt::am || k == Dt::ad || k == Dt::rm;
}

// Elements that to_date and to_timestamp cannot read.
[[nodiscard]] bool input_only_forbidden(Dt k)
{
    // A true result makes compile_datetime raise an error for the two input uses; the same
    // elements stay valid for output.
    switch (k) {
    case Dt::cc:
    case Dt::scc:
    case Dt::iw:
    case Dt::iyyy:
    case Dt::iyy:
    case Dt::iy:
    case Dt::i:
    case Dt::q:
    case Dt::w:
    case Dt::ww:
    case Dt::year:
    case Dt::syear:
        return true;
    default:
        return false;
    }
}

// Raises Oracle's error for an input model whose fields conflict.
[[noreturn]] void input_error(const char *msg)
{
    // The message goes through "%s" so that it is never itself read as a format string.
    ereport(ERROR, (errcode(ERRCODE_INVALID_DATETIME_FORMAT), errmsg("%s", msg)));
    pg_unreachable();
}

// The name of a datetime element as a model writes it, for messages.
[[nodiscard]] const char *element_name(Dt k)
{
    for (const Keyword &kw : datetime_keywords)
        if (kw.id < kw_fm && static_cast<Dt>(kw.id & 0xFF) == k)
            return kw.word;
    return "?";
}

// Conflicting or repeated fields of an input model, as Oracle refuses them.
void check_input_fields(const DtNode *nodes, int count)
{
    static_assert(static_cast<int>(Dt::am) < 64);
    std::uint64_t seen = 0;
    int year = 0, month = 0, hour = 0, dow = 0, meridian = 0, era = 0;
    bool hh24 = false, signed_year = false, julian = false, ddd = false, day_fields = false;
    for (int n = 0; n < count; n++) {
        const Dt k = nodes[n].kind;
        if (k == Dt::literal)
            continue;
        if ((n & 1023) == 0)
            CHECK_FOR_INTERRUPTS();
        const std::uint64_t bit = std::uint64_t{1} << static_cast<unsigned>(k);
        if ((seen & bit) != 0)
            ereport(ERROR, (errcode(ERRCODE_INVALID_DATETIME_FORMAT), errmsg("format code appears twice"),
                            errdetail("The element \"%s\" appears twice in the model.", element_name(k))));
        seen |= bit;
        switch (k) {
        case Dt::y_yyy:
        case Dt::yyyy:
        case Dt::syyyy:
        case Dt::yyy:
        case Dt::yy:
        case Dt::y:
        case Dt::rr:
        case Dt::rrrr:
            year++;
            signed_year |= k == Dt::syyyy;
            break;
        case Dt::mm:
        case Dt::mon:
        case Dt::month:
        case Dt::rm:
            month++;
            break;
        case Dt::hh:
        case Dt::hh24:
            hour++;
            hh24 |= k == Dt::hh24;
            break;
        case Dt::d:
        case Dt::day:
        case Dt::dy:
            dow++;
            break;
        case Dt::am:
            meridian++;
            break;
        case Dt::ad:
            era++;
            break;
        case Dt::j:
            julian = true;
            break;
        case Dt::ddd:
            ddd = true;
            break;
        case Dt::dd:
            day_fields = true;
            break;
        default:
            break;
        }
    }
    if (year > 1)
        input_error("year may only be specified once");
    if (month > 1)
        input_error("month may only be specified once");
    if (hour > 1)
        input_error("hour may only be specified once");
    if (dow > 1)
        input_error("day of week may only be specified once");
    if (hh24 && meridian > 0)
        input_error("HH24 precludes use of meridian indicator");
    if (signed_year && era > 0)
        input_error("signed year precludes use of BC/AD");
    if (julian && ddd)
        input_error("Julian date precludes use of day of year");
    if (ddd && (month > 0 || day_fields))
        input_error("day of year precludes use of month or day of month");
}

} // namespace

// Refuses a model longer than max_model_bytes.
void check_model_length(std::string_view fmt)
{
    // Both compilers call this before they allocate anything, so their buffers, which are sized
    // from the model, have a known upper bound.
    if (fmt.size() > max_model_bytes)
        ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("format model is too long"),
                        errdetail("A format model has at most %zu bytes.", max_model_bytes)));
}

// Oracle's "date format not recognized", with what was found.
void date_format_error(const char *detail_fmt, std::string_view detail)
{
    // The detail is a view without a sure NUL at its end, so its length is passed for "%.*s". Some
    // callers give a detail text without a placeholder; the two extra arguments are then ignored,
    // as printf-style formatting allows. A null detail_fmt leaves only the bare message below.
    if (detail_fmt != nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_DATETIME_FORMAT), errmsg("date format not recognized"),
                        errdetail(detail_fmt, static_cast<int>(clipped(detail).size()), clipped(detail).data())));
    ereport(ERROR, (errcode(ERRCODE_INVALID_DATETIME_FORMAT), errmsg("date format not recognized")));
    pg_unreachable();
}

// Oracle's "invalid number format model".
void number_format_error(std::string_view fmt)
{
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid number format model"),
                    errdetail("The model is \"%.*s\".", static_cast<int>(clipped(fmt).size()), clipped(fmt).data())));
    pg_unreachable();
}

// Compiles a datetime model for one use; server_tm_prefix lets the
// server's TM prefix stand before a name (settings written for it).
const DtModel *compile_datetime(std::string_view fmt, DtUse use, bool server_tm_prefix)
{
    check_model_length(fmt);
    // DL, DS and TS read as the models they stand for, so the arrays grow.
    std::size_t node_cap = fmt.size() + 1, text_cap = fmt.size() + 1;
    auto *nodes = static_cast<DtNode *>(palloc(sizeof(DtNode) * node_cap));
    char *text = static_cast<char *>(palloc(text_cap));
    std::uint32_t text_len = 0;
    int count = 0;
    auto room = [&](std::size_t more_nodes, std::size_t more_text) {
        if (count + more_nodes >= node_cap) {
            node_cap = (count + more_nodes) * 2 + 1;
            nodes = static_cast<DtNode *>(repalloc(nodes, sizeof(DtNode) * node_cap));
        }
        if (text_len + more_text >= text_cap) {
            text_cap = (text_len + more_text) * 2 + 1;
            text = static_cast<char *>(repalloc(text, text_cap));
        }
    };
    bool fill = false, exact = false;
    const bool input = use == DtUse::input_date || use == DtUse::input_timestamp || use == DtUse::input_timestamptz;
    std::size_t pos = 0;
    for (unsigned steps = 0; pos < fmt.size(); steps++) {
        if ((steps & 1023) == 0)
            CHECK_FOR_INTERRUPTS();
        const char c = fmt[pos];
        DtNode node{};
        node.fill = fill;
        node.exact = exact;
        if (c == '"') {
            const std::size_t end = fmt.find('"', pos + 1);
            if (end == std::string_view::npos)
                date_format_error("A quoted literal is not closed: \"%.*s\".", fmt);
            node.kind = Dt::literal;
            node.quoted = true;
            node.lit_off = text_len;
            node.lit_len = static_cast<std::uint32_t>(end - pos - 1);
            room(1, node.lit_len);
            memcpy(text + text_len, fmt.data() + pos + 1, node.lit_len);
            text_len += node.lit_len;
            nodes[count++] = node;
            pos = end + 1;
            continue;
        }
        if (!is_alpha(c) && !is_digit(c)) {
            // Punctuation and any other non-alphanumeric character: a literal.
            room(1, 1);
            if (count > 0 && nodes[count - 1].kind == Dt::literal && !nodes[count - 1].quoted &&
                nodes[count - 1].lit_off + nodes[count - 1].lit_len == text_len && nodes[count - 1].exact == exact) {
                nodes[count - 1].lit_len++;
            } else {
                node.kind = Dt::literal;
                node.lit_off = text_len;
                node.lit_len = 1;
                nodes[count++] = node;
            }
            text[text_len++] = c;
            pos++;
            continue;
        }
        std::size_t len;
        int id = match_keyword(fmt, pos, datetime_keywords, &len);
        if (id < 0 && server_tm_prefix && pos + 2 < fmt.size() && pg_strncasecmp(fmt.data() + pos, "TM", 2) == 0) {
            std::size_t next_len;
            int next = match_keyword(fmt, pos + 2, datetime_keywords, &next_len);
            if (next >= 0 && next < kw_fm && word_element(static_cast<Dt>(next & 0xFF))) {
                pos += 2;
                continue;
            }
        }
        if (id < 0 || id == kw_unsupported) {
            std::size_t run = 1;
            while (pos + run < fmt.size() && run < 20 && (is_alpha(fmt[pos + run]) || is_digit(fmt[pos + run])))
                run++;
            date_format_error("The model has \"%.*s\" where a datetime format element was expected.",
                              part(fmt, pos, run));
        }
        if (id == kw_fm || id == kw_fx) {
            (id == kw_fm ? fill : exact) = !(id == kw_fm ? fill : exact);
            pos += len;
            continue;
        }
        node.kind = static_cast<Dt>(id & 0xFF);
        node.dots = (id & kw_dots) != 0;
        node.casing = case_of(fmt, pos);
        if (node.kind == Dt::ff && pos + 2 < fmt.size() && fmt[pos + 2] >= '1' && fmt[pos + 2] <= '9') {
            node.ff = static_cast<std::uint8_t>(fmt[pos + 2] - '0');
            len++;
        }
        pos += len;
        if (numeric_element(node.kind)) {
            constexpr struct {
                const char *word;
                Suffix suffix;
            } suffixes[] = {{"SPTH", Suffix::spth}, {"THSP", Suffix::spth}, {"SP", Suffix::sp}, {"TH", Suffix::th}};
            for (const auto &s : suffixes) {
                const std::size_t n = strlen(s.word);
                if (pos + n <= fmt.size() && pg_strncasecmp(s.word, fmt.data() + pos, n) == 0) {
                    node.suffix = s.suffix;
                    const std::size_t th = s.suffix == Suffix::th ? pos : (s.word[0] == 'T' ? pos : pos + 2);
                    node.th_upper = is_upper(fmt[th]);
                    pos += n;
                    break;
                }
            }
        }
        // What each use allows.
        const bool tz = node.kind == Dt::tzd || node.kind == Dt::tzh || node.kind == Dt::tzm || node.kind == Dt::tzr;
        if (tz && use != DtUse::char_timestamptz && use != DtUse::input_timestamptz)
            date_format_error("Time zone elements need a value with a time zone.");
        if (node.kind == Dt::ff && (use == DtUse::char_date || use == DtUse::input_date))
            date_format_error("FF needs a timestamp.");
        if (input) {
            if (input_only_forbidden(node.kind))
                ereport(ERROR, (errcode(ERRCODE_INVALID_DATETIME_FORMAT),
                                errmsg("format code cannot appear in date input format"),
                                errdetail("The element \"%s\" is only written by to_char.", element_name(node.kind))));
            if (node.kind == Dt::dl || node.kind == Dt::ds || node.kind == Dt::ts) {
                const DtModel *sub = compile_datetime(node.kind == Dt::dl   ? "fmDay, Month DD, YYYY"
                                                      : node.kind == Dt::ds ? "MM/DD/YYYY"
                                                                            : "HH:MI:SS AM",
                                                      use, false);
                std::uint32_t sub_text = 0;
                for (int i = 0; i < sub->count; i++)
                    sub_text += sub->nodes[i].lit_len;
                room(sub->count, sub_text);
                for (int i = 0; i < sub->count; i++) {
                    DtNode n = sub->nodes[i];
                    n.exact = exact;
                    if (n.kind == Dt::literal) {
                        memcpy(text + text_len, sub->text + n.lit_off, n.lit_len);
                        n.lit_off = text_len;
                        text_len += n.lit_len;
                    }
                    nodes[count++] = n;
                }
                continue;
            }
            if (node.suffix == Suffix::sp || node.suffix == Suffix::spth)
                date_format_error("Spelled numbers are only written by to_char.");
        }
        room(1, 0);
        nodes[count++] = node;
    }
    if (input)
        check_input_fields(nodes, count);
    auto *model = static_cast<DtModel *>(palloc(sizeof(DtModel)));
    model->nodes = nodes;
    model->count = count;
    model->text = text;
    return model;
}

// The first element of a datetime model, as written, that the server's
// to_timestamp does not read as Oracle does, or an empty view. The server
// takes these for literal text and skips what they match, so its result
// would be a wrong date (year 1 BC for DD-MON-RR), not an error.
std::string_view server_unread_element(std::string_view fmt)
{
    // Walks the model with the same keyword table as compile_datetime, but builds nothing and
    // raises no error about the model: whatever the compiler would refuse is stepped over. The
    // returned view points into fmt and is valid only as long as fmt is.
    std::size_t pos = 0;
    for (unsigned steps = 0; pos < fmt.size(); steps++) {
        if ((steps & 1023) == 0)
            CHECK_FOR_INTERRUPTS();
        const char c = fmt[pos];
        if (c == '"') {
            const std::size_t end = fmt.find('"', pos + 1);
            // An unclosed quote ends the search with an empty result; the remaining text is not
            // looked at as elements.
            if (end == std::string_view::npos)
                break;
            pos = end + 1;
            continue;
        }
        if (!is_alpha(c) && !is_digit(c)) {
            pos++;
            continue;
        }
        std::size_t len;
        const int id = match_keyword(fmt, pos, datetime_keywords, &len);
        if (id < 0 || id == kw_unsupported) {
            // the server's TM prefix, or what the compiler refuses
            pos += pos + 2 <= fmt.size() && pg_strncasecmp(fmt.data() + pos, "TM", 2) == 0 ? 2 : 1;
            continue;
        }
        if (id == kw_fm || id == kw_fx) {
            pos += len;
            continue;
        }
        const Dt kind = static_cast<Dt>(id & 0xFF);
        // Takes any digit, unlike the compiler, so that FF0 and FF7 to FF9 are returned with the
        // digit included.
        if (kind == Dt::ff && pos + 2 < fmt.size() && is_digit(fmt[pos + 2]))
            len++;
        const std::string_view element = part(fmt, pos, len);
        pos += len;
        switch (kind) {
        case Dt::rr:
        case Dt::rrrr:
        case Dt::syyyy:
        case Dt::dl:
        case Dt::ds:
        case Dt::ts:
            return element;
        case Dt::ff:
            // the server knows FF1 to FF6 only
            if (len == 2 || element[2] < '1' || element[2] > '6')
                return element;
            break;
        default:
            break;
        }
        // The suffix is consumed as in compile_datetime, so that both find the next element in the
        // same place: in "DDTHHH24" the letters TH go with DD and HH24 follows.
        if (numeric_element(kind)) {
            constexpr const char *suffixes[] = {"SPTH", "THSP", "SP", "TH"};
            for (const char *suffix : suffixes) {
                const std::size_t n = strlen(suffix);
                if (pos + n <= fmt.size() && pg_strncasecmp(suffix, fmt.data() + pos, n) == 0) {
                    pos += n;
                    break;
                }
            }
        }
    }
    return {};
}

// Compiles a number model, refusing what Oracle refuses.
const NumModel *compile_number(std::string_view fmt)
{
    check_model_length(fmt);
    // The zeroed memory gives the counters and flags their starting values. Only the fields whose
    // start differs from zero or deserves to be plain are set below.
    auto *m = static_cast<NumModel *>(palloc0(sizeof(NumModel)));
    // An element adds at most one byte to the layout, so a buffer of the model's size cannot
    // overflow.
    char *layout = static_cast<char *>(palloc(fmt.size() + 1));
    m->kind = NumKind::digits;
    // Here -1 means that no 0 has been seen. It stays -1 when the fraction has none, whereas
    // first_zero is replaced at the end.
    m->last_frac_zero = -1;
    m->first_zero = -1;
    bool after_decimal = false, after_v = false, after_eeee = false, any_digit = false, any_token = false;
    bool group_mix_old = false, group_mix_nls = false;
    int currency_pos = -1, tokens = 0;
    std::size_t pos = 0;
    // Taken before the hexadecimal scan, which needs to begin at the first element.
    if (fmt.size() >= 2 && pg_strncasecmp(fmt.data(), "FM", 2) == 0) {
        m->fm = true;
        pos = 2;
    }
    // Hexadecimal: leading 0s then X only.
    {
        // Looks ahead with its own position p. If no X follows the zeros, nothing has been
        // changed, and a model such as "0999" is read by the loop below from pos.
        std::size_t p = pos, zeros = 0, xs = 0;
        while (p < fmt.size() && fmt[p] == '0' && xs == 0) {
            zeros++;
            p++;
        }
        while (p < fmt.size() && (fmt[p] == 'X' || fmt[p] == 'x')) {
            xs++;
            p++;
        }
        if (xs > 0) {
            if (p != fmt.size())
                number_format_error(fmt);
            m->kind = NumKind::hex;
            // The last X decides the letter case for all digits.
            m->lower = fmt[p - 1] == 'x';
            m->hex_zeros = static_cast<int>(zeros);
            // "00XX" gives hex_zeros 2 and int_digits 4. Setting first_zero to int_digits is the
            // same mark for "no 0" that digit models get.
            m->int_digits = static_cast<int>(zeros + xs);
            m->first_zero = m->int_digits;
            m->layout = layout;
            return m;
        }
    }
    for (unsigned steps = 0; pos < fmt.size(); steps++) {
        if ((steps & 1023) == 0)
            CHECK_FOR_INTERRUPTS();
        std::size_t len;
        const int id = match_keyword(fmt, pos, number_keywords, &len);
        if (id < 0)
            number_format_error(fmt);
        const char first = fmt[pos];
        // Moving pos before the switch lets last tell whether this element ends the model, which
        // several cases below depend on.
        pos += len;
        const bool last = pos == fmt.size();
        tokens++;
        // Once EEEE is read, only a sign may follow; digits, separators and currency symbols are
        // refused.
        if (after_eeee && id != nk_s && id != nk_mi && id != nk_pr)
            number_format_error(fmt);
        switch (id) {
        case nk_fm:
            // A leading FM was taken before the loop, so a repeated FM, or one behind another
            // element, ends in an error here.
            if (any_token || m->fm)
                number_format_error(fmt);
            m->fm = true;
            tokens--;
            continue;
        case nk_tm:
        case nk_tm9:
        case nk_tme:
            // The text-minimal forms stand alone: nothing but FM may come before them, and nothing
            // after. TM and TM9 give the same kind.
            if (any_token || !last)
                number_format_error(fmt);
            m->kind = id == nk_tme ? NumKind::tme : NumKind::tm;
            break;
        case nk_rn:
            if (any_token || !last)
                number_format_error(fmt);
            m->kind = NumKind::roman;
            m->lower = is_lower(first);
            break;
        case nk_x:
            number_format_error(fmt);
        case nk_zero:
        case nk_nine:
            any_digit = true;
            // Digits go to one of three counters by what came before them. "0999.90" sets
            // first_zero to 0 and int_digits to 4, then last_frac_zero to 1 (counted from 0 after
            // the point) and frac_digits to 2. After V, as in "99V99", both 0 and 9 only raise
            // v_digits.
            if (after_v) {
                m->v_digits++;
            } else if (after_decimal) {
                if (id == nk_zero)
                    m->last_frac_zero = m->frac_digits;
                m->frac_digits++;
            } else {
                if (id == nk_zero && m->first_zero < 0)
                    m->first_zero = m->int_digits;
                // The layout records just the integer part, a 'd' for each digit with the
                // separators between them, so "9,999" becomes "d,ddd".
                layout[m->layout_len++] = 'd';
                m->int_digits++;
            }
            break;
        case nk_comma:
        case nk_g:
            // A group separator needs a digit before it and may not stand in the fraction or after
            // V.
            if (!any_digit || after_decimal || after_v)
                number_format_error(fmt);
            (id == nk_comma ? group_mix_old : group_mix_nls) = true;
            layout[m->layout_len++] = id == nk_comma ? ',' : 'G';
            break;
        case nk_period:
        case nk_d:
            if (m->decimal || after_v)
                number_format_error(fmt);
            (id == nk_period ? group_mix_old : group_mix_nls) = true;
            m->decimal = true;
            m->nls_decimal = id == nk_d;
            after_decimal = true;
            break;
        case nk_dollar:
        case nk_c:
        case nk_l:
        case nk_u:
            if (m->currency != Currency::none)
                number_format_error(fmt);
            m->currency = id == nk_dollar ? Currency::dollar
                          : id == nk_c    ? Currency::iso
                          : id == nk_l    ? Currency::local
                                          : Currency::dual;
            // The dollar sign may stand anywhere, so its position is not kept. For the others
            // currency_pos is the number of the element, counted from 1, for the check after the
            // loop.
            if (id != nk_dollar) {
                if (any_digit)
                    m->currency_trailing = true;
                currency_pos = tokens;
            }
            break;
        case nk_b:
            if (m->blank_zero)
                number_format_error(fmt);
            m->blank_zero = true;
            break;
        case nk_s:
            if (m->sign != Sign::none)
                number_format_error(fmt);
            // S is valid only as the first or the last element. The test for first comes before
            // the one for last, so a model that is just "S" counts as leading and fails later for
            // want of a digit.
            if (!any_token)
                m->sign = Sign::lead;
            else if (last)
                m->sign = Sign::trail;
            else
                number_format_error(fmt);
            break;
        case nk_mi:
        case nk_pr:
            // MI and PR may only end the model, and since one sign is allowed they cannot be
            // combined with S.
            if (m->sign != Sign::none || !last)
                number_format_error(fmt);
            m->sign = id == nk_mi ? Sign::mi : Sign::pr;
            break;
        case nk_v:
            if (after_v || m->decimal)
                number_format_error(fmt);
            after_v = true;
            break;
        case nk_eeee:
            if (m->int_digits == 0 && m->frac_digits == 0)
                number_format_error(fmt);
            // The layout is longer than the digit count exactly when it holds a group separator,
            // so "9,9EEEE" is refused: its layout has 3 bytes for 2 digits.
            if (after_v || m->layout_len != m->int_digits)
                number_format_error(fmt);
            m->eeee = true;
            after_eeee = true;
            break;
        default:
            number_format_error(fmt);
        }
        any_token = true;
        if ((m->kind == NumKind::tm || m->kind == NumKind::tme || m->kind == NumKind::roman) && !last)
            number_format_error(fmt);
    }
    // A currency symbol other than $ stands first or last among the
    // elements that make the number.
    if (m->currency_trailing && currency_pos >= 0) {
        // Counts the elements behind a currency symbol that follows a digit, leaving out a closing
        // sign. "999LMI" gives 5 - 4 - 1 = 0 and passes; "99L9" gives 4 - 3 - 0 = 1 and is
        // refused.
        const int after =
            tokens - currency_pos - (m->sign == Sign::mi || m->sign == Sign::pr || m->sign == Sign::trail ? 1 : 0);
        if (after != 0)
            number_format_error(fmt);
    }
    // The fixed characters , and . may not be mixed with G and D, so "9G999.99" fails although
    // each element is valid by itself.
    if (group_mix_old && group_mix_nls)
        number_format_error(fmt);
    // This also refuses an empty model, a bare "FM" and a lone currency symbol. The TM and RN
    // forms have another kind and need no digit.
    if (m->kind == NumKind::digits && !any_digit)
        number_format_error(fmt);
    // Without a 0 in the integer part first_zero lies just past the last digit, 3 for "999", so
    // users of the model never meet -1 in this field.
    if (m->first_zero < 0)
        m->first_zero = m->int_digits;
    m->layout = layout;
    return m;
}

} // namespace velmic::formats
