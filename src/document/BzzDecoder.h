// SPDX-License-Identifier: GPL-3.0-or-later
// Inflating BZZ-compressed chunk data ourselves, block by block.
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

/// Inflates BZZ data, the general-purpose compression of DjVu chunks (ANTz, TXTz, ...): a
/// Burrows-Wheeler transform whose move-to-front ranks are coded with the ZP adaptive binary
/// arithmetic coder. Only for looking into chunks before the library parses them; the
/// library's own decoder is not part of its interface. Decodes one block (at most 4 MiB) at a
/// time, so that a caller can stop early however much the data would inflate to.
class BzzDecoder
{
public:
    /// The largest block the format allows, in bytes.
    static constexpr int kMaxBlock = 4096 * 1024;

    explicit BzzDecoder(QByteArray data);

    /// The next block of inflated bytes; none at the end of the data, and from the first
    /// damaged block on (a block size beyond the format's limit, an end-of-block marker in a
    /// place where none can be).
    std::optional<QByteArray> NextBlock();

private:
    bool DecodeBit(std::uint8_t& state);
    bool DecodePassThrough();
    int DecodeRaw(int bits);
    int DecodeBinary(int firstContext, int bits);
    void ShiftIn();

    QByteArray m_data;
    qsizetype m_next = 0; // the next byte of m_data to read
    int m_bitsLeft = 0;   // bits of m_byte not yet shifted in
    std::uint32_t m_byte = 0;
    std::uint32_t m_a = 0;    // the interval register, 16 bits
    std::uint32_t m_code = 0; // the code register, 16 bits
    bool m_ended = false;
    std::array<std::uint8_t, 262> m_contexts{};
};
