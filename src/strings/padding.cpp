// Padding and cutting strings to a number of display columns, as a
// fixed-width terminal shows them, and the length of a blank-padded value.

#include <algorithm>

#include "frame/callconv.hpp"
#include "frame/compat.hpp"

extern "C" {
#include "mb/pg_wchar.h"
}

namespace velmic::strings {
namespace {

constexpr int MAX_PAD_WIDTH = 4000;

enum class Side : bool { left, right };

// Pads or cuts str to width columns with fill. Wide characters take two
// columns; a wide character that does not fit into the last free column is
// replaced by one space. Characters the server gives no width (combining
// marks) or a negative one (control characters) never give a column back:
// in the string they take none, and in the fill they take one each, so a
// fill made only of such characters still ends.
text *pad(std::string_view str, int width, std::string_view fill, Side side)
{
    width = std::clamp(width, 0, MAX_PAD_WIDTH);
    if (fill.empty())
        width = 0;

    bool add_space = false;

    // The longest prefix of the string that fits. Every server encoding
    // keeps ASCII as single bytes, whose widths need no table search: a
    // printable one takes a column, a control character none.
    int total = 0;
    size_t str_bytes = 0;
    // Characters of no width keep the loop going over the whole string.
    unsigned int steps = 0;
    while (str_bytes < str.size() && total < width) {
        const unsigned char c = static_cast<unsigned char>(str[str_bytes]);
        if (c >= 0x80)
            break;
        if ((++steps & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        total += (c >= 0x20 && c != 0x7f) ? 1 : 0;
        str_bytes++;
    }
    while (str_bytes < str.size() && total < width) {
        if ((++steps & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        const char *p = str.data() + str_bytes;
        const int w = std::max(pg_dsplen(p), 0);
        const size_t n = static_cast<size_t>(pg_mblen(p));
        if (total + w > width) {
            add_space = true;
            break;
        }
        total += w;
        str_bytes += n;
    }

    // Whole characters of the fill, repeated from its start. Each fill
    // character takes at least one column, so whole rounds of the fill are
    // counted from its width at once and only the last, partial round is
    // walked character by character.
    size_t fill_bytes = 0;
    if (!add_space && total < width) {
        int remaining = width - total;
        int fill_width = 0;
        for (size_t pos = 0; pos < fill.size();) {
            const char *p = fill.data() + pos;
            if (static_cast<unsigned char>(*p) < 0x80) {
                fill_width++;
                pos++;
            } else {
                fill_width += std::max(pg_dsplen(p), 1);
                pos += static_cast<size_t>(pg_mblen(p));
            }
        }
        const int rounds = remaining / fill_width;
        fill_bytes = static_cast<size_t>(rounds) * fill.size();
        remaining -= rounds * fill_width;
        size_t pos = 0;
        while (remaining > 0) {
            const char *p = fill.data() + pos;
            int w = 1;
            size_t n = 1;
            if (static_cast<unsigned char>(*p) >= 0x80) {
                w = std::max(pg_dsplen(p), 1);
                n = static_cast<size_t>(pg_mblen(p));
            }
            if (w > remaining) {
                add_space = true;
                break;
            }
            remaining -= w;
            fill_bytes += n;
            pos += n;
        }
    }

    const size_t space_bytes = add_space ? 1 : 0;
    const size_t total_bytes = str_bytes + fill_bytes + space_bytes;
    text *result = static_cast<text *>(palloc(total_bytes + VARHDRSZ));
    SET_VARSIZE(result, total_bytes + VARHDRSZ);
    char *out = VARDATA(result);

    // Copies fill_bytes of the fill, starting over at its end: one round,
    // then what is already copied, doubling each time.
    auto copy_fill = [&](char *dst) {
        if (fill_bytes == 0)
            return;
        if (fill.size() == 1) {
            memset(dst, fill[0], fill_bytes);
            return;
        }
        size_t done = std::min(fill.size(), fill_bytes);
        memcpy(dst, fill.data(), done);
        while (done < fill_bytes) {
            const size_t chunk = std::min(done, fill_bytes - done);
            memcpy(dst + done, dst, chunk);
            done += chunk;
        }
    };

    if (side == Side::left) {
        if (add_space)
            out[0] = ' ';
        copy_fill(out + space_bytes);
        memcpy(out + space_bytes + fill_bytes, str.data(), str_bytes);
    } else {
        memcpy(out, str.data(), str_bytes);
        copy_fill(out + str_bytes);
        if (add_space)
            out[str_bytes + fill_bytes] = ' ';
    }
    return result;
}

} // namespace
} // namespace velmic::strings

using velmic::frame::text_arg;
using velmic::strings::Side;

// lpad(str, len, fill) by display width.
VELMIC_TEXT_FUNCTION(velmic_lpad)
{
    PG_RETURN_TEXT_P(velmic::strings::pad(text_arg(fcinfo, 0), PG_GETARG_INT32(1), text_arg(fcinfo, 2), Side::left));
}

// rpad(str, len, fill) by display width.
VELMIC_TEXT_FUNCTION(velmic_rpad)
{
    PG_RETURN_TEXT_P(velmic::strings::pad(text_arg(fcinfo, 0), PG_GETARG_INT32(1), text_arg(fcinfo, 2), Side::right));
}

// Length of a char(n) value in characters, trailing blanks included.
VELMIC_FUNCTION(velmic_bpcharlen)
{
    std::string_view v = text_arg(fcinfo, 0);
    const int len = static_cast<int>(v.size());
    if (pg_database_encoding_max_length() == 1)
        PG_RETURN_INT32(len);
    PG_RETURN_INT32(pg_mbstrlen_with_len(v.data(), len));
}
