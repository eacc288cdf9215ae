// Oracle's month and day names of the major European date languages, as
// Oracle's locale data spells them (upper case; the format element's case
// is applied when they are written).

#include <cstring>

#include "formats/date_languages.hpp"
#include "formats/format_model.hpp"
#include "formats/settings.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "mb/pg_wchar.h"
}

namespace velmic::formats {
namespace {

constexpr DateLanguage languages[] = {
    {"AMERICAN",
     "ENGLISH",
     {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER",
      "DECEMBER"},
     {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
     {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"},
     {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}},
    {"GERMAN",
     nullptr,
     {"JANUAR", "FEBRUAR", "MÄRZ", "APRIL", "MAI", "JUNI", "JULI", "AUGUST", "SEPTEMBER", "OKTOBER", "NOVEMBER",
      "DEZEMBER"},
     {"JAN", "FEB", "MÄR", "APR", "MAI", "JUN", "JUL", "AUG", "SEP", "OKT", "NOV", "DEZ"},
     {"SONNTAG", "MONTAG", "DIENSTAG", "MITTWOCH", "DONNERSTAG", "FREITAG", "SAMSTAG"},
     {"SO", "MO", "DI", "MI", "DO", "FR", "SA"}},
    {"FRENCH",
     nullptr,
     {"JANVIER", "FÉVRIER", "MARS", "AVRIL", "MAI", "JUIN", "JUILLET", "AOÛT", "SEPTEMBRE", "OCTOBRE", "NOVEMBRE",
      "DÉCEMBRE"},
     {"JANV.", "FÉVR.", "MARS", "AVR.", "MAI", "JUIN", "JUIL.", "AOÛT", "SEPT.", "OCT.", "NOV.", "DÉC."},
     {"DIMANCHE", "LUNDI", "MARDI", "MERCREDI", "JEUDI", "VENDREDI", "SAMEDI"},
     {"DIM.", "LUN.", "MAR.", "MER.", "JEU.", "VEN.", "SAM."}},
    {"SPANISH",
     nullptr,
     {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE",
      "DICIEMBRE"},
     {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"},
     {"DOMINGO", "LUNES", "MARTES", "MIÉRCOLES", "JUEVES", "VIERNES", "SÁBADO"},
     {"DOM", "LUN", "MAR", "MIÉ", "JUE", "VIE", "SÁB"}},
    {"ITALIAN",
     nullptr,
     {"GENNAIO", "FEBBRAIO", "MARZO", "APRILE", "MAGGIO", "GIUGNO", "LUGLIO", "AGOSTO", "SETTEMBRE", "OTTOBRE",
      "NOVEMBRE", "DICEMBRE"},
     {"GEN", "FEB", "MAR", "APR", "MAG", "GIU", "LUG", "AGO", "SET", "OTT", "NOV", "DIC"},
     {"DOMENICA", "LUNEDÌ", "MARTEDÌ", "MERCOLEDÌ", "GIOVEDÌ", "VENERDÌ", "SABATO"},
     {"DOM", "LUN", "MAR", "MER", "GIO", "VEN", "SAB"}},
    {"DUTCH",
     nullptr,
     {"JANUARI", "FEBRUARI", "MAART", "APRIL", "MEI", "JUNI", "JULI", "AUGUSTUS", "SEPTEMBER", "OKTOBER", "NOVEMBER",
      "DECEMBER"},
     {"JAN", "FEB", "MRT", "APR", "MEI", "JUN", "JUL", "AUG", "SEP", "OKT", "NOV", "DEC"},
     {"ZONDAG", "MAANDAG", "DINSDAG", "WOENSDAG", "DONDERDAG", "VRIJDAG", "ZATERDAG"},
     {"ZO", "MA", "DI", "WO", "DO", "VR", "ZA"}},
    {"PORTUGUESE",
     nullptr,
     {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO",
      "DEZEMBRO"},
     {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"},
     {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"},
     {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"}},
};

} // namespace

const DateLanguage *find_date_language(std::string_view name)
{
    for (const DateLanguage &l : languages) {
        for (const char *n : {l.name, l.alias}) {
            if (n != nullptr && strlen(n) == name.size() && pg_strncasecmp(n, name.data(), name.size()) == 0)
                return &l;
        }
    }
    return nullptr;
}

const DateLanguage *session_date_language()
{
    const int n = formats::nls_date_language;
    constexpr int count = static_cast<int>(sizeof(languages) / sizeof(languages[0]));
    return n <= 0 || n >= count ? nullptr : &languages[n];
}

const char *language_word(const char *utf8)
{
    if (GetDatabaseEncoding() == PG_UTF8)
        return utf8;
    return pg_any_to_server(utf8, static_cast<int>(strlen(utf8)), PG_UTF8);
}

int widest_word(const char *const *words, int count)
{
    int widest = 0;
    for (int i = 0; i < count; i++) {
        const char *w = language_word(words[i]);
        const int n = pg_mbstrlen_with_len(w, static_cast<int>(strlen(w)));
        if (n > widest)
            widest = n;
    }
    return widest;
}

} // namespace velmic::formats

namespace velmic::formats {
namespace {

// True for the second byte of a UTF-8 upper-case letter of Latin-1
// (U+00C0..U+00DE without the multiplication sign), after 0xC3.
[[nodiscard]] bool latin1_upper_tail(unsigned char b)
{
    return b >= 0x80 && b <= 0x9E && b != 0x97;
}

// True for the encodings whose bytes 0xC0..0xDE are Latin-1's upper-case
// letters.
[[nodiscard]] bool latin1_single_byte()
{
    const int e = GetDatabaseEncoding();
    return e == PG_LATIN1 || e == PG_LATIN9 || e == PG_WIN1252;
}

} // namespace

void append_language_word(StringInfo buf, const char *utf8_upper, Case c, int width, bool fill)
{
    const std::size_t len = strlen(utf8_upper);
    char *w = static_cast<char *>(palloc(len + 1));
    bool word_start = true;
    for (std::size_t i = 0; i < len; i++) {
        const auto ch = static_cast<unsigned char>(utf8_upper[i]);
        const bool lower = c == Case::lower || (c == Case::initcap && !word_start);
        if (ch >= 'A' && ch <= 'Z') {
            w[i] = static_cast<char>(lower ? ch + 32 : ch);
            word_start = false;
        } else if (ch == 0xC3 && i + 1 < len && latin1_upper_tail(static_cast<unsigned char>(utf8_upper[i + 1]))) {
            w[i] = static_cast<char>(ch);
            const auto tail = static_cast<unsigned char>(utf8_upper[i + 1]);
            w[i + 1] = static_cast<char>(lower ? tail + 0x20 : tail);
            i++;
            word_start = false;
        } else {
            w[i] = static_cast<char>(ch);
            word_start = ch < 0x80;
        }
    }
    w[len] = '\0';
    const char *word = language_word(w);
    const int bytes = static_cast<int>(strlen(word));
    appendBinaryStringInfo(buf, word, bytes);
    if (!fill)
        for (int n = pg_mbstrlen_with_len(word, bytes); n < width; n++)
            appendStringInfoChar(buf, ' ');
}

std::size_t match_language_word(std::string_view in, const char *utf8_upper)
{
    const char *word = language_word(utf8_upper);
    const std::size_t len = strlen(word);
    if (in.size() < len)
        return 0;
    const bool utf8 = GetDatabaseEncoding() == PG_UTF8;
    const bool latin1 = latin1_single_byte();
    for (std::size_t i = 0; i < len; i++) {
        auto ch = static_cast<unsigned char>(in[i]);
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<unsigned char>(ch - 32);
        else if (utf8 && i > 0 && static_cast<unsigned char>(in[i - 1]) == 0xC3 && ch >= 0xA0 && ch <= 0xBE &&
                 ch != 0xB7)
            ch = static_cast<unsigned char>(ch - 0x20);
        else if (latin1 && ch >= 0xE0 && ch <= 0xFE && ch != 0xF7)
            ch = static_cast<unsigned char>(ch - 0x20);
        if (ch != static_cast<unsigned char>(word[i]))
            return 0;
    }
    return len;
}

} // namespace velmic::formats
