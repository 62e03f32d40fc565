// SPDX-License-Identifier: GPL-3.0-or-later
// The highlight dialog.
#include "CAnnotationDlg.h"

#include "CMyColorPicker.h"
#include "CMyMultiLineEdit.h"
#include "CMySlider.h"
#include "DialogTexts.h"
#include "StringIds.h"
#include "StringTable.h"
#include "TextEncoding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Builds a dialog that edits the look and comment of a highlight and can unfold a part for a
// bookmark title. The constructor copies the given annotation into the controls, and from then on
// the controls themselves hold the state: GetAnnotation and GetBookmarkTitle read them back.
// Changing a type runs UpdateEnabling, and moving the slider runs UpdatePercentage. Both are also
// called once by hand during construction, because the initial values are set before the signals
// are connected.
constexpr int kDialog = 111;
// Labels without a control number of their own.
constexpr int kBookmarkLabel = -4;
constexpr int kCommentLabel = -3;
constexpr int kFillLabel = -2;
constexpr int kBorderLabel = -1;

constexpr int kBorderTypeBox = 1061;
constexpr int kFillTypeBox = 1062;
constexpr int kHideInactiveBox = 1063;
constexpr int kTransparencySlider = 1064;
constexpr int kPercentage = 1067;
constexpr int kBorderColorPicker = 1069;
constexpr int kFillColorPicker = 1070;
constexpr int kCommentEdit = 1074;
constexpr int kBookmarkEdit = 1075;
constexpr int kShortEnd = 1077;
constexpr int kFullEnd = 1078;
constexpr int kBookmarkButton = 1079;

// The item index doubles as the stored type, so this count, the string lists and the tests in
// UpdateEnabling have to agree.
constexpr int kTypeCount = 3;
constexpr int kSliderPage = 5;
constexpr int kFieldLines = 4;
constexpr int kFieldWidth = 280;
// The section of the settings store that keeps the colour dialog's custom colours.
constexpr char kCustomColorsSection[] = "Colors";

/// A percentage as "%d%%" writes it.
QString PercentText(int value)
{
    return QString::number(value) + QLatin1Char('%');
}

// Control numbers become object names in decimal, 1061 as "1061", so that a control can be looked
// up by its number.
QString Name(int control)
{
    return QString::number(control);
}

// The box always gets kTypeCount items: a list text with too few names leaves the rest blank,
// which keeps index and type equal.
QComboBox* MakeTypeBox(int control, int stringId, int type, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(Name(control));
    const QStringList names = SplitListText(LoadString(stringId));
    for (int i = 0; i < kTypeCount; ++i)
        box->addItem(i < names.size() ? names[i].trimmed() : QString());
    // A type outside 0 to 2 is shown as 0, and GetAnnotation then returns 0 in its place.
    box->setCurrentIndex(type >= 0 && type < kTypeCount ? type : 0);
    return box;
}

CMyColorPicker* MakePicker(int control, ColorRef colour, QDialog& dialog)
{
    auto* picker = new CMyColorPicker(&dialog);
    picker->setObjectName(Name(control));
    picker->SetMoreColorsText(LoadString(IDS_MORE_COLORS));
    picker->SetColorNames(IDS_COLOR_NAMES);
    picker->SetCustomColorsSection(QString::fromLatin1(kCustomColorsSection));
    // This call receives the dialog and the control number, not the picker, so the picker's parent
    // and object name must be set before it.
    ExchangeColorPicker(dialog, false, control, colour);
    return picker;
}

CMyMultiLineEdit* MakeField(int control, QWidget* parent)
{
    auto* edit = new CMyMultiLineEdit(parent);
    edit->setObjectName(Name(control));
    edit->setMinimumWidth(kFieldWidth);
    // The fixed height makes a long text scroll inside the field instead of stretching the dialog.
    edit->setFixedHeight(edit->HeightForLines(kFieldLines));
    return edit;
}

