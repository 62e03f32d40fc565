// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's find: find next, find all in slices, choosing a search result, and placing a
// match in sight clear of the find dialog.
#include "Beep.h"
#include "CDjVuView.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "IFindDialog.h"
#include "ISearchResults.h"
#include "IViewHost.h"
#include "MatchPlacement.h"
#include "StringIds.h"
#include "StringTable.h"
#include "TextFormat.h"
#include "TextSearch.h"
#include "WaitCursor.h"

#include <QElapsedTimer>
#include <algorithm>

namespace {

// A slice of find all ends after the page that takes it past this time.
constexpr qint64 kSliceMilliseconds = 10;
// How long going to a match's page waits for the page's bitmap.
constexpr int kMatchPageWait = 1000;

/// A match found during one slice of find all.
struct FoundMatch
{
    // Cut while the page is being searched, because FindAllSlice drops the page's text before it
    // hands over the results.
    QString excerpt;
    int page;
    TextMatch match;
};

} // namespace

bool CDjVuView::OnFindCommand(int id)
{
    switch (id) {
    case ID_FIND_NEXT:
        OnFindNext();
        return true;
    case ID_FIND_ALL:
        OnFindAll();
        return true;
    default:
        return false;
    }
}

// Returns the text to search, or an empty string when there is none. infoRead is set but not
// cleared here, so a caller can pass the same flag for many pages and learn at the end whether a
// new layout is due.
std::string CDjVuView::SearchText(int page, bool& infoRead)
{
    const ViewPage& record = GetPage(page);
    // The page's info comes first, since hasText is read from it below. record is a reference and
    // sees what ReadPageInfo stores; a failed read leaves infoRead as it was.
    if (!record.info.infoLoaded) {
        ReadPageInfo(page);
        infoRead = infoRead || record.info.infoLoaded;
    }
    if (record.info.textLoaded)
        return record.info.text ? record.info.text->text : std::string();
    // Pages nobody selects on are searched in their text alone, without building their zones.
    return record.info.hasText ? m_source->GetPageString(page) : std::string();
}

// Joins the zones in page coordinates and converts the union to the coordinates of the scrolled
// document, so results compare directly with GetScrollPosition. Without zones, or with empty ones,
// the result is an empty Rect.
Rect CDjVuView::MatchBounds(int page, const std::vector<const TextZone*>& zones) const
{
    Rect bounds;
    for (const TextZone* zone : zones)
        bounds = bounds.United(zone->rect);
    return bounds.IsEmpty() ? Rect{} : PageToScreenCoords(page, bounds, true);
}

bool CDjVuView::AcceptMatch(int page, const TextMatch& match, bool onStartPage, bool& infoRead)
{
    // The call stands left of the || on purpose: the other way round, a flag already set would
    // skip loading the text.
    infoRead = LoadPageText(page) || infoRead;
    const ViewPage& record = GetPage(page);
    if (!record.info.text)
        return false;
    // A match without zones cannot be shown or selected.
    const std::vector<const TextZone*> zones = FindZones(*record.info.text, match.start, match.end);
    if (zones.empty())
        return false;
    // Without a selection, the search starts at the top of what is in view. Scrolled to y 500, a
    // match with top 480 is passed over and one with top 500 is taken.
    return !onStartPage || MatchBounds(page, zones).top >= GetScrollPosition().y;
}

void CDjVuView::RedoLayout()
{
    m_layoutDirty = false;
    UpdateLayout(0);
    viewport()->update();
}

// Returns nothing when there is no find dialog or nothing to look for. A returned needle implies
// that m_host is set, which is why OnFindNext and OnFindAll use it unchecked.
std::optional<std::string> CDjVuView::StartSearch(bool& matchCase)
{
    IFindDialog* dialog = m_host ? m_host->GetFindDialog() : nullptr;
    if (!dialog)
        return std::nullopt;
    // A new search ends the find all in progress, here or in another view.
    dialog->CancelFindAll();
    matchCase = dialog->IsMatchCase();
    std::string needle = SearchNeedle(dialog->GetFindText(), matchCase);
    if (needle.empty()) {
        Beep();
        return std::nullopt;
    }
    return needle;
}

