// SPDX-License-Identifier: GPL-3.0-or-later
// The menus 128, 129 and 131 and accelerator table 128, built in code.
#include "MenuBuilder.h"

#include "Commands.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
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

// clang-format off
const std::vector<MenuEntry> kLanguagePopupItems = {
    {32860, "&English", {}},
};

const std::vector<MenuEntry> kHelpItems = {
    {32852, "检查更新(&C)...", {}},
    kSeparator,
    {57664, "关于 Folioscope(&A)...", {}},
};

const std::vector<MenuEntry> kMenu128 = {
    {0, "文件(&F)", {
        {57601, "打开(&O)...\tCtrl+O", {}},
        kSeparator,
        {32813, "设置(&S)...\tCtrl+,", {}},
        kSeparator,
        {57616, kRecentFilesPlaceholder, {}},
        kSeparator,
        {57665, "退出(&X)\tCtrl+Q", {}},
    }},
    {0, "查看(&V)", {
        {59392, "工具栏(&T)", {}},
        {59393, "状态栏(&S)", {}},
        kSeparator,
        {0, "&Language", kLanguagePopupItems},
    }},
    {0, "帮助(&H)", kHelpItems},
};

const std::vector<MenuEntry> kMenu129 = {
    {0, "文件(&F)", {
        {57601, "打开(&O)...\tCtrl+O", {}},
        {57611, "副本另存为(&A)...\tCtrl+S", {}},
        {57602, "关闭(&C)\tCtrl+W", {}},
        kSeparator,
        {32850, "导出文本(&E)...", {}},
        kSeparator,
        {57607, "打印(&P)...\tCtrl+P", {}},
        kSeparator,
        {32813, "设置(&S)...\tCtrl+,", {}},
        kSeparator,
        {57616, kRecentFilesPlaceholder, {}},
        kSeparator,
        {57665, "退出(&X)\tCtrl+Q", {}},
    }},
    {0, "编辑(&E)", {
        {57634, "复制文本(&C)\tCtrl+C", {}},
        kSeparator,
        {33143, "插入书签(&B)...\tCtrl+B", {}},
        {33124, "高亮显示(&H)...\tCtrl+H", {}},
        kSeparator,
        {32816, "导出选中部分(&S)...", {}},
        kSeparator,
        {57636, "查找(&F)...\tCtrl+F", {}},
    }},
    {0, "查看(&V)", {
        {59392, "工具栏(&T)", {}},
        {59393, "状态栏(&S)", {}},
        {33145, "工具条(&I)", {}},
        kSeparator,
        {32858, "全屏显示(&F)\tCtrl+L", {}},
        kSeparator,
        {32784, "适合页面(&P)\tCtrl+0", {}},
        {32782, "适合宽度(&W)\tCtrl+2", {}},
        {32786, "拉伸(&E)\tCtrl+3", {}},
        {32785, "实际大小(&A)\tCtrl+4", {}},
        kSeparator,
        {0, "缩放(&Z)", {
            {32842, "放大(&I)\tCtrl+Plus", {}},
            {32843, "缩小(&O)\tCtrl+Minus", {}},
            kSeparator,
            {32777, "&50%", {}},
            {32778, "&75%", {}},
            {32779, "&100%\tCtrl+1", {}},
            {32780, "&200%", {}},
            {32781, "&400%", {}},
            kSeparator,
            {32787, "自定义(&C)...\tCtrl+M", {}},
        }},
        {0, "转到(&G)", {
            {32797, "第一页(&F)\tCtrl+Home", {}},
            {32772, "上一页(&R)\tCtrl+PgUp", {}},
            {32771, "下一页(&N)\tCtrl+PgDn", {}},
            {32798, "最后一页(&L)\tCtrl+End", {}},
            kSeparator,
            {32859, "页面(&P)...\tCtrl+G", {}},
            kSeparator,
            {32819, "上一视图(&V)\tAlt+Left Arrow", {}},
            {32820, "下一视图(&E)\tAlt+Right Arrow", {}},
        }},
        kSeparator,
        {0, "旋转(&R)", {
            {32793, "逆时针(&L)\tCtrl+Shift+Left Arrow", {}},
            {32790, "顺时针(&R)\tCtrl+Shift+Right Arrow", {}},
            {32794, "180度(&1)\tCtrl+Shift+Down Arrow", {}},
        }},
        {0, "布局(&O)", {
            {33116, "单页(&S)\tCtrl+Alt+1", {}},
            {33117, "连续(&C)\tCtrl+Alt+2", {}},
            {33118, "对开(&F)\tCtrl+Alt+3", {}},
            {33119, "连续(&O) - 对开\tCtrl+Alt+4", {}},
            kSeparator,
            {33120, "第一页单独显示(&A)", {}},
        }},
        {0, "显示(&D)", {
            {32854, "彩色(&C)\tCtrl+Shift+1", {}},
            {32855, "黑白(&W)\tCtrl+Shift+2", {}},
            {32856, "背景(&B)\tCtrl+Shift+3", {}},
            {32857, "前景(&F)\tCtrl+Shift+4", {}},
        }},
        kSeparator,
        {0, "&Language", kLanguagePopupItems},
    }},
    {0, "工具(&T)", {
        {32844, "手型工具(&H)", {}},
        {32845, "文本选取工具(&S)", {}},
        {32847, "矩形选取工具(&R)", {}},
        {32846, "放大镜(&M)", {}},
        {32848, "动态缩放工具(&Z)", {}},
    }},
    {0, "窗口(&W)", {
        {57650, "层叠(&C)", {}},
        {57651, "水平平铺(&H)", {}},
        {57652, "垂直平铺(&V)", {}},
        {57649, "排列图标(&A)", {}},
        kSeparator,
        {32858, "全屏(&F)\tCtrl+L", {}},
        kSeparator,
        {32826, "打开该窗口", {}},
    }},
    {0, "帮助(&H)", kHelpItems},
};

