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
#include "DjVuSource.h"
#include "FormatNumber.h"
#include "FrameRules.h"
#include "PageRecord.h"
#include "PathIdentity.h"
#include "StringTable.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

constexpr int kPageBoxId = 1075;
constexpr int kZoomBoxId = 1076;
constexpr int kLookupBoxId = 1085;
constexpr int kDictionaryBoxId = 1087;
constexpr int kLanguageBoxId = 1090;

constexpr int kToggleToolBar = 59392;
constexpr int kToggleStatusBar = 59393;
constexpr int kToggleNavigationPane = 33145;
constexpr int kToggleDictionaryBar = 33151;
constexpr int kFocusLookupBox = 33152;
constexpr int kLookUp = 33150;
constexpr int kNextDictionary = 33147;
constexpr int kPreviousDictionary = 33148;
constexpr int kDictionaryInfo = 33149;
constexpr int kCollapseNavigation = 33155;

constexpr int kFirstZoomName = 230;
constexpr int kItemHeight = 16;
// Extra room below a box for its list: 400 pixels for the page and zoom boxes.
constexpr int kPageListDepth = 400;
constexpr int kLookupListDepth = 160;
// The page-name and adjustments panes keep this much room after their text.
const QString kPaneTrailer(10, QLatin1Char(' '));

struct ToolBarIcon
{
    int id;
    const char* name;
};

// clang-format off
constexpr ToolBarIcon kToolBarIcons[] = {
    {57601, "open"}, {57607, "print"}, {57636, "find"}, {57664, "about"},
    {32844, "hand"}, {32845, "select-text"}, {32847, "select-rect"}, {32846, "magnifier"},
    {32848, "zoom-tool"}, {32797, "first-page"}, {32772, "previous-page"}, {32771, "next-page"},
    {32798, "last-page"}, {32819, "back"}, {32820, "forward"}, {33116, "layout-single"},
    {33117, "layout-continuous"}, {33118, "layout-facing"}, {33119, "layout-continuous-facing"},
    {32843, "zoom-out"}, {32842, "zoom-in"}, {32779, "zoom-100"}, {32784, "fit-page"},
    {32782, "fit-width"}, {32793, "rotate-left"}, {32790, "rotate-right"},
    {33150, "lookup"}, {33148, "previous-dictionary"}, {33147, "next-dictionary"},
    {33149, "dictionary-info"},
};
// clang-format on

void SetUpBox(QComboBox* box, const QFont& font, int listDepth)
{
    box->setFont(font);
    box->setMaxVisibleItems(std::max(1, listDepth / kItemHeight));
    box->setFocusPolicy(Qt::StrongFocus);
}

bool IsTextInput(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

bool IsDictionaryDocument(DjVuSource* source)
{
    return source && !source->GetDictionaryInfo()->pageIndexRaw.empty();
}

} // namespace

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

const std::vector<int>& CMainFrame::StatusPaneIds()
{
    static const std::vector<int> ids = {33137, 33138, 33156, 33135, 33136};
    return ids;
}

const std::vector<int>& CMainFrame::MainToolBarButtons()
{
    // clang-format off
    static const std::vector<int> ids = {
        57601, 0,
        57607, 57636, 57664, 0,
        32844, 32845, 32847, 32846, 32848, 0,
        32797, 32772, 0, 32771, 32798, 0,
        32819, 32820, 0,
        33116, 33117, 33118, 33119, 0,
        32843, 0, 32842, 32779, 32784, 32782, 0,
        32793, 32790,
    };
    // clang-format on
    return ids;
}

std::vector<LanguageGroup> CMainFrame::LanguageGroups() const
{
    return m_host.GetLanguageGroups();
}

void CMainFrame::CreateBars()
{
    m_normalFont = QApplication::font();
    m_boldFont = m_normalFont;
    m_boldFont.setWeight(QFont::Bold);

    SetToolBarIcons(true);
    CreateMainToolBar();
    CreateDictionaryToolBar();

    m_statusBar = new CMyStatusBar(StatusPaneIds(), this);
    setStatusBar(m_statusBar);

    const AppSettings& settings = GetAppSettings();
    m_currentLanguageGroup = settings.currentLanguageGroup;
    m_currentDictionary = settings.currentDictionary;
    UpdateDictionaryBar(nullptr, true);
}

