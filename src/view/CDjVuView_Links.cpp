// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's links and user highlights: what is under the pointer, the hover with its
// tip, status text and cursor, drawing them over their pages, and following links.
#include "AnnotationPainter.h"
#include "CDjVuView.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "IApplication.h"
#include "IViewHost.h"
#include "LinkTarget.h"
#include "PathIdentity.h"
#include "StringIds.h"
#include "StringTable.h"
#include "TextEncoding.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMessageBox>
#include <QToolTip>
#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace {

/// The number that text is, all of it decimal digits; none otherwise. A number beyond what
/// fits counts as the largest (a page past the end is the last page anyway).
std::optional<long long> DecimalNumber(std::string_view text)
{
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return std::numeric_limits<int>::max();
    return std::min<long long>(value, std::numeric_limits<int>::max());
}

/// The user's highlights on page of source's document, none when it has none.
const std::list<Annotation>* UserHighlightsOf(const DjVuSource* source, int page)
{
    const DocumentSettings* settings = source ? source->GetSettings() : nullptr;
    if (!settings)
        return nullptr;
    const auto it = settings->pageSettings.find(page);
    return it == settings->pageSettings.end() ? nullptr : &it->second.annotations;
}

/// The tip of a record: its comment, else its url. Where no status bar shows the url (the
/// full-screen view), a comment is followed by the web or mail address a click opens.
QString TipText(const Annotation& annotation, bool withAddress)
{
    if (annotation.comment.empty())
        return UTF8ToWide(annotation.url);
    QString tip = UTF8ToWide(annotation.comment);
    const QString url = UTF8ToWide(annotation.url);
    if (withAddress && WebAddress(url))
        tip += u'\n' + url;
    return tip;
}

