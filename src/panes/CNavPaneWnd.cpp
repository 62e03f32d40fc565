// SPDX-License-Identifier: GPL-3.0-or-later
// The navigation pane host: tab strip, header band, hide button and page windows.
#include "CNavPaneWnd.h"

#include "DrawingFunctions.h"
#include "StringIds.h"
#include "StringTable.h"
#include "SystemColors.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int kStripWidth = 22;   // tab strip with its two separator lines
constexpr int kHeaderHeight = 22; // header band
constexpr int kPageLeft = 27;     // left edge of an unframed page window
constexpr int kFirstTabTop = 25;
// The next cap starts one pixel below this tab's rectangle, while this tab's body runs on for
// eight rows and a frame line. Neighbours therefore overlap, and the drawing order decides which
// one shows.
constexpr int kTabSpacing = 20; // from one tab's bottom to the next one's top
constexpr int kTabLeft = 1;
constexpr int kTabRight = 20;
constexpr int kCapHeight = 19;   // the slanted cap above a tab
constexpr int kTabExtension = 8; // the tab's body reaches this far below its rectangle
constexpr int kMinWidthForButton = 50;
constexpr int kGlyphSize = 10;

Point ToPoint(QPoint p)
{
    return {p.x(), p.y()};
}

void Fill(QPainter& dc, const Rect& rect, const QColor& colour)
{
    if (!rect.IsEmpty())
        dc.fillRect(rect.ToQRect(), colour);
}

/// A 45° line as the platform draws it: from from towards to, the end point excluded.
void DrawDiagonal(QPainter& dc, Point from, Point to, const QColor& colour)
{
    // The horizontal distance alone sets the number of pixels; to.y gives only the direction. From
    // (1, 99) to (21, 79) this draws 20 pixels, the last at (20, 80).
    const int steps = std::abs(to.x - from.x);
    const int dy = to.y < from.y ? -1 : 1;
    for (int i = 0; i < steps; ++i)
        dc.fillRect(from.x + i, from.y + i * dy, 1, 1, colour);
}

} // namespace

CNavPaneWnd::CNavPaneWnd(Observable* appObservable, QWidget* parent)
    : QWidget(parent), m_appObservable(appObservable)
{
    // The tab fonts start from the dialog font and take the face Arial at a character height
    // of 13 pixels; the rotation is the painter's.
    m_font = QApplication::font();
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setPixelSize(13);
    m_font.setBold(false);
    // Copied after the face and size are set, so the two fonts differ only in weight.
    m_boldFont = m_font;
    m_boldFont.setWeight(QFont::Bold);

    // Qt does not clear the background with this attribute, so paintEvent has to fill the areas
    // that the page window leaves open.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a mouse button is held, and the hide button would
    // never turn hot.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);

    m_hideTip = LoadString(IDS_HIDE_PANE);
    m_hideGlyph = QIcon(QStringLiteral(":/icons/pane-hide.svg"));
    if (m_appObservable)
        m_appObservable->AddObserver(this);
}

CNavPaneWnd::~CNavPaneWnd()
{
    // The raw pointer is used here again, so the application object has to outlive the pane.
    if (m_appObservable)
        m_appObservable->RemoveObserver(this);
}

ColorRef CNavPaneWnd::GetShadeColor()
{
    return ScaleColor(GetSystemColor(SystemColor::ButtonFace), 0.85);
}

// Uses the bold font for inactive tabs too, so a tab keeps its length, and those below it their
// place, when the active tab changes.
int CNavPaneWnd::MeasureTitle(const QString& title) const
{
    return QFontMetrics(m_boldFont).horizontalAdvance(title);
}

int CNavPaneWnd::FindTab(const QWidget* window) const
{
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        // A page window that was destroyed leaves a null QPointer in its tab. The check on window
        // keeps a null argument from matching such a tab.
        if (window && m_tabs[i].window == window)
            return static_cast<int>(i);
    }
    return -1;
}