// Menu 131, popup 0: the page context menu.
const std::vector<MenuEntry> kPageMenuItems = {
    {33131, "删除注释(&A)", {}},
    {33130, "编辑注释(&d)...", {}},
    kSeparator,
    {57634, "复制文本(&C)\tCtrl+C", {}},
    {33125, "高亮显示文本(&H)...", {}},
    {33124, "高亮显示选中区域(&H)...", {}},
    {33143, "将选中区域设为书签(&B)...", {}},
    {32816, "导出选中区域(&S)...", {}},
    {33144, "缩放选中区域(&Z)", {}},
    kSeparator,
    {32815, "导出页面(&E)...", {}},
    {32809, "页面信息(&I)...", {}},
};

struct Accelerator
{
    int id;
    std::vector<QKeySequence> keys;
};

constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kAlt = Qt::AltModifier;
constexpr auto kPad = Qt::KeypadModifier;

const std::vector<Accelerator>& Accelerators()
{
    static const std::vector<Accelerator> table = {
        {57680, {QKeySequence(Qt::Key_F6), QKeySequence(Qt::Key_Tab)}},
        {57681, {QKeySequence(kShift | Qt::Key_F6)}},
        {32858, {QKeySequence(Qt::Key_F11), QKeySequence(kCtrl | Qt::Key_L)}},
        {57665, {QKeySequence(kCtrl | Qt::Key_Q)}},
        {33143, {QKeySequence(kCtrl | Qt::Key_B)}},
        {57634, {QKeySequence(kCtrl | Qt::Key_C), QKeySequence(kCtrl | Qt::Key_Insert)}},
        {57636, {QKeySequence(kCtrl | Qt::Key_F)}},
        {57602, {QKeySequence(kCtrl | Qt::Key_W)}},
        {57601, {QKeySequence(kCtrl | Qt::Key_O)}},
        {57607, {QKeySequence(kCtrl | Qt::Key_P)}},
        {57611, {QKeySequence(kCtrl | Qt::Key_S)}},
        {32813, {QKeySequence(kCtrl | Qt::Key_Comma)}},
        {33124, {QKeySequence(kCtrl | Qt::Key_H)}},
        {32799, {QKeySequence(kCtrl | Qt::Key_Home)}},
        {32800, {QKeySequence(kCtrl | Qt::Key_End)}},
        {32773, {QKeySequence(kCtrl | Qt::Key_PageDown)}},
        {32774, {QKeySequence(kCtrl | Qt::Key_PageUp)}},
        {32859, {QKeySequence(kCtrl | Qt::Key_G), QKeySequence(kCtrl | kShift | Qt::Key_N)}},
        {32779, {QKeySequence(kCtrl | Qt::Key_1)}},
        {32782, {QKeySequence(kCtrl | Qt::Key_2)}},
        {32786, {QKeySequence(kCtrl | Qt::Key_3)}},
        {32785, {QKeySequence(kCtrl | Qt::Key_4)}},
        {32784, {QKeySequence(kCtrl | Qt::Key_0), QKeySequence(kCtrl | kPad | Qt::Key_Asterisk)}},
        {32787, {QKeySequence(kCtrl | Qt::Key_M)}},
        // The main keyboard's plus is the unshifted "=" key, as on the original keyboard layout.
        {32842, {QKeySequence(kCtrl | Qt::Key_Equal), QKeySequence(kCtrl | kPad | Qt::Key_Plus)}},
        {32843, {QKeySequence(kCtrl | Qt::Key_Minus), QKeySequence(kCtrl | kPad | Qt::Key_Minus)}},
        {33147, {QKeySequence(kAlt | Qt::Key_Down)}},
        {33148, {QKeySequence(kAlt | Qt::Key_Up)}},
        {32819, {QKeySequence(kAlt | Qt::Key_Left)}},
        {32820, {QKeySequence(kAlt | Qt::Key_Right)}},
        {33116, {QKeySequence(kCtrl | kAlt | Qt::Key_1)}},
        {33117, {QKeySequence(kCtrl | kAlt | Qt::Key_2)}},
        {33118, {QKeySequence(kCtrl | kAlt | Qt::Key_3)}},
        {33119, {QKeySequence(kCtrl | kAlt | Qt::Key_4)}},
        {32854, {QKeySequence(kCtrl | kShift | Qt::Key_1)}},
        {32855, {QKeySequence(kCtrl | kShift | Qt::Key_2)}},
        {32856, {QKeySequence(kCtrl | kShift | Qt::Key_3)}},
        {32857, {QKeySequence(kCtrl | kShift | Qt::Key_4)}},
        {33149, {QKeySequence(kCtrl | kShift | Qt::Key_I)}},
        {33150, {QKeySequence(kCtrl | kShift | Qt::Key_L)}},
        {33152, {QKeySequence(kCtrl | kShift | Qt::Key_F)}},
        {32794, {QKeySequence(kCtrl | kShift | Qt::Key_Down)}},
        {32793, {QKeySequence(kCtrl | kShift | Qt::Key_Left),
                 QKeySequence(kCtrl | kShift | Qt::Key_Minus),
                 QKeySequence(kCtrl | kShift | kPad | Qt::Key_Minus)}},
        {32790, {QKeySequence(kCtrl | kShift | Qt::Key_Right),
                 QKeySequence(kCtrl | kShift | Qt::Key_Equal),
                 QKeySequence(kCtrl | kShift | kPad | Qt::Key_Plus)}},
    };
    return table;
}
// clang-format on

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
