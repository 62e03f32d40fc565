// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's selections: text positions, the selected and the whole text, copying text
// and rectangles, and selections that stay where they are through rotation and zoom.
#include "AppSettings.h"
#include "CDIB.h"
#include "CDjVuView.h"
#include "CommandIds.h"
#include "DevicePixels.h"
#include "DjVuSource.h"
#include "ModalWatcher.h"
#include "MouseTestSupport.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <functional>
#include <gtest/gtest.h>

namespace {

using test::MouseViewTest;

class Selection : public MouseViewTest
{
protected:
    /// The client point of a point of page (page coordinates).
    Point ClientPointAt(int page, Point at) const
    {
        const Rect mapped =
            m_view->PageToScreenCoords(page, {at.x, at.y, at.x + 1, at.y + 1}, true);
        const Point scroll = m_view->GetScrollPosition();
        return {mapped.left - scroll.x, mapped.top - scroll.y};
    }

    /// Drags a rectangle with the rectangle tool between two fractions of page's image.
    void DragRectangle(double x0, double y0, double x1, double y1, int page = 0)
    {
        m_view->SetMouseTool(ToolSelectRect);
        Press(PointOnPage(page, x0, y0));
        Move(PointOnPage(page, x1, y1));
        Release(PointOnPage(page, x1, y1));
        ASSERT_FALSE(m_view->GetRectSelection().IsEmpty());
    }

    bool PageShown(int page) const { return m_view->HasSharpBitmap(page); }
};

TEST_F(Selection, TextPositionsOfPointsInAndAroundTheText)
{
    struct Case
    {
        const char* document;
        int page;
        Point at; // page coordinates
        int position;
    };
    // text.djvu: "Hidden text hyphen- \nated Grüß \n\037\035第二 column \n\037\035\013", its
    // zones inside a column from (20, 20) to (580, 380).
    const Case cases[] = {
        {"text.djvu", 0, {190, 340}, 7},  // in "text"
        {"text.djvu", 0, {130, 340}, 6},  // between "Hidden" and "text": the end of "Hidden"
        {"text.djvu", 0, {320, 240}, 28}, // in the character "ü"
        {"text.djvu", 0, {300, 10}, 49},  // below the last line: the column's end
        {"text.djvu", 0, {300, 395}, 0},  // above the first line: the first zone's start
        {"photo.djvu", 0, {200, 150}, 0}, // no text
    };
    for (const Case& c : cases) {
        OpenDocument(c.document);
        CDjVuView& view = MakeView(SinglePage, ZoomCustom);
        EXPECT_EQ(view.GetTextPosition(c.page, ClientPointAt(c.page, c.at)), c.position)
            << c.document << " " << c.at.x << "," << c.at.y;
    }
    // Left of a line of the book, whose lines lie right inside the page: the start of the line
    // (the lines above start right of the point).
    OpenDocument("book.djvu");
    CDjVuView& view = MakeView(SinglePage, ZoomCustom);
    const std::shared_ptr<const PageText> text = view.GetSource()->GetPageInfo(0, true, false).text;
    ASSERT_TRUE(text && text->page.children.size() > 3);
    const TextZone& line = text->page.children[2];
    const Point left{line.rect.left - 5, (line.rect.top + line.rect.bottom) / 2};
    EXPECT_EQ(view.GetTextPosition(0, ClientPointAt(0, left)), line.start);
    // Right of it: the end of the line.
    const Point right{line.rect.right + 5, left.y};
    EXPECT_EQ(view.GetTextPosition(0, ClientPointAt(0, right)), line.End());
}

TEST_F(Selection, TheTextOfTheSelectionAndOfTheWholeDocument)
{
    OpenDocument("text.djvu");
    CDjVuView& view = MakeView(SinglePage, ZoomCustom);
    EXPECT_EQ(view.GetText(false),
              QString::fromUtf8("Hidden text hyphen- \r\nated Grüß \r\n\037\035"
                                "第二 column \r\n\037\035\013"));
    bool changed = false;
    view.SelectTextRange(0, 7, 25, changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(view.GetText(true), "text hyphen- \r\nated");
    // Copying hands the text on with Linux line ends.
    view.OnCommand(ID_EDIT_COPY);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "text hyphen- \nated");

    // With a limit the pages stop once the text is long enough.
    OpenDocument("book.djvu");
    CDjVuView& book = MakeView(Continuous, ZoomFitWidth);
    const QString first = book.GetText(false, 10);
    EXPECT_EQ(first, book.GetText(false, first.size()));
    EXPECT_LT(first.size(), book.GetText(false, first.size() + 1).size());
    EXPECT_TRUE(first.startsWith("FOLIOSCOPE"));
}

TEST_F(Selection, CopiesTheRectangleAsTheScreenShowsIt)
{
    for (int rotation : {0, 1}) {
        CDjVuView& view = MakeFocusedView(SinglePage, ZoomCustom);
        view.Rotate(rotation);
        ASSERT_TRUE(test::WaitUntil([this] { return PageShown(0); }));
        DragRectangle(0.2, 0.1, 0.5, 0.2);
        EXPECT_TRUE(Enabled(ID_EDIT_COPY));
        view.OnCommand(ID_EDIT_COPY);
        const QImage copied = QGuiApplication::clipboard()->image();
        const ViewPage& page = view.GetPage(0);
        // In device pixels, as the bitmap on screen has them.
        const Rect area = DeviceRect(view.PageToScreenCoords(0, view.GetRectSelection().rect, false)
                                         .Translated(-page.imageOrigin.x, -page.imageOrigin.y),
                                     view.GetDevicePixelRatio());
        ASSERT_EQ(copied.size(), area.ToQRect().size()) << rotation;
        // A reduced bilevel page keeps its grey levels in a palette.
        EXPECT_EQ(copied.format(), QImage::Format_Indexed8);
        EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
                  page.bitmap->ToImage().copy(area.ToQRect()))
            << rotation;
    }
}

