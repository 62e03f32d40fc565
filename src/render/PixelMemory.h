// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel storage of a bitmap: ordinary memory, or a file-backed mapping when that cannot be had.
#pragma once

#include <cstddef>
#include <cstdint>

/// The pixel rows of one bitmap, zero-filled. Ordinary memory is tried first; when it cannot
/// be had (very large pages), the pixels live in a shared mapping of a temporary file named
/// "DJV…" in the temporary folder, which is unlinked at once, so it disappears with the
/// mapping. Move-only; frees, or unmaps and closes, on destruction.
class PixelMemory
{
public:
    PixelMemory() = default;
    ~PixelMemory();
    PixelMemory(PixelMemory&& other) noexcept;
    PixelMemory& operator=(PixelMemory&& other) noexcept;
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;

    /// Ordinary memory first, then the temporary file; empty when both fail.
    static PixelMemory Allocate(std::size_t bytes);

    std::uint8_t* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    bool IsEmpty() const { return m_data == nullptr; }
    bool IsFileBacked() const { return m_fd >= 0; }

private:
    static PixelMemory MapTemporaryFile(std::size_t bytes);
    void Free();

    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    int m_fd = -1; // the unlinked temporary file, only when file-backed
};
