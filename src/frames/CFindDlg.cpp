// SPDX-License-Identifier: GPL-3.0-or-later
// The modeless find dialog.
#include "CFindDlg.h"

#include "AppSettings.h"
#include "CommandIds.h"
#include "DialogTexts.h"
#include "SearchHistory.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <utility>

namespace {

// Holds the search text and options and turns button presses into search commands. A search first
// cancels a running find all, then copies the controls into members and emits SearchRequested;
// whoever carries it out reads those members through the getters. A find all registers its cancel
// callback with BeginFindAll and finishes with EndFindAll. That callback is the only record that
// one is running, and starting another search, closing or destroying the dialog all go through it.
constexpr int kDialogId = 106;
constexpr int kFindWhatLabel = -1;
constexpr int kMatchCaseBox = 1037;
constexpr int kProgressLabel = 1054;
constexpr int kFindAllButton = 1072;
constexpr int kTextBoxWidth = 220;

} // namespace

CFindDlg::CFindDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(DialogText(kDialogId, kDialogCaption));
    const AppSettings& settings = GetAppSettings();
    m_findText = settings.findText;
    m_matchCase = settings.matchCase;

    m_textBox = new QComboBox(this);
    m_textBox->setEditable(true);
    // Must follow setEditable, which creates the line edit and its completer. Completion would
    // change typed text into an older history entry.
    m_textBox->setCompleter(nullptr);
    // Enter must not add items by itself: the list mirrors the search history.
    m_textBox->setInsertPolicy(QComboBox::NoInsert);
    m_textBox->setMinimumWidth(kTextBoxWidth);
    auto* label = new QLabel(DialogText(kDialogId, kFindWhatLabel), this);
    label->setBuddy(m_textBox);
    m_matchCaseBox = new QCheckBox(DialogText(kDialogId, kMatchCaseBox), this);
    m_findNextButton = new QPushButton(DialogText(kDialogId, kDialogOk), this);
    m_findNextButton->setDefault(true);
    m_findAllButton = new QPushButton(DialogText(kDialogId, kFindAllButton), this);
    m_closeButton = new QPushButton(DialogText(kDialogId, kDialogCancel), this);
    m_progressLabel = new QLabel(DialogText(kDialogId, kProgressLabel), this);
    m_progressLabel->hide();

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_textBox, 0, 1);
    layout->addWidget(m_findNextButton, 0, 2);
    layout->addWidget(m_matchCaseBox, 1, 0, 1, 2);
    layout->addWidget(m_findAllButton, 1, 2);
    layout->addWidget(m_progressLabel, 2, 0, 1, 2);
    layout->addWidget(m_closeButton, 2, 2);
    layout->setColumnStretch(1, 1);
    // The progress coming and going does not resize the dialog.
    QSizePolicy keepRoom = m_progressLabel->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_progressLabel->setSizePolicy(keepRoom);

    m_textBox->addItems(settings.searchHistory);
    // Filling an empty combo box selects its first item and puts that into the edit field, so the
    // last search text has to be set afterwards.
    m_textBox->setEditText(m_findText);
    m_matchCaseBox->setChecked(m_matchCase);
    // The signal is connected only below, so the first button state is set by hand.
    UpdateButtons();

    connect(m_textBox, &QComboBox::editTextChanged, this, &CFindDlg::UpdateButtons);
    connect(m_findNextButton, &QPushButton::clicked, this, &CFindDlg::OnFindNext);
    connect(m_findAllButton, &QPushButton::clicked, this, &CFindDlg::OnFindAll);
    connect(m_closeButton, &QPushButton::clicked, this, &CFindDlg::reject);
    // F3 repeats find next here too, as it does in the main window.
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this,
            &CFindDlg::OnFindNext);
}

CFindDlg::~CFindDlg()
{
    // Done here, while the label and the callback member still exist, because cancelling uses
    // both.
    CancelFindAll();
}

void CFindDlg::ShowAndActivate()
{
    if (!m_placed) {
        m_placed = true;
        adjustSize();
        // The size is settled first, as the centre depends on it. With the owner's centre at (800,
        // 500) and a 400 by 120 dialog, rect().center() is (199, 59) and the dialog moves to (601,
        // 441).
        if (const QWidget* owner = parentWidget())
            move(owner->window()->frameGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
    m_textBox->setFocus(Qt::OtherFocusReason);
    m_textBox->lineEdit()->selectAll();
}

void CFindDlg::PlaceAt(const QPoint& position)
{
    // Keeps ShowAndActivate from centring the dialog over this position later.
    m_placed = true;
    adjustSize();
    move(position);
}

void CFindDlg::UpdateButtons()
{
    const bool any = !m_textBox->currentText().isEmpty();
    m_findNextButton->setEnabled(any);
    m_findAllButton->setEnabled(any);
}

void CFindDlg::RefillHistory()
{
    RefillFromSearchHistory(m_textBox, GetAppSettings().searchHistory);
}

void CFindDlg::StartSearch()
{
    // The getters return these copies, so typing after a search has no effect until the next one.
    // F3 works even while the buttons are disabled, so the text can be empty here; it then reaches
    // neither the history nor the settings.
    m_findText = m_textBox->currentText();
    m_matchCase = m_matchCaseBox->isChecked();
    if (!m_findText.isEmpty()) {
        AppSettings& settings = GetAppSettings();
        AddSearchHistoryText(settings.searchHistory, m_textBox, m_findText);
        settings.findText = m_findText;
    }
}

void CFindDlg::OnFindNext()
{
    CancelFindAll();
    StartSearch();
    emit SearchRequested(ID_FIND_NEXT);
}

void CFindDlg::OnFindAll()
{
    CancelFindAll();
    StartSearch();
    // Shown before the signal, since a directly connected receiver may start the search, and
    // report its own progress, before emit returns.
    SetProgressText(LoadString(IDS_FIND_STARTING));
    emit SearchRequested(ID_FIND_ALL);
    // Nothing took the search up: no find all runs.
    if (!m_cancelFindAll)
        m_progressLabel->hide();
}

void CFindDlg::SetProgressText(const QString& text)
{
    m_progressLabel->setText(text);
    m_progressLabel->show();
}

void CFindDlg::BeginFindAll(std::function<void()> cancel)
{
    // Ends an earlier find all before its callback is overwritten. When none runs this leaves the
    // progress label alone, so the starting text from OnFindAll stays visible.
    CancelFindAll();
    m_cancelFindAll = std::move(cancel);
}

void CFindDlg::EndFindAll()
{
    // The search has ended by itself, so its callback is dropped without being called.
    m_cancelFindAll = {};
    m_progressLabel->hide();
}

void CFindDlg::CancelFindAll()
{
    // The find all ends itself through EndFindAll, which may come back here meanwhile.
    if (const std::function<void()> cancel = std::exchange(m_cancelFindAll, {})) {
        // The member is already empty and the local copy keeps the callback alive, so a nested
        // call does nothing and cannot destroy the function while it runs.
        cancel();
        m_progressLabel->hide();
    }
}

void CFindDlg::reject()
{
    // Unlike HideDialog, which leaves a find all running and emits nothing. Closed comes last,
    // when IsDialogVisible already answers false.
    CancelFindAll();
    hide();
    emit Closed();
}

void CFindDlg::showEvent(QShowEvent* event)
{
    RefillHistory();
    QDialog::showEvent(event);
}

bool CFindDlg::event(QEvent* event)
{
    // The dialog is modeless, so the history can change while it stays visible; no show event
    // follows then, only an activation.
    if (event->type() == QEvent::WindowActivate)
        RefillHistory();
    return QDialog::event(event);
}
