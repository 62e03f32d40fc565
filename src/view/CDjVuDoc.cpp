// SPDX-License-Identifier: GPL-3.0-or-later
// The document of one document window: opening it, saving a copy, exporting its text and
// installing it as a dictionary.
#include "CDjVuDoc.h"

#include "CDjVuView.h"
#include "CMyFileDialog.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "DocumentFile.h"
#include "IApplication.h"
#include "PathIdentity.h"
#include "StringIds.h"
#include "StringTable.h"
#include "TextExtraction.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <algorithm>
#include <climits>

namespace {

void ShowOpenFailure(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, LoadString(IDS_APP_TITLE), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // The path may come from a document's link: shown as it is, never as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Our own faults while a copy or the text is written go to the fatal-error report.
void ReportFault()
{
    if (IApplication* application = GetApplication())
        application->ReportFatalError();
}

} // namespace

CDjVuDoc::CDjVuDoc() = default;

CDjVuDoc::~CDjVuDoc() = default;

bool CDjVuDoc::OnOpenDocument(const QString& path)
{
    m_source = {};
    const QString shownPath = QDir::toNativeSeparators(path);

    // A file that cannot be read (missing, not allowed, a folder, a named pipe, a device) is
    // reported with the reason before the library sees anything of it, even while a source of
    // the same path is still open; one that is read but is no document the library accepts
    // with string 256.
    OpenFailure failure;
    if (!DocumentFile::Open(path, &failure)) {
        ShowOpenFailure(OpenFailureText(shownPath, failure));
        return false;
    }
    DjVuSource* source = nullptr;
    try {
        source = DjVuSource::Open(path, &failure);
    } catch (...) {
        ReportFault();
        return false;
    }
    if (!source) {
        ShowOpenFailure(OpenFailureText(shownPath, failure));
        return false;
    }
    m_source = RefPtr<DjVuSource>::Adopt(source);
    return true;
}

QString CDjVuDoc::GetTitle() const
{
    return QFileInfo(m_pathName).fileName();
}

void CDjVuDoc::AddView(CDjVuView* view)
{
    m_views.push_back(view);
}

void CDjVuDoc::RemoveView(CDjVuView* view)
{
    std::erase(m_views, view);
}

CDjVuView* CDjVuDoc::GetPageView() const
{
    CDjVuView* first = nullptr;
    for (CDjVuView* view : m_views) {
        if (view->GetViewKind() != CDjVuView::NormalView)
            continue;
        if (view->IsActiveView())
            return view;
        if (!first)
            first = view;
    }
    return first;
}

bool CDjVuDoc::OnCommand(int id)
{
    if (!m_source)
        return false;
    switch (id) {
    case ID_FILE_SAVE_COPY_AS:
        OnSaveCopy();
        return true;
    case ID_EXPORT_TEXT:
        OnExportText();
        return true;
    case ID_INSTALL_DICTIONARY:
        // The application asks where to; nothing happens for an installed dictionary.
        if (IApplication* application = GetApplication())
            application->InstallDictionaryFrom(m_source.get());
        return true;
    default:
        return false;
    }
}

bool CDjVuDoc::OnUpdateCommand(int id, CommandState& state)
{
    if (!m_source)
        return false;
    switch (id) {
    case ID_FILE_SAVE_COPY_AS:
        state.enabled = true;
        return true;
    case ID_EXPORT_TEXT:
        state.enabled = m_source->HasText();
        return true;
    case ID_INSTALL_DICTIONARY: {
        const DictionaryMetadata* info = m_source->GetDictionaryInfo();
        state.enabled = info->IsDictionary() && !info->installedDictionary;
        return true;
    }
    default:
        return false;
    }
}

QString CDjVuDoc::ProposedTextPath(const QString& documentPath)
{
    // The extension is what follows the last dot of the file name; a leading dot names a
    // hidden file, not an extension.
    const qsizetype nameStart = documentPath.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = documentPath.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > nameStart ? documentPath.left(dot) : documentPath;
    const QString proposed = base + QStringLiteral(".txt");
    return QFile::encodeName(proposed).size() < PATH_MAX ? proposed : base;
}

void CDjVuDoc::ShowError(int text) const
{
    CDjVuView* view = GetPageView();
    QMessageBox box(QMessageBox::Critical, LoadString(IDS_APP_TITLE), LoadString(text),
                    QMessageBox::Ok, view ? view->window() : QApplication::activeWindow());
    box.exec();
}

void CDjVuDoc::OnSaveCopy()
{
    CDjVuView* view = GetPageView();
    const std::optional<QString> path = CMyFileDialog::GetSaveFileName(
        view, LoadString(IDS_SAVE_COPY_TITLE), GetTitle(), QStringLiteral("djvu"),
        LoadString(IDS_DJVU_FILTER), QFileInfo(m_source->GetFileName()).absolutePath());
    if (view)
        view->setFocus();
    if (!path)
        return;
    int failure = 0;
    {
        const WaitCursor wait;
        // Writing over the file the document is read from would destroy it.
        if (IsSameFile(*path, m_source->GetFileName()))
            failure = IDS_SAVE_OWN_FILE;
        else if (!m_source->SaveCopy(*path))
            failure = IDS_SAVE_FAILED;
    }
    if (failure != 0)
        ShowError(failure);
}

void CDjVuDoc::OnExportText()
{
    CDjVuView* view = GetPageView();
    const std::optional<QString> path = CMyFileDialog::GetSaveFileName(
        view, LoadString(IDS_EXPORT_TEXT_TITLE), ProposedTextPath(m_source->GetFileName()),
        QStringLiteral("txt"), LoadString(IDS_TEXT_FILTER), {});
    if (view)
        view->setFocus();
    if (!path)
        return;
    bool saved = false;
    try {
        const WaitCursor wait;
        saved = SaveTextFile(*path, GetPagesText(*m_source, 0, m_source->GetPageCount()));
    } catch (...) {
        ReportFault();
        return;
    }
    // A file that cannot be made is reported, where nothing was said before.
    if (!saved)
        ShowError(IDS_SAVE_FAILED);
}
