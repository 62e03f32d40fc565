// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the library's page-description messages and their English texts.
#include "PageDescriptionText.h"

#include "TextEncoding.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace {

// The longest word a value holds, as read into a buffer of 1000 bytes.
constexpr std::size_t kMaxWord = 999;

/// One known message. scan names the kinds of the values in the order the line gives them
/// (i: 32-bit integer, r: real number, w: word). In text, {N} is value N as read (a word or an
/// integer), {N:W.P} value N as a real number with field width W and P decimals (W may be left
/// out), and {N:s} the plural ending of value N: nothing when it is exactly 1, "s" otherwise.
struct MessageRow
{
    std::string_view id;
    std::string_view scan;
    std::string_view text;
};

// clang-format off
constexpr std::array<MessageRow, 30> kMessages{{
    {"DjVuFile.djvu_header", "iiii", "DJVU Image ({0}x{1}, {2} dpi) version {3}:\n"},
    {"DjVuFile.IW44_header", "iii", "IW44 Image ({0}x{1}, {2} dpi):\n"},
    {"DjVuFile.page_info", "rw", " {0:5.1} Kb\t'{1}'\tPage information."},
    {"DjVuFile.indir_chunk1", "wrw", " {1:5.1} Kb\t'{2}'\tIndirection chunk ({0})."},
    {"DjVuFile.indir_chunk2", "rw", " {0:5.1} Kb\t'{1}'\tIndirection chunk."},
    {"DjVuFile.JB2_fg", "iirw", " {2:5.1} Kb\t'{3}'\tJB2 foreground colors ({0} color{0:s}, {1} ccs)."},
    {"DjVuFile.shape_dict", "irw", " {1:5.1} Kb\t'{2}'\tJB2 shapes dictionary ({0} shape{0:s})."},
    {"DjVuFile.fg_mask", "iiirw", " {3:5.1} Kb\t'{4}'\tJB2 foreground mask ({0}x{1}, {2} dpi)."},
    {"DjVuFile.G4_mask", "iiirw", " {3:5.1} Kb\t'{4}'\tG4 foreground mask ({0}x{1}, {2} dpi)."},
    {"DjVuFile.IW44_bg1", "iiirw", " {3:5.1} Kb\t'{4}'\tIW44 background ({0}x{1}, {2} dpi)."},
    {"DjVuFile.IW44_bg2", "iirw", " {2:5.1} Kb\t'{3}'\tIW44 background (part {0}, {1} dpi)."},
    {"DjVuFile.IW44_data1", "iiirw", " {3:5.1} Kb\t'{4}'\tIW44 data ({0}x{1}, {2} dpi)."},
    {"DjVuFile.IW44_data2", "iirw", " {2:5.1} Kb\t'{3}'\tIW44 data (part {0}, {1} dpi)."},
    {"DjVuFile.IW44_fg", "iiirw", " {3:5.1} Kb\t'{4}'\tIW44 foreground colors ({0}x{1}, {2} dpi)."},
    {"DjVuFile.JPEG_bg1_w", "rw", " {0:5.1} Kb\t'{1}'\tJPEG background."},
    {"DjVuFile.JPEG_bg1", "iiirw", " {3:5.1} Kb\t'{4}'\tJPEG background ({0}x{1}, {2} dpi)."},
    {"DjVuFile.JPEG_bg2", "rw", " {0:5.1} Kb\t'{1}'\tJPEG background (unimplemented)."},
    {"DjVuFile.JPEG_fg1_w", "rw", " {0:5.1} Kb\t'{1}'\tJPEG foreground colors."},
    {"DjVuFile.JPEG_fg1", "iiirw", " {3:5.1} Kb\t'{4}'\tJPEG foreground colors ({0}x{1}, {2} dpi)."},
    {"DjVuFile.JPEG_fg2", "rw", " {0:5.1} Kb\t'{1}'\tJPEG foreground colors (unimplemented)."},
    {"DjVuFile.JPEG2K_bg", "rw", " {0:5.1} Kb\t'{1}'\tJPEG-2000 background (unimplemented)."},
    {"DjVuFile.JPEG2K_fg", "rw", " {0:5.1} Kb\t'{1}'\tJPEG-2000 foreground colors (unimplemented)."},
    {"DjVuFile.ratio", "rr", "\nCompression ratio: {0:.1} ({1:.1} Kb)"},
    {"DjVuFile.text", "rw", " {0:5.1} Kb\t'{1}'\tText (text, etc.)."},
    {"DjVuFile.unrecog_chunk", "rw", " {0:5.1} Kb\t'{1}'\tUnrecognized chunk."},
    {"DjVuFile.nav_dir", "rw", " {0:5.1} Kb\t'{1}'\tNavigation directory (obsolete)."},
    {"DjVuFile.color_import1", "iiirw", " {3:5.1} Kb\t'{4}'\tLINK Color Import ({0}x{1}, {2} dpi)."},
    {"DjVuFile.color_import2", "rw", " {0:5.1} Kb\t'{1}'\tLINK Color Import (unimplemented)."},
    {"DjVuFile.anno1", "rw", " {0:5.1} Kb\t'{1}'\tAnnotations (bundled)."},
    {"DjVuFile.anno2", "rw", " {0:5.1} Kb\t'{1}'\tAnnotations (hyperlinks, etc.)."},
}};
// clang-format on

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// One value of a line: the word as read, and its number when it is one of the kind asked for.
struct Field
{
    std::string word;
    std::optional<double> number;
};

