// SPDX-License-Identifier: GPL-3.0-or-later
// The annotations of a page: metadata, hyperlink areas and the other display hints.
#pragma once

#include "SExpr.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Annotation;
struct MapArea;

/// A page's decoded annotations: the ones of shared files it includes come first, then its own.
/// Immutable once made; shared between PageRecord copies.
struct PageAnnotations
{
    /// Every annotation expression as the document gives it ((background ...), (zoom ...),
    /// (mode ...), (align ...), (metadata ...), (maparea ...), ...).
    std::vector<SExpr> expressions;
    /// (metadata (key "value") ...): key -> UTF-8 value; a later entry replaces an earlier one.
    std::map<std::string, std::string> metadata;
    /// The map areas, in document order.
    std::vector<std::shared_ptr<const MapArea>> areas;

    /// The metadata value of key, or an empty string.
    std::string Metadata(const std::string& key) const;
};

/// Parses the list of annotation expressions the library returns for a page.
PageAnnotations ParsePageAnnotations(const SExpr& list);

/// The hyperlink record of one map area: border and fill from its options (colours as
/// 0x00BBGGRR), transparency 0.75, its comment and url, and one rectangle, its bounding
/// rectangle in page coordinates, which is also the bounds.
Annotation MakeLink(const std::shared_ptr<const MapArea>& area);

/// MakeLink for every area of annotations, in order.
std::vector<Annotation> MakeLinks(const PageAnnotations& annotations);
