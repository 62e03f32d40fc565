// SPDX-License-Identifier: GPL-3.0-or-later
// Per-document settings: reading position, view settings, the user's bookmarks and highlights.
#pragma once

#include "Geometry.h"
#include "Observer.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class XmlElement;
struct MapArea;

/// One user highlight, or one hyperlink area of a page (then area holds its shape).
struct Annotation
{
    bool hideInactive = false;
    int borderType = 0;          // 0 none, 1 solid colour, 2 inverted (xor)
    ColorRef borderColor = 0;
    int fillType = 1;            // 0 none, 1 solid colour, 2 inverted (xor)
    ColorRef fillColor = 0x0000FFFF; // yellow
    double transparency = 0.75;  // 0 opaque .. 1 invisible
    std::string comment;         // UTF-8
    std::string url;             // UTF-8
    std::vector<Rect> rects;     // page coordinates
    Rect bounds;                 // union of rects
    std::shared_ptr<const MapArea> area; // hyperlink areas only

    /// bounds = the union of rects; left unchanged when there are no rects.
    void UpdateBounds();
    void Load(const XmlElement& element);
    std::string GetXML() const;
};

/// One user bookmark (or outline entry).
struct Bookmark
{
    enum Type { URL = 0, Page = 1, View = 2 };

    Bookmark() = default;
    /// Copies the contents and the sub-bookmarks; the copy's parent is none.
    Bookmark(const Bookmark& other);
    /// Copies the contents and the sub-bookmarks; the target keeps its own parent.
    Bookmark& operator=(const Bookmark& other);

    std::list<Bookmark> children;
    std::string title; // UTF-8
    Bookmark* parent = nullptr;
    int type = URL;
    std::string url;   // type 0: a link as the page view follows it
    int page = 0;      // types 1 and 2
    Point offset;      // type 2
    bool margin = false; // type 2

    /// Exchanges title, url, parent, type, page, offset, margin and children with other.
    void swap(Bookmark& other);
    void Load(const XmlElement& element);
    std::string GetXML() const;
};

/// The user's highlights on one page, in creation order.
struct PageSettings
{
    std::list<Annotation> annotations;

    void Load(const XmlElement& element);
    std::string GetXML() const;
};

/// The settings of one document key, for the whole run. Observers (the document's page views)
/// hear of highlights added and removed and of bookmarks about to be deleted. Main thread only.
class DocumentSettings : public Observable
{
public:
    DocumentSettings() = default;
    DocumentSettings(const DocumentSettings&) = delete;
    DocumentSettings& operator=(const DocumentSettings&) = delete;

    int startPage = -1;     // 0-based; -1 not set
    Point offset;           // page coordinates
    int zoomType = -10;     // -10 not set
    double zoom = 100.0;    // percent, for zoomType 0
    int layout = -1;        // -1 not set
    bool firstPageAlone = false;
    int displayMode = -1;   // -1 not set
    int rotate = 0;         // quarter turns
    std::map<int, PageSettings> pageSettings; // page index -> highlights
    std::list<Bookmark> bookmarks;           // top-level user bookmarks

    /// Stores a copy on page and notifies NOTE_HIGHLIGHT_ADDED; returns the stored copy.
    Annotation* AddAnnotation(const Annotation& annotation, int page);
    /// Removes the very record (by identity) from page, notifying NOTE_HIGHLIGHT_REMOVED first.
    bool DeleteAnnotation(const Annotation* annotation, int page);
    /// Removes the very record and its sub-bookmarks, notifying NOTE_BOOKMARK_REMOVED first.
    bool DeleteBookmark(const Bookmark* bookmark);

    void Load(const XmlElement& root);
    std::string GetXML() const;
};