/// A tip of document text: shown as it is (never as rich text, which could load images or
/// files), on as many lines as it has, none of them wrapped. The tip label wraps rich text at a
/// quarter of its usual width unless the paragraph keeps its white space.
QString PlainTip(const QString& text)
{
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

void ShowLinkFailure(const QString& link, QWidget* parent)
{
    // The text comes from the document: shown as it is, never as rich text.
    QMessageBox box(QMessageBox::NoIcon, LoadString(IDS_APP_TITLE),
                    LoadString(IDS_CANNOT_OPEN) + link, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

AnnotationHit CDjVuView::HitTestAnnotation(Point point) const
{
    const Size client = GetClientSize();
    if (m_pages.empty() || !Rect{0, 0, client.cx, client.cy}.Contains(point))
        return {};
    const int page = GetPageFromImagePoint(point);
    if (page < 0)
        return {};
    const Point scroll = GetScrollPosition();
    const Point at{point.x + scroll.x, point.y + scroll.y};
    const auto hits = [&](const Annotation& annotation) {
        return PageToScreenCoords(page, annotation.bounds, true).Contains(at) &&
               std::any_of(annotation.rects.begin(), annotation.rects.end(), [&](const Rect& r) {
                   return PageToScreenCoords(page, r, true).Contains(at);
               });
    };
    if (const std::list<Annotation>* highlights = UserHighlightsOf(m_source.get(), page)) {
        for (const Annotation& highlight : *highlights) {
            if (hits(highlight))
                return {&highlight, page, true};
        }
    }
    for (const Annotation& link : GetPage(page).info.links) {
        if (hits(link))
            return {&link, page, false};
    }
    return {};
}

void CDjVuView::UpdateHover(Point point)
{
    const std::optional<AnnotationHit> left = m_hover.Replace(HitTestAnnotation(point));
    if (left) {
        const AnnotationHit& hovered = m_hover.Hovered();
        if (left->annotation) {
            QToolTip::hideText();
            InvalidateAnnotation(*left->annotation, left->page);
        }
        if (hovered.annotation)
            InvalidateAnnotation(*hovered.annotation, hovered.page);
        if (m_kind == NormalView && m_host)
            m_host->SetStatusMessage(hovered.annotation ? UTF8ToWide(hovered.annotation->url)
                                                        : QString());
    }
    UpdateCursor(point);
}

void CDjVuView::InvalidateAnnotation(const Annotation& annotation, int page)
{
    const Rect bounds = PageToScreenCoords(page, annotation.bounds, true);
    const std::vector<int> shown = PagesInArea(bounds);
    if (std::find(shown.begin(), shown.end(), page) == shown.end())
        return;
    const Point scroll = GetScrollPosition();
    viewport()->update(bounds.Translated(-scroll.x, -scroll.y).ToQRect());
}

void CDjVuView::ForgetAnnotation(const Annotation* annotation)
{
    if (m_hover.Pressed() == annotation)
        m_hover.EndPress();
    if (!m_hover.IsHovered(annotation))
        return;
    const AnnotationHit left = m_hover.Hovered();
    m_hover.Replace({});
    QToolTip::hideText();
    InvalidateAnnotation(*left.annotation, left.page);
    if (m_kind == NormalView && m_host)
        m_host->SetStatusMessage(QString());
}

void CDjVuView::RefreshHover()
{
    if (!m_initialised || m_mouse.drag != DragKind::None || IsAutoScrolling())
        return;
    // The pointer stays where it was in the client area while the document moves under it.
    UpdateHover(m_hover.Pointer().value_or(Point{-1, -1}));
}

bool CDjVuView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const AnnotationHit& hit = m_hover.Hovered();
        const Size client = GetClientSize();
        const Point at{help->pos().x(), help->pos().y()};
        const QString tip = hit.annotation && Rect{0, 0, client.cx, client.cy}.Contains(at)
                                ? TipText(*hit.annotation, m_kind != NormalView)
                                : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const Point scroll = GetScrollPosition();
        const Rect bounds = PageToScreenCoords(hit.page, hit.annotation->bounds, true)
                                .Translated(-scroll.x, -scroll.y);
        QToolTip::showText(help->globalPos(), PlainTip(tip), viewport(), bounds.ToQRect());
        return true;
    }
    // Leaving the window (also for one that came over it) ends the hover, except into the page
    // context menu.
    if (event->type() == QEvent::Leave && !m_hover.IsLeaveSuspended()) {
        m_hover.PointerLeft();
        UpdateHover({-1, -1});
    }
    return CMyScrollView::viewportEvent(event);
}

void CDjVuView::showEvent(QShowEvent* event)
{
    CMyScrollView::showEvent(event);
    // Qt asks the top-level window whether tips may show while it is not active.
    window()->setAttribute(Qt::WA_AlwaysShowToolTips);
}

void CDjVuView::DrawAnnotation(QPainter& dc, const Annotation& annotation, int page, bool hovered)
{
    std::vector<Rect> rects;
    rects.reserve(annotation.rects.size());
    for (const Rect& rect : annotation.rects)
        rects.push_back(PageToScreenCoords(page, rect, true));
    const bool showAll = m_mouse.shiftDown && hasFocus();
    PaintAnnotation(dc, {.bounds = PageToScreenCoords(page, annotation.bounds, true),
                         .rects = rects,
                         .borderType = annotation.borderType,
                         .borderColor = annotation.borderColor,
                         .fillType = annotation.fillType,
                         .fillColor = annotation.fillColor,
                         .transparency = annotation.transparency,
                         .showBorder = hovered || showAll || !annotation.hideInactive,
                         .showAll = showAll});
}

void CDjVuView::DrawAnnotations(QPainter& dc, int page)
{
    for (const Annotation& link : GetPage(page).info.links)
        DrawAnnotation(dc, link, page, m_hover.IsHovered(&link));
    if (const std::list<Annotation>* highlights = UserHighlightsOf(m_source.get(), page)) {
        for (const Annotation& highlight : *highlights)
            DrawAnnotation(dc, highlight, page, m_hover.IsHovered(&highlight));
    }
}

void CDjVuView::FollowLink(const std::string& link, int flags)
{
    try {
        FollowLinkText(link, flags);
    } catch (...) {
        // A fault of our own code while following: the report lets the user end the program.
        if (IApplication* application = GetApplication())
            application->ReportFatalError();
    }
}

void CDjVuView::FollowLinkText(const std::string& link, int flags)
{
    if (link.empty() || m_pages.empty() || !m_source)
        return;
    if (link.front() == '#') {
        const std::string_view target = std::string_view(link).substr(1);
        if (!target.empty() && (target.front() == '+' || target.front() == '-')) {
            if (const std::optional<long long> step = DecimalNumber(target.substr(1))) {
                const long long current = GetCurrentPage();
                GoToLinkPage(target.front() == '+' ? current + *step : current - *step, flags);
                return;
            }
        }
        // Pages count from 1 in links.
        if (const std::optional<long long> number = DecimalNumber(target)) {
            GoToLinkPage(*number - 1, flags);
            return;
        }
        const int page = m_source->PageFromId(std::string(target));
        if (page >= 0)
            GoToLinkPage(page, flags);
        return;
    }
    if (const int page = m_source->PageFromId(link); page >= 0) {
        GoToLinkPage(page, flags);
        return;
    }

    const QString fileName = m_source->GetFileName();
    const LinkTarget target = ResolveLinkTarget(link, QFileInfo(fileName).absolutePath());
    switch (target.kind) {
    case LinkTarget::Kind::DjVuFile:
        if (IsSameFile(target.path, fileName)) {
            // A link to this very document leads to its target here.
            FollowLinkText(WideToUTF8(target.fragment), flags);
        } else if (CDjVuView* owner = LeaveFullScreen()) {
            // Another document is shown in the main window: the normal view records.
            owner->FollowLinkText(link, flags);
        } else if (m_host) {
            if (flags & HistoryBefore)
                m_host->AddToHistory(this, false);
            m_host->OpenLinkedDocument(target.path, target.fragment, (flags & HistoryAfter) != 0);
        }
        return;
    case LinkTarget::Kind::WebAddress:
        if (QDesktopServices::openUrl(target.url))
            return;
        break;
    case LinkTarget::Kind::Refused:
        break;
    }
    ShowLinkFailure(UTF8ToWide(link), this);
}

void CDjVuView::GoToLinkPage(long long page, int flags)
{
    const int target = static_cast<int>(std::clamp<long long>(page, 0, GetPageCount() - 1));
    if (m_host && (flags & HistoryBefore))
        m_host->AddToHistory(this, false);
    GoToPage(target, kNoWait, true);
    if (m_host && (flags & HistoryAfter))
        m_host->AddPageToHistory(this, target);
}