void CMainFrame::CreateMainToolBar()
{
    m_mainToolBar = new CMyToolBar(QStringLiteral("mainToolBar"), m_host.GetAppObservable(), this);
    m_mainToolBar->setWindowTitle(LoadString(254));
    m_mainToolBar->AddButtons(MainToolBarButtons());
    addToolBar(Qt::TopToolBarArea, m_mainToolBar);

    m_pageBox = new CMyComboBox(kPageBoxId, true);
    SetUpBox(m_pageBox, m_boldFont, kPageListDepth);
    m_pageBox->setEnabled(false);
    m_mainToolBar->ReplaceSeparatorBefore(32771, kPageBoxId, 65, m_pageBox);

    m_zoomBox = new CMyComboBox(kZoomBoxId, true);
    SetUpBox(m_zoomBox, m_boldFont, kPageListDepth);
    m_zoomBox->setEnabled(false);
    m_mainToolBar->ReplaceSeparatorBefore(32842, kZoomBoxId, 110, m_zoomBox);

    connect(m_pageBox, &CMyComboBox::EditNotification, this, &CMainFrame::OnBoxNotification);
    connect(m_zoomBox, &CMyComboBox::EditNotification, this, &CMainFrame::OnBoxNotification);
    connect(m_pageBox, &QComboBox::activated, this, &CMainFrame::OnPageBoxSelected);
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { OnZoomBoxText(m_zoomBox->itemText(index)); });
}

void CMainFrame::CreateDictionaryToolBar()
{
    m_dictionaryToolBar =
        new CMyToolBar(QStringLiteral("dictionaryToolBar"), m_host.GetAppObservable(), this);
    m_dictionaryToolBar->setWindowTitle(LoadString(292));
    m_dictionaryToolBar->AddButtons(
        {kLookUp, kPreviousDictionary, kNextDictionary, kDictionaryInfo});
    addToolBar(Qt::TopToolBarArea, m_dictionaryToolBar);
    m_dictionaryToolBar->hide();

    m_lookupBox = new CMyComboBoxEx(kLookupBoxId);
    SetUpBox(m_lookupBox, m_normalFont, kLookupListDepth);
    m_lookupBox->setEditText(GetAppSettings().findText);
    m_languageBox = new CMyComboBox(kLanguageBoxId, false);
    SetUpBox(m_languageBox, m_boldFont, kPageListDepth);
    m_dictionaryBox = new CMyComboBox(kDictionaryBoxId, false);
    SetUpBox(m_dictionaryBox, m_boldFont, kPageListDepth);

    m_dictionaryToolBar->InsertLabel(0, 1086, m_normalFont);
    m_dictionaryToolBar->InsertControl(1, kLookupBoxId, 135, m_lookupBox);
    m_dictionaryToolBar->InsertSeparator(3);
    m_dictionaryToolBar->InsertLabel(4, 1091, m_normalFont);
    m_dictionaryToolBar->InsertControl(5, kLanguageBoxId, 250, m_languageBox);
    m_dictionaryToolBar->InsertSeparator(6);
    m_dictionaryToolBar->InsertLabel(7, 1088, m_normalFont);
    m_dictionaryToolBar->InsertControl(8, kDictionaryBoxId, 350, m_dictionaryBox);

    connect(m_lookupBox, &CMyComboBoxEx::EditNotification, this, &CMainFrame::OnBoxNotification);
    connect(m_lookupBox, &CMyComboBoxEx::FocusEntered, this, &CMainFrame::OnLookupBoxFocus);
    connect(m_languageBox, &QComboBox::activated, this, &CMainFrame::OnLanguageBoxSelected);
    connect(m_dictionaryBox, &QComboBox::activated, this,
            [this](int index) { m_currentDictionary = index; });
}

void CMainFrame::ApplyBarVisibility()
{
    const AppSettings& settings = GetAppSettings();
    m_mainToolBar->setVisible(settings.toolbar);
    m_dictionaryToolBar->setVisible(settings.dictionaryBar && !LanguageGroups().empty());
    m_statusBar->setVisible(settings.statusBar);
}

void CMainFrame::ShowStatusNotice(const QString& text)
{
    if (m_statusBar->isHidden()) {
        m_statusBar->show();
        GetAppSettings().statusBar = true;
    }
    m_statusBar->SetNotice(text);
}

