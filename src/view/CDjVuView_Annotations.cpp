// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's user highlights and bookmarks: creating, editing and deleting highlights,
// making bookmarks of the selection, a highlight or the view's position, and what the view
// does when the document's highlights change.
#include "AppSettings.h"
#include "CAnnotationDlg.h"
#include "CBookmarkDlg.h"
#include "CDjVuView.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "IViewHost.h"
#include "Notification.h"
#include "StringIds.h"
#include "StringTable.h"
#include "TextEncoding.h"
#include "UserMarks.h"

#include <QMessageBox>
#include <QMetaObject>
#include <algorithm>

namespace {

/// Gives to the look of from (its types, colours, hideInactive and transparency).
void CopyLook(const Annotation& from, Annotation& to)
{
    // The comment, rects and bounds of the target stay as they are, which lets OnEditHighlight put
    // a new look on a stored highlight in place.
    to.hideInactive = from.hideInactive;
    to.borderType = from.borderType;
    to.borderColor = from.borderColor;
    to.fillType = from.fillType;
    to.fillColor = from.fillColor;
    to.transparency = from.transparency;
}

/// The look of annotation without its comment, places and link: what the default keeps.
Annotation LookOf(const Annotation& annotation)
{
    // Starting from a default Annotation keeps the comment of one highlight out of the template
    // offered for the next.
    Annotation look;
    CopyLook(annotation, look);
    return look;
}

/// A position bookmark to the top-left corner (xmin, ymax) of rect on page, shown with margin.
Bookmark BookmarkAt(int page, const Rect& rect)
{
    Bookmark bookmark;
    bookmark.type = Bookmark::View;
    bookmark.page = page;
    // In page coordinates y grows upwards, so the upper edge is the larger y, held in bottom. A
    // rect with left 100, top 200, right 300 and bottom 500 gives the offset (100, 500).
    bookmark.offset = {rect.left, rect.bottom};
    bookmark.margin = true;
    return bookmark;
}

} // namespace

// The result says whether the id belongs to this group, not whether anything happened: the
// handlers check their own preconditions and may return without effect.
bool CDjVuView::OnAnnotationCommand(int id)
{
    switch (id) {
    case ID_HIGHLIGHT_SELECTION:
    case ID_HIGHLIGHT_TEXT:
        OnHighlightSelection();
        return true;
    case ID_ANNOTATION_EDIT:
        OnEditHighlight();
        return true;
    case ID_ANNOTATION_DELETE:
        OnDeleteHighlight();
        return true;
    case ID_ADD_BOOKMARK:
        OnAddBookmark();
        return true;
    default:
        return false;
    }
}

bool CDjVuView::OnUpdateAnnotationCommand(int id, CommandState& state)
{
    switch (id) {
    case ID_HIGHLIGHT_SELECTION:
    case ID_HIGHLIGHT_TEXT:
        // Must agree with the guard at the start of OnHighlightSelection, or the command would be
        // enabled and do nothing.
        state.enabled = m_textSelected || !m_rectSelection.IsEmpty();
        return true;
    case ID_ANNOTATION_EDIT:
    case ID_ANNOTATION_DELETE:
        state.enabled = m_contextHighlight.annotation != nullptr;
        return true;
    case ID_ADD_BOOKMARK:
        // The state is left untouched: with no selection and no highlight, MakeBookmark still has
        // the view's position to fall back on.
        return true;
    default:
        return false;
    }
}

// The cast is unchecked, so this must be called only with messages that really are AnnotationMsg.
// Changes without a highlight or with a page outside the document are ignored.
void CDjVuView::OnHighlightChanged(const Message* message)
{
    const auto* change = static_cast<const AnnotationMsg*>(message);
    if (!change->anno || change->page < 0 || change->page >= GetPageCount())
        return;
    if (message->code == NOTE_HIGHLIGHT_REMOVED) {
        // The record goes once the notification is over: nothing may point to it then.
        if (m_contextHighlight.annotation == change->anno)
            m_contextHighlight = {};
        ForgetAnnotation(change->anno);
    }
    // Reads the record even when it is being removed, so the notification has to be sent while the
    // record still exists.
    InvalidateAnnotation(*change->anno, change->page);
    // What lies under the pointer is known once the change is done.
    QMetaObject::invokeMethod(
        this, [this] { RefreshHover(); }, Qt::QueuedConnection);
}

