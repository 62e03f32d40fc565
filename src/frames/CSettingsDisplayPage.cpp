// SPDX-License-Identifier: GPL-3.0-or-later
// The display page of the settings dialog.
#include "CSettingsDisplayPage.h"

#include "AppSettings.h"
#include "CMySlider.h"
#include "DialogTexts.h"
#include "StringIds.h"
#include "StringTable.h"
#include "TextFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Turns stored display settings into check boxes, sliders and a unit box, and turns their state
// back into settings. The constructor maps each stored value to a slider position through
// ToneToPosition and GammaToPosition, sizes the labels, and connects the signals last. From then
// on the widgets hold the state: UpdateControls derives label texts and enabling from them, and
// GetDisplaySettings and Apply read them. The sliders work in whole steps, so tones are shifted by
// 100 and gamma is held in tenths.
constexpr int kToneOffset = 100; // a brightness or contrast of 0 is position 100
constexpr int kToneMaximum = 200;
constexpr int kToneTickInterval = 20;
constexpr int kGammaMinimum = 1;
constexpr int kGammaMaximum = 50;
constexpr int kGammaTickInterval = 5;
constexpr int kGammaDefaultPosition = 10;
constexpr int kSingleStep = 1;
constexpr int kPageStep = 5;
constexpr int kSliderIndent = 20; // the sliders stand below the "adjust" box, indented
constexpr int kSliderWidth = 220;

// Passed to DialogText in place of a control id to get the caption beside the unit box.
constexpr int kUnitsLabel = -1;

/// The label of a brightness or contrast slider: atZero at 0, signed with its sign.
QString ToneLabel(StringId atZero, StringId signedText, int position)
{
    // Position 130 is a tone of 30 and position 70 one of -30; position 100 takes the separate
    // text for zero.
    const int tone = position - kToneOffset;
    if (tone == 0)
        return ReplaceConversion(LoadString(atZero), QString::number(0));
    return ReplaceConversion(LoadString(signedText), SignedNumber(tone));
}

// The range is set here, before a caller sets a value: QSlider clamps a value to its current
// range, and the default range ends at 99, so a position of 200 would be cut.
CMySlider* MakeSlider(int minimum, int maximum, std::vector<int> ticks, QWidget* parent)
{
    auto* slider = new CMySlider(parent);
    slider->setRange(minimum, maximum);
    slider->setSingleStep(kSingleStep);
    slider->setPageStep(kPageStep);
    slider->SetTickPositions(std::move(ticks));
    slider->setMinimumWidth(kSliderWidth);
    return slider;
}

/// A slider's label, wide enough for its widest text so that the sliders do not move.
QLabel* MakeSliderLabel(const QStringList& widestTexts, CMySlider* slider, QWidget* parent)
{
    auto* label = new QLabel(parent);
    int width = 0;
    // Each text is put into the label itself so that sizeHint measures it with the label's own
    // font. The last one stays there until UpdateControls sets the real text.
    for (const QString& text : widestTexts) {
        label->setText(text);
        width = std::max(width, label->sizeHint().width());
    }
    label->setMinimumWidth(width);
    // With a buddy, a mnemonic in the label's text moves the focus to the slider.
    label->setBuddy(slider);
    return label;
}

} // namespace

