// SPDX-License-Identifier: GPL-3.0-or-later
// The document manager: the one open path.
#include "CMyDocManager.h"

#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CFolioscopeApp.h"
#include "CMainFrame.h"
#include "CMyDocTemplate.h"
#include "FileDialogFilter.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <climits>

namespace {

// Blocks until the user closes the box, so callers return their failure only afterwards.
void ShowWarning(const QString& text, QWidget* parent)
{
    QMessageBox box(QMessageBox::Warning, LoadString(IDS_APP_TITLE), text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

// Keeps a reference, so the application object must outlive the manager. The main frame is asked
// for at each use instead, since there may be none.
CMyDocManager::CMyDocManager(CFolioscopeApp& app) : m_app(app) {}

CMyDocManager::~CMyDocManager() = default;

// The order of adding matters: of equally confident templates the first one opens the document,
// and the file dialog lists its filters in this order.
void CMyDocManager::AddDocTemplate(std::unique_ptr<CMyDocTemplate> docTemplate)
{
    m_templates.push_back(std::move(docTemplate));
}

// Removes one leading quote and then the last one left, wherever it stands, so that a target after
// the closing quote survives: "/a/b.djvu"#5 becomes /a/b.djvu#5.
QString CMyDocManager::StripQuotes(const QString& name)
{
    QString cleaned = name.trimmed();
    if (cleaned.startsWith(QLatin1Char('"')))
        cleaned.remove(0, 1);
    const qsizetype lastQuote = cleaned.lastIndexOf(QLatin1Char('"'));
    if (lastQuote >= 0)
        cleaned.remove(lastQuote, 1);
    return cleaned;
}

// Gives an absolute path without "." and ".." parts, taking a relative name from the current
// directory. The file need not exist. An empty or overlong name gives none.
std::optional<QString> CMyDocManager::FullPath(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    const QString full = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    // The limit applies to the encoded bytes, not the characters, and PATH_MAX counts the
    // terminating zero: with 4096, a path of 4095 bytes still passes.
    if (QFile::encodeName(full).size() >= PATH_MAX)
        return std::nullopt;
    return full;
}

QString CMyDocManager::ResolveShortcut(const QString& path)
{
    const QFileInfo info(path);
    // Only the last part of the path is examined; a plain file reached through a linked folder
    // keeps its path.
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    // canonicalFilePath is empty when the link's target does not exist. The link's own path is
    // kept then, and opening it is left to the templates.
    return target.isEmpty() ? path : target;
}

CDjVuDoc* CMyDocManager::OpenDocumentFile(const QString& name)
{
    return OpenDocumentFile(name, true, nullptr);
}

// Works in stages: find the file in name, let the templates bid for it, activate or open the
// document, then follow the target and record history. Returns null on failure, in which case
// alreadyOpen is not written.
CDjVuDoc* CMyDocManager::OpenDocumentFile(const QString& name, bool addToHistory, bool* alreadyOpen,
                                          bool addToRecentFiles)
{
    CMainFrame* mainFrame = m_app.GetMainFrame();
    // A name that is an existing file is that file: names here may hold double quotes and "?",
    // which the cleaning below would cut.
    std::optional<QString> path = FullPath(name);
    QString fileName = name;
    if (!path || !QFileInfo::exists(*path)) {
        fileName = StripQuotes(name);
        const qsizetype question = fileName.indexOf(QLatin1Char('?'));
        // Everything from the first "?" on is dropped, including a "#" target that follows it.
        if (question >= 0)
            fileName.truncate(question);
        path = FullPath(fileName);
    }

    // A name that is not an existing file may be a file followed by "#" and a target.
    QString target;
    if (!path || !QFileInfo::exists(*path)) {
        // The last "#" splits the name, so earlier ones stay part of the file name: /a/b#1.djvu#12
        // gives /a/b#1.djvu and the target 12.
        const qsizetype hash = fileName.lastIndexOf(QLatin1Char('#'));
        if (hash >= 0) {
            target = fileName.mid(hash + 1);
            const std::optional<QString> beforeHash = FullPath(fileName.left(hash));
            // Both the whole name and the part before "#" must give a path. A bare "#12" has
            // nothing before the sign and ends in the warning below.
            path = path && beforeHash ? beforeHash : std::nullopt;
        }
        if (!path) {
            QString message = LoadString(IDS_PATH_TOO_DEEP);
            message.replace(QStringLiteral("%s"), QDir::toNativeSeparators(fileName));
            ShowWarning(message, mainFrame);
            return nullptr;
        }
    }
    // Matching and opening both use the resolved path, so a link is treated as the file it points
    // to.
    const QString resolved = ResolveShortcut(*path);

    CMyDocTemplate* best = nullptr;
    CMyDocTemplate::Match bestMatch;
    for (const auto& docTemplate : m_templates) {
        const CMyDocTemplate::Match match = docTemplate->MatchDocType(resolved);
        // Only a higher confidence replaces the best so far, so the earlier template wins a tie,
        // and one that does not exceed the default Match is not chosen.
        if (match.confidence > bestMatch.confidence) {
            best = docTemplate.get();
            bestMatch = match;
        }
        // A document that is already open settles the search; later templates are not asked.
        if (match.confidence == CMyDocTemplate::Confidence::AlreadyOpen)
            break;
    }
    if (!best) {
        ShowWarning(LoadString(IDS_OPEN_FAILED), mainFrame);
        return nullptr;
    }

    const bool wasOpen = bestMatch.confidence == CMyDocTemplate::Confidence::AlreadyOpen;
    CDjVuDoc* document = bestMatch.document;
    if (wasOpen) {
        if (CChildFrame* frame = GetFrame(document); frame && mainFrame)
            mainFrame->ActivateChildFrame(frame);
    } else {
        // Only a newly opened document passes addToRecentFiles on; the branch for an open one
        // leaves the recent-file list alone.
        document = best->OpenDocumentFile(resolved, addToRecentFiles);
        if (!document)
            return nullptr;
    }
    if (alreadyOpen)
        *alreadyOpen = wasOpen;

    CChildFrame* frame = GetFrame(document);
    // The "#" cut off above is put back for FollowLink. Its last argument is true only if history
    // is wanted and the document was open before this call.
    if (frame && !target.isEmpty())
        frame->FollowLink(QLatin1Char('#') + target, addToHistory, addToHistory && wasOpen);
    // The place the document was opened at can be gone back to.
    if (frame && addToHistory && mainFrame)
        mainFrame->AddToHistory(frame->GetDjVuView(), false);
    // The document is returned even when it has no frame; the target and the history entry are
    // then skipped.
    return document;
}

// fileName is written only when the user accepts a file; after Cancel it keeps its value.
bool CMyDocManager::DoPromptFileName(QString& fileName)
{
    QStringList filters;
    QString defaultSuffix;
    for (const auto& docTemplate : m_templates) {
        const QStringList extensions = docTemplate->GetFilterExtensions();
        if (extensions.isEmpty())
            continue;
        QStringList patterns;
        for (const QString& extension : extensions)
            patterns.append(QLatin1Char('*') + extension);
        filters.append(DialogFilter(docTemplate->GetDocString(3), patterns));
        // The suffix comes from the first template that has extensions, without its dot: ".djvu"
        // gives "djvu".
        if (defaultSuffix.isEmpty())
            defaultSuffix = extensions.first().mid(1);
    }
    // Added unconditionally, so the list is never empty when its first filter is selected below.
    filters.append(DialogFilter(LoadString(IDS_ALL_FILES_FILTER), {QStringLiteral("*")}));

    QFileDialog dialog(m_app.GetMainFrame(), LoadString(IDS_OPEN_TITLE));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().first();
    return true;
}

void CMyDocManager::OnFileOpen()
{
    QString fileName;
    // Goes through the application's standard open, so a chosen file gets a history entry like
    // other opens.
    if (DoPromptFileName(fileName))
        m_app.OpenDocumentFile(fileName);
}

// The path is matched as given: quotes, "#" targets and symbolic links are not resolved here as
// they are in OpenDocumentFile.
CDjVuDoc* CMyDocManager::FindAlreadyOpen(const QString& path) const
{
    for (const auto& docTemplate : m_templates) {
        const CMyDocTemplate::Match match = docTemplate->MatchDocType(path);
        if (match.confidence == CMyDocTemplate::Confidence::AlreadyOpen)
            return match.document;
    }
    return nullptr;
}

// Each template is asked in turn. Callers must expect null, which is the answer when no template
// has a frame for the document.
CChildFrame* CMyDocManager::GetFrame(const CDjVuDoc* document) const
{
    for (const auto& docTemplate : m_templates) {
        if (CChildFrame* frame = docTemplate->GetFrame(document))
            return frame;
    }
    return nullptr;
}