CDjVuView* CMainFrame::GetActiveView() const
{
    CChildFrame* frame = GetActiveChildFrame();
    return frame ? frame->GetDjVuView() : nullptr;
}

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
    if (page < 0 || page >= count)
        return;
    if (m_pageBox->currentIndex() != page)
        m_pageBox->setCurrentIndex(page);
    if (m_pageBox->currentText() != m_pageBox->itemText(page))
        m_pageBox->setEditText(m_pageBox->itemText(page));
}

void CMainFrame::UpdateZoomBox(CDjVuView* view)
{
    if (!view)
        return;
    if (m_zoomBox->count() == 0)
        m_zoomBox->addItems(ZoomBoxItems());
    const int type = view->GetZoomType();
    if (type <= -1 && type >= -5) {
        const int item = m_zoomBox->findText(LoadString(kFirstZoomName - type - 1),
                                             Qt::MatchStartsWith | Qt::MatchCaseSensitive);
        if (item >= 0 && (m_zoomBox->currentIndex() != item ||
                          m_zoomBox->currentText() != m_zoomBox->itemText(item)))
            m_zoomBox->setCurrentIndex(item);
        return;
    }
    const QString text = FormatNumber(view->GetZoom()) + QLatin1Char('%');
    if (m_zoomBox->currentText() != text) {
        m_zoomBox->setCurrentIndex(-1);
        m_zoomBox->setEditText(text);
    }
}

void CMainFrame::OnViewActive(CDjVuView* view)
{
    if (view) {
        m_pageBox->setEnabled(true);
        m_zoomBox->setEnabled(true);
        UpdatePageBox(view);
        UpdateZoomBox(view);
        UpdateDictionaryBar(GetActiveChildFrame(), false);
    } else {
        m_pageBox->clear();
        m_pageBox->setEnabled(false);
        m_zoomBox->setEditText(QString());
        m_zoomBox->setEnabled(false);
    }
}

