// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppSettings.h"
#include "AppTestSupport.h"
#include "CAboutDlg.h"
#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CMainFrame.h"
#include "CMyDocManager.h"
#include "ChannelTestSupport.h"
#include "DjVuSource.h"
#include "Event.h"
#include "Notification.h"
#include "RefCount.h"
#include "RenderWorker.h"
#include "SettingsFile.h"
#include "SingleInstanceChannel.h"
#include "StringTable.h"
#include "TestSupport.h"
#include "ThreadCounter.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <atomic>
#include <cstdlib>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using test::App;
using test::AppTest;
using test::ModalWatcher;

using StartUp = AppTest;

TEST_F(StartUp, WithoutAFileOpensNoDocumentWindow)
{
    ModalWatcher watcher;
    ASSERT_TRUE(Start());
    CMainFrame* frame = App().GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(FrameCount(), 0);
    EXPECT_EQ(frame->menuBar()->actions().size(), 3); // menu 128: File, View, Help
    // With no document open the title is the bare string 57344; with one open, the document's name
    // comes before the program's.
    EXPECT_EQ(frame->windowTitle(), LoadString(57344));
    EXPECT_TRUE(watcher.Boxes().empty());
    EXPECT_TRUE(App().IsInitialized());
}

TEST_F(StartUp, OpensTheFileOfTheCommandLine)
{
    const QString book = CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("book.djvu"));
    // The argument arrives with the double quotes still around it, and the path of the opened
    // document must come out without them.
    ASSERT_TRUE(Start({QStringLiteral("\"%1\"").arg(book)}));
    ASSERT_EQ(FrameCount(), 1);
    CMainFrame* frame = App().GetMainFrame();
    EXPECT_EQ(frame->GetActiveChildFrame()->GetDocument()->GetPathName(), book);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("book.djvu – Folioscope"));
    EXPECT_EQ(frame->menuBar()->actions().size(), 6); // menu 129
}

TEST_F(StartUp, FailsWhenTheFileOfTheCommandLineDoesNotOpen)
{
    const QString bad = CopyFixture(QStringLiteral("not-djvu.djvu"), QStringLiteral("bad.djvu"));
    ModalWatcher watcher;
    // A file that does not open makes the whole start fail, after one message built from string
    // 253, the path and string 256.
    EXPECT_FALSE(Start({bad}));
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].text, LoadString(253) + bad + LoadString(256));
    EXPECT_FALSE(App().IsInitialized());
}

TEST_F(StartUp, PlacesTheMainFrameWhereTheLastRunLeftIt)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = App().GetMainFrame();
    // A place and size unlike the default, so that the second start cannot match them by accident.
    // Ending the run stores them.
    frame->move(60, 70);
    frame->resize(500, 400);
    App().ExitInstance();

    // The settings in memory are reset, so the second start can take the geometry only from the
    // file.
    GetAppSettings() = AppSettings();
    ASSERT_TRUE(Start());
    // The frame is fetched again, since the earlier pointer belongs to the run that has ended.
    frame = App().GetMainFrame();
    EXPECT_EQ(frame->pos(), QPoint(60, 70));
    EXPECT_EQ(frame->size(), QSize(500, 400));
    EXPECT_FALSE(frame->isMaximized());

    // Maximised, the frame keeps the place it is restored to.
    frame->showMaximized();
    App().ExitInstance();
    GetAppSettings() = AppSettings();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(App().GetMainFrame()->isMaximized());
    // Although the frame is now maximised, the stored left edge and width are still 60 and 500,
    // the values it had before.
    EXPECT_EQ(GetAppSettings().left, 60);
    EXPECT_EQ(GetAppSettings().width, 500);
}

TEST_F(StartUp, TheFirstStartTakesFourFifthsOfTheScreenCentred)
{
    // No settings stored yet (the fixture removed them).
    ASSERT_TRUE(Start());
    CMainFrame* frame = App().GetMainFrame();
    const QRect available = frame->screen()->availableGeometry();
    // On a free area of 1000 by 800 the frame becomes 800 by 640, and the margins of 200 and 160
    // are halved, which puts it at 100, 80 from the area's top left corner. The area is used, not
    // the whole screen, so panels are left out.
    EXPECT_EQ(frame->size(), available.size() * 4 / 5);
    EXPECT_EQ(frame->pos(), available.topLeft() + QPoint(available.width() - frame->width(),
                                                         available.height() - frame->height()) /
                                                      2);
    EXPECT_FALSE(frame->isMaximized());
}

