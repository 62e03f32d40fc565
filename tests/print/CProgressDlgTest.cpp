// SPDX-License-Identifier: GPL-3.0-or-later
// The progress dialog and its worker thread, and the print job's progress and stop.
#include "CProgressDlg.h"

#include "DecodeWatcher.h"
#include "PrintJob.h"
#include "PrintTestSupport.h"
#include "StringTable.h"
#include "TestSupport.h"
#include "ThreadPriority.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// Stands in for the progress dialog of a worker run on the test's own thread: records what
/// the worker reports and says "stop" from the given check on.
class RecordingProgress : public IProgressInfo
{
public:
    explicit RecordingProgress(const PrintJob& job, int stopAtCheck = -1)
        : m_job(job), m_stopAtCheck(stopAtCheck)
    {
    }
    void SetStatus(const QString& text) override { statuses.push_back(text); }
    void SetRange(int low, int high) override { range = {low, high}; }
    void SetPos(int position) override { positions.push_back(position); }
    bool IsCancelled() const override { return m_stopAtCheck >= 0 && m_checks++ >= m_stopAtCheck; }
    void StopProgress(int code) override { results.push_back(code); }
    const void* GetUserData() const override { return &m_job; }

    std::vector<QString> statuses;
    std::pair<int, int> range{-1, -1};
    std::vector<int> positions;
    std::vector<int> results;

private:
    const PrintJob& m_job;
    int m_stopAtCheck;
    mutable int m_checks = 0;
};

/// A job printing pages of print-marks.djvu one a sheet into out as a PDF file.
PrintJob MarksJob(const QString& out, const SheetList& sheets)
{
    PrintJob job;
    job.source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(test::FixturePath("print-marks.djvu")));
    job.printer = SystemPrinters().Open(PdfPrinterName());
    job.deviceMode = job.printer->DefaultDeviceMode();
    job.deviceMode.pageSize = QPageSize(QPageSize::A4);
    job.sheets = sheets;
    job.outputFile = out;
    job.title = QStringLiteral("print-marks.djvu");
    return job;
}

} // namespace

TEST(CProgressDlg, TheButtonStopsTheWorkerAndEscapeDoesNot)
{
    std::atomic<int> workerNice{-1};
    const auto worker = [&](IProgressInfo* progress) {
        workerNice = GetThreadPriority(CurrentThreadId()).nice;
        progress->SetRange(0, 10);
        progress->SetPos(4);
        progress->SetStatus(QStringLiteral("working"));
        while (!progress->IsCancelled())
            std::this_thread::sleep_for(1ms);
        progress->StopProgress(7);
        return 7;
    };
    CProgressDlg dialog(worker, nullptr);
    EXPECT_EQ(dialog.GetStatusLabel()->text(), LoadString(246));
    EXPECT_EQ(dialog.GetCancelButton()->text(), "取消");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowTitleHint);
    // A real timer: inside a posted call (a zero-time single shot) Qt 6.4 delivers the worker's
    // reports posted meanwhile only after that call.
    QTimer::singleShot(1, &dialog, [&] {
        ASSERT_TRUE(test::WaitUntil([&] { return dialog.GetProgressBar()->value() == 4; }));
        EXPECT_EQ(dialog.GetProgressBar()->maximum(), 10);
        EXPECT_EQ(dialog.GetStatusLabel()->text(), "working");
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        EXPECT_TRUE(dialog.isVisible());
        dialog.GetCancelButton()->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.GetResultCode(), 7);
    // The worker keeps the window thread's priority: the decodes it starts are waited for by
    // the views too.
    EXPECT_EQ(workerNice.load(), GetThreadPriority(CurrentThreadId()).nice);
}

TEST(CProgressDlg, AWorkerThatFinishesEndsTheDialogNormally)
{
    CProgressDlg dialog(
        [](IProgressInfo* progress) {
            progress->StopProgress(0);
            return 0;
        },
        nullptr);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetResultCode(), 0);
    // A dialog that goes while its worker still runs stops it and waits for it.
    std::atomic<bool> ended{false};
    {
        CProgressDlg going(
            [&](IProgressInfo* progress) {
                while (!progress->IsCancelled())
                    std::this_thread::sleep_for(1ms);
                progress->StopProgress(0);
                ended = true;
                return 0;
            },
            nullptr);
        going.show();
    }
    EXPECT_TRUE(ended.load());
}

TEST(PrintWorker, ReportsEachSheetAndStopsWithNothingPrinted)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("marks.pdf");
    const PrintJob job = MarksJob(out, {{1, 0}, {2, 0}, {3, 0}});
    RecordingProgress done(job);
    EXPECT_EQ(PrintWorker(&done), PrintDone);
    EXPECT_EQ(done.range, (std::pair<int, int>{0, 3}));
    ASSERT_EQ(done.statuses.size(), 4u);
    EXPECT_EQ(done.statuses[0], LoadString(221));
    EXPECT_EQ(done.statuses[3], FormatText(LoadString(227), {"3", "3"}));
    EXPECT_EQ(done.positions, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(done.results, std::vector<int>{PrintDone});
    EXPECT_EQ(test::ReadPdfInfo(out).pages, 3);

    // Stopped at the start of the second sheet: no file, and the old one stays as it was.
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    RecordingProgress stopped(job, 1);
    EXPECT_EQ(PrintWorker(&stopped), PrintDone);
    EXPECT_EQ(stopped.results, std::vector<int>{PrintDone});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"marks.pdf"});

    // Every page is decoded at the priority of the job's thread (this one), the sheets
    // prepared ahead on a helper thread too; only their rendering runs lower.
    std::mutex lock;
    std::vector<int> decodeNices;
    {
        const test::DecodeWatcher watcher([&] {
            const std::lock_guard guard(lock);
            decodeNices.push_back(GetThreadPriority(CurrentThreadId()).nice);
        });
        const PrintJob fresh = MarksJob(dir.filePath("fresh.pdf"), {{1, 0}, {2, 0}, {3, 0}});
        RecordingProgress again(fresh);
        EXPECT_EQ(PrintWorker(&again), PrintDone);
    }
    EXPECT_EQ(decodeNices,
              std::vector<int>(3, GetThreadPriority(CurrentThreadId()).nice));

    // Sheets with no page of the document print nothing at all.
    const QString none = dir.filePath("none.pdf");
    const PrintJob emptyJob = MarksJob(none, {{0, 0}, {9, 0}});
    RecordingProgress nothing(emptyJob);
    EXPECT_EQ(PrintWorker(&nothing), PrintDone);
    EXPECT_FALSE(QFile::exists(none));
}