TEST_F(Selection, CopyingARectangleOfAPageThatCannotBeDecodedSaysSo)
{
    OpenDocument("bad-component/index.djvu");
    CDjVuView& view = MakeFocusedView(SinglePage, ZoomCustom);
    view.GoToPage(2);
    DragRectangle(0.2, 0.2, 0.4, 0.4, 2);
    test::ModalWatcher watcher;
    QGuiApplication::clipboard()->setText("before");
    view.OnCommand(ID_EDIT_COPY);
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].text, LoadString(210));
    EXPECT_EQ(watcher.Boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

TEST_F(Selection, SelectionsStayOnTheirTextThroughRotationAndZoom)
{
    m_renderer = std::make_shared<test::FakeRenderer>();
    CDjVuView& view = MakeFocusedView(Continuous, ZoomFitWidth);
    DragRectangle(0.5, 0.5, 0.7, 0.6);
    // Text beside the rectangle (the view never makes both, but draws both).
    bool changed = false;
    view.SelectTextRange(0, 0, 40, changed);
    const PageSelection selected = view.GetPage(0).selection;
    const RectSelection rect = view.GetRectSelection();
    ASSERT_FALSE(selected.IsEmpty());
    ASSERT_FALSE(rect.IsEmpty());

    // The fake pages are red: inverted, a selected zone is cyan.
    const auto inverted = [&](const TextZone& zone) {
        const Rect mapped = view.PageToScreenCoords(0, zone.rect, true);
        const Point scroll = view.GetScrollPosition();
        // The grab has the window's device pixels.
        const QImage image = view.viewport()->grab().toImage();
        const double ratio = image.devicePixelRatio();
        const QRgb pixel =
            image.pixel(static_cast<int>(((mapped.left + mapped.right) / 2 - scroll.x) * ratio),
                        static_cast<int>(((mapped.top + mapped.bottom) / 2 - scroll.y) * ratio));
        return pixel == qRgb(255 - 200, 255, 255);
    };
    for (const auto& change :
         {std::function<void()>([] {}), std::function<void()>([&] { view.Rotate(1); }),
          std::function<void()>([&] { view.SetZoom(ZoomCustom, 150); })}) {
        change();
        ASSERT_TRUE(test::WaitUntil([this] { return PageShown(0); }));
        EXPECT_EQ(view.GetPage(0).selection.zones, selected.zones);
        EXPECT_EQ(view.GetRectSelection().rect, rect.rect);
        EXPECT_TRUE(inverted(*selected.zones.front()));
    }
}

} // namespace
