// SPDX-License-Identifier: GPL-3.0-or-later
// Links and user highlights under the pointer: hit-testing, the hover with its status text,
// tip and cursor, the press that follows a link, and drawing them over the pages.
#include "AppSettings.h"
#include "CDjVuView.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "MouseTestSupport.h"
#include "Notification.h"
#include "TestSupport.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<test::HistoryRecorder::Call>;

/// The history recorder that also notes the status texts a view shows.
class StatusHost : public test::HistoryRecorder
{
public:
    void SetStatusMessage(const QString& text) override { messages.push_back(text); }
    std::vector<QString> messages;
};

/// The links of links.djvu, in its order.
enum LinkIndex
{
    kXorRect = 0,   // "#1", comment, border inverted, hidden while inactive
    kOval = 1,      // https, comment, red border always shown
    kPolygon = 2,   // https, comment, green fill
    kLine = 3,      // "#+1", no comment
    kTextNote = 4,  // no url, a comment
    kBorderless = 5 // mailto, comment, no border
};

class LinkHover : public test::MouseViewTest
{
protected:
    void SetUp() override
    {
        MouseViewTest::SetUp();
        m_host = &m_status;
    }

    void TearDown() override
    {
        // The settings record lives for the run: the test's highlights go with the test.
        if (DocumentSettings* settings = Settings()) {
            for (const Annotation* highlight : m_highlights)
                settings->DeleteAnnotation(highlight, 0);
        }
        MouseViewTest::TearDown();
    }

    /// links.djvu in a focused view that shows its page whole, rendered red, with its links
    /// loaded.
    CDjVuView& MakeLinksView()
    {
        OpenDocument("links.djvu");
        m_renderer = std::make_shared<test::FakeRenderer>();
        CDjVuView& view = MakeFocusedView(SinglePage, ZoomFitPage, {600, 800});
        EXPECT_TRUE(test::WaitUntil(
            [&view] { return view.GetPage(0).bitmap && view.GetPage(0).info.annotationsLoaded; }));
        return view;
    }

    const Annotation& Link(int index) const
    {
        return m_view->GetPage(0).info.links[static_cast<std::size_t>(index)];
    }

    /// A point of page 0 in page coordinates, in client coordinates.
    Point At(int x, int y) const
    {
        const Rect r = m_view->PageToScreenCoords(0, {x, y, x + 1, y + 1}, true);
        const Point scroll = m_view->GetScrollPosition();
        return {r.left - scroll.x, r.top - scroll.y};
    }

    /// The bounds of a record of page 0 on screen, client coordinates.
    Rect OnScreen(const Annotation& record) const
    {
        const Point scroll = m_view->GetScrollPosition();
        return m_view->PageToScreenCoords(0, record.bounds, true).Translated(-scroll.x, -scroll.y);
    }

    DocumentSettings* Settings() const
    {
        return m_document && m_document->GetSource() ? m_document->GetSource()->GetSettings()
                                                     : nullptr;
    }

    const Annotation* AddHighlight(const Rect& rect, const std::string& comment,
                                   const std::string& url = {})
    {
        Annotation highlight;
        highlight.rects = {rect};
        highlight.UpdateBounds();
        highlight.comment = comment;
        highlight.url = url;
        const Annotation* stored = Settings()->AddAnnotation(highlight, 0);
        m_highlights.push_back(stored);
        return stored;
    }

