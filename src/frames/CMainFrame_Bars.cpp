// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's toolbars, boxes, status panes, letter keys and idle pass.
#include "AppSettings.h"
#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "CMainFrame.h"
#include "CMyComboBox.h"
#include "CMySplitterWnd.h"
#include "CMyStatusBar.h"
#include "CMyToolBar.h"
#include "CNavPaneWnd.h"
#include "CPageIndexWnd.h"
#include "CommandIds.h"
#include "DictionaryBar.h"
#include "DjVuSource.h"
#include "FormatNumber.h"
#include "FrameRules.h"
#include "MenuBuilder.h"
#include "PageRecord.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <algorithm>
#include <utility>

namespace {

// The page-name and adjustments panes keep this much room after their text.
const QString kPaneTrailer(10, QLatin1Char(' '));

/// The page box's placeholder width: the bar's 65 pixels, or more where the bar's bold font
/// needs it to show a page number of five digits in full (page 15000 of a large book showed
/// as "5000").
int PageBoxWidth(const QComboBox& box)
{
    // Kept as a floor: if the style asks for 52 pixels, 52 + 6 = 58 loses to 65, while 70 gives 76
    // and widens the placeholder.
    constexpr int kBarWidth = 65;
    constexpr int kInset = 6;      // the placeholder's margin round its control
    constexpr int kEditMargin = 4; // the line edit's own margins inside the box
    // The style is asked for the size of an editable box around the text, so the drop-down arrow
    // and frame it draws are counted and not guessed.
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = true;
    const QFontMetrics metrics(box.font());
    const QSize text(metrics.horizontalAdvance(QStringLiteral("99999")) + kEditMargin,
                     metrics.height());
    const QSize needed = box.style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, &box);
    return std::max(kBarWidth, needed.width() + kInset);
}

// Ties a command to its image. The name goes into ":/icons/toolbar/%1.svg", so "open" loads
// ":/icons/toolbar/open.svg".
struct ToolBarIcon
{
    int id;
    const char* name;
};

// SetToolBarIcons uses the action of each id straight away, so an id may be listed only if
// CommandAction has an action for it. The last four are not among MainToolBarButtons.
constexpr ToolBarIcon kToolBarIcons[] = {
    {ID_FILE_OPEN, "open"},
    {ID_FILE_PRINT, "print"},
    {ID_EDIT_FIND, "find"},
    {ID_APP_ABOUT, "about"},
    {ID_MODE_DRAG, "hand"},
    {ID_MODE_SELECT, "select-text"},
    {ID_MODE_SELECT_RECT, "select-rect"},
    {ID_MODE_MAGNIFY, "magnifier"},
    {ID_MODE_ZOOM_RECT, "zoom-tool"},
    {ID_FIRST_PAGE, "first-page"},
    {ID_PREV_PAGE, "previous-page"},
    {ID_NEXT_PAGE, "next-page"},
    {ID_LAST_PAGE, "last-page"},
    {ID_VIEW_BACK, "back"},
    {ID_VIEW_FORWARD, "forward"},
    {ID_LAYOUT_SINGLEPAGE, "layout-single"},
    {ID_LAYOUT_CONTINUOUS, "layout-continuous"},
    {ID_LAYOUT_FACING, "layout-facing"},
    {ID_LAYOUT_CONTFACING, "layout-continuous-facing"},
    {ID_ZOOM_OUT, "zoom-out"},
    {ID_ZOOM_IN, "zoom-in"},
    {ID_ZOOM_100, "zoom-100"},
    {ID_ZOOM_FITPAGE, "fit-page"},
    {ID_ZOOM_FITWIDTH, "fit-width"},
    {ID_ROTATE_LEFT, "rotate-left"},
    {ID_ROTATE_RIGHT, "rotate-right"},
    {ID_LOOKUP, "lookup"},
    {ID_PREV_DICTIONARY, "previous-dictionary"},
    {ID_NEXT_DICTIONARY, "next-dictionary"},
    {ID_DICTIONARY_INFO, "dictionary-info"},
};