QWidget* CNavPaneWnd::GetActiveWindow() const
{
    return m_activeTab >= 0 ? m_tabs[static_cast<size_t>(m_activeTab)].window.data() : nullptr;
}

// Window must not be null. Tabs are stacked downwards: if the first title measures 60 pixels, its
// rectangle runs from 25 to 85 and the next tab starts at 105.
int CNavPaneWnd::AddTab(const QString& title, QWidget* window)
{
    const int top = m_tabs.empty() ? kFirstTabTop : m_tabs.back().rect.bottom + kTabSpacing;
    Tab tab;
    tab.title = title;
    tab.rect = {kTabLeft, top, kTabRight, top + MeasureTitle(title)};
    tab.window = window;
    tab.framed = true;
    if (window->parentWidget() != this)
        window->setParent(this);
    // The pane draws the frame: the window's own border goes.
    if (auto* frame = qobject_cast<QFrame*>(window))
        frame->setFrameStyle(QFrame::NoFrame);
    m_tabs.push_back(tab);
    if (m_activeTab < 0) {
        m_activeTab = static_cast<int>(m_tabs.size()) - 1;
        setFocusProxy(window);
        window->show();
    } else {
        window->hide();
    }
    LayoutPageWindows();
    update();
    return static_cast<int>(m_tabs.size()) - 1;
}

// Also runs for the tab that is already active, so a click on it still sends the expand request.
// The index is stored before the layout, which reads it to show this window and hide the others;
// the request goes last, when the switch is complete.
void CNavPaneWnd::ActivateTab(QWidget* window, bool notify)
{
    const int index = FindTab(window);
    if (index < 0)
        return;
    m_activeTab = index;
    // The pane passes the keyboard focus on to its active page window.
    setFocusProxy(window);
    LayoutPageWindows();
    window->setFocus(Qt::OtherFocusReason);
    update();
    if (notify)
        SendToFrame(kPaneExpandEvent);
}

void CNavPaneWnd::SetTabTitle(QWidget* window, const QString& title)
{
    const int index = FindTab(window);
    if (index < 0)
        return;
    Tab& tab = m_tabs[static_cast<size_t>(index)];
    tab.title = title;
    const int oldBottom = tab.rect.bottom;
    tab.rect.bottom = tab.rect.top + MeasureTitle(title);
    // A title growing from 60 to 75 pixels gives a change of 15. Moving both edges of each later
    // tab by it keeps their lengths and the spacing; a shorter title gives a negative change.
    const int change = tab.rect.bottom - oldBottom;
    for (size_t i = static_cast<size_t>(index) + 1; i < m_tabs.size(); ++i) {
        m_tabs[i].rect.top += change;
        m_tabs[i].rect.bottom += change;
    }
    LayoutPageWindows();
    update();
}

void CNavPaneWnd::SetTabFramed(QWidget* window, bool framed)
{
    const int index = FindTab(window);
    if (index < 0)
        return;
    m_tabs[static_cast<size_t>(index)].framed = framed;
    LayoutPageWindows();
    update();
}

Rect CNavPaneWnd::PageWindowArea(bool framed) const
{
    // A framed window gives up one pixel at the left and top for the lines paintEvent draws there:
    // it starts at (28, 23) instead of (27, 22). The right and bottom edges stay those of the
    // pane.
    const int inset = framed ? 1 : 0;
    return {kPageLeft + inset, kHeaderHeight + inset, width(), height()};
}

// Places the windows of inactive tabs as well, so they already have the right size when activated.
// Has to run after a change of the pane's size, the active tab or a framed flag.
void CNavPaneWnd::LayoutPageWindows()
{
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        QWidget* window = m_tabs[i].window;
        if (!window)
            continue;
        const Rect area = PageWindowArea(m_tabs[i].framed);
        // With no room even the active window is hidden; the setVisible call below brings it back
        // at the next layout that has room.
        if (area.IsEmpty()) {
            window->hide();
            continue;
        }
        window->setGeometry(area.ToQRect());
        window->setVisible(static_cast<int>(i) == m_activeTab);
    }
}

