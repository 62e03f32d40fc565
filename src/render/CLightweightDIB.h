// SPDX-License-Identifier: GPL-3.0-or-later
// A 24-bit bitmap whose pixels sit in a plain buffer, for the many small thumbnails.
#pragma once

#include "CDIB.h"

/// A 24-bit copy of a bitmap whose pixels are held in a plain buffer of its own instead of
/// bitmap memory (HasBitmap() is false); it is drawn by DrawStretched, which reads the header
/// and pixels directly. GetBits() is empty when the copy failed.
class CLightweightDIB : public CDIB
{
public:
    ~CLightweightDIB() override;

    /// A 24-bit copy of source; never none, but without pixels when the copy failed.
    static std::unique_ptr<CLightweightDIB> Create(const CDIB& source);

private:
    CLightweightDIB() = default;

    std::unique_ptr<std::uint8_t[]> m_buffer;
};
