// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: start-up, the open requests of the whole program, shutdown.
#include "CFolioscopeApp.h"

#include "AppLog.h"
#include "AppSettings.h"
#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CMainFrame.h"
#include "CMyDocManager.h"
#include "CMyDocTemplate.h"
#include "CommandIds.h"
#include "CommandLine.h"
#include "DjVuLibrary.h"
#include "DjVuSource.h"
#include "FileAssociations.h"
#include "RecentFileList.h"
#include "SettingsAutoSave.h"
#include "SettingsFile.h"
#include "SettingsStore.h"
#include "SingleInstanceChannel.h"
#include "StringIds.h"
#include "StringTable.h"
#include "ThreadCounter.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <chrono>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcApp, "folioscope.app", QtWarningMsg)

std::atomic<bool> CFolioscopeApp::s_fatalErrorShown{false};

namespace {

// While waiting for the workers at exit the main thread still shows a box a worker raises.
constexpr std::chrono::milliseconds kWorkerWaitSlice{20};

bool IsInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
    case QEvent::WindowStateChange:
    case QEvent::Drop:
        return true;
    default:
        return type >= QEvent::User && type <= QEvent::MaxUser;
    }
}

/// The main window's placement before one is stored: four fifths of the primary screen's
/// available area, centred (the stored defaults would hide half the toolbar).
void PlaceOnFirstStart(AppSettings& settings)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    settings.width = available.width() * 4 / 5;
    settings.height = available.height() * 4 / 5;
    settings.left = available.x() + (available.width() - settings.width) / 2;
    settings.top = available.y() + (available.height() - settings.height) / 2;
}

} // namespace

CFolioscopeApp::CFolioscopeApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Brannock"));
    setApplicationName(QStringLiteral("Folioscope"));
    setDesktopFileName(QStringLiteral("folioscope"));
    setWindowIcon(QIcon(QStringLiteral(":/folioscope.svg")));
    SetApplication(this);

    // Shift or Ctrl released while another program had the focus: read when ours comes back.
    connect(this, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (m_initialized && state == Qt::ApplicationActive)
                    PollKeyState();
            });
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(0);
    // The idle pass, once the events that armed it have been handled (main thread).
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        if (m_mainFrame)
            m_mainFrame->OnIdleUpdate();
    });
}

CFolioscopeApp::~CFolioscopeApp()
{
    SetApplication(nullptr);
}

bool CFolioscopeApp::HandOverToRunningInstance(const QStringList& arguments)
{
    m_channel = std::make_unique<SingleInstanceChannel>();
    if (!m_channel->ConnectToRunningInstance())
        return false; // this start listens for the later ones
    auto channel = std::move(m_channel);
    const QString file = CommandLineFile(arguments);
    if (file.isEmpty())
        return false; // an independent window beside the running program
    // A name the command cannot carry (a double quote in it, or too long to be accepted
    // there) is opened by this start itself, as is one the running program did not take.
    const std::optional<QString> command = HandOverCommand(file);
    return command && channel->SendCommand(*command);
}