Rect CNavPaneWnd::GetHideButtonRect() const
{
    if (width() <= kMinWidthForButton)
        return {};
    // At a width of 200 this spans x from 179 to 198, right edge excluded. Even at the smallest
    // width that shows it, 51, it starts at x 30, clear of the tabs.
    return {width() - 21, 2, width() - 2, 20};
}

// Walks inwards from the largest distance and skips indices outside the list. With four tabs and
// tab 1 active the result is 3, 0, 2, 1.
std::vector<int> CNavPaneWnd::PaintingOrder() const
{
    std::vector<int> order;
    const int count = GetTabCount();
    if (m_activeTab < 0)
        return order;
    for (int d = count; d >= 1; --d) {
        if (m_activeTab - d >= 0)
            order.push_back(m_activeTab - d);
        if (m_activeTab + d < count)
            order.push_back(m_activeTab + d);
    }
    order.push_back(m_activeTab);
    return order;
}

// The body test includes the frame row under the tab. In the cap each row further up loses one
// pixel at the left: just above the top x starts at left + 1, and 18 rows up only x = 19 is left.
bool CNavPaneWnd::TabContains(const Tab& tab, Point p) const
{
    const Rect& r = tab.rect;
    const Rect body{r.left, r.top, r.right, r.bottom + kTabExtension + 1};
    if (body.Contains(p))
        return true;
    // The slanted cap: a 45° edge rising to the right above the tab.
    return p.y >= r.top - kCapHeight && p.y < r.top && p.x >= r.left + (r.top - p.y) &&
           p.x < r.right;
}

// Shares PaintingOrder with paintEvent, so a click in an overlap reaches the tab that is seen
// there. A change to one order has to keep the other in step.
int CNavPaneWnd::GetTabFromPoint(Point point) const
{
    // The last hit in painting order is the tab drawn on top there.
    int hit = -1;
    for (int index : PaintingOrder()) {
        if (TabContains(m_tabs[static_cast<size_t>(index)], point))
            hit = index;
    }
    return hit;
}

// No repaint is needed, because the text is read only when a tooltip is requested.
void CNavPaneWnd::OnNotification(Observable*, const Message* message)
{
    if (message->code == NOTE_LANGUAGE_CHANGED)
        m_hideTip = LoadString(IDS_HIDE_PANE);
}

void CNavPaneWnd::DrawTab(QPainter& dc, const Tab& tab, bool active) const
{
    const int L = tab.rect.left, T = tab.rect.top, R = tab.rect.right, B = tab.rect.bottom;
    const QColor face = GetSystemQColor(SystemColor::ButtonFace);
    const QColor frame = GetSystemQColor(SystemColor::WindowFrame);
    const QColor light = GetSystemQColor(SystemColor::ButtonHighlight);

    Fill(dc, {L, T, R, B + kTabExtension}, face);
    Fill(dc, {L, T, L + 1, B + kTabExtension}, frame);
    Fill(dc, {L, B + kTabExtension, R, B + kTabExtension + 1}, frame);
    // The cap: the triangle under the slanted edge, row by row.
    for (int y = T - kCapHeight; y < T; ++y) {
        // The lowest row spans the whole tab width, from L; the top row, 19 above T, starts at L +
        // 18 and is a single pixel.
        const int left = L + (T - 1 - y);
        Fill(dc, {left, y, R, y + 1}, face);
    }
    DrawDiagonal(dc, {L, T - 1}, {R + 1, T - 21}, frame);
    if (active) {
        Fill(dc, {L + 1, T, L + 2, B + kTabExtension}, light);
        // The tab opens into the page area over the strip's separator lines.
        Fill(dc, {L + 19, T - kCapHeight, L + 21, B + kTabExtension}, face);
        // Has to follow the fill above, which would erase its last pixel at x = 20, on the first
        // separator column.
        DrawDiagonal(dc, {L + 1, T - 1}, {R + 1, T - 20}, light);
        Fill(dc, {L + 1, B + 7, R, B + 8}, ToQColor(GetShadeColor()));
    }

    const QFont& font = active ? m_boldFont : m_font;
    // The same painter draws all the tabs, so without save and restore each translation and
    // rotation would add to the one before.
    dc.save();
    dc.setFont(font);
    dc.setPen(GetSystemQColor(SystemColor::WindowText));
    // After the turn, the text's x axis points up the pane. For a rectangle from 25 to 85 the
    // origin is at y = 55, and a 60-pixel title starts at 85 and ends at 25.
    dc.translate(R - 4, (T + B) / 2);
    dc.rotate(-90);
    // Measured in the font actually drawn, so a regular title is centred in a rectangle that was
    // sized for the bold one.
    const int width = QFontMetrics(font).horizontalAdvance(tab.title);
    dc.drawText(-width / 2, 0, tab.title);
    dc.restore();
}

