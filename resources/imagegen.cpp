// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the deterministic PBM and PPM images from which the sample document and the test
// documents are made with DjVuLibre's command-line tools.
//
//   imagegen text  OUT.pbm W H SEED [TITLE]  bilevel page: TITLE in large letters, lines of words
//   imagegen photo OUT.ppm W H SEED          colour page: gradients and discs
//   imagegen fg    OUT.ppm W H SEED          foreground colours for a compound page
//   imagegen blank OUT.pbm W H               an all-white bilevel page
//   imagegen box   OUT.pbm W H X0 Y0 X1 Y1 … a white bilevel page with black boxes (right and
//                                            bottom exclusive, origin at the top left)
//
// "text" prints what it drew on standard output, one box per line in image pixels (origin at
// the top left): "title X0 Y0 X1 Y1" for the title, "word LINE X0 Y0 X1 Y1" for each word, so
// that a recipe can lay a hidden-text layer exactly over the drawn words.
//
// TITLE may hold A-Z, 0-9, space, '-' and '.'; other characters are drawn as blanks.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// 5 x 7 glyphs, one byte per row, bit 4 is the leftmost column.
struct Glyph
{
    char ch;
    std::array<std::uint8_t, 7> rows;
};

constexpr Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
};

const Glyph* FindGlyph(char ch)
{
    for (const Glyph& g : kFont) {
        if (g.ch == ch)
            return &g;
    }
    return nullptr;
}

// Small deterministic generator, so the same arguments always give the same image.
class Random
{
public:
    explicit Random(std::uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    std::uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1)); }

private:
    std::uint32_t m_state;
};

struct Bitmap
{
    int width;
    int height;
    std::vector<std::uint8_t> black; // one byte per pixel, 1 = black

    void Fill(int x0, int y0, int x1, int y1)
    {
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                black[static_cast<std::size_t>(y) * width + x] = 1;
        }
    }
};

void DrawTitle(Bitmap& bm, const std::string& title)
{
    if (title.empty())
        return;
    const int cell = 6; // glyph advance in font units
    int scale = (bm.width * 8 / 10) / (static_cast<int>(title.size()) * cell);
    scale = std::max(1, std::min(scale, bm.height / 12));
    const int x0 = (bm.width - static_cast<int>(title.size()) * cell * scale) / 2;
    const int y0 = bm.height / 12;
    std::printf("title %d %d %d %d\n", x0, y0, x0 + (static_cast<int>(title.size()) * cell - 1) * scale,
                y0 + 7 * scale);
    for (std::size_t i = 0; i < title.size(); ++i) {
        const Glyph* g = FindGlyph(title[i]);
        if (!g)
            continue;
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (g->rows[row] & (0x10 >> col)) {
                    const int x = x0 + (static_cast<int>(i) * cell + col) * scale;
                    const int y = y0 + row * scale;
                    bm.Fill(x, y, x + scale, y + scale);
                }
            }
        }
    }
}

void DrawWordLines(Bitmap& bm, Random& rnd, bool hasTitle)
{
    const int margin = bm.width / 10;
    const int lineHeight = std::max(4, bm.height / 40);
    const int glyphHeight = lineHeight * 6 / 10;
    int y = hasTitle ? bm.height / 4 : margin;
    int line = 0;
    while (y + lineHeight < bm.height - margin) {
        int x = margin;
        while (true) {
            const int word = rnd.Range(2, 8) * glyphHeight * 6 / 10;
            if (x + word > bm.width - margin)
                break;
            bm.Fill(x, y, x + word, y + glyphHeight);
            std::printf("word %d %d %d %d %d\n", line, x, y, x + word, y + glyphHeight);
            x += word + glyphHeight / 2 + 1;
        }
        y += lineHeight;
        ++line;
    }
}

bool WritePbm(const char* path, const Bitmap& bm)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    std::fprintf(f, "P4\n%d %d\n", bm.width, bm.height);
    const int rowBytes = (bm.width + 7) / 8;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes));
    for (int y = 0; y < bm.height; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < bm.width; ++x) {
            if (bm.black[static_cast<std::size_t>(y) * bm.width + x])
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

bool WritePpm(const char* path, int width, int height, std::uint32_t seed, bool foreground)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    Random rnd(seed);
    struct Disc
    {
        int x, y, r;
        std::uint8_t c[3];
    };
    std::vector<Disc> discs(6);
    for (Disc& d : discs) {
        d = {rnd.Range(0, width - 1), rnd.Range(0, height - 1), rnd.Range(width / 12, width / 4),
             {static_cast<std::uint8_t>(rnd.Range(0, 255)), static_cast<std::uint8_t>(rnd.Range(0, 255)),
              static_cast<std::uint8_t>(rnd.Range(0, 255))}};
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &row[static_cast<std::size_t>(x) * 3];
            if (foreground) {
                // Bands of strong colours: the foreground layer of a compound page.
                const int band = (y * 4 / height) % 4;
                static constexpr std::uint8_t kBands[4][3] = {{200, 0, 0}, {0, 120, 0}, {0, 0, 200}, {0, 0, 0}};
                p[0] = kBands[band][0];
                p[1] = kBands[band][1];
                p[2] = kBands[band][2];
                continue;
            }
            p[0] = static_cast<std::uint8_t>(255 * x / std::max(1, width - 1));
            p[1] = static_cast<std::uint8_t>(255 * y / std::max(1, height - 1));
            p[2] = static_cast<std::uint8_t>(128 + 127 * ((x + y) % 64) / 64);
            for (const Disc& d : discs) {
                const long dx = x - d.x, dy = y - d.y;
                if (dx * dx + dy * dy < static_cast<long>(d.r) * d.r) {
                    p[0] = d.c[0];
                    p[1] = d.c[1];
                    p[2] = d.c[2];
                }
            }
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: imagegen text|photo|fg|blank OUT W H [SEED] [TITLE]\n"
                         "       imagegen box OUT W H X0 Y0 X1 Y1 [X0 Y0 X1 Y1 ...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return Usage();
    const std::string kind = argv[1];
    const char* out = argv[2];
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    const auto seed = static_cast<std::uint32_t>(argc > 5 ? std::strtoul(argv[5], nullptr, 10) : 1);
    if (width < 1 || height < 1)
        return Usage();

    if (kind == "box") {
        if ((argc - 5) % 4 != 0)
            return Usage();
        Bitmap bm{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
        for (int i = 5; i + 3 < argc; i += 4)
            bm.Fill(std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]));
        return WritePbm(out, bm) ? 0 : 1;
    }
    if (kind == "text" || kind == "blank") {
        Bitmap bm{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
        if (kind == "text") {
            const std::string title = argc > 6 ? argv[6] : "";
            DrawTitle(bm, title);
            Random rnd(seed);
            DrawWordLines(bm, rnd, !title.empty());
        }
        return WritePbm(out, bm) ? 0 : 1;
    }
    if (kind == "photo" || kind == "fg")
        return WritePpm(out, width, height, seed, kind == "fg") ? 0 : 1;
    return Usage();
}
