// SPDX-License-Identifier: GPL-3.0-or-later
// The application's installed dictionaries: scanning, installing and uninstalling them.
#include "AppSettings.h"
#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CFolioscopeApp.h"
#include "CInstallDictDlg.h"
#include "CMainFrame.h"
#include "CMyDocManager.h"
#include "DjVuSource.h"
#include "FileOperations.h"
#include "PathIdentity.h"
#include "RecentFileList.h"
#include "SettingsStore.h"
#include "StringIds.h"
#include "StringTable.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

namespace {

// While it waits for a source, the main thread still serves the calls workers make to it.
constexpr std::chrono::milliseconds kSourceWaitSlice{20};

} // namespace

void CFolioscopeApp::ScanDictionaries()
{
    m_dictionaries.Clear();
    m_dictionaries.Scan(DictionaryList::Folders(GetAppSettings().dictionaryLocation), *m_store);
    m_dictionaries.RemoveStaleRecords(*m_store);
    UpdateDictionaryNames();
}

void CFolioscopeApp::RescanDictionaries()
{
    ScanDictionaries();
    DjVuSource::RefreshInstalledFlags();
    Notify(Message(NOTE_DICTIONARIES_CHANGED));
}

void CFolioscopeApp::UpdateDictionaryNames()
{
    m_dictionaries.UpdateNames(GetAppSettings().language);
}

const InstalledDictionary* CFolioscopeApp::FindInstalledDictionary(const QString& path,
                                                                   bool compareFullPath)
{
    return m_dictionaries.Find(path, compareFullPath);
}

bool CFolioscopeApp::InstallDictionary(DjVuSource* source, int choice, bool keepSourceFile)
{
    if (!source)
        return false;
    const QString sourcePath = source->GetFileName();
    QString fileName = QFileInfo(sourcePath).fileName();
    QString folder;
    if (const InstalledDictionary* existing = m_dictionaries.Find(sourcePath, false)) {
        if (IsSameFile(existing->path, sourcePath))
            return true;
        // The installed file itself is replaced, also where its name differs in letter case
        // (file names are case-sensitive here: another name would leave the old file behind).
        folder = QFileInfo(existing->path).absolutePath();
        fileName = existing->fileName;
    } else if (choice == 0 || choice == 1) {
        folder = DictionaryList::StandardFolder(choice);
        if (!QDir().mkpath(folder))
            return false;
    } else if (choice == 2) {
        folder = GetAppSettings().dictionaryLocation;
        if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
            return false;
    } else {
        return false;
    }
    const QString target = QDir::cleanPath(folder + QLatin1Char('/') + fileName);
    // A document that already lies where it is to be installed is not copied onto itself, and
    // never goes to the trash.
    const bool inPlace = IsSameFile(target, sourcePath);
    if (!inPlace) {
        if (!CloseDocumentAndAwaitSource(target) || !source->SaveCopy(target))
            return false;
    }

    InstalledDictionary record;
    record.fileName = fileName;
    record.path = target;
    if (!DictionaryList::Validate(record, *m_store))
        return false;
    const std::optional<InstalledDictionary> replaced = m_dictionaries.Put(record);
    if (!inPlace && !OpenDocumentFile(target)) {
        m_dictionaries.Restore(fileName, replaced);
        return false;
    }
    if (!keepSourceFile && !inPlace) {
        {
            std::lock_guard lock(m_sourceGoneLock);
            m_trashedSources[source] = sourcePath;
        }
        source->AddObserver(this);
    }
    m_recentFiles->Remove(sourcePath);
    UpdateDictionaryNames();
    DjVuSource::RefreshInstalledFlags();
    // Saved once the new dictionary is known, so that its record is written with the rest.
    SaveAllSettings();
    Notify(Message(NOTE_DICTIONARIES_CHANGED));
    return true;
}

bool CFolioscopeApp::UninstallDictionary(const InstalledDictionary& dictionary)
{
    const QString path = dictionary.path;
    const QString fileName = dictionary.fileName;
    if (!CloseDocumentAndAwaitSource(path) || !DeleteToRecycleBin(path))
        return false;
    m_dictionaries.Restore(fileName, std::nullopt);
    UpdateDictionaryNames();
    DjVuSource::RefreshInstalledFlags();
    SaveAllSettings();
    Notify(Message(NOTE_DICTIONARIES_CHANGED));
    return true;
}