void CNavPaneWnd::DrawHideButton(QPainter& dc) const
{
    const Rect button = GetHideButtonRect();
    if (button.IsEmpty())
        return;
    const QColor shadow = GetSystemQColor(SystemColor::ButtonShadow);
    const QColor light = GetSystemQColor(SystemColor::ButtonHighlight);
    if (m_pressed || m_hot) {
        const QColor& topLeft = m_pressed ? shadow : light;
        const QColor& bottomRight = m_pressed ? light : shadow;
        // The top and left lines stop one pixel short, leaving the top right and bottom left
        // corners to the other colour.
        Fill(dc, {button.left, button.top, button.right - 1, button.top + 1}, topLeft);
        Fill(dc, {button.left, button.top, button.left + 1, button.bottom - 1}, topLeft);
        Fill(dc, {button.left, button.bottom - 1, button.right, button.bottom}, bottomRight);
        Fill(dc, {button.right - 1, button.top, button.right, button.bottom}, bottomRight);
    }
    const int offset = m_pressed ? 1 : 0;
    dc.drawPixmap(button.left + 4 + offset, button.top + 3 + offset,
                  m_hideGlyph.pixmap(QSize(kGlyphSize, kGlyphSize), devicePixelRatioF()));
}

// Repaints from the window system or after a change of the tabs (main thread).
void CNavPaneWnd::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    const QColor face = GetSystemQColor(SystemColor::ButtonFace);
    // Without tabs m_activeTab is −1 and must not be used as an index below.
    if (m_tabs.empty()) {
        dc.fillRect(rect(), face);
        return;
    }

    const Size stripSize{kStripWidth, std::max(height(), 1)};
    const bool offscreen = m_offscreen.Create(stripSize, devicePixelRatioF());
    // If the buffer cannot be created, the strip is drawn straight onto the widget. The same
    // coordinates serve both, as the strip starts at (0, 0).
    QPainter& strip = offscreen ? static_cast<QPainter&>(m_offscreen) : dc;
    // The shade and the two separator lines go first, because the active tab paints over the
    // separators to join the page area.
    Fill(strip, {0, 0, 20, height()}, ToQColor(GetShadeColor()));
    Fill(strip, {20, 0, 21, height()}, GetSystemQColor(SystemColor::WindowFrame));
    Fill(strip, {21, 0, 22, height()}, GetSystemQColor(SystemColor::ButtonHighlight));
    for (int index : PaintingOrder())
        DrawTab(strip, m_tabs[static_cast<size_t>(index)], index == m_activeTab);
    if (offscreen) {
        m_offscreen.Release();
        m_offscreen.CopyTo(dc, {0, 0});
    }

    Fill(dc, {kStripWidth, 0, kPageLeft, height()}, face);
    Fill(dc, {kStripWidth, 0, width(), kHeaderHeight}, face);
    const Tab& active = m_tabs[static_cast<size_t>(m_activeTab)];
    // Behind the page window, seen only while the window has no room.
    Fill(dc, PageWindowArea(active.framed), face);
    if (active.framed) {
        const QColor shadow = GetSystemQColor(SystemColor::ButtonShadow);
        Fill(dc, {kPageLeft, kHeaderHeight, kPageLeft + 1, height()}, shadow);
        Fill(dc, {kPageLeft, kHeaderHeight, width(), kHeaderHeight + 1}, shadow);
    }
    DrawHideButton(dc);
}

