// SPDX-License-Identifier: GPL-3.0-or-later
// A decoded page image and the facts about it that renderers need.
#include "DecodedPage.h"

#include "DjVuLibrary.h"
#include "LibraryDocument.h"

#include <libdjvu/ddjvuapi.h>

// Copies the page's size, resolution, rotation, type and gamma out of the library once, so the
// getters need no library call; the destructor gives the page back under the library mutex.
DecodedPage::DecodedPage(std::shared_ptr<LibraryDocument> document, ddjvu_page_t* page)
    : m_document(std::move(document)), m_page(page)
{
    m_width = ddjvu_page_get_width(page);
    m_height = ddjvu_page_get_height(page);
    m_resolution = ddjvu_page_get_resolution(page);
    m_orientation = static_cast<int>(ddjvu_page_get_initial_rotation(page)) & 3;
    m_type = static_cast<Type>(ddjvu_page_get_type(page));
    m_gamma = ddjvu_page_get_gamma(page);
}

DecodedPage::~DecodedPage()
{
    std::lock_guard lock(DjVuLibrary::Instance().Mutex());
    // Members are destroyed after this body, so the document is still held while its page is
    // released.
    ddjvu_page_release(m_page);
}
