// SPDX-License-Identifier: GPL-3.0-or-later
// The ZP decoder and the BZZ block decoding: move-to-front ranks with adaptive frequencies,
// then the inverse Burrows-Wheeler transform.
#include "BzzDecoder.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace {

struct ZpState
{
    std::uint16_t p;   // the interval given to the more probable symbol
    std::uint16_t m;   // above this interval register, an MPS moves the state up
    std::uint8_t up;   // the next state after such an MPS
    std::uint8_t down; // the next state after an LPS
};

constexpr ZpState kStates[] = {
#include "ZpStates.inc"
};

} // namespace

BzzDecoder::BzzDecoder(QByteArray data) : m_data(std::move(data))
{
    // The code register starts with the first two bytes; past the end the data reads as 1s.
    for (int i = 0; i < 2; ++i) {
        const std::uint32_t byte =
            m_next < m_data.size() ? static_cast<std::uint8_t>(m_data[m_next]) : 0xFF;
        ++m_next;
        m_code = (m_code << 8) | byte;
    }
}

// Moves the next input bit into the code register.
void BzzDecoder::ShiftIn()
{
    if (m_bitsLeft == 0) {
        m_byte = m_next < m_data.size() ? static_cast<std::uint8_t>(m_data[m_next]) : 0xFF;
        ++m_next;
        m_bitsLeft = 8;
    }
    --m_bitsLeft;
    m_code = ((m_code << 1) & 0xFFFF) | ((m_byte >> m_bitsLeft) & 1);
}

bool BzzDecoder::DecodeBit(std::uint8_t& state)
{
    const ZpState& s = kStates[state];
    const bool mps = (state & 1) != 0;
    std::uint32_t z = m_a + s.p;
    // An MPS that leaves the interval register below one half needs no renormalisation, and
    // does not adapt the state.
    if (z <= m_code && z < 0x8000) {
        m_a = z;
        return mps;
    }
    // Keep the MPS interval from growing past what the LPS leaves.
    const std::uint32_t d = 0x6000 + ((z + m_a) >> 2);
    z = std::min(z, d);
    if (z > m_code) {
        const std::uint32_t lps = 0x10000 - z;
        m_a += lps;
        m_code += lps;
        state = s.down;
        while (m_a >= 0x8000) {
            m_a = (m_a << 1) & 0xFFFF;
            ShiftIn();
        }
        return !mps;
    }
    if (m_a >= s.m)
        state = s.up;
    m_a = (z << 1) & 0xFFFF;
    ShiftIn();
    return mps;
}

bool BzzDecoder::DecodePassThrough()
{
    const std::uint32_t z = 0x8000 + (m_a >> 1);
    if (z > m_code) {
        const std::uint32_t lps = 0x10000 - z;
        m_a += lps;
        m_code += lps;
        while (m_a >= 0x8000) {
            m_a = (m_a << 1) & 0xFFFF;
            ShiftIn();
        }
        return true;
    }
    m_a = (z << 1) & 0xFFFF;
    ShiftIn();
    return false;
}

int BzzDecoder::DecodeRaw(int bits)
{
    int n = 1;
    while (n < (1 << bits))
        n = (n << 1) | (DecodePassThrough() ? 1 : 0);
    return n - (1 << bits);
}

int BzzDecoder::DecodeBinary(int firstContext, int bits)
{
    int n = 1;
    while (n < (1 << bits))
        n = (n << 1) |
            (DecodeBit(m_contexts[static_cast<std::size_t>(firstContext + n - 1)]) ? 1 : 0);
    return n - (1 << bits);
}

std::optional<QByteArray> BzzDecoder::NextBlock()
{
    if (m_ended)
        return std::nullopt;
    const int size = DecodeRaw(24);
    if (size <= 0 || size > kMaxBlock) {
        m_ended = true;
        return std::nullopt;
    }
    // How fast the frequency estimates forget.
    int shift = 0;
    if (DecodePassThrough())
        shift = DecodePassThrough() ? 2 : 1;

    // The ranks in the move-to-front list, each coded with contexts that grow with its size;
    // one symbol is the end-of-block marker.
    std::array<std::uint8_t, 256> order;
    std::iota(order.begin(), order.end(), 0);
    std::array<std::uint32_t, 4> frequency{};
    std::uint32_t step = 4;
    int rank = 3;
    int marker = -1;
    std::vector<std::uint8_t> symbols(static_cast<std::size_t>(size));
    const auto bit = [&](int context) {
        return DecodeBit(m_contexts[static_cast<std::size_t>(context)]);
    };
    for (int i = 0; i < size; ++i) {
        const int first = std::min(rank, 2);
        if (bit(first)) {
            rank = 0;
        } else if (bit(first + 3)) {
            rank = 1;
        } else {
            rank = 256;
            // Ranks 2-3, 4-7, ... 128-255: a flag, then the offset in the range.
            for (int bits = 1, flag = 6; bits <= 7; flag += 1 << bits, ++bits) {
                if (bit(flag)) {
                    rank = (1 << bits) + DecodeBinary(flag + 1, bits);
                    break;
                }
            }
        }
        if (rank == 256) {
            symbols[static_cast<std::size_t>(i)] = 0;
            marker = i;
            continue;
        }
        const std::uint8_t symbol = order[static_cast<std::size_t>(rank)];
        symbols[static_cast<std::size_t>(i)] = symbol;
        // The symbol moves to the front part of the list, behind those of higher frequency.
        step += step >> shift;
        if (step > 0x10000000) {
            step >>= 24;
            for (std::uint32_t& f : frequency)
                f >>= 24;
        }
        const std::uint32_t estimate =
            step + (rank < 4 ? frequency[static_cast<std::size_t>(rank)] : 0);
        int k = rank;
        for (; k >= 4; --k)
            order[static_cast<std::size_t>(k)] = order[static_cast<std::size_t>(k - 1)];
        for (; k > 0 && estimate >= frequency[static_cast<std::size_t>(k - 1)]; --k) {
            order[static_cast<std::size_t>(k)] = order[static_cast<std::size_t>(k - 1)];
            frequency[static_cast<std::size_t>(k)] = frequency[static_cast<std::size_t>(k - 1)];
        }
        order[static_cast<std::size_t>(k)] = symbol;
        frequency[static_cast<std::size_t>(k)] = estimate;
    }
    if (marker < 1 || marker >= size) {
        m_ended = true;
        return std::nullopt;
    }

    // The inverse Burrows-Wheeler transform: each symbol's rank among the equal ones before
    // it, where each symbol's run starts in sorted order (the marker sorts first), and the
    // thread followed backwards from the marker's row.
    std::vector<std::uint32_t> ranks(static_cast<std::size_t>(size));
    std::array<std::uint32_t, 256> start{};
    for (int i = 0; i < size; ++i) {
        const std::uint8_t symbol = symbols[static_cast<std::size_t>(i)];
        ranks[static_cast<std::size_t>(i)] = i == marker ? 0 : start[symbol]++;
    }
    std::uint32_t position = 1;
    for (std::uint32_t& s : start)
        position += std::exchange(s, position);
    QByteArray block(size - 1, Qt::Uninitialized);
    std::uint32_t row = 0;
    for (int last = size - 1; last > 0;) {
        --last;
        const std::uint8_t symbol = symbols[row];
        block[last] = static_cast<char>(symbol);
        row = start[symbol] + ranks[row];
    }
    return block;
}