// Looks the remembered highlight up again among the stored ones. The remembered pointer is
// compared by address and not dereferenced, so a stale one yields null instead of a read of freed
// memory. Null also results without a source, settings or an entry for the page.
Annotation* CDjVuView::FindContextHighlight() const
{
    DocumentSettings* settings = m_source ? m_source->GetSettings() : nullptr;
    if (!settings || !m_contextHighlight.annotation)
        return nullptr;
    const auto page = settings->pageSettings.find(m_contextHighlight.page);
    if (page == settings->pageSettings.end())
        return nullptr;
    for (Annotation& annotation : page->second.annotations) {
        if (&annotation == m_contextHighlight.annotation)
            return &annotation;
    }
    return nullptr;
}

void CDjVuView::OnHighlightSelection()
{
    DocumentSettings* settings = m_source ? m_source->GetSettings() : nullptr;
    if (!settings || (!m_textSelected && m_rectSelection.IsEmpty()))
        return;
    AppSettings& app = GetAppSettings();
    CAnnotationDlg dialog(LoadString(IDS_CREATE_HIGHLIGHT), LookOf(app.annoTemplate), true, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Annotation chosen = dialog.GetAnnotation();
    // The accepted look becomes the default for the next highlight; LookOf drops the comment typed
    // for this one.
    app.annoTemplate = LookOf(chosen);

    // The first highlight made, for the bookmark.
    const Annotation* first = nullptr;
    int firstPage = -1;
    // Stores one highlight with its own copy of the chosen look and comment. The bounds are
    // recomputed after the rects are set, because MakeHighlightBookmark takes its position from
    // them.
    const auto add = [&](std::vector<Rect> rects, int page) {
        Annotation highlight = chosen;
        highlight.rects = std::move(rects);
        highlight.UpdateBounds();
        const Annotation* stored = settings->AddAnnotation(highlight, page);
        if (!first) {
            first = stored;
            firstPage = page;
        }
    };
    // A rectangle selection wins over selected text. Text running over pages 3 to 5 becomes three
    // highlights, one a page, and the bookmark goes to the one on page 3.
    if (!m_rectSelection.IsEmpty()) {
        add({m_rectSelection.rect}, m_rectSelection.page);
    } else {
        for (int page = 0; page < GetPageCount(); ++page) {
            const PageSelection& selection = GetPage(page).selection;
            if (selection.IsEmpty())
                continue;
            std::vector<Rect> rects;
            rects.reserve(selection.zones.size());
            for (const TextZone* zone : selection.zones)
                rects.push_back(zone->rect);
            add(std::move(rects), page);
        }
    }
    ClearSelection();
    if (first && dialog.IsBookmarkOpen()) {
        Bookmark bookmark = MakeHighlightBookmark(*first, firstPage);
        bookmark.title = WideToUTF8(dialog.GetBookmarkTitle());
        AppendBookmark(std::move(bookmark));
    }
    // Saved once, after the highlights and the optional bookmark are in place, so one write covers
    // both.
    SaveDocumentRecord(m_source.get());
}

void CDjVuView::OnEditHighlight()
{
    Annotation* highlight = FindContextHighlight();
    if (!highlight)
        return;
    // Copied before the dialog runs, since OnHighlightChanged may reset m_contextHighlight while
    // its event loop is active.
    const int page = m_contextHighlight.page;
    CAnnotationDlg dialog(LoadString(IDS_EDIT_HIGHLIGHT), *highlight, false, this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The highlight may have gone while the dialog was open.
    highlight = FindContextHighlight();
    if (!accepted || !highlight)
        return;
    Annotation chosen = dialog.GetAnnotation();
    GetAppSettings().annoTemplate = LookOf(chosen);
    // Only the look and the comment are written back, so the highlight keeps its place on the
    // page.
    CopyLook(chosen, *highlight);
    highlight->comment = std::move(chosen.comment);
    InvalidateAnnotation(*highlight, page);
    SaveDocumentRecord(m_source.get());
}

void CDjVuView::OnDeleteHighlight()
{
    DocumentSettings* settings = m_source ? m_source->GetSettings() : nullptr;
    if (!settings || !FindContextHighlight())
        return;
    QMessageBox box(QMessageBox::Warning, LoadString(IDS_APP_TITLE),
                    LoadString(IDS_DELETE_HIGHLIGHT), QMessageBox::Yes | QMessageBox::No, this);
    // Pressing Enter straight away keeps the highlight.
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    // Every view of the document lets go of the record while it is being removed.
    const Annotation* highlight = FindContextHighlight();
    if (highlight && settings->DeleteAnnotation(highlight, m_contextHighlight.page))
        SaveDocumentRecord(m_source.get());
}

Bookmark CDjVuView::MakeHighlightBookmark(const Annotation& highlight, int page)
{
    Bookmark bookmark = BookmarkAt(page, highlight.bounds);
    bookmark.title = WideToUTF8(MakeBookmarkTitle(UTF8ToWide(highlight.comment)));
    return bookmark;
}

// Tries the rectangle, the selected text, the highlight under the context menu and then the view's
// position. OnAddBookmark picks its caption in the same order, so the two must change together.
// Bookmarks of a rectangle or a position get no title here.
Bookmark CDjVuView::MakeBookmark()
{
    if (!m_rectSelection.IsEmpty())
        return BookmarkAt(m_rectSelection.page, m_rectSelection.rect);
    if (m_textSelected) {
        for (int page = 0; page < GetPageCount(); ++page) {
            const PageSelection& selection = GetPage(page).selection;
            if (selection.IsEmpty())
                continue;
            Bookmark bookmark = BookmarkAt(page, selection.zones.front()->rect);
            bookmark.title = WideToUTF8(MakeBookmarkTitle(GetText(true, 200)));
            return bookmark;
        }
    }
    // Goes through the remembered pointer directly, relying on OnHighlightChanged to clear it when
    // the highlight is removed.
    if (m_contextHighlight.annotation)
        return MakeHighlightBookmark(*m_contextHighlight.annotation, m_contextHighlight.page);
    const ViewPosition position = GetCurrentPosition();
    Bookmark bookmark;
    bookmark.type = Bookmark::View;
    bookmark.page = position.page;
    bookmark.offset = position.offset;
    // The offset is where the view already stands, not the corner of something to be shown with
    // space around it.
    bookmark.margin = false;
    return bookmark;
}

void CDjVuView::OnAddBookmark()
{
    if (!m_source || !m_source->GetSettings())
        return;
    const bool selected = m_textSelected || !m_rectSelection.IsEmpty();
    const int caption = selected                        ? IDS_SELECTION_BOOKMARK
                        : m_contextHighlight.annotation ? IDS_HIGHLIGHT_BOOKMARK
                                                        : IDS_POSITION_BOOKMARK;
    // Built before the dialog opens, so the target is fixed even if the selection or the view
    // changes meanwhile. Its title is only a suggestion, replaced by what the user enters.
    Bookmark bookmark = MakeBookmark();
    CBookmarkDlg dialog(LoadString(caption), UTF8ToWide(bookmark.title), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    bookmark.title = WideToUTF8(dialog.GetText());
    AppendBookmark(std::move(bookmark));
    SaveDocumentRecord(m_source.get());
}

// Callers must have checked that the source and its settings exist, and they save the record
// themselves afterwards.
void CDjVuView::AppendBookmark(Bookmark bookmark)
{
    DocumentSettings* settings = m_source->GetSettings();
    settings->bookmarks.push_back(std::move(bookmark));
    // The host is given the address of the stored element; the parameter has been moved from and
    // ends with this call.
    if (m_host)
        m_host->ShowUserBookmark(&settings->bookmarks.back());
}
