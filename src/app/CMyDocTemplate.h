// SPDX-License-Identifier: GPL-3.0-or-later
// The document template: which paths it opens, and the document window of each document.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class CChildFrame;
class CDjVuDoc;
class CFolioscopeApp;

/// The one document template (resource 129): DjVu documents shown in a CChildFrame. It tells
/// how well a path suits it, opens a new document with its window, and lists its documents.
/// Main thread.
class CMyDocTemplate
{
public:
    /// How well a path suits the template, from worst to best.
    enum class Confidence
    {
        NoAttempt,
        Foreign,     // any file is tried, whatever its extension
        Native,      // one of the template's extensions
        AlreadyOpen, // the very file is open in a document of the template
    };
    struct Match
    {
        Confidence confidence = Confidence::NoAttempt;
        CDjVuDoc* document = nullptr; // the open document, for AlreadyOpen
    };

    explicit CMyDocTemplate(CFolioscopeApp& app);

    Match MatchDocType(const QString& path) const;

    /// Opens path in a new document and document window, shows and activates the window and
    /// puts the path at the top of the recent-file list when addToRecentFiles. None when the
    /// document could not be opened (the document has told the user why).
    CDjVuDoc* OpenDocumentFile(const QString& path, bool addToRecentFiles = true);

    /// The open documents of the template, in the order they were opened.
    std::vector<CDjVuDoc*> GetDocuments() const;
    /// The document window of document, or none.
    CChildFrame* GetFrame(const CDjVuDoc* document) const;

    /// Entry index of the description string (string 129): 0 window title, 1 document name,
    /// 2 new-file name, 3 filter name, 4 filter extensions, 5 file-type id, 6 file-type name.
    QString GetDocString(int index) const;
    static constexpr int kFileTypeIdEntry = 5;
    /// The filter extensions, with their dots (".djvu", ".djv").
    QStringList GetFilterExtensions() const;
    /// Reloads the description string after the interface language changed.
    void ReloadDocStrings();

private:
    CFolioscopeApp& m_app;
    QStringList m_docStrings;
};