// Tells whether letters belong to the widget as text. Subclasses count too, and a null widget, as
// when nothing has the focus, gives false because the casts pass null through.
bool IsTextInput(const QWidget* widget)
{
    // An editable box (the lookup boxes) holds the focus for its edit.
    const auto* box = qobject_cast<const QComboBox*>(widget);
    return (box && box->isEditable()) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

/// Whether widget is a box's notifying edit, or an editable box, which hands its keys to one.
bool IsBoxEdit(QWidget* widget)
{
    // Both casts accept null, so a null widget, a widget that is no box and a box without a line
    // edit all come out as false.
    const auto* box = qobject_cast<QComboBox*>(widget);
    return dynamic_cast<CMyComboBox::CNotifyingEdit*>(widget) ||
           (box && dynamic_cast<CMyComboBox::CNotifyingEdit*>(box->lineEdit()));
}

} // namespace

// With set false each action gets an empty icon; the actions themselves stay, so a later call with
// true can give the images back.
void CMainFrame::SetToolBarIcons(bool set)
{
    // The actions live for the run; their images only as long as the frame, so that none
    // outlives the image plug-in the application unloads.
    for (const ToolBarIcon& icon : kToolBarIcons) {
        QAction* action = CommandAction(icon.id);
        action->setIcon(
            set ? QIcon(QStringLiteral(":/icons/toolbar/%1.svg").arg(QLatin1String(icon.name)))
                : QIcon());
        // Menus show texts only, as they always have.
        action->setIconVisibleInMenu(false);
    }
}

// The status bar is built from this list, and UpdateStatusPanes then addresses the panes by these
// ids. An id taken out here must go from there as well.
const std::vector<int>& CMainFrame::StatusPaneIds()
{
    static const std::vector<int> ids = {ID_INDICATOR_ADJUST, ID_INDICATOR_MODE,
                                         ID_INDICATOR_PAGE_NAME, ID_INDICATOR_PAGE,
                                         ID_INDICATOR_SIZE};
    return ids;
}

// A 0 is a separator. The ones just before ID_NEXT_PAGE and ID_ZOOM_IN are placeholders:
// CreateMainToolBar swaps them for the page box and the zoom box, so they must stay directly in
// front of those buttons.
const std::vector<int>& CMainFrame::MainToolBarButtons()
{
    // clang-format off
    static const std::vector<int> ids = {
        ID_FILE_OPEN, 0,
        ID_FILE_PRINT, ID_EDIT_FIND, ID_APP_ABOUT, 0,
        ID_MODE_DRAG, ID_MODE_SELECT, ID_MODE_SELECT_RECT, ID_MODE_MAGNIFY, ID_MODE_ZOOM_RECT, 0,
        ID_FIRST_PAGE, ID_PREV_PAGE, 0, ID_NEXT_PAGE, ID_LAST_PAGE, 0,
        ID_VIEW_BACK, ID_VIEW_FORWARD, 0,
        ID_LAYOUT_SINGLEPAGE, ID_LAYOUT_CONTINUOUS, ID_LAYOUT_FACING, ID_LAYOUT_CONTFACING, 0,
        ID_ZOOM_OUT, 0, ID_ZOOM_IN, ID_ZOOM_100, ID_ZOOM_FITPAGE, ID_ZOOM_FITWIDTH, 0,
        ID_ROTATE_LEFT, ID_ROTATE_RIGHT,
    };
    // clang-format on
    return ids;
}

// The order matters: the fonts come first because both toolbars are given them, and the dictionary
// bar must exist before the closing UpdateDictionaryBar call, which fills it for the first time.
void CMainFrame::CreateBars()
{
    m_normalFont = QApplication::font();
    m_boldFont = m_normalFont;
    m_boldFont.setWeight(QFont::Bold);

    SetToolBarIcons(true);
    CreateMainToolBar();
    m_dictionaryBar = new DictionaryBar(m_host, *this, m_normalFont, m_boldFont);
    connect(m_dictionaryBar, &DictionaryBar::ViewFocusWanted, this, &CMainFrame::FocusView);
    connect(m_dictionaryBar, &DictionaryBar::LookUpWanted, this, &CMainFrame::LookUp);
    connect(
        m_dictionaryBar, &DictionaryBar::DictionaryInfoWanted, this,
        [this](const QString& path) { m_host.OpenDocumentAt(path, QStringLiteral("#1"), true); });

    m_statusBar = new CMyStatusBar(StatusPaneIds(), this);
    setStatusBar(m_statusBar);

    UpdateDictionaryBar(nullptr, true);
}

