// SPDX-License-Identifier: GPL-3.0-or-later
// The general page of the settings dialog.
#include "CSettingsGeneralPage.h"

#include "AppSettings.h"
#include "DialogTexts.h"

#include <QCheckBox>
#include <QVBoxLayout>
#include <array>

namespace {

// Ties each check box of the page to one bool of AppSettings through a single table. The
// constructor walks the table to make and tick the boxes, and Apply walks it again to write them
// back. Box i in m_boxes belongs to row i of kBindings, so a new option needs just a new row and a
// text for its id.
struct Binding
{
    int id;                    // the check box's control id
    bool AppSettings::*option; // the option it shows
};

// In the order the page shows them.
// clang-format off
constexpr std::array kBindings{
    Binding{1040, &AppSettings::warnCloseMultiple},
    Binding{1038, &AppSettings::genAllThumbs},
    Binding{1043, &AppSettings::fullscreenClicks},
    Binding{1041, &AppSettings::fullscreenHideScroll},
    Binding{1045, &AppSettings::invertWheelZoom},
    Binding{1055, &AppSettings::closeOnEsc},
    Binding{1056, &AppSettings::wrapLongBookmarks},
    Binding{1057, &AppSettings::restoreView},
    Binding{1058, &AppSettings::dblclkCopy},
    Binding{1059, &AppSettings::splitterView},
};
// clang-format on

} // namespace

CSettingsGeneralPage::CSettingsGeneralPage(const AppSettings& settings, QWidget* parent)
    : CSettingsPage(kDialogId, parent)
{
    auto* layout = new QVBoxLayout(this);
    for (const Binding& binding : kBindings) {
        auto* box = new QCheckBox(DialogText(kDialogId, binding.id), this);
        box->setChecked(settings.*binding.option);
        layout->addWidget(box);
        m_boxes.push_back(box);
    }
    layout->addStretch(1);
}

// Writes the options named in the table and leaves the rest of settings alone.
void CSettingsGeneralPage::Apply(AppSettings& settings) const
{
    for (size_t i = 0; i < kBindings.size(); ++i)
        settings.*kBindings[i].option = m_boxes[i]->isChecked();
}

// Looks the id up in the table and returns the box at the same index, or null for an id that has
// no row.
QCheckBox* CSettingsGeneralPage::GetCheckBox(int id) const
{
    for (size_t i = 0; i < kBindings.size(); ++i) {
        if (kBindings[i].id == id)
            return m_boxes[i];
    }
    return nullptr;
}