void CFolioscopeApp::InstallDictionaryFrom(DjVuSource* source)
{
    if (!source || !source->GetDictionaryInfo()->IsDictionary() ||
        source->GetDictionaryInfo()->installedDictionary)
        return;
    const QString path = source->GetFileName();
    const InstalledDictionary* existing = m_dictionaries.Find(path, false);
    if (existing && IsSameFile(existing->path, path))
        return;
    const bool replace = existing != nullptr;
    AppSettings& settings = GetAppSettings();
    CInstallDictDlg dialog(replace, settings.dictionaryChoice, settings.dictionaryLocation,
                           m_mainFrame.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    int choice = -1;
    if (!replace) {
        choice = dialog.GetChoice();
        settings.dictionaryChoice = choice;
        if (settings.dictionaryLocation.isEmpty() && !dialog.GetFolder().isEmpty()) {
            settings.dictionaryLocation = dialog.GetFolder();
            RescanDictionaries();
        }
    }
    bool installed = false;
    {
        const WaitCursor wait;
        installed = InstallDictionary(source, choice, dialog.GetKeepSourceFile());
    }
    if (installed && !source->GetDictionaryInfo()->installedDictionary) {
        // Its installed copy is open now; the installation file's window goes.
        if (CDjVuDoc* document = m_docManager->FindAlreadyOpen(path))
            CloseDocument(document);
    }
    QMessageBox(QMessageBox::Warning, LoadString(IDS_APP_TITLE),
                LoadString(installed ? IDS_INSTALL_SUCCEEDED : IDS_INSTALL_FAILED), QMessageBox::Ok,
                m_mainFrame.get())
        .exec();
}

void CFolioscopeApp::CloseDocument(CDjVuDoc* document)
{
    CChildFrame* frame = m_docManager ? m_docManager->GetFrame(document) : nullptr;
    if (!frame)
        return;
    if (QWidget* subWindow = frame->parentWidget())
        subWindow->close();
    else
        frame->close();
}

bool CFolioscopeApp::CloseDocumentAndAwaitSource(const QString& path)
{
    CDjVuDoc* document = m_docManager ? m_docManager->FindAlreadyOpen(path) : nullptr;
    DjVuSource* source = document ? document->GetSource() : nullptr;
    if (!source)
        return true;
    const Observable* awaited = source;
    {
        std::lock_guard lock(m_sourceGoneLock);
        m_awaitedSources.insert(awaited);
    }
    source->AddObserver(this);
    // Qt deletes a closed window only once the event loop comes back to it: while we wait
    // here the window, and with it the source, would stay. So it goes at once.
    if (CChildFrame* frame = m_docManager->GetFrame(document)) {
        QPointer<QWidget> window = frame->parentWidget() ? frame->parentWidget() : frame;
        window->close();
        delete window.data();
    }
    // The workers let go of the source as they end; the last one to do so destroys it on its
    // own thread.
    const auto deadline = std::chrono::steady_clock::now() + m_sourceGoneTimeout;
    std::unique_lock lock(m_sourceGoneLock);
    while (m_awaitedSources.contains(awaited)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            m_awaitedSources.erase(awaited);
            return false;
        }
        m_sourceGoneSignal.wait_for(lock, kSourceWaitSlice);
        lock.unlock();
        sendPostedEvents(this, QEvent::MetaCall);
        lock.lock();
    }
    return true;
}

void CFolioscopeApp::OnNotification(Observable* source, const Message* message)
{
    if (message->code != NOTE_SOURCE_GONE)
        return;
    QString trashed;
    {
        std::lock_guard lock(m_sourceGoneLock);
        m_awaitedSources.erase(source);
        if (const auto it = m_trashedSources.find(source); it != m_trashedSources.end()) {
            trashed = it->second;
            m_trashedSources.erase(it);
        }
    }
    m_sourceGoneSignal.notify_all();
    // The file is moved on the main thread, whichever thread let go of the source last.
    if (!trashed.isEmpty())
        QMetaObject::invokeMethod(
            this, [trashed] { DeleteToRecycleBin(trashed); }, Qt::QueuedConnection);
}