std::optional<double> ReadNumber(std::string_view word, char kind)
{
    const char* end = word.data() + word.size();
    if (kind == 'i') {
        int value = 0;
        const auto [ptr, error] = std::from_chars(word.data(), end, value);
        return error == std::errc() && ptr == end ? std::optional<double>(value) : std::nullopt;
    }
    double value = 0;
    const auto [ptr, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && ptr == end ? std::optional(value) : std::nullopt;
}

/// The values of the rest of a line, one per kind of scan; missing ones are empty.
std::vector<Field> ReadFields(std::string_view rest, std::string_view scan)
{
    std::vector<Field> fields;
    std::size_t pos = 0;
    for (char kind : scan) {
        while (pos < rest.size() && IsSpace(rest[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < rest.size() && !IsSpace(rest[pos]))
            ++pos;
        Field field;
        if (pos > start) {
            field.word = std::string(rest.substr(start, std::min(pos - start, kMaxWord)));
            if (kind != 'w')
                field.number = ReadNumber(field.word, kind);
        }
        fields.push_back(std::move(field));
    }
    return fields;
}

std::string FormatReal(const std::optional<double>& value, int width, int precision)
{
    std::string text = "?";
    if (value) {
        std::array<char, 400> digits;
        const auto result = std::to_chars(digits.begin(), digits.end(), *value,
                                          std::chars_format::fixed, precision);
        if (result.ec == std::errc())
            text.assign(digits.begin(), result.ptr);
    }
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

/// One placeholder's text: spec is what follows the value number ("", ":5.1", ":.1", ":s").
std::string Placeholder(const Field& field, char kind, std::string_view spec)
{
    if (spec == ":s")
        return field.number && *field.number == 1 ? "" : "s";
    if (spec.starts_with(':')) {
        const std::size_t dot = spec.find('.');
        int width = 0;
        int precision = 0;
        std::from_chars(spec.data() + 1, spec.data() + dot, width);
        std::from_chars(spec.data() + dot + 1, spec.data() + spec.size(), precision);
        return FormatReal(field.number, width, precision);
    }
    if (kind == 'w')
        return field.word;
    return field.number ? std::to_string(static_cast<int>(*field.number)) : "?";
}

std::string Fill(const MessageRow& row, const std::vector<Field>& fields)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < row.text.size()) {
        const std::size_t open = row.text.find('{', pos);
        if (open == std::string_view::npos) {
            out += row.text.substr(pos);
            break;
        }
        out += row.text.substr(pos, open - pos);
        const std::size_t close = row.text.find('}', open);
        const auto index = static_cast<std::size_t>(row.text[open + 1] - '0');
        out += Placeholder(fields[index], row.scan[index],
                           row.text.substr(open + 2, close - open - 2));
        pos = close + 1;
    }
    return out;
}

std::string RewriteLine(std::string_view line)
{
    if (!line.empty() && line.front() == '\x03')
        line.remove_prefix(1);
    for (const MessageRow& row : kMessages) {
        if (line.starts_with(row.id))
            return Fill(row, ReadFields(line.substr(row.id.size()), row.scan));
    }
    return std::string(line);
}

} // namespace

std::string RewritePageDescription(std::string_view description)
{
    std::string text;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = description.find('\n', start);
        const std::string line = RewriteLine(description.substr(start, end - start));
        if (!text.empty())
            text += '\n';
        text += line;
        if (end == std::string_view::npos)
            return text;
        start = end + 1;
    }
}

QString PageInformationText(std::string_view description)
{
    const QByteArray system = UTF8ToSystem(description);
    return QString::fromLocal8Bit(
        RewritePageDescription(std::string_view(system.constData(), system.size())));
}
