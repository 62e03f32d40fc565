// SPDX-License-Identifier: GPL-3.0-or-later
// The document template.
#include "CMyDocTemplate.h"

#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CFolioscopeApp.h"
#include "CMainFrame.h"
#include "PathIdentity.h"
#include "RecentFileList.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QFileInfo>
#include <memory>

namespace {

// Rates a path against the open documents and the extension list, and opens new documents in child
// windows of the main frame. No list of documents is kept here: each query walks the main frame's
// child windows, so a document counts as open exactly while its window is listed there. The
// strings, extensions included, come from one newline-separated resource held until the next
// reload.
constexpr int kFilterExtensionsEntry = 4;

} // namespace

CMyDocTemplate::CMyDocTemplate(CFolioscopeApp& app) : m_app(app)
{
    ReloadDocStrings();
}

void CMyDocTemplate::ReloadDocStrings()
{
    m_docStrings = LoadString(IDS_DOCUMENT_TYPE).split(QLatin1Char('\n'));
}

QString CMyDocTemplate::GetDocString(int index) const
{
    // An index past the last entry gives an empty string, because value() checks the range.
    return m_docStrings.value(index);
}

QStringList CMyDocTemplate::GetFilterExtensions() const
{
    return GetDocString(kFilterExtensionsEntry).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

CMyDocTemplate::Match CMyDocTemplate::MatchDocType(const QString& path) const
{
    for (CDjVuDoc* document : GetDocuments()) {
        // Open documents are tried before extensions; otherwise an open ".djvu" file would be
        // rated Native and opened twice.
        if (IsSameFile(document->GetPathName(), path))
            return {Confidence::AlreadyOpen, document};
    }
    // Only the text after the last dot counts: "a.b.DJVU" gives "DJVU", which matches ".djvu" once
    // the dot is put back.
    const QString suffix = QFileInfo(path).suffix();
    if (!suffix.isEmpty()) {
        for (const QString& extension : GetFilterExtensions()) {
            if (extension.compare(QLatin1Char('.') + suffix, Qt::CaseInsensitive) == 0)
                return {Confidence::Native, nullptr};
        }
    }
    return {Confidence::Foreign, nullptr};
}

CDjVuDoc* CMyDocTemplate::OpenDocumentFile(const QString& path, bool addToRecentFiles)
{
    CMainFrame* mainFrame = m_app.GetMainFrame();
    if (!mainFrame)
        return nullptr;
    auto document = std::make_unique<CDjVuDoc>();
    if (!document->OnOpenDocument(path))
        return nullptr;
    document->SetPathName(path);
    // Taken before the move below, which leaves document empty.
    CDjVuDoc* opened = document.get();
    mainFrame->AddChildFrame(new CChildFrame(*mainFrame, std::move(document)));
    if (addToRecentFiles)
        m_app.GetRecentFileList().Add(path);
    return opened;
}

std::vector<CDjVuDoc*> CMyDocTemplate::GetDocuments() const
{
    std::vector<CDjVuDoc*> documents;
    if (CMainFrame* mainFrame = m_app.GetMainFrame()) {
        for (CChildFrame* frame : mainFrame->GetChildFrames())
            documents.push_back(frame->GetDocument());
    }
    return documents;
}

CChildFrame* CMyDocTemplate::GetFrame(const CDjVuDoc* document) const
{
    if (CMainFrame* mainFrame = m_app.GetMainFrame()) {
        for (CChildFrame* frame : mainFrame->GetChildFrames()) {
            if (frame->GetDocument() == document)
                return frame;
        }
    }
    return nullptr;
}