void CMainFrame::CreateMainToolBar()
{
    m_mainToolBar = new CMyToolBar(QStringLiteral("mainToolBar"), m_host.GetAppObservable(), this);
    m_mainToolBar->SetTitleString(IDS_TOOLBAR_TITLE);
    // The buttons go in before the boxes, since ReplaceSeparatorBefore refers to a button and the
    // separator in front of it.
    m_mainToolBar->AddButtons(MainToolBarButtons());
    addToolBar(Qt::TopToolBarArea, m_mainToolBar);

    m_pageBox = new CMyComboBox(IDC_PAGE_BOX, true);
    // SetUpBarBox is handed the bold font and has to run before PageBoxWidth, which measures with
    // whatever font the box has by then.
    SetUpBarBox(m_pageBox, m_boldFont, kBarBoxListDepth);
    // Both boxes start disabled and stay so until OnViewActive is called with a view.
    m_pageBox->setEnabled(false);
    m_mainToolBar->ReplaceSeparatorBefore(ID_NEXT_PAGE, IDC_PAGE_BOX, PageBoxWidth(*m_pageBox),
                                          m_pageBox);

    m_zoomBox = new CMyComboBox(IDC_ZOOM_BOX, true);
    SetUpBarBox(m_zoomBox, m_boldFont, kBarBoxListDepth);
    m_zoomBox->setEnabled(false);
    m_mainToolBar->ReplaceSeparatorBefore(ID_ZOOM_IN, IDC_ZOOM_BOX, 110, m_zoomBox);

    connect(m_pageBox, &CMyComboBox::EditNotification, this, &CMainFrame::OnBoxNotification);
    connect(m_zoomBox, &CMyComboBox::EditNotification, this, &CMainFrame::OnBoxNotification);
    // QComboBox::activated comes only from a choice by the user. The setCurrentIndex calls in
    // UpdatePageBox and UpdateZoomBox do not emit it, so refreshing a box cannot turn a page or
    // change the zoom.
    connect(m_pageBox, &QComboBox::activated, this, &CMainFrame::OnPageBoxSelected);
    // A picked zoom goes on as its text, so picked and typed values share the parsing in
    // OnZoomBoxText.
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { OnZoomBoxText(m_zoomBox->itemText(index)); });
}

void CMainFrame::ApplyBarVisibility()
{
    const AppSettings& settings = GetAppSettings();
    m_mainToolBar->setVisible(settings.toolbar);
    m_dictionaryBar->ApplyVisibility();
    m_statusBar->setVisible(settings.statusBar);
}

void CMainFrame::ShowStatusNotice(const QString& text)
{
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while only
    // the main window is hidden, and the setting would then be changed for no reason.
    if (m_statusBar->isHidden()) {
        m_statusBar->show();
        GetAppSettings().statusBar = true;
    }
    m_statusBar->SetNotice(text);
}

void CMainFrame::ShowIdleStatus()
{
    m_statusBar->ShowIdleText();
}

// An empty text stands for "no message" and brings the idle text back instead of showing a blank
// one.
void CMainFrame::SetStatusMessage(const QString& text)
{
    if (text.isEmpty())
        ShowIdleStatus();
    else
        m_statusBar->showMessage(text);
}

// Null when no document window is active or the active one has no page view; callers have to check
// for it.
CDjVuView* CMainFrame::GetActiveView() const
{
    CChildFrame* frame = GetActiveChildFrame();
    return frame ? frame->GetDjVuView() : nullptr;
}

