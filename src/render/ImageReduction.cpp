// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's own area-averaging reduction of page images (scale method 1).
#include "ImageReduction.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>

namespace {

constexpr std::uint32_t kUnit = 4096; // one destination pixel, in 1/4096
constexpr int kShift = 12;
constexpr std::uint32_t kHalf = 2048;

/// How much of a destination pixel one source pixel fills: destination × 4096 / source.
std::uint32_t Ratio(int destination, int source)
{
    return static_cast<std::uint32_t>(static_cast<long long>(destination) * kUnit / source);
}

/// The horizontal walk over one row of width source pixels of Channels values each, writing
/// outWidth pixels. The running sums start at 0; pixels that the floor of the ratio leaves out
/// at the end are made from the last source pixel.
template <int Channels>
void ReduceRow(const std::uint32_t* in, int width, int outWidth, std::uint8_t* out)
{
    const std::uint32_t ratio = Ratio(outWidth, width);
    std::array<std::uint32_t, Channels> sum{};
    std::uint32_t room = kUnit;
    int emitted = 0;
    for (int x = 0; x < width && emitted < outWidth; ++x) {
        const std::uint32_t* value = in + static_cast<std::size_t>(x) * Channels;
        std::uint32_t weight = ratio;
        while (weight > 0 && emitted < outWidth) {
            if (weight < room) {
                for (int c = 0; c < Channels; ++c)
                    sum[c] += weight * value[c];
                room -= weight;
                weight = 0;
            } else {
                for (int c = 0; c < Channels; ++c) {
                    out[emitted * Channels + c] =
                        static_cast<std::uint8_t>((sum[c] + room * value[c]) >> kShift);
                    sum[c] = 0;
                }
                ++emitted;
                weight -= room;
                room = kUnit;
            }
        }
    }
    if (emitted < outWidth) {
        const std::uint32_t* last = in + static_cast<std::size_t>(width - 1) * Channels;
        for (int c = 0; c < Channels; ++c)
            out[emitted * Channels + c] =
                static_cast<std::uint8_t>((room * last[c] + sum[c] + kHalf) >> kShift);
        for (++emitted; emitted < outWidth; ++emitted)
            for (int c = 0; c < Channels; ++c)
                out[emitted * Channels + c] = static_cast<std::uint8_t>(last[c]);
    }
}

/// The box filter over width × height pixels of Channels bytes, each byte first mapped through
/// map, into the rows of result (outWidth × outHeight).
template <int Channels, typename Image>
void Reduce(const Image& image, const std::array<std::uint32_t, 256>& map, int outWidth,
            int outHeight, Image& result)
{
    const int width = image.width;
    const int values = width * Channels;
    std::unique_ptr<std::uint32_t[]> accumulators(new (std::nothrow) std::uint32_t[values]);
    std::unique_ptr<std::uint32_t[]> row(new (std::nothrow) std::uint32_t[values]);
    if (!accumulators || !row)
        return;

    const std::uint32_t ratio = Ratio(outHeight, image.height);
    std::fill_n(accumulators.get(), values, kHalf);
    std::uint32_t room = kUnit;
    int emitted = 0;
    auto emit = [&](const std::uint8_t* in) {
        for (int i = 0; i < values; ++i) {
            row[i] = (accumulators[i] + room * map[in[i]]) >> kShift;
            accumulators[i] = kHalf;
        }
        ReduceRow<Channels>(row.get(), width, outWidth, result.Row(emitted));
        ++emitted;
        room = kUnit;
    };
    for (int y = 0; y < image.height && emitted < outHeight; ++y) {
        const std::uint8_t* in = image.Row(y);
        std::uint32_t weight = ratio;
        while (weight > 0 && emitted < outHeight) {
            if (weight < room) {
                for (int i = 0; i < values; ++i)
                    accumulators[i] += weight * map[in[i]];
                room -= weight;
                weight = 0;
            } else {
                weight -= room;
                emit(in);
            }
        }
    }
    // The floor of the ratio may leave the last rows short: the last source row is used again.
    while (emitted < outHeight)
        emit(image.Row(image.height - 1));
}

} // namespace

int GreyLevelDarkness(int level, int grays)
{
    const int g = std::clamp(grays, 2, 256);
    const int j = std::clamp(level, 0, g - 1);
    const int step = 0xFF0000 / (g - 1);
    return (0xFF0000 - (g - 1 - j) * step) >> 16;
}

ColorImage ReducePixmap(const ColorImage& image, int width, int height)
{
    ColorImage result = ColorImage::Create(width, height);
    if (result.IsEmpty() || image.IsEmpty())
        return result;
    std::array<std::uint32_t, 256> identity;
    for (int v = 0; v < 256; ++v)
        identity[v] = static_cast<std::uint32_t>(v);
    Reduce<3>(image, identity, width, height, result);
    return result;
}

GreyImage ReduceBitmap(const GreyImage& image, int width, int height)
{
    GreyImage result = GreyImage::Create(width, height, 256);
    if (result.IsEmpty() || image.IsEmpty())
        return result;
    std::array<std::uint32_t, 256> darkness;
    for (int level = 0; level < 256; ++level)
        darkness[level] = static_cast<std::uint32_t>(GreyLevelDarkness(level, image.grays));
    Reduce<1>(image, darkness, width, height, result);
    return result;
}