CSettingsDisplayPage::CSettingsDisplayPage(const AppSettings& settings, QWidget* parent)
    : CSettingsPage(kDialogId, parent)
{
    const DisplaySettings& display = settings.displaySettings;
    m_smooth = new QCheckBox(DialogText(kDialogId, 1046), this);
    // A scale method other than PnmScaler shows as unticked, and an unticked box is written back
    // as Default.
    m_smooth->setChecked(display.scaleMethod == DisplaySettings::PnmScaler);
    m_invert = new QCheckBox(DialogText(kDialogId, 1054), this);
    m_invert->setChecked(display.invert);
    m_adjust = new QCheckBox(DialogText(kDialogId, 1047), this);
    m_adjust->setChecked(display.adjust);

    m_brightness =
        MakeSlider(0, kToneMaximum, CMySlider::EveryNth(0, kToneMaximum, kToneTickInterval), this);
    m_contrast =
        MakeSlider(0, kToneMaximum, CMySlider::EveryNth(0, kToneMaximum, kToneTickInterval), this);
    // The ticks step by 5 up to 50. The lowest position, 1, is not a multiple of 5, so it is put
    // in front separately, which keeps the list ascending.
    std::vector<int> gammaTicks =
        CMySlider::EveryNth(kGammaTickInterval, kGammaMaximum, kGammaTickInterval);
    gammaTicks.insert(gammaTicks.begin(), kGammaMinimum);
    m_gamma = MakeSlider(kGammaMinimum, kGammaMaximum, std::move(gammaTicks), this);
    // The values are set before the signals are connected, so UpdateControls cannot run while the
    // labels it writes to are still null.
    m_brightness->setValue(ToneToPosition(display.brightness));
    m_contrast->setValue(ToneToPosition(display.contrast));
    m_gamma->setValue(GammaToPosition(display.gamma));

    // The two ends, -100 and +100, stand for the widest texts, having the most digits and a sign.
    m_brightnessLabel =
        MakeSliderLabel({BrightnessLabel(0), BrightnessLabel(kToneMaximum)}, m_brightness, this);
    m_contrastLabel =
        MakeSliderLabel({ContrastLabel(0), ContrastLabel(kToneMaximum)}, m_contrast, this);
    // Gamma labels run from 0.1 to 5.0, all with one digit on each side of the decimal mark, so
    // measuring one is enough.
    m_gammaLabel = MakeSliderLabel({GammaLabel(kGammaMaximum)}, m_gamma, this);

    m_adjustPrinting = new QCheckBox(DialogText(kDialogId, 1055), this);
    m_adjustPrinting->setChecked(settings.printSettings.adjustPrinting);

    m_units = new QComboBox(this);
    m_units->addItems(LoadString(IDS_UNIT_NAMES).split(QLatin1Char(',')));
    // split yields at least one item even when no comma is found, so the upper bound is never
    // below 0, as std::clamp requires. With three units, a stored 7 selects index 2.
    m_units->setCurrentIndex(std::clamp(settings.units, 0, m_units->count() - 1));
    auto* unitsLabel = new QLabel(DialogText(kDialogId, kUnitsLabel), this);
    unitsLabel->setBuddy(m_units);

    auto* sliders = new QGridLayout;
    sliders->setContentsMargins(kSliderIndent, 0, 0, 0);
    sliders->addWidget(m_brightnessLabel, 0, 0);
    sliders->addWidget(m_brightness, 0, 1);
    sliders->addWidget(m_contrastLabel, 1, 0);
    sliders->addWidget(m_contrast, 1, 1);
    sliders->addWidget(m_gammaLabel, 2, 0);
    sliders->addWidget(m_gamma, 2, 1);
    sliders->setColumnStretch(1, 1);

    auto* units = new QHBoxLayout;
    units->addWidget(unitsLabel);
    units->addWidget(m_units);
    units->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_smooth);
    layout->addWidget(m_invert);
    layout->addWidget(m_adjust);
    layout->addLayout(sliders);
    layout->addWidget(m_adjustPrinting);
    layout->addSpacing(layout->spacing());
    layout->addLayout(units);
    layout->addStretch(1);

    // Clicking "adjust" or moving a slider (main thread).
    connect(m_adjust, &QCheckBox::toggled, this, &CSettingsDisplayPage::UpdateControls);
    for (CMySlider* slider : {m_brightness, m_contrast, m_gamma})
        connect(slider, &QSlider::valueChanged, this, &CSettingsDisplayPage::UpdateControls);
    // The first call is made by hand: the values were set before the connections existed, and the
    // labels still show the texts they were measured with.
    UpdateControls();
}