// Without a view the document area takes the focus, so that it still leaves the box. A box that
// kept it would make HandleLetterKey treat letters as typed text.
void CMainFrame::FocusView()
{
    if (CDjVuView* view = GetActiveView())
        view->setFocus(Qt::OtherFocusReason);
    else
        m_documentArea->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::UpdatePageBox(CDjVuView* view)
{
    if (!view)
        return;
    const int count = view->GetPageCount();
    // The items are just the numbers 1 to count, so the list can be kept while the count is the
    // same, even for another document.
    if (m_pageBox->count() != count) {
        m_pageBox->clear();
        QStringList items;
        items.reserve(count);
        for (int i = 1; i <= count; ++i)
            items.append(QString::number(i));
        m_pageBox->addItems(items);
    }
    // Text typed into the box and left there counts as no selection.
    const int page = view->GetCurrentPage();
    // Pages count from 0 and match the item index: page 4 is item 4, which reads "5". A page
    // outside the list leaves the box as it is.
    if (page < 0 || page >= count)
        return;
    if (m_pageBox->currentIndex() != page)
        m_pageBox->setCurrentIndex(page);
    // Typing changes the edit's text but not the index. With page 4 current and "12x" left in the
    // edit, the index check above finds nothing to do and this one puts "5" back.
    if (m_pageBox->currentText() != m_pageBox->itemText(page))
        m_pageBox->setEditText(m_pageBox->itemText(page));
}

// Shows a zoom type that has a name as its list item, and any other zoom as a percentage that need
// not be in the list.
void CMainFrame::UpdateZoomBox(CDjVuView* view)
{
    if (!view)
        return;
    // The choices do not depend on the document, so they are added once and then kept.
    if (m_zoomBox->count() == 0)
        m_zoomBox->addItems(ZoomBoxItems());
    const QString name = ZoomTypeName(view->GetZoomType());
    if (!name.isEmpty()) {
        // The name only has to begin the item's text, so an item may carry more text after it.
        const int item = m_zoomBox->findText(name, Qt::MatchStartsWith | Qt::MatchCaseSensitive);
        if (item >= 0 && (m_zoomBox->currentIndex() != item ||
                          m_zoomBox->currentText() != m_zoomBox->itemText(item)))
            m_zoomBox->setCurrentIndex(item);
        return;
    }
    const QString text = FormatNumber(view->GetZoom()) + QLatin1Char('%');
    // An unchanged text is left alone, which spares the edit's cursor and selection.
    if (m_zoomBox->currentText() != text) {
        // Selecting index -1 empties the edit, so it must come before setEditText; the other way
        // round the percentage would be wiped.
        m_zoomBox->setCurrentIndex(-1);
        m_zoomBox->setEditText(text);
    }
}

// Called with null when no view is active; the boxes are then emptied and disabled.
void CMainFrame::OnViewActive(CDjVuView* view)
{
    if (view) {
        m_pageBox->setEnabled(true);
        m_zoomBox->setEnabled(true);
        UpdatePageBox(view);
        UpdateZoomBox(view);
        UpdateDictionaryBar(GetActiveChildFrame(), false);
    } else {
        // Dropping the items also brings the count to 0, so UpdatePageBox builds the list anew for
        // the next document with pages.
        m_pageBox->clear();
        m_pageBox->setEnabled(false);
        // Only the edit is cleared here. The zoom list stays, and UpdateZoomBox does not fill it
        // again.
        m_zoomBox->setEditText(QString());
        m_zoomBox->setEnabled(false);
    }
}

// Handles what is typed into the page and zoom boxes; picks from their lists come through
// QComboBox::activated instead. Codes other than cancel and finish are ignored.
void CMainFrame::OnBoxNotification(int controlId, int code)
{
    if (code == CBN_CANCELEDIT) {
        FocusView();
        return;
    }
    if (code != CBN_FINISHEDIT)
        return;
    switch (controlId) {
    case IDC_PAGE_BOX: {
        CDjVuView* view = GetActiveView();
        if (!view)
            return;
        // The position in names is the page number counted from 0. Without a source the list stays
        // empty, and the text is looked up without names.
        std::vector<QString> names;
        if (DjVuSource* source = view->GetSource()) {
            names.reserve(static_cast<size_t>(source->GetPageCount()));
            for (int page = 0; page < source->GetPageCount(); ++page)
                names.push_back(source->PageFileName(page));
        }
        if (const std::optional<int> page = FindPageForBoxText(m_pageBox->currentText(), names))
            view->GoToPageWithHistory(*page);
        else
            UpdatePageBox(view);
        // Done whether or not a page was found; for text that fits no page, UpdatePageBox has by
        // then put the current page back.
        FocusView();
        break;
    }
    case IDC_ZOOM_BOX:
        // OnZoomBoxText hands the focus back itself, so no FocusView call is needed here.
        OnZoomBoxText(m_zoomBox->currentText());
        break;
    default:
        break;
    }
}

void CMainFrame::OnPageBoxSelected(int index)
{
    CDjVuView* view = GetActiveView();
    if (!view)
        return;
    // The index serves directly as the page, as the list runs from 1 in order. The check covers a
    // list that does not match the active view's page count.
    if (index >= 0 && index < view->GetPageCount())
        view->GoToPageWithHistory(index);
    FocusView();
}

// Text that does not parse changes nothing in the view: UpdateZoomBox puts the zoom in force back
// into the box.
void CMainFrame::OnZoomBoxText(const QString& text)
{
    CDjVuView* view = GetActiveView();
    if (!view)
        return;
    if (const std::optional<ZoomRequest> zoom = ParseZoomBoxText(text))
        view->SetZoom(zoom->zoomType, zoom->zoom);
    else
        UpdateZoomBox(view);
    FocusView();
}

// A null view means the active document window. If there is none either, the bar is updated with a
// null source.
void CMainFrame::UpdateDictionaryBar(CChildFrame* view, bool rebuild)
{
    if (!view)
        view = GetActiveChildFrame();
    m_dictionaryBar->Update(view ? view->GetSource() : nullptr, rebuild);
}

// Opens the dictionary, or gives up if that fails, then searches in the index pane of the window
// that shows it.
void CMainFrame::LookUp(const QString& path, const QString& text)
{
    CDjVuDoc* document = m_host.OpenDocumentAt(path, QString(), true, false);
    if (!document)
        return;
    for (CChildFrame* frame : GetChildFrames()) {
        if (frame->GetDocument() != document)
            continue;
        if (CPageIndexWnd* pageIndex = frame->GetPageIndexPane()) {
            frame->GetNavigationPane()->ActivateTab(pageIndex, false);
            pageIndex->LookUpWord(text);
        }
        // The search ends at the first window of this document, even if it has no index pane.
        return;
    }
}

void CMainFrame::FillLookupBoxFromSelection()
{
    // A selection longer than a few words needs no more of its text read.
    constexpr int kSelectionTextLimit = 256;
    CDjVuView* view = GetActiveView();
    if (!view || !view->HasTextSelection() || m_host.GetLanguageGroups().empty())
        return;
    const QString word = FirstWord(view->GetText(true, kSelectionTextLimit));
    // A selection without a word leaves the text already in the lookup box.
    if (!word.isEmpty())
        m_dictionaryBar->GetLookupBox()->setEditText(word);
}

void CMainFrame::UpdateInstallMenuItem()
{
    PlaceMenuItem(m_menus, ID_EXPORT_TEXT, ID_INSTALL_DICTIONARY,
                  QueryCommandState(ID_INSTALL_DICTIONARY).enabled,
                  LoadString(IDS_INSTALLING_DICTIONARY));
}

// The adjustment and mode panes are set on each call. The name, page and size panes are skipped
// while the view, page, rotation and units kept in the m_status fields are unchanged.
void CMainFrame::UpdateStatusPanes()
{
    CDjVuView* view = GetActiveView();
    const AppSettings& settings = GetAppSettings();
    const DisplaySettings& display = settings.displaySettings;

    const bool adjusted = view && HasActiveAdjustments(display);
    m_statusBar->SetPaneText(ID_INDICATOR_ADJUST,
                             adjusted ? LoadString(ID_INDICATOR_ADJUST) + kPaneTrailer : QString(),
                             adjusted ? AdjustmentsTooltip(display) : QString());
    m_statusBar->SetPaneText(ID_INDICATOR_MODE,
                             view ? DisplayModePaneText(view->GetDisplayMode()) : QString());

    DjVuSource* source = view ? view->GetSource() : nullptr;
    if (!source || view->GetPageCount() <= 0) {
        // Resetting the remembered state makes the next call with a readable view fill the three
        // panes again. No real page can equal -1.
        m_statusView = nullptr;
        m_statusPage = -1;
        for (int id : {ID_INDICATOR_PAGE_NAME, ID_INDICATOR_PAGE, ID_INDICATOR_SIZE})
            m_statusBar->SetPaneText(id, QString());
        return;
    }
    // With 10 pages, -1 becomes 0 and 12 becomes 9. The return above guarantees at least one page,
    // so the upper bound is not below the lower.
    const int page = std::clamp(view->GetCurrentPage(), 0, view->GetPageCount() - 1);
    // The page's name and size are read again only when the page or what the size depends on
    // changes.
    if (m_statusView == view && m_statusPage == page && m_statusRotate == view->GetRotation() &&
        m_statusUnits == settings.units)
        return;
    m_statusView = view;
    m_statusPage = page;
    m_statusRotate = view->GetRotation();
    m_statusUnits = settings.units;

    // The pane shows the text PageNamePaneText makes of the name, while the name as the source
    // gives it is passed along as the tooltip.
    const QString name = source->PageFileName(page);
    const QString nameText = PageNamePaneText(name);
    m_statusBar->SetPaneText(ID_INDICATOR_PAGE_NAME,
                             nameText.isEmpty() ? QString() : nameText + kPaneTrailer, name);
    m_statusBar->SetPaneText(ID_INDICATOR_PAGE, PageNumberPaneText(page, view->GetPageCount()));
    // A page the library cannot read has no size to show.
    const PageRecord info = source->GetPageInfo(page, false, false);
    m_statusBar->SetPaneText(ID_INDICATOR_SIZE,
                             info.infoFailed ? QString()
                                             : PageSizePaneText(info.width, info.height, info.dpi,
                                                                m_statusRotate, settings.units));
}

// Returns true for the commands it knows, even if there was nothing to switch, and false for the
// rest.
bool CMainFrame::OnBarCommand(int id)
{
    AppSettings& settings = GetAppSettings();
    switch (id) {
    case ID_VIEW_TOOLBAR:
        // Passing isHidden to setVisible flips the bar. The setting is then read back from the
        // bar, so the two agree.
        m_mainToolBar->setVisible(m_mainToolBar->isHidden());
        settings.toolbar = !m_mainToolBar->isHidden();
        return true;
    case ID_VIEW_STATUS_BAR:
        m_statusBar->setVisible(m_statusBar->isHidden());
        settings.statusBar = !m_statusBar->isHidden();
        return true;
    case ID_VIEW_NAVPANE:
        // The active window's pane flips, whatever the other windows show.
        if (CChildFrame* frame = GetActiveChildFrame()) {
            // Worked out before the flip: a pane that shows has IsHidden false, so navHidden
            // becomes true and the next line hides it.
            settings.navHidden = !frame->GetSplitter()->IsHidden();
            frame->SetNavigationHidden(settings.navHidden);
        }
        return true;
    default:
        return false;
    }
}

bool CMainFrame::OnUpdateBarCommand(int id, CommandState& state)
{
    switch (id) {
    case ID_VIEW_TOOLBAR:
        state.checked = !m_mainToolBar->isHidden();
        return true;
    case ID_VIEW_STATUS_BAR:
        state.checked = !m_statusBar->isHidden();
        return true;
    case ID_VIEW_NAVPANE: {
        CChildFrame* frame = GetActiveChildFrame();
        // Without a document window there is no pane to switch, so the item is disabled and
        // unchecked.
        state.enabled = frame != nullptr;
        state.checked = frame && !frame->GetSplitter()->IsHidden();
        return true;
    }
    default:
        return false;
    }
}

// Runs when a key is released, from eventFilter or, for the full-screen window, from
// HandleFullScreenLetterKey. True means the key is used up; false lets the release go on to its
// widget.
bool CMainFrame::HandleLetterKey(int key)
{
    QWidget* focus = QApplication::focusWidget();
    // Text typed into a box or any other text field stays text.
    const bool blocked = m_pageBox->HasFocus() || m_zoomBox->HasFocus() || IsTextInput(focus);
    CChildFrame* frame = GetActiveChildFrame();
    const bool view = frame && frame->GetDjVuView();
    switch (key) {
    case Qt::Key_Escape:
        // Only an Esc pressed here: one that closed a dialog or left a box is done with.
        if (!std::exchange(m_escapePressed, false))
            return false;
        // The close is queued because this runs inside the handling of a key event; the window
        // closes once that is over. Esc counts as used even if the setting is off.
        if (GetAppSettings().closeOnEsc)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return true;
    case Qt::Key_B:
    case Qt::Key_D:
    case Qt::Key_F:
    case Qt::Key_M:
    case Qt::Key_R: {
        if (!view || blocked)
            return false;
        // The last branch stands for R, the only key of this group left after the four tests.
        const int command = key == Qt::Key_B   ? ID_ADD_BOOKMARK
                            : key == Qt::Key_D ? ID_MODE_DRAG
                            : key == Qt::Key_F ? ID_VIEW_FULLSCREEN
                            : key == Qt::Key_M ? ID_MODE_MAGNIFY
                                               : ID_MODE_SELECT_RECT;
        ExecuteCommand(command);
        return true;
    }
    case Qt::Key_G:
        if (!view || blocked)
            return false;
        m_pageBox->setFocus(Qt::ShortcutFocusReason);
        // With the old number selected, the first digit typed replaces it.
        m_pageBox->lineEdit()->selectAll();
        return true;
    case Qt::Key_S:
        // Unlike the other letters, S needs no open document.
        if (blocked)
            return false;
        ExecuteCommand(ID_SETTINGS);
        return true;
    case Qt::Key_T:
        if (!view || blocked)
            return false;
        frame->OnCommand(ID_COLLAPSE_NAVPANE);
        return true;
    default:
        return false;
    }
}

// Splits a key between its two halves: the press goes to OnFrameKeyPress for Esc, keypad and F6
// keys, the release to the letter keys. What is not used falls through to QMainWindow.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease ||
        type == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Once per key: where the key is delivered first, inside this window.
        QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        // An ignored key is offered to the parent widgets in turn and would pass here each time;
        // only the delivery to the receiver counts. Repeats are left out, so a key held down acts
        // once.
        if (widget != receiver || key->isAutoRepeat())
            return QMainWindow::eventFilter(watched, event);
        // The keypad's accelerators come as keys: the shortcut matching is kept from them.
        if (type == QEvent::ShortcutOverride) {
            if (!IsFrameWindow(widget->window()) || !KeypadAccelerator(*key))
                return QMainWindow::eventFilter(watched, event);
            // Accepting the override makes Qt deliver the key as an ordinary press instead of
            // matching shortcuts. That press then reaches OnFrameKeyPress, which runs the command.
            key->accept();
            return true;
        }
        if (type == QEvent::KeyPress)
            return OnFrameKeyPress(widget, key);
        if (widget->window() == this && HandleLetterKey(key->key()))
            return true;
        // A frame window other than this one can only be the full-screen window, which has its own
        // meaning for Esc, G and T.
        if (widget->window() != this && IsFrameWindow(widget->window()) &&
            HandleFullScreenLetterKey(key->key()))
            return true;
    } else if (type == QEvent::MouseButtonPress) {
        // The mouse's back and forward buttons anywhere in the window retrace the history.
        auto* widget = qobject_cast<QWidget*>(watched);
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // Qt also sends the press to the native window object, which is no QWidget and passes
        // through. Returning true below keeps the press from the parent widgets, where it would
        // run the command again.
        if (widget && IsFrameWindow(widget->window()) &&
            (button == Qt::BackButton || button == Qt::ForwardButton)) {
            ExecuteCommand(button == Qt::BackButton ? ID_VIEW_BACK : ID_VIEW_FORWARD);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::OnFrameKeyPress(QWidget* receiver, QKeyEvent* key)
{
    if (key->key() == Qt::Key_Escape) {
        // An Esc in a dialog or in a box's edit is theirs; its release does nothing more.
        m_escapePressed = IsFrameWindow(receiver->window()) && !IsBoxEdit(receiver);
        // The press is only noted and still reaches its receiver; closing or leaving full screen
        // waits for the release, which takes the flag back.
        return false;
    }
    if (!IsFrameWindow(receiver->window()))
        return false;
    // Tested before the main-window check below, so the keypad commands work in full screen too.
    if (const int command = KeypadAccelerator(*key)) {
        ExecuteCommand(command);
        return true;
    }
    if (receiver->window() != this)
        return false;
    // The document windows' own keys: Ctrl+F6 to the window behind the active one, which goes
    // to the back, so that repeating it visits every window; Ctrl+Shift+F6 back again.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // The modifiers are compared as a whole, so a combination with Alt added does not match.
    if (key->key() != Qt::Key_F6 || (modifiers != Qt::ControlModifier &&
                                     modifiers != (Qt::ControlModifier | Qt::ShiftModifier)))
        return false;
    // In stacking order the topmost window is last and the one at the back first.
    const QList<QMdiSubWindow*> stack = m_documentArea->subWindowList(QMdiArea::StackingOrder);
    QMdiSubWindow* active = m_documentArea->currentSubWindow();
    // The key is used up even if there is no other window to go to.
    if (stack.size() < 2 || !active)
        return true;
    if (modifiers & Qt::ShiftModifier) {
        m_documentArea->setActiveSubWindow(stack.first());
    } else {
        // With A, B, C stacked and C active, B comes to the front and C goes to the back: C, A, B.
        // The next press reaches A. Without the lowering, the keys would only swap B and C. From
        // C, A, B, Ctrl+Shift+F6 raises C and restores A, B, C.
        m_documentArea->setActiveSubWindow(stack[stack.size() - 2]);
        active->lower();
    }
    return true;
}