void CDjVuView::OnFindNext()
{
    bool matchCase = false;
    const std::optional<std::string> needle = StartSearch(matchCase);
    if (!needle)
        return;
    const WaitCursor wait;

    // On after the first selection in page order, or from the start of the current page.
    int startPage = GetCurrentPage();
    int from = 0;
    const auto selected = std::find_if(m_pages.begin(), m_pages.end(),
                                       [](const ViewPage& p) { return !p.selection.IsEmpty(); });
    const bool fromSelection = selected != m_pages.end();
    if (fromSelection) {
        startPage = static_cast<int>(selected - m_pages.begin());
        // Going on from the end of the selection makes repeated calls advance, since a found match
        // becomes the selection.
        from = selected->selection.end;
    }

    bool infoRead = false;
    // Runs to the last page and does not wrap round to the first. A negative current page counts
    // as page 0.
    for (int page = std::max(startPage, 0); page < GetPageCount(); ++page) {
        const std::string text = SearchText(page, infoRead);
        if (text.empty())
            continue;
        const SearchableText searchable(text, matchCase);
        const bool onStartPage = page == startPage && !fromSelection;
        // The start offset applies to the first page alone. The next try begins at the end of the
        // refused match, so matches do not overlap: "aa" in "aaaa" is tried at 0 and 2, not at 1.
        for (std::optional<TextMatch> match =
                 searchable.Find(*needle, page == startPage ? from : 0);
             match; match = searchable.Find(*needle, match->end)) {
            if (!AcceptMatch(page, *match, onStartPage, infoRead))
                continue;
            if (infoRead || m_layoutDirty)
                RedoLayout();
            // The old selection goes only once a match is accepted, so a search that finds nothing
            // leaves it in place.
            ClearSelection();
            bool changed = false;
            SelectTextRange(page, match->start, match->end, changed);
            if (changed)
                RedoLayout();
            const std::vector<const TextZone*> zones = GetPage(page).selection.zones;
            if (!IsMatchVisible(page, zones))
                EnsureVisible(page, zones);
            m_host->ShowIdleStatus();
            return;
        }
    }
    // Page sizes learnt on the way count even when nothing was found.
    if (infoRead)
        RedoLayout();
    m_host->ShowStatusNotice(LoadString(IDS_NOT_FOUND));
    Beep();
}

void CDjVuView::OnFindAll()
{
    bool matchCase = false;
    std::optional<std::string> needle = StartSearch(matchCase);
    if (!needle)
        return;
    m_findAll.emplace();
    m_findAll->needle = std::move(*needle);
    m_findAll->matchCase = matchCase;
    m_host->GetFindDialog()->BeginFindAll([this] { EndFindAll(false); });
    // With a zero interval the event loop runs between slices, so the window stays responsive and
    // the dialog can cancel.
    m_findAll->timer.start(0, this);
}

void CDjVuView::FindAllSlice()
{
    if (!m_findAll)
        return;
    QElapsedTimer clock;
    clock.start();
    const QString progress = LoadString(IDS_FIND_PROGRESS);
    IFindDialog* dialog = m_host ? m_host->GetFindDialog() : nullptr;
    std::vector<FoundMatch> found;
    // At least one page is searched in a call, however long it takes. The continue for an empty
    // page jumps to the loop's condition, so runs of empty pages respect the time limit too.
    do {
        const int page = m_findAll->nextPage++;
        // The first replacement fills in the page number counted from one, the second the page
        // count: index 4 of 120 pages shows 5 and 120.
        if (dialog)
            dialog->SetProgressText(
                ReplaceConversion(ReplaceConversion(progress, QString::number(page + 1)),
                                  QString::number(GetPageCount())));
        const std::string text = SearchText(page, m_findAll->layoutChanged);
        if (text.empty())
            continue;
        const SearchableText searchable(text, m_findAll->matchCase);
        for (const TextMatch& match : searchable.FindAll(m_findAll->needle))
            found.push_back({MatchExcerpt(text, match.start, match.end), page, match});
    } while (m_findAll->nextPage < GetPageCount() && clock.elapsed() < kSliceMilliseconds);

    if (!found.empty()) {
        // The first matches of the run empty the list of the search before.
        const bool first = m_findAll->found == 0;
        // Added after first was read from it. A run without matches does not get here and leaves
        // the previous results listed.
        m_findAll->found += static_cast<int>(found.size());
        if (ISearchResults* results = m_host ? m_host->GetOrCreateSearchResults(first) : nullptr) {
            if (first)
                results->ClearResults();
            for (const FoundMatch& f : found)
                results->AddResult(f.excerpt, f.page, f.match.start, f.match.end);
        }
    }
    // Checked again because the calls to the host and the dialog may have ended the search.
    if (m_findAll && m_findAll->nextPage >= GetPageCount())
        EndFindAll(true);
}