QFrame* MakeSeparator(int control, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(Name(control));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* MakeLabel(int text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(DialogText(kDialog, text), parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

CAnnotationDlg::CAnnotationDlg(const QString& caption, const Annotation& annotation,
                               bool allowBookmark, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    m_borderType = MakeTypeBox(kBorderTypeBox, IDS_BORDER_TYPES, annotation.borderType, this);
    m_fillType = MakeTypeBox(kFillTypeBox, IDS_FILL_TYPES, annotation.fillType, this);
    m_borderColor = MakePicker(kBorderColorPicker, annotation.borderColor, *this);
    m_fillColor = MakePicker(kFillColorPicker, annotation.fillColor, *this);
    m_hideInactive = new QCheckBox(DialogText(kDialog, kHideInactiveBox), this);
    m_hideInactive->setObjectName(Name(kHideInactiveBox));
    m_hideInactive->setChecked(annotation.hideInactive);

    m_transparency = new CMySlider(this);
    m_transparency->setObjectName(Name(kTransparencySlider));
    // The range has to precede setValue, which clamps to it: a slider's default maximum is 99, so
    // 100 would be lost.
    m_transparency->setRange(0, 100);
    m_transparency->setSingleStep(1);
    m_transparency->setPageStep(kSliderPage);
    m_transparency->SetTickPositions(CMySlider::EveryNth(0, 100, kSliderPage));
    // Rounds instead of truncating: 0.29 * 100 is slightly below 29 in binary floating point, and
    // a plain cast would show 28.
    m_transparency->setValue(static_cast<int>(std::lround(annotation.transparency * 100)));
    m_percentage = new QLabel(DialogText(kDialog, kPercentage), this);
    m_percentage->setObjectName(Name(kPercentage));
    // Wide enough for "100%" whatever the value shows now.
    m_percentage->setMinimumWidth(m_percentage->fontMetrics().horizontalAdvance(PercentText(100)));
    UpdatePercentage(m_transparency->value());

    m_comment = MakeField(kCommentEdit, this);
    m_comment->setPlainText(UTF8ToWide(annotation.comment));

    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(kBorderLabel, m_borderType, this), 0, 0);
    grid->addWidget(m_borderType, 0, 1);
    grid->addWidget(m_borderColor, 0, 2);
    grid->addWidget(m_hideInactive, 1, 1, 1, 2);
    grid->addWidget(MakeLabel(kFillLabel, m_fillType, this), 2, 0);
    grid->addWidget(m_fillType, 2, 1);
    grid->addWidget(m_fillColor, 2, 2);
    auto* sliderRow = new QHBoxLayout;
    sliderRow->addWidget(m_transparency, 1);
    sliderRow->addWidget(m_percentage);
    grid->addLayout(sliderRow, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(DialogText(kDialog, kDialogOk), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(Name(kDialogOk));
    m_ok->setDefault(true);
    buttons->addButton(DialogText(kDialog, kDialogCancel), QDialogButtonBox::RejectRole)
        ->setObjectName(Name(kDialogCancel));
    // The action role neither accepts nor rejects, so a click on this button leaves the dialog
    // open.
    m_bookmarkButton =
        buttons->addButton(LoadString(IDS_SHOW_BOOKMARK_PART), QDialogButtonBox::ActionRole);
    m_bookmarkButton->setObjectName(Name(kBookmarkButton));
    // Push buttons in a dialog are auto-default, and one with the focus would take over Enter from
    // OK.
    m_bookmarkButton->setAutoDefault(false);
    m_bookmarkButton->setVisible(allowBookmark);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAnnotationDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAnnotationDlg::reject);
    connect(m_bookmarkButton, &QPushButton::clicked, this, &CAnnotationDlg::ToggleBookmark);

    // The title, its label and the separator share one parent widget, so a single setVisible shows
    // or hides them together.
    m_bookmarkPart = new QWidget(this);
    m_bookmarkTitle = MakeField(kBookmarkEdit, m_bookmarkPart);
    auto* bookmarkLayout = new QVBoxLayout(m_bookmarkPart);
    bookmarkLayout->setContentsMargins(0, 0, 0, 0);
    bookmarkLayout->addWidget(MakeLabel(kBookmarkLabel, m_bookmarkTitle, m_bookmarkPart));
    bookmarkLayout->addWidget(m_bookmarkTitle);
    bookmarkLayout->addWidget(MakeSeparator(kFullEnd, m_bookmarkPart));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeLabel(kCommentLabel, m_comment, this));
    layout->addWidget(m_comment);
    layout->addWidget(MakeSeparator(kShortEnd, this));
    layout->addWidget(buttons);
    layout->addWidget(m_bookmarkPart);
    // Ties the window to the layout's size hint, so it grows and shrinks with the bookmark part
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const auto changed = [this] { UpdateEnabling(); };
    connect(m_borderType, &QComboBox::currentIndexChanged, this, changed);
    connect(m_fillType, &QComboBox::currentIndexChanged, this, changed);
    connect(m_transparency, &QSlider::valueChanged, this, &CAnnotationDlg::UpdatePercentage);
    UpdateEnabling();
    ShowBookmarkPart(false);
    m_comment->setFocus(Qt::OtherFocusReason);
}

CAnnotationDlg::~CAnnotationDlg() = default;

// Fills a fresh Annotation from the controls. Anything the dialog does not show, such as the
// rects, keeps its default, so a caller must carry it over from its own record. Values of disabled
// controls are returned too: the fill colour is still read when the fill type is 0.
Annotation CAnnotationDlg::GetAnnotation() const
{
    Annotation annotation;
    annotation.borderType = m_borderType->currentIndex();
    annotation.fillType = m_fillType->currentIndex();
    annotation.borderColor = m_borderColor->GetCurrentColor();
    annotation.fillColor = m_fillColor->GetCurrentColor();
    annotation.hideInactive = m_hideInactive->isChecked();
    // Reverses the scaling of the constructor in steps of one percent: slider 75 gives 0.75, and
    // 0.754 comes back as 0.75.
    annotation.transparency = m_transparency->value() * 0.01;
    annotation.comment = WideToUTF8(m_comment->toPlainText());
    return annotation;
}

// The text is returned whether or not the part is open; IsBookmarkOpen tells whether it is wanted.
QString CAnnotationDlg::GetBookmarkTitle() const
{
    return m_bookmarkTitle->toPlainText();
}

void CAnnotationDlg::ToggleBookmark()
{
    // isHidden reports only an explicit hide, so this also works before the dialog is on screen,
    // when isVisible would be false for every child.
    if (m_bookmarkButton->isHidden())
        return;
    ShowBookmarkPart(!m_bookmarkOpen);
    if (m_bookmarkOpen)
        m_bookmarkTitle->setFocus(Qt::OtherFocusReason);
}

// Colour and transparency matter only to type 1, while hiding an inactive border applies to any
// border. With border 2 and fill 0, for example, the border colour and the fill controls are
// disabled, but the hide box and OK stay enabled.
void CAnnotationDlg::UpdateEnabling()
{
    const int border = m_borderType->currentIndex();
    const int fill = m_fillType->currentIndex();
    m_borderColor->setEnabled(border == 1);
    m_hideInactive->setEnabled(border != 0);
    m_fillColor->setEnabled(fill == 1);
    m_transparency->setEnabled(fill == 1);
    m_percentage->setEnabled(fill == 1);
    m_ok->setEnabled(border != 0 || fill != 0);
}

void CAnnotationDlg::UpdatePercentage(int value)
{
    m_percentage->setText(PercentText(value));
}

// Keeps the flag, the visibility and the button's text in step; change the state only through
// here.
void CAnnotationDlg::ShowBookmarkPart(bool open)
{
    m_bookmarkOpen = open;
    m_bookmarkPart->setVisible(open);
    m_bookmarkButton->setText(LoadString(open ? IDS_HIDE_BOOKMARK_PART : IDS_SHOW_BOOKMARK_PART));
    adjustSize();
}
