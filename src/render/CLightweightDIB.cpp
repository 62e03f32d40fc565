// SPDX-License-Identifier: GPL-3.0-or-later
// A 24-bit bitmap whose pixels sit in a plain buffer, for the many small thumbnails.
#include "CLightweightDIB.h"

#include <cstring>
#include <new>

CLightweightDIB::~CLightweightDIB()
{
    // The rows point into the buffer: let go of them before the buffer goes.
    ReplacePixelMemory(nullptr);
    m_buffer.reset();
}

std::unique_ptr<CLightweightDIB> CLightweightDIB::Create(const CDIB& source)
{
    std::unique_ptr<CLightweightDIB> dib(new CLightweightDIB);
    auto copy = CDIB::CreateCopy(source, 24);
    if (!copy || !copy->HasBitmap())
        return dib;
    dib->Adopt(*copy);
    const std::size_t bytes = static_cast<std::size_t>(dib->GetRowStride()) * dib->GetHeight();
    dib->m_buffer.reset(new (std::nothrow) std::uint8_t[bytes]);
    if (dib->m_buffer)
        std::memcpy(dib->m_buffer.get(), dib->GetBits(), bytes);
    dib->ReplacePixelMemory(dib->m_buffer.get());
    return dib;
}
