// SPDX-License-Identifier: GPL-3.0-or-later
// The menus 128, 129 and 131 and accelerator table 128, built in code.
#include "MenuBuilder.h"

#include "CommandIds.h"
#include "Commands.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <initializer_list>
#include <set>

namespace {

/// One item of a menu resource: a command (id > 0), a separator (no id, no text) or a popup
/// (no id, a text and its items).
struct MenuEntry
{
    int id = 0;
    const char* text = nullptr; // UTF-8
    std::vector<MenuEntry> items;
};

const MenuEntry kSeparator{};

// The File menu item that stands for the recent-file list while the list is empty.
constexpr const char kRecentFilesPlaceholder[] = "最近打开的10个文件";

/// The entries of parts one after another.
std::vector<MenuEntry> Join(std::initializer_list<std::vector<MenuEntry>> parts)
{
    std::vector<MenuEntry> entries;
    for (const std::vector<MenuEntry>& part : parts)
        entries.insert(entries.end(), part.begin(), part.end());
    return entries;
}

// clang-format off
// What menus 128 and 129 share: the File menu's first item and its end, the bar items that
// begin the View menu, the Language popup that ends it, and the Help menu.
const MenuEntry kOpenItem = {ID_FILE_OPEN, "打开(&O)...\tCtrl+O", {}};

const std::vector<MenuEntry> kFileMenuEnd = {
    {ID_SETTINGS, "设置(&S)...\tCtrl+,", {}},
    kSeparator,
    {ID_FILE_MRU_FIRST, kRecentFilesPlaceholder, {}},
    kSeparator,
    {ID_APP_EXIT, "退出(&X)\tCtrl+Q", {}},
};

const std::vector<MenuEntry> kBarItems = {
    {ID_VIEW_TOOLBAR, "工具栏(&T)", {}},
    {ID_VIEW_STATUS_BAR, "状态栏(&S)", {}},
};

const MenuEntry kLanguagePopup = {0, "&Language", {
    {ID_LANGUAGE_PLACEHOLDER, "&English", {}},
}};

const std::vector<MenuEntry> kHelpItems = {
    {ID_CHECK_FOR_UPDATE, "检查更新(&C)...", {}},
    kSeparator,
    {ID_APP_ABOUT, "关于 Folioscope(&A)...", {}},
};

const std::vector<MenuEntry> kMenu128 = {
    {0, "文件(&F)", Join({
        {kOpenItem, kSeparator},
        kFileMenuEnd,
    })},
    {0, "查看(&V)", Join({
        kBarItems,
        {kSeparator, kLanguagePopup},
    })},
    {0, "帮助(&H)", kHelpItems},
};

const std::vector<MenuEntry> kMenu129 = {
    {0, "文件(&F)", Join({{
        kOpenItem,
        {ID_FILE_SAVE_COPY_AS, "副本另存为(&A)...\tCtrl+S", {}},
        {ID_FILE_CLOSE, "关闭(&C)\tCtrl+W", {}},
        kSeparator,
        {ID_EXPORT_TEXT, "导出文本(&E)...", {}},
        kSeparator,
        {ID_FILE_PRINT, "打印(&P)...\tCtrl+P", {}},
        kSeparator,
    }, kFileMenuEnd})},
    {0, "编辑(&E)", {
        {ID_EDIT_COPY, "复制文本(&C)\tCtrl+C", {}},
        kSeparator,
        {ID_ADD_BOOKMARK, "插入书签(&B)...\tCtrl+B", {}},
        {ID_HIGHLIGHT_SELECTION, "高亮显示(&H)...\tCtrl+H", {}},
        kSeparator,
        {ID_EXPORT_SELECTION, "导出选中部分(&S)...", {}},
        kSeparator,
        {ID_EDIT_FIND, "查找(&F)...\tCtrl+F", {}},
    }},
    {0, "查看(&V)", Join({kBarItems, {
        {ID_VIEW_NAVPANE, "工具条(&I)", {}},
        kSeparator,
        {ID_VIEW_FULLSCREEN, "全屏显示(&F)\tCtrl+L", {}},
        kSeparator,
        {ID_ZOOM_FITPAGE, "适合页面(&P)\tCtrl+0", {}},
        {ID_ZOOM_FITWIDTH, "适合宽度(&W)\tCtrl+2", {}},
        {ID_ZOOM_STRETCH, "拉伸(&E)\tCtrl+3", {}},
        {ID_ZOOM_ACTUALSIZE, "实际大小(&A)\tCtrl+4", {}},
        kSeparator,
        {0, "缩放(&Z)", {
            {ID_ZOOM_IN, "放大(&I)\tCtrl+Plus", {}},
            {ID_ZOOM_OUT, "缩小(&O)\tCtrl+Minus", {}},
            kSeparator,
            {ID_ZOOM_50, "&50%", {}},
            {ID_ZOOM_75, "&75%", {}},
            {ID_ZOOM_100, "&100%\tCtrl+1", {}},
            {ID_ZOOM_200, "&200%", {}},
            {ID_ZOOM_400, "&400%", {}},
            kSeparator,
            {ID_ZOOM_CUSTOM, "自定义(&C)...\tCtrl+M", {}},
        }},
        {0, "转到(&G)", {
            {ID_FIRST_PAGE, "第一页(&F)\tCtrl+Home", {}},
            {ID_PREV_PAGE, "上一页(&R)\tCtrl+PgUp", {}},
            {ID_NEXT_PAGE, "下一页(&N)\tCtrl+PgDn", {}},
            {ID_LAST_PAGE, "最后一页(&L)\tCtrl+End", {}},
            kSeparator,
            {ID_VIEW_GOTO_PAGE, "页面(&P)...\tCtrl+G", {}},
            kSeparator,
            {ID_VIEW_BACK, "上一视图(&V)\tAlt+Left Arrow", {}},
            {ID_VIEW_FORWARD, "下一视图(&E)\tAlt+Right Arrow", {}},
        }},
        kSeparator,
        {0, "旋转(&R)", {
            {ID_ROTATE_LEFT, "逆时针(&L)\tCtrl+Shift+Left Arrow", {}},
            {ID_ROTATE_RIGHT, "顺时针(&R)\tCtrl+Shift+Right Arrow", {}},
            {ID_ROTATE_180, "180度(&1)\tCtrl+Shift+Down Arrow", {}},
        }},
        {0, "布局(&O)", {
            {ID_LAYOUT_SINGLEPAGE, "单页(&S)\tCtrl+Alt+1", {}},
            {ID_LAYOUT_CONTINUOUS, "连续(&C)\tCtrl+Alt+2", {}},
            {ID_LAYOUT_FACING, "对开(&F)\tCtrl+Alt+3", {}},
            {ID_LAYOUT_CONTFACING, "连续(&O) - 对开\tCtrl+Alt+4", {}},
            kSeparator,
            {ID_FIRST_PAGE_SEPARATE, "第一页单独显示(&A)", {}},
        }},
        {0, "显示(&D)", {
            {ID_MODE_COLOR, "彩色(&C)\tCtrl+Shift+1", {}},
            {ID_MODE_BLACKWHITE, "黑白(&W)\tCtrl+Shift+2", {}},
            {ID_MODE_BACKGROUND, "背景(&B)\tCtrl+Shift+3", {}},
            {ID_MODE_FOREGROUND, "前景(&F)\tCtrl+Shift+4", {}},
        }},
        kSeparator,
        kLanguagePopup,
    }})},
    {0, "工具(&T)", {
        {ID_MODE_DRAG, "手型工具(&H)", {}},
        {ID_MODE_SELECT, "文本选取工具(&S)", {}},
        {ID_MODE_SELECT_RECT, "矩形选取工具(&R)", {}},
        {ID_MODE_MAGNIFY, "放大镜(&M)", {}},
        {ID_MODE_ZOOM_RECT, "动态缩放工具(&Z)", {}},
    }},
    {0, "窗口(&W)", {
        {ID_WINDOW_CASCADE, "层叠(&C)", {}},
        {ID_WINDOW_TILE_HORZ, "水平平铺(&H)", {}},
        {ID_WINDOW_TILE_VERT, "垂直平铺(&V)", {}},
        {ID_WINDOW_ARRANGE, "排列图标(&A)", {}},
        kSeparator,
        {ID_VIEW_FULLSCREEN, "全屏(&F)\tCtrl+L", {}},
        kSeparator,
        {ID_WINDOW_FIRST, "打开该窗口", {}},
    }},
    {0, "帮助(&H)", kHelpItems},
};

// Menu 131, popup 0: the page context menu.
const std::vector<MenuEntry> kPageMenuItems = {
    {ID_ANNOTATION_DELETE, "删除注释(&A)", {}},
    {ID_ANNOTATION_EDIT, "编辑注释(&d)...", {}},
    kSeparator,
    {ID_EDIT_COPY, "复制文本(&C)\tCtrl+C", {}},
    {ID_HIGHLIGHT_TEXT, "高亮显示文本(&H)...", {}},
    {ID_HIGHLIGHT_SELECTION, "高亮显示选中区域(&H)...", {}},
    {ID_ADD_BOOKMARK, "将选中区域设为书签(&B)...", {}},
    {ID_EXPORT_SELECTION, "导出选中区域(&S)...", {}},
    {ID_ZOOM_TO_SELECTION, "缩放选中区域(&Z)", {}},
    kSeparator,
    {ID_EXPORT_PAGE, "导出页面(&E)...", {}},
    {ID_PAGE_INFORMATION, "页面信息(&I)...", {}},
};
// clang-format on

struct Accelerator
{
    int id;
    std::vector<QKeySequence> keys;
};

constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kAlt = Qt::AltModifier;

const std::vector<Accelerator>& Accelerators()
{
    static const std::vector<Accelerator> table = {
        {ID_NEXT_PANE, {QKeySequence(Qt::Key_F6), QKeySequence(Qt::Key_Tab)}},
        {ID_PREV_PANE, {QKeySequence(kShift | Qt::Key_F6)}},
        {ID_VIEW_FULLSCREEN, {QKeySequence(Qt::Key_F11), QKeySequence(kCtrl | Qt::Key_L)}},
        {ID_APP_EXIT, {QKeySequence(kCtrl | Qt::Key_Q)}},
        {ID_ADD_BOOKMARK, {QKeySequence(kCtrl | Qt::Key_B)}},
        {ID_EDIT_COPY, {QKeySequence(kCtrl | Qt::Key_C), QKeySequence(kCtrl | Qt::Key_Insert)}},
        {ID_EDIT_FIND, {QKeySequence(kCtrl | Qt::Key_F)}},
        // Beyond table 128: F3 repeats find next with the find dialog's text.
        {ID_FIND_NEXT, {QKeySequence(Qt::Key_F3)}},
        {ID_FILE_CLOSE, {QKeySequence(kCtrl | Qt::Key_W)}},
        {ID_FILE_OPEN, {QKeySequence(kCtrl | Qt::Key_O)}},
        {ID_FILE_PRINT, {QKeySequence(kCtrl | Qt::Key_P)}},
        {ID_FILE_SAVE_COPY_AS, {QKeySequence(kCtrl | Qt::Key_S)}},
        {ID_SETTINGS, {QKeySequence(kCtrl | Qt::Key_Comma)}},
        {ID_HIGHLIGHT_SELECTION, {QKeySequence(kCtrl | Qt::Key_H)}},
        {ID_FIRST_PAGE_KEY, {QKeySequence(kCtrl | Qt::Key_Home)}},
        {ID_LAST_PAGE_KEY, {QKeySequence(kCtrl | Qt::Key_End)}},
        {ID_NEXT_PAGE_KEY, {QKeySequence(kCtrl | Qt::Key_PageDown)}},
        {ID_PREV_PAGE_KEY, {QKeySequence(kCtrl | Qt::Key_PageUp)}},
        {ID_VIEW_GOTO_PAGE,
         {QKeySequence(kCtrl | Qt::Key_G), QKeySequence(kCtrl | kShift | Qt::Key_N)}},
        {ID_ZOOM_100, {QKeySequence(kCtrl | Qt::Key_1)}},
        {ID_ZOOM_FITWIDTH, {QKeySequence(kCtrl | Qt::Key_2)}},
        {ID_ZOOM_STRETCH, {QKeySequence(kCtrl | Qt::Key_3)}},
        {ID_ZOOM_ACTUALSIZE, {QKeySequence(kCtrl | Qt::Key_4)}},
        {ID_ZOOM_FITPAGE, {QKeySequence(kCtrl | Qt::Key_0)}},
        {ID_ZOOM_CUSTOM, {QKeySequence(kCtrl | Qt::Key_M)}},
        // Ctrl+Plus as the menu shows it: the "=" key, which is "+" with Shift on most layouts
        // (Qt reports that as Plus with Shift); the same for minus. The keypad's keys are in
        // KeypadAccelerator.
        {ID_ZOOM_IN,
         {QKeySequence(kCtrl | Qt::Key_Equal), QKeySequence(kCtrl | Qt::Key_Plus),
          QKeySequence(kCtrl | kShift | Qt::Key_Plus)}},
        {ID_ZOOM_OUT,
         {QKeySequence(kCtrl | Qt::Key_Minus), QKeySequence(kCtrl | kShift | Qt::Key_Minus),
          QKeySequence(kCtrl | kShift | Qt::Key_Underscore)}},
        {ID_NEXT_DICTIONARY, {QKeySequence(kAlt | Qt::Key_Down)}},
        {ID_PREV_DICTIONARY, {QKeySequence(kAlt | Qt::Key_Up)}},
        // The keyboard's own back and forward keys, as a browser's.
        {ID_VIEW_BACK, {QKeySequence(kAlt | Qt::Key_Left), QKeySequence(Qt::Key_Back)}},
        {ID_VIEW_FORWARD, {QKeySequence(kAlt | Qt::Key_Right), QKeySequence(Qt::Key_Forward)}},
        {ID_LAYOUT_SINGLEPAGE, {QKeySequence(kCtrl | kAlt | Qt::Key_1)}},
        {ID_LAYOUT_CONTINUOUS, {QKeySequence(kCtrl | kAlt | Qt::Key_2)}},
        {ID_LAYOUT_FACING, {QKeySequence(kCtrl | kAlt | Qt::Key_3)}},
        {ID_LAYOUT_CONTFACING, {QKeySequence(kCtrl | kAlt | Qt::Key_4)}},
        {ID_MODE_COLOR, {QKeySequence(kCtrl | kShift | Qt::Key_1)}},
        {ID_MODE_BLACKWHITE, {QKeySequence(kCtrl | kShift | Qt::Key_2)}},
        {ID_MODE_BACKGROUND, {QKeySequence(kCtrl | kShift | Qt::Key_3)}},
        {ID_MODE_FOREGROUND, {QKeySequence(kCtrl | kShift | Qt::Key_4)}},
        {ID_DICTIONARY_INFO, {QKeySequence(kCtrl | kShift | Qt::Key_I)}},
        {ID_LOOKUP, {QKeySequence(kCtrl | kShift | Qt::Key_L)}},
        {ID_FOCUS_LOOKUP, {QKeySequence(kCtrl | kShift | Qt::Key_F)}},
        {ID_ROTATE_180, {QKeySequence(kCtrl | kShift | Qt::Key_Down)}},
        {ID_ROTATE_LEFT, {QKeySequence(kCtrl | kShift | Qt::Key_Left)}},
        {ID_ROTATE_RIGHT, {QKeySequence(kCtrl | kShift | Qt::Key_Right)}},
    };
    return table;
}

struct KeypadKey
{
    Qt::KeyboardModifiers modifiers;
    int key;
    int id;
};

// Accelerator table 128's keys of the numeric keypad.
constexpr KeypadKey kKeypadKeys[] = {
    {kCtrl, Qt::Key_Asterisk, ID_ZOOM_FITPAGE},
    {kCtrl, Qt::Key_Plus, ID_ZOOM_IN},
    {kCtrl, Qt::Key_Minus, ID_ZOOM_OUT},
    {kCtrl | kShift, Qt::Key_Plus, ID_ROTATE_RIGHT},
    {kCtrl | kShift, Qt::Key_Minus, ID_ROTATE_LEFT},
};

/// A menu item of its own for a command whose shared action already carries another text:
/// it carries out the same command and follows the shared action's state.
QAction* MakeStandIn(int id, const QString& text, QMenu* menu)
{
    QAction* shared = CommandAction(id);
    auto* standIn = new QAction(text, menu);
    standIn->setStatusTip(shared->statusTip());
    standIn->setToolTip(shared->toolTip());
    auto follow = [standIn, shared] {
        standIn->setEnabled(shared->isEnabled());
        standIn->setCheckable(shared->isCheckable());
        standIn->setChecked(shared->isChecked());
    };
    follow();
    QObject::connect(shared, &QAction::changed, standIn, follow);
    QObject::connect(standIn, &QAction::triggered, standIn, [id] { ExecuteCommand(id); });
    return standIn;
}

void AddItems(QMenu* menu, const std::vector<MenuEntry>& items, std::set<int>& textSet)
{
    for (const MenuEntry& entry : items) {
        if (entry.id > 0) {
            const QString text = QString::fromUtf8(entry.text);
            QAction* shared = CommandAction(entry.id);
            // The first item of a command in this build names the shared action; a later one
            // with the same text shares it, one with another text gets a stand-in.
            if (textSet.insert(entry.id).second)
                shared->setText(text);
            menu->addAction(shared->text() == text ? shared : MakeStandIn(entry.id, text, menu));
        } else if (entry.text) {
            QMenu* popup = menu->addMenu(QString::fromUtf8(entry.text));
            AddItems(popup, entry.items, textSet);
        } else {
            menu->addSeparator();
        }
    }
}

std::vector<QMenu*> BuildOne(const std::vector<MenuEntry>& resource, QWidget* parent,
                             std::set<int>& textSet)
{
    std::vector<QMenu*> popups;
    for (const MenuEntry& top : resource) {
        auto* popup = new QMenu(QString::fromUtf8(top.text), parent);
        AddItems(popup, top.items, textSet);
        popups.push_back(popup);
    }
    return popups;
}

} // namespace