void CDjVuView::EndFindAll(bool completed)
{
    if (!m_findAll)
        return;
    const int found = m_findAll->found;
    const bool layoutChanged = m_findAll->layoutChanged;
    // The state is dropped before the dialog is told, so a call coming back here returns at the
    // guard above. What is needed later was copied first.
    m_findAll.reset();
    IFindDialog* dialog = m_host ? m_host->GetFindDialog() : nullptr;
    if (dialog)
        dialog->EndFindAll();
    if (layoutChanged) {
        // Cancelled, the view goes on at once; the layout timer catches up.
        if (completed)
            RedoLayout();
        else
            ScheduleLayout();
    }
    if (!m_host)
        return;
    if (completed && found == 0) {
        m_host->ShowStatusNotice(LoadString(IDS_NOT_FOUND));
        Beep();
        return;
    }
    m_host->ShowStatusNotice(
        ReplaceConversion(LoadString(IDS_MATCH_COUNT), QString::number(found)));
    // After a cancelled or fruitless search the dialog stays open for another try.
    if (completed && dialog)
        dialog->HideDialog();
}

void CDjVuView::SelectSearchResult(int page, int start, int end)
{
    if (page < 0 || page >= GetPageCount())
        return;
    // History is recorded before and after the jump, so that both the place left and the match can
    // be returned to.
    if (m_host)
        m_host->AddToHistory(this, false);
    ClearSelection();
    bool changed = false;
    SelectTextRange(page, start, end, changed);
    if (changed)
        RedoLayout();
    const std::vector<const TextZone*> zones = GetPage(page).selection.zones;
    if (!IsMatchVisible(page, zones)) {
        const WaitCursor wait;
        EnsureVisible(page, zones);
    }
    if (m_host)
        m_host->AddToHistory(this, false);
}

bool CDjVuView::IsPageShown(int page) const
{
    if (IsContinuousLayout(m_layout) || page == m_currentPage)
        return true;
    // With page 4 current in a facing layout, page 5 is shown too if the spread has a second page.
    // For continuous layouts true does not mean the page is within the window; IsMatchVisible
    // tests that.
    return m_layout == Facing && page == m_currentPage + 1 &&
           SpreadHasSecondPage(m_currentPage, GetPageCount(), m_firstPageAlone);
}

// The result is relative to the viewport, not the scrolled document: IsMatchVisible shifts it by
// the scroll position before comparing.
std::optional<Rect> CDjVuView::FindDialogArea() const
{
    const IFindDialog* dialog = m_host ? m_host->GetFindDialog() : nullptr;
    if (!dialog || !dialog->IsDialogVisible())
        return std::nullopt;
    const QRect frame = dialog->GetFrameRect();
    return Rect::FromQRect(QRect(viewport()->mapFromGlobal(frame.topLeft()), frame.size()));
}

bool CDjVuView::IsMatchVisible(int page, const std::vector<const TextZone*>& zones) const
{
    if (!IsPageShown(page))
        return false;
    const Rect match = MatchBounds(page, zones);
    // A match without an area offers nothing to scroll to, so it counts as visible and the view
    // stays put.
    if (match.IsEmpty())
        return true;
    const Point scroll = GetScrollPosition();
    const Size client = GetClientSize();
    const Rect visible{scroll.x, scroll.y, scroll.x + client.cx, scroll.y + client.cy};
    // The match must lie wholly inside. Scrolled to y 1000 with a height of 600, a match reaching
    // down to 1610 does not count as visible.
    if (match.Intersected(visible) != match)
        return false;
    const std::optional<Rect> dialog = FindDialogArea();
    return !dialog || dialog->Translated(scroll.x, scroll.y).Intersected(match).IsEmpty();
}

void CDjVuView::EnsureVisible(int page, const std::vector<const TextZone*>& zones)
{
    if (page < 0 || page >= GetPageCount())
        return;
    // Has to come before the bounds are taken, as they depend on the page being laid out.
    if (!IsPageShown(page))
        GoToPage(page, kMatchPageWait);
    Rect match = MatchBounds(page, zones);
    if (match.IsEmpty())
        return;
    const Size client = GetClientSize();
    if (IsContinuousLayout(m_layout)) {
        // The pages around the match get their sizes before the match is placed among them.
        EnsurePagesSized(std::max(0, match.top - client.cy), match.bottom + client.cy);
        // Sizing the pages above may have moved the match, so its earlier bounds no longer hold.
        match = MatchBounds(page, zones);
    }
    const Point scroll = GetScrollPosition();
    const ViewPage& record = GetPage(page);
    const Point target = PlaceMatch({
        .match = match,
        .visible = {scroll.x, scroll.y, scroll.x + client.cx, scroll.y + client.cy},
        .cell = record.cell,
        .page = {std::min(record.displaySize.cx, client.cx),
                 std::min(record.displaySize.cy, client.cy)},
        .documentHeight = m_documentSize.cy,
        .dialog = FindDialogArea(),
    });
    ScrollToPosition(target);
    if (IsContinuousLayout(m_layout)) {
        UpdateVisiblePages();
        UpdateCurrentPage();
    }
    viewport()->update();
}