void CMainFrame::OnBoxNotification(int controlId, int code)
{
    if (code == CBN_CANCELEDIT) {
        FocusView();
        return;
    }
    if (code != CBN_FINISHEDIT)
        return;
    switch (controlId) {
    case kPageBoxId: {
        CDjVuView* view = GetActiveView();
        if (!view)
            return;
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
        FocusView();
        break;
    }
    case kZoomBoxId:
        OnZoomBoxText(m_zoomBox->currentText());
        break;
    case kLookupBoxId:
        LookUp();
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
    if (index >= 0 && index < view->GetPageCount())
        view->GoToPageWithHistory(index);
    FocusView();
}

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

void CMainFrame::UpdateDictionaryBar(CChildFrame* view, bool rebuild)
{
    if (!view)
        view = GetActiveChildFrame();
    const std::vector<LanguageGroup> groups = LanguageGroups();
    const int groupCount = static_cast<int>(groups.size());
    if (rebuild) {
        m_languageBox->clear();
        m_dictionaryBox->clear();
        if (groups.empty()) {
            m_currentLanguageGroup = -1;
            m_currentDictionary = -1;
            return;
        }
        for (const LanguageGroup& group : groups)
            m_languageBox->addItem(group.sourceTitle + QStringLiteral(" -> ") + group.targetTitle);
        if (m_currentLanguageGroup < 0 || m_currentLanguageGroup >= groupCount) {
            m_currentLanguageGroup = 0;
            m_currentDictionary = 0;
        }
        const int dictionaries = static_cast<int>(
            groups[static_cast<size_t>(m_currentLanguageGroup)].dictionaries.size());
        if (m_currentDictionary < 0 || m_currentDictionary >= dictionaries)
            m_currentDictionary = 0;
    }
    if (groups.empty()) {
        m_currentLanguageGroup = -1;
        m_currentDictionary = -1;
        return;
    }
    DjVuSource* source = view ? view->GetSource() : nullptr;
    const bool dictionary = IsDictionaryDocument(source);
    if (!rebuild && !dictionary)
        return;
    if (dictionary) {
        for (int g = 0; g < groupCount; ++g) {
            const auto& entries = groups[static_cast<size_t>(g)].dictionaries;
            for (int k = 0; k < static_cast<int>(entries.size()); ++k) {
                if (!IsSameFile(entries[static_cast<size_t>(k)].path, source->GetFileName()))
                    continue;
                if (!rebuild && g == m_currentLanguageGroup) {
                    m_currentDictionary = k;
                    m_dictionaryBox->setCurrentIndex(k);
                    return;
                }
                m_currentLanguageGroup = g;
                m_currentDictionary = k;
                g = groupCount;
                break;
            }
        }
    }
    m_languageBox->setCurrentIndex(m_currentLanguageGroup);
    RefillDictionaryBox();
}

void CMainFrame::RefillDictionaryBox()
{
    m_dictionaryBox->clear();
    const std::vector<LanguageGroup> groups = LanguageGroups();
    if (m_currentLanguageGroup < 0 || m_currentLanguageGroup >= static_cast<int>(groups.size()))
        return;
    for (const DictionaryEntry& entry :
         groups[static_cast<size_t>(m_currentLanguageGroup)].dictionaries)
        m_dictionaryBox->addItem(entry.title, entry.path);
    m_dictionaryBox->setCurrentIndex(m_currentDictionary);
}

void CMainFrame::OnLanguageBoxSelected(int index)
{
    if (index == m_currentLanguageGroup)
        return;
    m_currentLanguageGroup = index;
    m_currentDictionary = 0;
    RefillDictionaryBox();
}

void CMainFrame::OnLookupBoxFocus()
{
    const QString typed = m_lookupBox->currentText();
    m_lookupBox->clear();
    m_lookupBox->addItems(GetAppSettings().searchHistory);
    m_lookupBox->setCurrentIndex(-1);
    m_lookupBox->setEditText(typed);
}

void CMainFrame::LookUp()
{
    if (m_currentDictionary < 0)
        return;
    AddSearchHistoryText(GetAppSettings().searchHistory, m_lookupBox, m_lookupBox->currentText());
}

void CMainFrame::UpdateStatusPanes()
{
    CDjVuView* view = GetActiveView();
    const AppSettings& settings = GetAppSettings();
    const DisplaySettings& display = settings.displaySettings;

    const bool adjusted = view && HasActiveAdjustments(display);
    m_statusBar->SetPaneText(33137, adjusted ? LoadString(33137) + kPaneTrailer : QString(),
                             adjusted ? AdjustmentsTooltip(display) : QString());
    m_statusBar->SetPaneText(33138, view ? DisplayModePaneText(view->GetDisplayMode()) : QString());

    DjVuSource* source = view ? view->GetSource() : nullptr;
    if (!source || view->GetPageCount() <= 0) {
        m_statusView = nullptr;
        m_statusPage = -1;
        for (int id : {33156, 33135, 33136})
            m_statusBar->SetPaneText(id, QString());
        return;
    }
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

    const QString name = source->PageFileName(page);
    const QString nameText = PageNamePaneText(name);
    m_statusBar->SetPaneText(33156, nameText.isEmpty() ? QString() : nameText + kPaneTrailer, name);
    m_statusBar->SetPaneText(33135, PageNumberPaneText(page, view->GetPageCount()));
    const PageRecord info = source->GetPageInfo(page, false, false);
    m_statusBar->SetPaneText(
        33136, PageSizePaneText(info.width, info.height, info.dpi, m_statusRotate, settings.units));
}

void CMainFrame::UpdateDictionaryMenuItem()
{
    const bool dictionaries = !LanguageGroups().empty();
    QAction* statusItem = CommandAction(kToggleStatusBar);
    QAction* dictionaryItem = CommandAction(kToggleDictionaryBar);
    for (const std::vector<QMenu*>* menu : {&m_menus.document, &m_menus.noDocument}) {
        for (QMenu* top : *menu) {
            for (QMenu* popup : AllPopups(top)) {
                const QList<QAction*> items = popup->actions();
                const qsizetype at = items.indexOf(statusItem);
                if (at < 0)
                    continue;
                const bool present = items.contains(dictionaryItem);
                if (dictionaries && !present) {
                    dictionaryItem->setText(LoadString(291));
                    popup->insertAction(at + 1 < items.size() ? items[at + 1] : nullptr,
                                        dictionaryItem);
                } else if (!dictionaries && present) {
                    popup->removeAction(dictionaryItem);
                }
            }
        }
    }
}

bool CMainFrame::OnBarCommand(int id)
{
    AppSettings& settings = GetAppSettings();
    switch (id) {
    case kToggleToolBar:
        m_mainToolBar->setVisible(m_mainToolBar->isHidden());
        settings.toolbar = !m_mainToolBar->isHidden();
        return true;
    case kToggleStatusBar:
        m_statusBar->setVisible(m_statusBar->isHidden());
        settings.statusBar = !m_statusBar->isHidden();
        return true;
    case kToggleNavigationPane:
        if (CChildFrame* frame = GetActiveChildFrame()) {
            settings.navHidden = !settings.navHidden;
            frame->SetNavigationHidden(settings.navHidden);
        }
        return true;
    case kToggleDictionaryBar:
        m_dictionaryToolBar->setVisible(m_dictionaryToolBar->isHidden());
        settings.dictionaryBar = !m_dictionaryToolBar->isHidden();
        return true;
    case kFocusLookupBox:
        if (!LanguageGroups().empty()) {
            if (m_dictionaryToolBar->isHidden()) {
                m_dictionaryToolBar->show();
                settings.dictionaryBar = true;
            }
            m_lookupBox->setFocus(Qt::ShortcutFocusReason);
        }
        return true;
    case kLookUp:
        LookUp();
        return true;
    case kNextDictionary:
        if (m_currentDictionary >= 0 && m_currentDictionary + 1 < m_dictionaryBox->count()) {
            m_dictionaryBox->setCurrentIndex(++m_currentDictionary);
            LookUp();
        }
        return true;
    case kPreviousDictionary:
        if (m_currentDictionary >= 1) {
            m_dictionaryBox->setCurrentIndex(--m_currentDictionary);
            LookUp();
        }
        return true;
    default:
        return false;
    }
}

bool CMainFrame::OnUpdateBarCommand(int id, CommandState& state)
{
    switch (id) {
    case kToggleToolBar:
        state.checked = !m_mainToolBar->isHidden();
        return true;
    case kToggleStatusBar:
        state.checked = !m_statusBar->isHidden();
        return true;
    case kToggleNavigationPane: {
        CChildFrame* frame = GetActiveChildFrame();
        state.enabled = frame != nullptr;
        state.checked = frame && !frame->GetSplitter()->IsHidden();
        return true;
    }
    case kToggleDictionaryBar:
        state.checked = !m_dictionaryToolBar->isHidden();
        return true;
    case kFocusLookupBox:
        state.enabled = !LanguageGroups().empty();
        return true;
    case kLookUp:
        state.enabled = m_currentDictionary >= 0 && !m_lookupBox->currentText().isEmpty();
        return true;
    case kNextDictionary:
        state.enabled =
            m_currentDictionary >= 0 && m_currentDictionary + 1 < m_dictionaryBox->count();
        return true;
    case kPreviousDictionary:
        state.enabled = m_currentDictionary >= 1;
        return true;
    default:
        return false;
    }
}

bool CMainFrame::HandleLetterKey(int key)
{
    QWidget* focus = QApplication::focusWidget();
    // Text typed into a box or any other text field stays text.
    const bool blocked = m_pageBox->HasFocus() || m_zoomBox->HasFocus() || IsTextInput(focus);
    CChildFrame* frame = GetActiveChildFrame();
    const bool view = frame && frame->GetDjVuView();
    switch (key) {
    case Qt::Key_Escape:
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
        const int command = key == Qt::Key_B   ? 33143
                            : key == Qt::Key_D ? 32844
                            : key == Qt::Key_F ? 32858
                            : key == Qt::Key_M ? 32846
                                               : 32847;
        ExecuteCommand(command);
        return true;
    }
    case Qt::Key_G:
        if (!view || blocked)
            return false;
        m_pageBox->setFocus(Qt::ShortcutFocusReason);
        m_pageBox->lineEdit()->selectAll();
        return true;
    case Qt::Key_S:
        if (blocked)
            return false;
        ExecuteCommand(32813);
        return true;
    case Qt::Key_T:
        if (!view || blocked)
            return false;
        frame->OnCommand(kCollapseNavigation);
        return true;
    default:
        return false;
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Once per key: where the key is delivered first, inside this window.
        QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        if (widget == receiver && widget->window() == this && !key->isAutoRepeat() &&
            HandleLetterKey(key->key()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
