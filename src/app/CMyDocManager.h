// SPDX-License-Identifier: GPL-3.0-or-later
// The document manager: the one open path every request to open a document goes through.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class CChildFrame;
class CDjVuDoc;
class CFolioscopeApp;
class CMyDocTemplate;

/// Owns the document templates and turns every open request (command line, a later start, the
/// Open dialog, recent files, dropped files, links into other documents, history) into one open
/// path: the name is cleaned, made a full path, matched against the templates, and an already
/// open document is activated instead of being opened twice. Main thread.
class CMyDocManager
{
public:
    explicit CMyDocManager(CFolioscopeApp& app);
    ~CMyDocManager();
    CMyDocManager(const CMyDocManager&) = delete;
    CMyDocManager& operator=(const CMyDocManager&) = delete;

    void AddDocTemplate(std::unique_ptr<CMyDocTemplate> docTemplate);
    const std::vector<std::unique_ptr<CMyDocTemplate>>& GetTemplates() const { return m_templates; }

    /// Opens a named file as the application's standard open does: with a history entry.
    CDjVuDoc* OpenDocumentFile(const QString& name);
    /// The open path. name may be quoted, may carry "?" and text after it (ignored) and "#"
    /// and a target after a name that is not a file (the target is followed as a link).
    /// alreadyOpen, when given, tells whether the document was open already; a document opened
    /// now goes on the recent-file list when addToRecentFiles. Returns the document, or none
    /// when nothing was opened (the user has been told why).
    CDjVuDoc* OpenDocumentFile(const QString& name, bool addToHistory, bool* alreadyOpen,
                               bool addToRecentFiles = true);

    /// The Open dialog; true with fileName set when the user chose a file.
    bool DoPromptFileName(QString& fileName);
    /// The Open command: the dialog, then the application's standard open.
    void OnFileOpen();

    /// The document open for path (as the templates match it), or none.
    CDjVuDoc* FindAlreadyOpen(const QString& path) const;
    /// The document window of document, or none.
    CChildFrame* GetFrame(const CDjVuDoc* document) const;

    /// Trims white space, removes a leading double quote and then the last double quote,
    /// keeping what follows it ("?" or "#" parts; CFolioscopeApp::FindOpenDocument cuts those
    /// off instead, as it asks about the file alone).
    static QString StripQuotes(const QString& name);
    /// The full path of name; none when it cannot be formed (empty, or too long for the
    /// system's path limit).
    static std::optional<QString> FullPath(const QString& name);
    /// The target of a symbolic link; path itself for anything else.
    static QString ResolveShortcut(const QString& path);

private:
    CFolioscopeApp& m_app;
    std::vector<std::unique_ptr<CMyDocTemplate>> m_templates;
};