BuiltMenus BuildMenus(QWidget* parent)
{
    std::set<int> textSet;
    BuiltMenus menus;
    menus.document = BuildOne(kMenu129, parent, textSet);
    menus.noDocument = BuildOne(kMenu128, parent, textSet);
    return menus;
}

void ApplyAccelerators(QWidget* window)
{
    for (const Accelerator& accelerator : Accelerators()) {
        QAction* action = CommandAction(accelerator.id);
        action->setShortcuts(QList<QKeySequence>(accelerator.keys.begin(), accelerator.keys.end()));
        window->addAction(action);
    }
}

int KeypadAccelerator(const QKeyEvent& event)
{
    if (!event.modifiers().testFlag(Qt::KeypadModifier))
        return 0;
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() &
        (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const KeypadKey& key : kKeypadKeys) {
        if (key.modifiers == modifiers && key.key == event.key())
            return key.id;
    }
    return 0;
}

QMenu* BuildPageMenu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("页面"), parent);
    for (const MenuEntry& entry : kPageMenuItems) {
        if (entry.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(QString::fromUtf8(entry.text));
        item->setData(entry.id);
        item->setStatusTip(CommandAction(entry.id)->statusTip());
        item->setEnabled(QueryCommandState(entry.id).enabled);
    }
    return menu;
}

QString RecentFilesPlaceholderText()
{
    return QString::fromUtf8(kRecentFilesPlaceholder);
}

void PlaceMenuItem(const BuiltMenus& menus, int anchor, int id, bool present, const QString& text)
{
    QAction* anchorItem = CommandAction(anchor);
    QAction* item = CommandAction(id);
    for (const std::vector<QMenu*>* menu : {&menus.document, &menus.noDocument}) {
        for (QMenu* top : *menu) {
            for (QMenu* popup : AllPopups(top)) {
                const QList<QAction*> items = popup->actions();
                const qsizetype at = items.indexOf(anchorItem);
                if (at < 0)
                    continue;
                const bool shown = items.contains(item);
                if (present && !shown) {
                    item->setText(text);
                    popup->insertAction(at + 1 < items.size() ? items[at + 1] : nullptr, item);
                } else if (!present && shown) {
                    popup->removeAction(item);
                }
            }
        }
    }
}

std::vector<QMenu*> AllPopups(QMenu* menu)
{
    std::vector<QMenu*> popups{menu};
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            const std::vector<QMenu*> below = AllPopups(sub);
            popups.insert(popups.end(), below.begin(), below.end());
        }
    }
    return popups;
}