bool CFolioscopeApp::InitInstance(const QStringList& arguments)
{
    // Qt has set the user's locale; creating the decoding library's context sets it again,
    // with numbers in the C convention, before any thread of ours starts.
    DjVuLibrary::Initialize();

    m_currentVersion = LoadString(IDS_VERSION);

    // What saves of earlier runs that were cut short left beside the store.
    RemoveLeftoverSaveFiles();
    m_store = std::make_unique<SettingsStore>();
    m_recentFiles = std::make_unique<RecentFileList>(kRecentFileCount);
    m_recentFiles->Load(*m_store);
    // Until a placement is stored, the main window takes most of the screen, centred.
    PlaceOnFirstStart(GetAppSettings());
    m_store->LoadSettings(GetAppSettings(), m_currentVersion);
    ScanDictionaries();

    FindLanguageModules();
    m_currentLanguage = 0;
    // Qt's own texts (message-box buttons, the file dialog) in the built-in interface
    // language, so that a message naming its "确定" button finds it.
    LoadQtTranslation(m_languages.front().languageId, QString());

    m_docManager = std::make_unique<CMyDocManager>(*this);
    m_docManager->AddDocTemplate(std::make_unique<CMyDocTemplate>(*this));

    m_mainFrame = std::make_unique<CMainFrame>(*this);
    const AppSettings& settings = GetAppSettings();
    m_mainFrame->setUpdatesEnabled(false);
    m_mainFrame->move(settings.left, settings.top);
    m_mainFrame->resize(settings.width, settings.height);

    if (settings.assocs)
        RegisterFileAssociations();

    if (m_channel) {
        m_channel->Listen({
            .open = [this](const QString& path) { OnOpenRequest(path); },
            .canExecute =
                [this] { return m_mainFrame && m_mainFrame->isEnabled() && !activeModalWidget(); },
        });
    }

    const QString file = CommandLineFile(arguments);
    if (settings.maximized)
        m_mainFrame->showMaximized();
    else
        m_mainFrame->show();
    SelectSavedLanguage();
    m_mainFrame->setUpdatesEnabled(true);
    m_mainFrame->update();

    if (!file.isEmpty() && !OpenDocumentFile(file))
        return false;

    m_autoSave = std::make_unique<SettingsAutoSave>([this] { return SaveChangedSettings(); });
    for (const auto& [key, settings] : DjVuSource::GetAllSettings())
        m_autoSave->Watch(settings);
    installEventFilter(this);
    m_initialized = true;

    if (settings.version != m_currentVersion)
        ShowAboutBox();

    ThreadStarted();
    m_counted = true;
    ArmIdlePass();
    return true;
}

void CFolioscopeApp::ExitInstance()
{
    // The main frame normally has closed already; what is left goes with it, before the
    // settings are written.
    m_mainFrame.reset();
    if (m_autoSave) {
        for (const auto& [key, settings] : DjVuSource::GetAllSettings())
            m_autoSave->Unwatch(settings);
        m_autoSave.reset();
    }
    if (m_recentFiles)
        SaveAllSettings();

    m_idleTimer.stop();
    removeEventFilter(this);
    m_initialized = false;

    if (m_counted) {
        m_counted = false;
        ThreadEnded();
        WaitForWorkers();
    }

    m_docManager.reset();
    m_channel.reset();
    m_recentFiles.reset();
    m_store.reset();
    removeTranslator(&m_qtTranslator);
    // Back to the built-in texts with the language list gone (a test starts the program again
    // in the same process; the command actions live on).
    if (m_currentLanguage != 0) {
        UseLanguageModule(nullptr);
        ReloadCommandTexts();
    }
    m_languages.clear();
    m_currentLanguage = 0;
    m_moduleLanguage = false;
}

void CFolioscopeApp::WaitForWorkers()
{
    // No time limit: the program ends only after every worker. The main thread meanwhile shows
    // the fatal-error report a worker raises, and once more after the last one has ended, so
    // that a fault while the program ends is still reported.
    while (!WaitForThreadsEndedFor(kWorkerWaitSlice))
        sendPostedEvents(this, QEvent::MetaCall);
    sendPostedEvents(this, QEvent::MetaCall);
}

bool CFolioscopeApp::RegisterFileAssociations() const
{
    bool success = true;
    if (!m_docManager)
        return false;
    for (const auto& docTemplate : m_docManager->GetTemplates()) {
        success = ::RegisterFileAssociations(CurrentUserAssociationRequest(
                      docTemplate->GetFilterExtensions(),
                      docTemplate->GetDocString(CMyDocTemplate::kFileTypeIdEntry))) &&
                  success;
    }
    return success;
}

void CFolioscopeApp::SaveAllSettings()
{
    if (m_autoSave)
        m_autoSave->Cancel();
    // Dictionaries keep their page indexes until their records are in the file.
    if (m_store->SaveSettings(GetAppSettings(), m_currentVersion, DjVuSource::GetAllSettings(),
                              m_dictionaries.CacheRecords(), &m_recentFiles->GetFiles()))
        m_dictionaries.OnCacheSaved();
}

bool CFolioscopeApp::IsSaveDue() const
{
    return m_autoSave && m_autoSave->IsPending();
}

bool CFolioscopeApp::SaveChangedSettings()
{
    if (m_store->IsWritingInBackground())
        return false;
    m_store->SaveSettingsInBackground(GetAppSettings(), m_currentVersion,
                                      DjVuSource::GetAllSettings(), &m_recentFiles->GetFiles());
    return true;
}

