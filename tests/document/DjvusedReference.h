// SPDX-License-Identifier: GPL-3.0-or-later
// What DjVuLibre's own djvused prints about a document, as the reference the tests compare with.
#pragma once

#include "SExpr.h"

#include <QString>
#include <optional>
#include <vector>

namespace test {

/// One page as djvused describes it.
struct DjvusedPage
{
    int width = 0; // of the unrotated page
    int height = 0;
    int rotation = 0;
    int dpi = 0;
    std::optional<SExpr> text;      // print-txt zone tree, none without text
    std::vector<SExpr> annotations; // the page's own annotations
};

/// A document as djvused describes it.
struct DjvusedDocument
{
    std::vector<DjvusedPage> pages;
    std::vector<SExpr> sharedAnnotations; // of the shared annotation file, if any
    std::optional<SExpr> outline;         // print-outline, none without an outline
};

/// Runs djvused on path (pageCount pages); none when it fails.
std::optional<DjvusedDocument> ReadWithDjvused(const QString& path, int pageCount);

} // namespace test