// Serves both the check box and the sliders, and so refreshes everything from the widgets' present
// state. It changes only label texts and enabling, which emit neither toggled nor valueChanged, so
// it does not call itself again.
void CSettingsDisplayPage::UpdateControls()
{
    m_brightnessLabel->setText(BrightnessLabel(m_brightness->value()));
    m_contrastLabel->setText(ContrastLabel(m_contrast->value()));
    m_gammaLabel->setText(GammaLabel(m_gamma->value()));
    const bool adjust = m_adjust->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_brightness, m_contrast, m_gamma, m_brightnessLabel, m_contrastLabel, m_gammaLabel})
        control->setEnabled(adjust);
}

// Starts from a default-constructed value, not from the settings the page was made with. A field
// added to DisplaySettings must be set here too, or Apply will replace the stored one with its
// default.
DisplaySettings CSettingsDisplayPage::GetDisplaySettings() const
{
    DisplaySettings display;
    display.adjust = m_adjust->isChecked();
    // Gamma comes back in tenths even if the slider was not moved: a stored 2.24 became position
    // 22 and returns as 2.2.
    display.gamma = PositionToGamma(m_gamma->value());
    display.brightness = m_brightness->value() - kToneOffset;
    display.contrast = m_contrast->value() - kToneOffset;
    display.invert = m_invert->isChecked();
    display.scaleMethod =
        m_smooth->isChecked() ? DisplaySettings::PnmScaler : DisplaySettings::Default;
    return display;
}

// Replaces displaySettings as a whole, but in printSettings only the one option this page shows.
void CSettingsDisplayPage::Apply(AppSettings& settings) const
{
    settings.displaySettings = GetDisplaySettings();
    settings.units = m_units->currentIndex();
    settings.printSettings.adjustPrinting = m_adjustPrinting->isChecked();
}

// Clamping before adding keeps the sum in 0..200 and free of overflow for any int: 130 becomes 100
// and then position 200, -100 becomes position 0.
int CSettingsDisplayPage::ToneToPosition(int tone)
{
    return std::clamp(tone, -kToneOffset, kToneMaximum - kToneOffset) + kToneOffset;
}

int CSettingsDisplayPage::GammaToPosition(double gamma)
{
    // A NaN would pass through std::clamp unchanged and leave std::lround without a defined
    // result. Infinities take the default too, not the nearest end.
    if (!std::isfinite(gamma))
        return kGammaDefaultPosition;
    // Clamped first, so the rounded value always fits an int: 2.26 gives 22.6 and position 23, 0
    // gives position 1, and 99 gives position 50.
    return static_cast<int>(
        std::lround(std::clamp(gamma * 10.0, double(kGammaMinimum), double(kGammaMaximum))));
}

// The divisor is a double on purpose: position 22 gives 2.2, where integer division would give 2.
double CSettingsDisplayPage::PositionToGamma(int position)
{
    return position / 10.0;
}

// Used both for measuring in the constructor and for the live text in UpdateControls, so the
// reserved width matches what is shown.
QString CSettingsDisplayPage::BrightnessLabel(int position)
{
    return ToneLabel(IDS_BRIGHTNESS_LABEL, IDS_BRIGHTNESS_LABEL_SIGNED, position);
}

QString CSettingsDisplayPage::ContrastLabel(int position)
{
    return ToneLabel(IDS_CONTRAST_LABEL, IDS_CONTRAST_LABEL_SIGNED, position);
}

// One decimal shows a position exactly, as positions are tenths: 5 reads 0.5, or 0,5 where the
// system locale uses a comma.
QString CSettingsDisplayPage::GammaLabel(int position)
{
    // "%1.1f" in the user's notation of numbers.
    return ReplaceConversion(LoadString(IDS_GAMMA_LABEL),
                             QLocale::system().toString(PositionToGamma(position), 'f', 1));
}
