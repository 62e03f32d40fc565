// SPDX-License-Identifier: GPL-3.0-or-later
// What the program knows about one page without keeping its image.
#pragma once

#include "DocumentSettings.h"

#include <memory>
#include <vector>

struct PageAnnotations;
struct PageText;

/// The information of one page: size, resolution and orientation, and, once loaded, its hidden
/// text, its annotations and the hyperlinks made of them. Copies share the text and the
/// annotations and copy the links.
struct PageRecord
{
    bool infoLoaded = false; // width ... hasText are valid
    int width = 100;         // pixels, after the page's own orientation
    int height = 100;
    int orientation = 0; // the page's own rotation, quarter turns counter-clockwise, 0..3
    int dpi = 100;
    bool hasText = false;    // the page carries a hidden-text chunk
    bool infoFailed = false; // the library could not read the page: the size is a stand-in

    bool annotationsLoaded = false;
    std::vector<Annotation> links; // one per map area
    std::shared_ptr<const PageAnnotations> annotations;

    bool textLoaded = false;
    std::shared_ptr<const PageText> text;

    /// Takes from other what this record lacks: the information, the text, the annotations
    /// with their links.
    void Merge(const PageRecord& other);
};
