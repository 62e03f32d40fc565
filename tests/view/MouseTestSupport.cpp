// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the page view's mouse share.
#include "MouseTestSupport.h"

#include "DjVuSource.h"
#include "TestSupport.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <functional>

namespace test {

// Builds the page menu and turns client points into mouse events sent straight to the view's
// viewport. Press and Release record the held buttons in m_buttons, which Move reports, so a drag
// has to start with Press. The point helpers read the current scroll position, so their results
// hold only until the view scrolls or zooms.
std::unique_ptr<QMenu> PageMenu()
{
    auto menu = std::make_unique<QMenu>();
    for (int id : {33131, 33130, 0, 57634, 33125, 33124, 33143, 32816, 33144, 0, 32815, 32809}) {
        if (id == 0)
            menu->addSeparator();
        else
            menu->addAction(QString::number(id))->setData(id);
    }
    return menu;
}

// Ownership passes from the unique_ptr to the parent widget.
QMenu* PageMenuHost::CreatePageMenu(QWidget* parent)
{
    QMenu* menu = PageMenu().release();
    // setParent without flags would clear the popup window type and embed the menu in the parent.
    menu->setParent(parent, menu->windowFlags());
    return menu;
}

// The view goes before the document it was made on.
void MouseViewTest::OpenDocument(const char* name)
{
    m_view.reset();
    m_document = std::make_unique<CDjVuDoc>();
    ASSERT_TRUE(m_document->OnOpenDocument(FixturePath(QString::fromLatin1(name))));
}

CDjVuView& MouseViewTest::MakeFocusedView(int layout, int zoomType, Size size)
{
    CDjVuView& view = MakeView(layout, zoomType, size);
    view.activateWindow();
    view.setFocus(Qt::OtherFocusReason);
    // Focus arrives through the event loop, hence the wait.
    EXPECT_TRUE(WaitUntil([&view] { return view.hasFocus(); }));
    return view;
}

// sendEvent delivers synchronously, so a test can check the view's state right after the call.
void MouseViewTest::Send(QEvent::Type type, Point point, Qt::MouseButton button,
                         Qt::MouseButtons buttons)
{
    QWidget* client = m_view->viewport();
    const QPointF local(point.x, point.y);
    QMouseEvent event(type, local, client->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(client, &event);
}

void MouseViewTest::Press(Point point, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // Without buttons, only the pressed one counts as held; a second button needs both passed,
    // such as left and right.
    m_buttons = buttons ? buttons : Qt::MouseButtons(button);
    Send(QEvent::MouseButtonPress, point, button, m_buttons);
}

void MouseViewTest::Move(Point point)
{
    Send(QEvent::MouseMove, point, Qt::NoButton, m_buttons);
}

void MouseViewTest::Release(Point point, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // The buttons still held after the release, none by default.
    m_buttons = buttons;
    Send(QEvent::MouseButtonRelease, point, button, m_buttons);
}

void MouseViewTest::Click(Point point)
{
    Press(point);
    Release(point);
}

void MouseViewTest::DoubleClick(Point point)
{
    Click(point);
    // The click's release left no button held, and the double-click event stands in for the second
    // press.
    m_buttons = Qt::LeftButton;
    Send(QEvent::MouseButtonDblClick, point, Qt::LeftButton, m_buttons);
    Release(point);
}

// Fractions are cut to whole pixels: 0.5 of a width of 401 is 200.
Point MouseViewTest::PointOnPage(int page, double x, double y) const
{
    const ViewPage& record = m_view->GetPage(page);
    const Point scroll = m_view->GetScrollPosition();
    return {record.imageOrigin.x + static_cast<int>(record.displaySize.cx * x) - scroll.x,
            record.imageOrigin.y + static_cast<int>(record.displaySize.cy * y) - scroll.y};
}

Point MouseViewTest::PointOnZone(int page, const TextZone& zone) const
{
    const Rect rect = m_view->PageToScreenCoords(page, zone.rect, true);
    const Point scroll = m_view->GetScrollPosition();
    return {(rect.left + rect.right) / 2 - scroll.x, (rect.top + rect.bottom) / 2 - scroll.y};
}

// The pointers lead into the page's shared text and are valid only while another owner keeps it; a
// page without text gives an empty list.
std::vector<const TextZone*> MouseViewTest::Words(int page) const
{
    std::vector<const TextZone*> words;
    const std::shared_ptr<const PageText> text =
        m_view->GetSource()->GetPageInfo(page, true, false).text;
    if (!text)
        return words;
    // Visits a zone before its children, in stored order; a std::function because the lambda calls
    // itself.
    const std::function<void(const TextZone&)> walk = [&](const TextZone& zone) {
        if (zone.type == ZoneType::Word)
            words.push_back(&zone);
        for (const TextZone& child : zone.children)
            walk(child);
    };
    walk(text->page);
    return words;
}

} // namespace test
