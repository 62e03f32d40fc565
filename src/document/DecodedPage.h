// SPDX-License-Identifier: GPL-3.0-or-later
// A decoded page image of a document, shared between the document source and its renderers.
#pragma once

#include <memory>

typedef struct ddjvu_page_s ddjvu_page_t;
class LibraryDocument;

/// Owns one decoded ddjvu_page_t. Its rotation is set to 0 once, before the page is shared, so
/// the library renders it unrotated; renderers turn their own buffers by the page's orientation
/// plus the user's rotation and never change the page's rotation (that corrupts the heap while
/// another thread renders). Any thread may render it with ddjvu_page_render; the page keeps its
/// document alive.
class DecodedPage
{
public:
    /// The kinds of page the library reports.
    enum class Type
    {
        Unknown = 0,
        Bitonal = 1,
        Photo = 2,
        Compound = 3
    };

    /// Takes over page, which has finished decoding successfully.
    DecodedPage(std::shared_ptr<LibraryDocument> document, ddjvu_page_t* page);
    ~DecodedPage();
    DecodedPage(const DecodedPage&) = delete;
    DecodedPage& operator=(const DecodedPage&) = delete;

    ddjvu_page_t* Handle() const { return m_page; }
    /// Width and height of the unrotated image in pixels.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// Resolution in dots per inch.
    int Resolution() const { return m_resolution; }
    /// The page's own orientation from its information chunk, in quarter turns counter-clockwise.
    int Orientation() const { return m_orientation; }
    Type GetType() const { return m_type; }
    /// The gamma of the page's colours (normally 2.2).
    double Gamma() const { return m_gamma; }

private:
    std::shared_ptr<LibraryDocument> m_document;
    ddjvu_page_t* m_page;
    int m_width = 0;
    int m_height = 0;
    int m_resolution = 0;
    int m_orientation = 0;
    Type m_type = Type::Unknown;
    double m_gamma = 2.2;
};