CDjVuDoc* CFolioscopeApp::OpenDocumentFile(const QString& name)
{
    return m_docManager ? m_docManager->OpenDocumentFile(name) : nullptr;
}

CDjVuDoc* CFolioscopeApp::OpenDocumentAt(const QString& path, const QString& link,
                                         bool addToHistory, bool addToRecentFiles)
{
    if (!m_docManager)
        return nullptr;
    bool alreadyOpen = false;
    CDjVuDoc* document =
        m_docManager->OpenDocumentFile(path, false, &alreadyOpen, addToRecentFiles);
    if (!document)
        return nullptr;
    CChildFrame* frame = m_docManager->GetFrame(document);
    if (frame && m_mainFrame)
        m_mainFrame->ActivateChildFrame(frame);
    if (frame && !link.isEmpty())
        frame->FollowLink(link, addToHistory, alreadyOpen);
    if (frame && addToHistory && m_mainFrame) {
        // Full screen showing the document records where it is.
        CDjVuView* fullScreen = m_mainFrame->GetFullscreenViewOf(frame);
        m_mainFrame->AddToHistory(fullScreen ? fullScreen : frame->GetDjVuView(), false);
    }
    return document;
}

CDjVuDoc* CFolioscopeApp::FindOpenDocument(const QString& path) const
{
    if (!m_docManager)
        return nullptr;
    // Not the open path's StripQuotes on purpose: that one removes only the closing quote and
    // keeps what follows it ("?" or "#" and a target after a quoted name) for the open path to
    // read, while this question is only about the file, so everything from the closing quote
    // on is cut off.
    QString name = path;
    if (name.startsWith(QLatin1Char('"')))
        name.remove(0, 1);
    const qsizetype lastQuote = name.lastIndexOf(QLatin1Char('"'));
    if (lastQuote >= 0)
        name.truncate(lastQuote);
    const std::optional<QString> full = CMyDocManager::FullPath(name);
    if (!full)
        return nullptr;
    return m_docManager->FindAlreadyOpen(CMyDocManager::ResolveShortcut(*full));
}

void CFolioscopeApp::OnOpenRequest(const QString& path)
{
    if (!m_mainFrame)
        return;
    OpenDocumentFile(path);
    // The request came from a start on the desktop: the program comes to the front.
    if (m_mainFrame->isMinimized())
        m_mainFrame->setWindowState(m_mainFrame->windowState() & ~Qt::WindowMinimized);
    m_mainFrame->raise();
    m_mainFrame->activateWindow();
}

void CFolioscopeApp::OpenDroppedFile(const QString& path)
{
    OpenDocumentFile(path);
}

QStringList CFolioscopeApp::GetRecentFiles() const
{
    return m_recentFiles ? m_recentFiles->GetFiles() : QStringList();
}

bool CFolioscopeApp::LoadDocumentSettings(const QString& key, DocumentSettings* settings)
{
    // Before start-up (or after shutdown) nothing remembers what was read: the record then
    // counts as changed and is written whole.
    if (!m_store)
        return SettingsStore().LoadDocumentSettings(key, settings);
    if (m_autoSave)
        m_autoSave->Watch(settings);
    return m_store->LoadDocumentSettings(key, settings);
}

bool CFolioscopeApp::SaveDocumentSettings(const QString& key, const DocumentSettings& settings)
{
    return m_store && m_store->SaveDocumentSettings(key, settings);
}

void CFolioscopeApp::ReportFatalError()
{
    // The flag is set before the box is shown, so a fault on another thread meanwhile
    // shows no second box.
    if (s_fatalErrorShown.exchange(true))
        return;
    if (QThread::currentThread() == thread()) {
        ShowFatalErrorBox();
        return;
    }
    // Another thread's report is queued, not waited for: the main thread may itself be waiting
    // for that thread (for a page it decodes), and both would wait for ever. The thread goes on
    // and finishes its job without a result.
    QMetaObject::invokeMethod(
        this, [this] { ShowFatalErrorBox(); }, Qt::QueuedConnection);
}

QWidget* CFolioscopeApp::DialogParent() const
{
    return m_mainFrame ? m_mainFrame->GetDialogParent() : nullptr;
}

