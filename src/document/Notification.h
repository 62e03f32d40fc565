// SPDX-License-Identifier: GPL-3.0-or-later
// The notification codes and the records they carry (BitmapMsg, which carries a bitmap, is
// declared with the bitmaps in render/BitmapMsg.h).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

struct Annotation;
struct Bookmark;

// clang-format off
enum NotificationCode : std::uint32_t
{
    NOTE_PAGE_BITMAP = 1,         // BitmapMsg: render worker -> its view (worker thread)
    NOTE_PAGE_READY = 2,          // PageMsg: render worker -> its view (worker thread)
    NOTE_LINK_CHOSEN = 3,         // LinkMsg: outline, page index -> view
    NOTE_MATCH_CHOSEN = 4,        // MatchMsg: search results -> view
    NOTE_THUMBNAIL_BITMAP = 5,    // BitmapMsg: thumbnail worker -> thumbnails view (worker thread)
    NOTE_THUMBNAIL_CHOSEN = 6,    // PageMsg: thumbnails view -> view
    NOTE_PAGE_CHANGED = 7,        // PageMsg: view -> main frame, thumbnails view
    NOTE_ROTATION_CHANGED = 8,    // RotateMsg: view -> thumbnails view
    NOTE_VIEW_ACTIVE = 9,         // Message: view (or none) -> main frame
    NOTE_ZOOM_CHANGED = 10,       // Message: view -> main frame
    NOTE_OPTIONS_CHANGED = 11,    // Message: application -> views, thumbnails, bookmarks pane
    NOTE_LANGUAGE_CHANGED = 12,   // Message: application -> frames, toolbar, navigation pane
    // 13 is not used.
    NOTE_HIGHLIGHT_ADDED = 14,    // AnnotationMsg: document settings -> view
    NOTE_BOOKMARK_REMOVED = 15,   // BookmarkMsg: document settings (no receiver acts on it)
    NOTE_HIGHLIGHT_REMOVED = 16,  // AnnotationMsg: document settings -> view
    NOTE_BOOKMARK_CHOSEN = 17,    // BookmarkMsg: bookmarks pane -> view
    NOTE_VIEW_READY = 18,         // DocumentMsg: view -> thumbnails view
    NOTE_SOURCE_GONE = 19,        // Message: DjVuSource destructor -> application (any thread)
    NOTE_KEY_STATE = 20,          // KeyStateMsg: application -> views
    NOTE_DICTIONARIES_CHANGED = 21 // Message: application -> main frame
};
// clang-format on

/// A notification: a code followed by code-specific fields (the derived records below).
struct Message
{
    explicit Message(std::uint32_t c) : code(c) {}
    std::uint32_t code;
};

/// NOTE_PAGE_READY, NOTE_THUMBNAIL_CHOSEN, NOTE_PAGE_CHANGED.
struct PageMsg : Message
{
    PageMsg(std::uint32_t c, int p, int n = 1) : Message(c), page(p), count(n) {}
    int page;
    /// The pages from page on that the message is about: more than one when an information
    /// job read a block of pages.
    int count;
};

/// NOTE_LINK_CHOSEN: the link text in UTF-8.
struct LinkMsg : Message
{
    LinkMsg(std::uint32_t c, std::string l) : Message(c), link(std::move(l)) {}
    std::string link;
};

/// NOTE_MATCH_CHOSEN: a match as text positions of its page.
struct MatchMsg : Message
{
    MatchMsg(std::uint32_t c, int p, int start, int end)
        : Message(c), page(p), selStart(start), selEnd(end)
    {
    }
    int page;
    int selStart;
    int selEnd;
};

/// NOTE_ROTATION_CHANGED: the view's rotation in quarter turns.
struct RotateMsg : Message
{
    RotateMsg(std::uint32_t c, int r) : Message(c), rotate(r) {}
    int rotate;
};

/// NOTE_HIGHLIGHT_ADDED, NOTE_HIGHLIGHT_REMOVED: the stored annotation and its page.
struct AnnotationMsg : Message
{
    AnnotationMsg(std::uint32_t c, Annotation* a, int p) : Message(c), anno(a), page(p) {}
    Annotation* anno;
    int page;
};

/// NOTE_BOOKMARK_REMOVED, NOTE_BOOKMARK_CHOSEN.
struct BookmarkMsg : Message
{
    BookmarkMsg(std::uint32_t c, const Bookmark* b) : Message(c), bookmark(b) {}
    const Bookmark* bookmark;
};

/// NOTE_VIEW_READY: the view's document (receivers ignore it).
struct DocumentMsg : Message
{
    DocumentMsg(std::uint32_t c, void* d) : Message(c), document(d) {}
    void* document;
};

/// NOTE_KEY_STATE: virtual key kShiftKey or kControlKey went down or up.
struct KeyStateMsg : Message
{
    /// The virtual key numbers the message carries.
    static constexpr int kShiftKey = 16;
    static constexpr int kControlKey = 17;

    KeyStateMsg(std::uint32_t c, int k, bool d) : Message(c), key(k), down(d) {}
    int key;
    bool down;
};