TEST_F(StartUp, ShowsTheAboutBoxOnceAfterTheVersionChanged)
{
    {
        // The store lives only in this block, so its value is written out before Start reads the
        // settings.
        const auto store = OpenSettingsFile();
        store->setValue(QStringLiteral("Settings/version"), QStringLiteral("0.4.r"));
    }
    ModalWatcher watcher;
    QStringList shown;
    // Notes the version text of each About box and closes it at once. The box is modal, so without
    // the accept the start would wait for a user.
    watcher.onDialog = [&](QWidget* modal) {
        if (auto* about = qobject_cast<CAboutDlg*>(modal)) {
            shown.append(about->GetVersionLabel()->text());
            about->accept();
        }
    };
    ASSERT_TRUE(Start());
    EXPECT_EQ(shown, QStringList{QStringLiteral("Folioscope ") + LoadString(262)});

    App().ExitInstance();
    GetAppSettings() = AppSettings();
    ASSERT_TRUE(Start());
    // The count is still 1 after the second start: the first one stored the current version,
    // string 262, so no change is seen any more.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(watcher.Boxes().empty());
    EXPECT_EQ(GetAppSettings().version, LoadString(262));
}

TEST_F(StartUp, TracksShiftAndCtrlForTheObservers)
{
    // Keeps each key state message as a pair of key code and whether the key is down, in the order
    // of arrival. Shift has the code 16 and Ctrl 17.
    struct Recorder : Observer
    {
        void OnNotification(Observable*, const Message* message) override
        {
            if (message->code == NOTE_KEY_STATE) {
                const auto* keyState = static_cast<const KeyStateMsg*>(message);
                seen.emplace_back(keyState->key, keyState->down);
            }
        }
        std::vector<std::pair<int, bool>> seen;
    } recorder;
    ASSERT_TRUE(Start());
    App().AddObserver(&recorder);
    CMainFrame* frame = App().GetMainFrame();
    QTest::keyPress(frame, Qt::Key_Shift);
    QTest::keyPress(frame, Qt::Key_Shift, Qt::ShiftModifier); // repeated: no change
    // By now Shift and Ctrl are both down and two messages have come, {16, true} and {17, true}.
    // The two releases that follow add {16, false} and {17, false}, and the letter A adds nothing.
    QTest::keyPress(frame, Qt::Key_Control, Qt::ShiftModifier);
    QTest::keyRelease(frame, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyRelease(frame, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(frame, Qt::Key_A);
    // Keys pressed or released while another program had the focus show in the modifiers of
    // the next input event.
    QTest::mouseClick(frame, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    // The click before this carried Shift and reported {16, true}. This key carries Ctrl as well,
    // so only {17, true} is new.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(frame, &key);
    // An event without modifiers while both keys count as held: both are reported as released,
    // Shift first.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(8, 8),
                        frame->mapToGlobal(QPointF(8, 8)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(frame, &release);
    // The recorder is a local object, so it must be taken off the list before it goes out of
    // scope.
    App().RemoveObserver(&recorder);
    const std::vector<std::pair<int, bool>> expected = {{16, true},  {17, true}, {16, false},
                                                        {17, false}, {16, true}, {17, true},
                                                        {16, false}, {17, false}};
    EXPECT_EQ(recorder.seen, expected);
}

TEST_F(StartUp, OpensFilesDroppedOnTheMainFrame)
{
    const QString book = CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("book.djvu"));
    const QString photo = CopyFixture(QStringLiteral("photo.djvu"), QStringLiteral("photo.djvu"));
    ASSERT_TRUE(Start());
    // The events hold only a pointer to this data, so it must outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(book), QUrl::fromLocalFile(photo)});
    CMainFrame* frame = App().GetMainFrame();
    // The drop goes where the drag entered and was accepted.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &drop);
    // The documents may open after the drop event has returned, so the count is polled and not
    // read once.
    EXPECT_TRUE(test::WaitUntil([&] { return FrameCount() == 2; }));
}

/// Starts the viewer as a second program in folder and returns its exit code once it ended,
/// or -1. Spawned without fork, which the thread sanitizer does not allow in a process that
/// runs threads.
int RunSecondProgram(const QStringList& arguments, const QString& folder)
{
    // The first entry is the path of the program, which serves both as the file to run and as its
    // argv[0].
    std::vector<QByteArray> argumentBytes{QByteArrayLiteral(FOLIOSCOPE_EXECUTABLE)};
    for (const QString& argument : arguments)
        argumentBytes.push_back(QFile::encodeName(argument));
    // These pointers lead into the buffers of argumentBytes, so that vector must be complete
    // before they are taken and must live until the program is spawned.
    std::vector<char*> argv;
    for (QByteArray& bytes : argumentBytes)
        argv.push_back(bytes.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray folderBytes = QFile::encodeName(folder);
    // Changes the folder in the new process only; the test program's own current folder, shared by
    // its threads, stays as it is.
    posix_spawn_file_actions_addchdir_np(&actions, folderBytes.constData());
    pid_t pid = 0;
    // The result is an error number, with 0 for success, and errno is not used.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // The wait polls and does not block, because the running program that the second one talks to
    // is this very process. WaitUntil lets the main thread serve its events meanwhile; a blocking
    // waitpid would keep both waiting for each other until the second gave up.
    const bool ended =
        test::WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 30s);
    // After 30 seconds the program is killed and then waited for, so that neither a process nor a
    // zombie is left behind.
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    // The exit code counts only if the program ended by itself; ended by a signal, it gives -1,
    // which no test takes for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StartUp, ASecondStartHandsItsFileToTheRunningProgramAndEnds)
{
    const QString photo = CopyFixture(QStringLiteral("photo.djvu"), QStringLiteral("photo.djvu"));
    // No program runs yet, so there is nobody to hand over to. The answer is false, and this
    // process becomes the running one with Start.
    ASSERT_FALSE(App().HandOverToRunningInstance({QStringLiteral("folioscope")}));
    ASSERT_TRUE(Start());

    // A name relative to the second program's folder, with a target.
    EXPECT_EQ(RunSecondProgram({QStringLiteral("photo.djvu#2")}, Folder()), 0);
    ASSERT_TRUE(test::WaitUntil([&] { return FrameCount() == 1; }));
    CChildFrame* frame = App().GetMainFrame()->GetActiveChildFrame();
    EXPECT_EQ(frame->GetDocument()->GetPathName(), photo);
    // The name was split at the hash: "photo.djvu" was resolved against the second program's
    // folder, and "#2" waits in the frame as a link to follow.
    EXPECT_EQ(frame->GetPendingLink().link, QStringLiteral("#2"));

    // The same file again: activated, not opened twice.
    EXPECT_EQ(RunSecondProgram({photo}, QDir::tempPath()), 0);
    // The condition is never true, so this just serves events for 100 ms. A second frame opened by
    // mistake would have time to appear before the count is read.
    test::WaitUntil([] { return false; }, 100ms);
    EXPECT_EQ(FrameCount(), 1);

    // A file whose name begins with "-" is no option.
    const QString dash = CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("-dash.djvu"));
    EXPECT_EQ(RunSecondProgram({QStringLiteral("-dash.djvu")}, Folder()), 0);
    ASSERT_TRUE(test::WaitUntil([&] { return FrameCount() == 2; }));
    EXPECT_EQ(App().GetMainFrame()->GetActiveChildFrame()->GetDocument()->GetPathName(), dash);
}

TEST_F(StartUp, AStartOpensWhatTheCommandCannotCarryItselfAndHandsOverTheRest)
{
    // The running program stands on a thread here, so that this start can wait for its answer.
    const QString fifo = Folder() + QStringLiteral("/pipe.djvu");
    // A named pipe gives a path that is valid to pass on but would block whoever opened it for
    // reading, so it shows whether the start touches the file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString quoted =
        CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("q\"uo\"te.djvu"));
    // Takes the first endpoint a running program would listen on and records the commands sent to
    // it.
    test::RawListener running(SingleInstanceChannel::Endpoints().front());
    ASSERT_TRUE(running.IsListening());
    // The file name of 600 letters and the one with double quotes cannot go into the command; the
    // pipe has a plain name and can.
    const struct
    {
        QString file;
        QString handedOver; // empty: this start opens it itself
    } cases[] = {
        {Folder() + QLatin1Char('/') + QString(600, QLatin1Char('n')), {}},
        {quoted, {}},
        // Named, not opened: a FIFO without a writer would hold the start up for ever.
        {fifo, fifo},
    };
    for (const auto& c : cases) {
        // The listener keeps its commands over all rounds, so the expected list is built on what
        // was there before.
        const QStringList before = running.Commands();
        // True means the file was passed on and this start is done; false means it goes on and
        // opens the file itself.
        EXPECT_EQ(App().HandOverToRunningInstance({QStringLiteral("folioscope"), c.file}),
                  !c.handedOver.isEmpty())
            << c.file.toStdString();
        // The command is made only for a file that is handed over. The other two rounds must leave
        // the list unchanged, which shows that no partial command was sent.
        const QStringList expected =
            c.handedOver.isEmpty()
                ? before
                : before + QStringList{*SingleInstanceChannel::MakeOpenCommand(c.handedOver)};
        EXPECT_EQ(running.Commands(), expected) << c.file.toStdString();
    }
}

TEST_F(StartUp, OpensFilesWhoseNamesLookLikeOptionsOrHoldQuotes)
{
    CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("-dash.djvu"));
    CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("q\"uo\"te.djvu"));
    const QString previous = QDir::currentPath();
    // Some cases use bare names, which are looked up in the current folder. The previous one is
    // put back after the loop.
    QDir::setCurrent(Folder());
    // A leading "-" is tried both alone and after "--", and a name with quotes inside both
    // relative and with its folder.
    const struct
    {
        QStringList arguments;
        QString name;
    } cases[] = {
        {{QStringLiteral("-dash.djvu")}, QStringLiteral("-dash.djvu")},
        {{QStringLiteral("--"), QStringLiteral("-dash.djvu")}, QStringLiteral("-dash.djvu")},
        {{QStringLiteral("q\"uo\"te.djvu")}, QStringLiteral("q\"uo\"te.djvu")},
        {{Folder() + QStringLiteral("/q\"uo\"te.djvu")}, QStringLiteral("q\"uo\"te.djvu")},
    };
    for (const auto& c : cases) {
        // A new watcher in each round, so that its list of boxes starts empty.
        ModalWatcher watcher;
        EXPECT_TRUE(Start(c.arguments)) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(watcher.Boxes().empty());
        ASSERT_EQ(FrameCount(), 1) << c.arguments.join(' ').toStdString();
        // However the file was named, the document must know it by its full path.
        EXPECT_EQ(App().GetMainFrame()->GetActiveChildFrame()->GetDocument()->GetPathName(),
                  Folder() + QLatin1Char('/') + c.name);
        // The run is ended and the settings in memory are reset, so that each case begins from a
        // new start.
        App().ExitInstance();
        GetAppSettings() = AppSettings();
    }
    QDir::setCurrent(previous);
}