// Size changes from the splitter (main thread).
void CNavPaneWnd::resizeEvent(QResizeEvent*)
{
    // The button moves with the right edge while the cursor may stand still, so its hot state is
    // worked out again from the cursor's position.
    UpdateButtonState(ToPoint(mapFromGlobal(QCursor::pos())), false);
    LayoutPageWindows();
}

// Mouse input (main thread).
void CNavPaneWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Point point = ToPoint(event->position().toPoint());
    if (GetHideButtonRect().Contains(point))
        m_tracking = true;
    const int tab = GetTabFromPoint(point);
    // A tab whose page window is gone passes null, which ActivateTab ignores.
    if (tab >= 0)
        ActivateTab(m_tabs[static_cast<size_t>(tab)].window, true);
    // Comes after m_tracking is set, since that flag decides whether the button is drawn pressed.
    UpdateButtonState(point, true);
}

void CNavPaneWnd::mouseMoveEvent(QMouseEvent* event)
{
    // Reads the real button state, so a press whose release never reached the pane stops being
    // tracked at the next move.
    const bool held = event->buttons() & Qt::LeftButton;
    if (!held)
        m_tracking = false;
    UpdateButtonState(ToPoint(event->position().toPoint()), held);
}

void CNavPaneWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Point point = ToPoint(event->position().toPoint());
    // Worked out before the flag is cleared: the press and the release must both fall on the
    // button.
    const bool collapse = m_tracking && GetHideButtonRect().Contains(point);
    m_tracking = false;
    if (collapse) {
        const Rect button = GetHideButtonRect();
        // The button is back at rest before the request is sent, since the handler runs inside
        // that call and may resize the pane. It must not delete the pane, whose members are used
        // afterwards.
        m_hot = false;
        m_pressed = false;
        update(button.ToQRect());
        SendToFrame(kPaneCollapseEvent);
    }
    UpdateButtonState(point, false);
}

// The cursor left the pane without a button held (main thread).
void CNavPaneWnd::leaveEvent(QEvent*)
{
    UpdateButtonState({-1, -1}, false);
}

bool CNavPaneWnd::event(QEvent* event)
{
    // The hide button's tooltip shows only while the cursor is over the button.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Qt also receives this rectangle with the text and takes the tip down once the cursor
        // leaves it.
        const Rect button = GetHideButtonRect();
        if (button.Contains(ToPoint(help->pos())))
            QToolTip::showText(help->globalPos(), m_hideTip, this, button.ToQRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// While a press on the button is tracked, pressed follows the cursor in and out and hot stays off.
// Otherwise the button is hot only under a cursor with no left button held, so a drag begun
// elsewhere does not light it.
void CNavPaneWnd::UpdateButtonState(Point cursor, bool held)
{
    const Rect button = GetHideButtonRect();
    if (button.IsEmpty())
        return;
    const bool inside = button.Contains(cursor);
    const bool wasHot = m_hot, wasPressed = m_pressed;
    if (!m_tracking) {
        m_pressed = false;
        m_hot = inside && !held;
    } else if (inside != m_pressed || m_hot) {
        m_pressed = inside;
        m_hot = false;
    }
    if (wasHot != m_hot || wasPressed != m_pressed)
        update(button.ToQRect());
}

void CNavPaneWnd::SendToFrame(QEvent::Type type)
{
    // The document window is the first ancestor that accepts the request (other widgets
    // pass events of unknown types by without accepting them).
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        QEvent request(type);
        // A new QEvent counts as accepted, so without this the first ancestor would end the search
        // whether it handled the request or not.
        request.ignore();
        QCoreApplication::sendEvent(w, &request);
        if (request.isAccepted())
            return;
    }
}