void CFolioscopeApp::ShowFatalErrorBox()
{
    QMessageBox box(QMessageBox::Critical, LoadString(IDS_APP_TITLE), LoadString(IDS_FATAL_ERROR),
                    QMessageBox::Ok | QMessageBox::Cancel, DialogParent());
    if (box.exec() == QMessageBox::Ok)
        std::_Exit(1);
}

bool CFolioscopeApp::OnCommand(int id)
{
    if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
        OnOpenRecentFile(id - ID_FILE_MRU_FIRST);
        return true;
    }
    if (id >= ID_LANGUAGE_FIRST && id <= ID_LANGUAGE_LAST) {
        SetLanguage(id - ID_LANGUAGE_FIRST);
        return true;
    }
    switch (id) {
    case ID_FILE_OPEN:
        if (m_docManager)
            m_docManager->OnFileOpen();
        return true;
    case ID_APP_ABOUT:
        ShowAboutBox();
        return true;
    case ID_SETTINGS:
        OnSettings();
        return true;
    case ID_CHECK_FOR_UPDATE:
        OnCheckForUpdate();
        return true;
    case ID_APP_EXIT:
        if (m_mainFrame)
            m_mainFrame->close();
        return true;
    default:
        return false;
    }
}

bool CFolioscopeApp::OnUpdateCommand(int id, CommandState& state)
{
    if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
        state.enabled = id - ID_FILE_MRU_FIRST < GetRecentFiles().size();
        return true;
    }
    if (id >= ID_LANGUAGE_FIRST && id <= ID_LANGUAGE_LAST) {
        state.enabled = id - ID_LANGUAGE_FIRST < static_cast<int>(m_languages.size());
        state.checked = id - ID_LANGUAGE_FIRST == m_currentLanguage;
        return true;
    }
    switch (id) {
    case ID_FILE_OPEN:
    case ID_APP_ABOUT:
    case ID_SETTINGS:
    case ID_CHECK_FOR_UPDATE:
    case ID_APP_EXIT:
        state.enabled = true;
        return true;
    default:
        return false;
    }
}

void CFolioscopeApp::OnOpenRecentFile(int index)
{
    const QStringList files = GetRecentFiles();
    if (index >= files.size())
        return;
    const QString path = files[index];
    if (OpenDocumentFile(path))
        m_recentFiles->Add(path);
    else
        m_recentFiles->Remove(index);
}

bool CFolioscopeApp::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Shift)
            TrackKeyState(KeyStateMsg::kShiftKey, type == QEvent::KeyPress);
        else if (key == Qt::Key_Control)
            TrackKeyState(KeyStateMsg::kControlKey, type == QEvent::KeyPress);
        else
            TrackModifiers(static_cast<QInputEvent*>(event)->modifiers());
    } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
               type == QEvent::MouseMove || type == QEvent::Wheel) {
        // Every input event says which modifiers are down, without asking the display.
        TrackModifiers(static_cast<QInputEvent*>(event)->modifiers());
    } else if (type == QEvent::WindowActivate) {
        PollKeyState();
    }
    if (IsInputEvent(type)) {
        ArmIdlePass();
        // Whatever the user changed is saved shortly after.
        if (m_autoSave)
            m_autoSave->Arm();
    }
    return QApplication::eventFilter(watched, event);
}

void CFolioscopeApp::TrackKeyState(int key, bool down)
{
    bool& stored = key == KeyStateMsg::kShiftKey ? m_shiftDown : m_ctrlDown;
    if (stored == down)
        return;
    stored = down;
    Notify(KeyStateMsg(NOTE_KEY_STATE, key, down));
}

void CFolioscopeApp::TrackModifiers(Qt::KeyboardModifiers modifiers)
{
    TrackKeyState(KeyStateMsg::kShiftKey, modifiers.testFlag(Qt::ShiftModifier));
    TrackKeyState(KeyStateMsg::kControlKey, modifiers.testFlag(Qt::ControlModifier));
}

void CFolioscopeApp::PollKeyState()
{
    // Catches what the event filter cannot see, such as a key released in another program. It
    // asks the display (a round trip), so only when a window of ours gets the focus back; no
    // timer wakes the program while nothing happens.
    TrackModifiers(queryKeyboardModifiers());
}

void CFolioscopeApp::ArmIdlePass()
{
    if (!m_idleTimer.isActive())
        m_idleTimer.start();
}