    /// The tip the view shows at point now; empty when none.
    QString TipAt(Point point)
    {
        QWidget* client = m_view->viewport();
        const QPoint local(point.x, point.y);
        QHelpEvent help(QEvent::ToolTip, local, client->mapToGlobal(local));
        QApplication::sendEvent(client, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    StatusHost m_status;
    std::vector<const Annotation*> m_highlights;
};

/// The tip of text: escaped, its lines kept and never wrapped.
QString Tip(const QString& text)
{
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

constexpr QRgb kRed = qRgb(200, 0, 0);
constexpr QRgb kInvertedRed = qRgb(55, 255, 255);

} // namespace

TEST_F(LinkHover, OvalsAndPolygonsAreHitAnywhereInTheirBoundsAndHighlightsComeFirst)
{
    CDjVuView& view = MakeLinksView();
    struct Case
    {
        Point point;
        const Annotation* record;
    };
    // Near the corners of the bounds, outside the ellipse and the triangle themselves.
    const Case links[] = {
        {At(355, 995), &Link(kOval)},    {At(545, 905), &Link(kOval)},
        {At(105, 795), &Link(kPolygon)}, {At(295, 795), &Link(kPolygon)},
        {At(150, 950), &Link(kXorRect)}, {At(700, 650), &Link(kTextNote)},
        {At(50, 50), nullptr},
    };
    for (const Case& c : links) {
        const AnnotationHit hit = view.HitTestAnnotation(c.point);
        EXPECT_EQ(hit.annotation, c.record) << &c - links;
        EXPECT_FALSE(hit.userHighlight) << &c - links;
    }
    EXPECT_EQ(view.HitTestAnnotation({-1, -1}).annotation, nullptr);
    EXPECT_EQ(view.HitTestAnnotation({view.GetClientSize().cx, 10}).annotation, nullptr);

    // A highlight over the left half of the rectangle link wins there.
    const Annotation* highlight = AddHighlight({100, 900, 150, 1000}, "mine");
    EXPECT_EQ(view.HitTestAnnotation(At(120, 950)), (AnnotationHit{highlight, 0, true}));
    EXPECT_EQ(view.HitTestAnnotation(At(180, 950)), (AnnotationHit{&Link(kXorRect), 0, false}));
}

TEST_F(LinkHover, TheHoverShowsTheUrlInTheStatusBarAndThePointingHand)
{
    CDjVuView& view = MakeLinksView();
    Move(At(450, 950));
    EXPECT_EQ(view.GetHover().annotation, &Link(kOval));
    EXPECT_EQ(m_status.messages, std::vector<QString>{QStringLiteral("https://example.org/oval")});
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);

    // Moving within the record changes nothing; onto a record without url: no hand.
    Move(At(460, 940));
    EXPECT_EQ(m_status.messages.size(), 1u);
    Move(At(700, 650));
    EXPECT_EQ(view.GetHover().annotation, &Link(kTextNote));
    EXPECT_EQ(m_status.messages.back(), QString());
    EXPECT_NE(view.viewport()->cursor().shape(), Qt::PointingHandCursor);

    // Leaving the window ends the hover and gives the status bar its idle text back.
    Move(At(150, 950));
    EXPECT_EQ(m_status.messages.back(), QStringLiteral("#1"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.viewport(), &leave);
    EXPECT_EQ(view.GetHover().annotation, nullptr);
    EXPECT_EQ(m_status.messages.back(), QString());
    EXPECT_NE(view.viewport()->cursor().shape(), Qt::PointingHandCursor);

    // So does the middle button's auto-scroll.
    view.SetZoom(ZoomCustom, 200);
    Move(At(150, 950));
    ASSERT_EQ(view.GetHover().annotation, &Link(kXorRect));
    Press(At(150, 950), Qt::MiddleButton);
    ASSERT_TRUE(view.IsAutoScrolling());
    EXPECT_EQ(view.GetHover().annotation, nullptr);
    view.EndAutoScroll();
}

TEST_F(LinkHover, OnlyTheNormalViewWritesTheStatusBar)
{
    OpenDocument("links.djvu");
    AppSettings& settings = GetAppSettings();
    settings.layout = SinglePage;
    settings.zoomType = ZoomFitPage;
    m_view = std::make_unique<CDjVuView>(m_document.get(), &m_application, m_host);
    ViewPreparation preparation;
    preparation.kind = CDjVuView::FullScreenView;
    preparation.layout = SinglePage;
    m_view->Prepare(preparation);
    m_view->resize(600, 800);
    m_view->show();
    m_view->OnInitialUpdate();
    ASSERT_TRUE(test::WaitUntil([this] { return m_view->GetPage(0).info.annotationsLoaded; }));
    Move(At(450, 950));
    EXPECT_EQ(m_view->GetHover().annotation, &Link(kOval));
    EXPECT_TRUE(m_status.messages.empty());

    // Without a status bar a comment's tip also names the web address a click opens.
    EXPECT_EQ(TipAt(At(450, 950)), Tip(QStringLiteral("oval with a red border, always visible\n"
                                                      "https://example.org/oval")));
    Move(At(150, 950));
    EXPECT_EQ(TipAt(At(150, 950)), Tip(QStringLiteral("rectangle with an xor border")));
}

TEST_F(LinkHover, TheTipIsTheCommentElseTheUrlShownAsPlainText)
{
    CDjVuView& view = MakeLinksView();
    AddHighlight({600, 200, 700, 300}, "<img src=\"/etc/x.png\"> <b>bold</b>\nnext line");
    AddHighlight({720, 200, 800, 300}, "", "");
    struct Case
    {
        Point point;
        const char* tip; // none: no tip
    };
    const Case cases[] = {
        {At(150, 950), "rectangle with an xor border"},
        {At(450, 610), "#+1"}, // the line's bounds, a link without comment
        {At(650, 250), "<img src=\"/etc/x.png\"> <b>bold</b>\nnext line"},
        {At(750, 250), nullptr},
        {At(50, 50), nullptr},
    };
    for (const Case& c : cases) {
        Move(c.point);
        // Another hover takes the tip away first.
        EXPECT_TRUE(test::WaitUntil([] { return !QToolTip::isVisible(); })) << &c - cases;
        const QString tip = TipAt(c.point);
        if (c.tip)
            EXPECT_EQ(tip, Tip(QString::fromUtf8(c.tip))) << &c - cases;
        else
            EXPECT_TRUE(tip.isEmpty()) << &c - cases;
    }
    // A line of the tip is never wrapped: the comment stays on one line.
    Move(At(150, 950));
    ASSERT_TRUE(test::WaitUntil([] { return !QToolTip::isVisible(); }));
    ASSERT_FALSE(TipAt(At(150, 950)).isEmpty());
    const QWidget* label = nullptr;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            label = widget;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing());
    EXPECT_TRUE(view.testAttribute(Qt::WA_WState_Visible));
    EXPECT_TRUE(view.window()->testAttribute(Qt::WA_AlwaysShowToolTips));
    QToolTip::hideText();
}

TEST_F(LinkHover, APressFollowsTheLinkOnlyIfTheReleaseIsOnItToo)
{
    m_host = &m_status;
    CDjVuView& view = MakeFocusedView(SinglePage, ZoomFitPage);
    ASSERT_TRUE(test::WaitUntil([&view] { return view.GetPage(0).info.annotationsLoaded; }));
    // book.djvu: a link to the next page at (400, 20)-(480, 60) of each page.
    const Point link = At(440, 40);
    const Point off = At(250, 350);

    Move(link);
    Press(link);
    EXPECT_EQ(view.GetDragKind(), DragKind::Link);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
    Move(off);
    Release(off);
    EXPECT_EQ(view.GetCurrentPage(), 0);
    EXPECT_TRUE(m_status.calls.empty());

    m_status.messages.clear();
    Move(link);
    Press(link);
    Move(At(445, 45));
    Release(At(445, 45));
    EXPECT_EQ(view.GetCurrentPage(), 1);
    EXPECT_EQ(m_status.calls, (Calls{{"view", 0}, {"page", 1}}));
    EXPECT_EQ(view.GetDragKind(), DragKind::None);
}

TEST_F(LinkHover, ShiftInTheFocusedViewFramesEveryLink)
{
    CDjVuView& view = MakeLinksView();
    const Rect xorRect = OnScreen(Link(kXorRect));
    const Rect oval = OnScreen(Link(kOval));
    const Rect borderless = OnScreen(Link(kBorderless));
    const auto edge = [](const Rect& r) { return QPoint(r.left, (r.top + r.bottom) / 2); };
    const auto inside = [](const Rect& r) { return QPoint(r.left + 3, (r.top + r.bottom) / 2); };
    const auto grab = [&view] { return view.viewport()->grab().toImage(); };

    // Only the border that is always shown, until a record is hovered.
    QImage image = grab();
    EXPECT_EQ(image.pixel(edge(xorRect)), kRed);
    EXPECT_EQ(image.pixel(edge(oval)), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(edge(borderless)), kRed);
    Move(At(150, 950));
    image = grab();
    EXPECT_EQ(image.pixel(edge(xorRect)), kInvertedRed);
    EXPECT_EQ(image.pixel(inside(xorRect)), kRed);
    Move(At(50, 50));

    Observable& application = m_application;
    application.Notify(KeyStateMsg(NOTE_KEY_STATE, KeyStateMsg::kShiftKey, true));
    image = grab();
    for (int index = 0; index < static_cast<int>(view.GetPage(0).info.links.size()); ++index)
        EXPECT_EQ(image.pixel(edge(OnScreen(Link(index)))), kInvertedRed) << index;
    EXPECT_EQ(image.pixel(inside(borderless)), kRed);

    // Shift held in a view without the focus frames nothing.
    view.clearFocus();
    ASSERT_TRUE(test::WaitUntil([&view] { return !view.hasFocus(); }));
    EXPECT_EQ(grab().pixel(edge(borderless)), kRed);
    application.Notify(KeyStateMsg(NOTE_KEY_STATE, KeyStateMsg::kShiftKey, false));
}