using Shutdown = AppTest;

TEST_F(Shutdown, WaitsUntilEveryWorkerHasEnded)
{
    ASSERT_TRUE(Start());
    std::atomic<bool> ended{false};
    // Counted here, before the thread exists. Counted inside the thread, it could come too late,
    // and ExitInstance might see no worker to wait for.
    ThreadStarted();
    std::thread worker([&ended] {
        std::this_thread::sleep_for(100ms);
        // The flag is set before the worker signs off. If ExitInstance returned only after that,
        // the flag must be true.
        ended = true;
        ThreadEnded();
    });
    App().ExitInstance();
    // Checked before the join, since after it the worker would have ended in any case and the test
    // would prove nothing.
    EXPECT_TRUE(ended.load());
    // Still needed, because destroying a std::thread that was not joined ends the program.
    worker.join();
}

// The fatal-error report ends the process, and is shown once per run: each case runs in a
// fresh copy of the test program.
using FatalErrorDeathTest = AppTest;

TEST_F(FatalErrorDeathTest, OkEndsTheProgramWithExitCode1)
{
    // The report itself must end the process with code 1. The _Exit(0) after it is reached only if
    // the report returns, and then the code does not match.
    EXPECT_EXIT(
        {
            ModalWatcher watcher(QMessageBox::Ok);
            App().ReportFatalError();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(FatalErrorDeathTest, IsShownOnceAndCancelGoesOn)
{
    // Three reports, two on the main thread and one on a worker, must lead to a single box. Cancel
    // lets each call return, so the child gets as far as its own check and ends with 0 if the box
    // was right and 2 if not.
    EXPECT_EXIT(
        {
            ModalWatcher watcher(QMessageBox::Cancel);
            App().ReportFatalError();
            App().ReportFatalError();
            std::thread worker([] { App().ReportFatalError(); });
            worker.join();
            const bool once = watcher.Boxes().size() == 1 &&
                              watcher.Boxes()[0].text == LoadString(263) &&
                              watcher.Boxes()[0].icon == QMessageBox::Critical &&
                              watcher.Boxes()[0].buttons == (QMessageBox::Ok | QMessageBox::Cancel);
            std::_Exit(once ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FatalErrorDeathTest, AWorkerThreadsReportIsShownOnTheMainThreadEvenAtShutdown)
{
    // The child ends with 3 if the start failed and with 2 if the report did not return or the
    // number of boxes is not one. The box can come up only while ExitInstance waits, as nothing
    // after it serves events.
    EXPECT_EXIT(
        {
            ModalWatcher watcher(QMessageBox::Cancel);
            if (!Start())
                std::_Exit(3);
            // A worker that faults while the application waits for it at exit.
            ThreadStarted();
            std::atomic<bool> reported{false};
            std::thread worker([&reported] {
                // Gives the main thread time to enter ExitInstance, so that the report falls into
                // its wait for the workers.
                std::this_thread::sleep_for(100ms);
                App().ReportFatalError();
                // Set only once the report has returned, so it also shows that the worker was not
                // left hanging.
                reported = true;
                // Signing off comes last: until then the application has to wait, and can still
                // show the box.
                ThreadEnded();
            });
            App().ExitInstance();
            worker.join();
            std::_Exit(reported && watcher.Boxes().size() == 1 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FatalErrorDeathTest, AWorkersReportDoesNotWaitForTheMainThread)
{
    // A deadlock is what this test looks for, so an alarm ends a hanging child after 60 seconds;
    // death by a signal does not count as exit code 0. Code 3 means the fixture did not open, and
    // 2 that the bitmap message or the box did not come.
    EXPECT_EXIT(
        {
            ::alarm(60);
            ModalWatcher watcher(QMessageBox::Cancel);
            auto source = RefPtr<DjVuSource>::Adopt(
                DjVuSource::Open(test::FixturePath(QStringLiteral("book.djvu"))));
            if (!source)
                std::_Exit(3);
            // The main thread waits for the worker's result without serving its events, as it
            // does while it waits for a page the worker decodes; the worker's render faults.
            struct : Observer
            {
                // Manual reset keeps the event set, so it does not matter whether the worker sets
                // it before or after the main thread begins to wait.
                Event delivered{Event::Mode::ManualReset};
                // On the worker thread.
                void OnNotification(Observable*, const Message* message) override
                {
                    // The message must come even though the render function throws. The main
                    // thread is blocked in WaitFor at that moment, so it can arrive only if the
                    // worker reports the fault without waiting for the box.
                    if (message->code == NOTE_PAGE_BITMAP)
                        delivered.Set();
                }
            } observer;
            auto* worker = new RenderWorker(
                source.get(), &observer,
                [](int, const DecodedPage*, Size, const DisplaySettings&, int,
                   int) -> std::unique_ptr<CDIB> { throw std::runtime_error("fault"); });
            worker->AddRenderJob(0, 0, {50, 70}, {}, Color);
            const bool delivered = observer.delivered.WaitFor(30s);
            worker->Stop();
            // The report comes up as soon as the main thread serves its events again.
            const bool shown = test::WaitUntil([&] { return watcher.Boxes().size() == 1; });
            std::_Exit(delivered && shown ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
