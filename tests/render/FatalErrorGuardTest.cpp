// SPDX-License-Identifier: GPL-3.0-or-later
#include "FatalErrorGuard.h"

#include "IApplication.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Four threads, and then the main thread, report a rendering fault, and a counting application
// checks that a single call of ReportFatalError comes out of all five. The counter is atomic
// because that call may arrive on whichever thread gets there first.
class CountingApplication : public IApplication
{
public:
    bool LoadDocumentSettings(const QString&, DocumentSettings*) override { return false; }
    const InstalledDictionary* FindInstalledDictionary(const QString&, bool) override
    {
        return nullptr;
    }
    void ReportFatalError() override { ++reports; }

    std::atomic<int> reports{0};
};

TEST(FatalErrorGuard, RenderingFaultsOnSeveralThreadsRaiseOneReport)
{
    CountingApplication application;
    SetApplication(&application);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] { ReportRenderingFault(); });
    for (auto& thread : threads)
        thread.join();
    ReportRenderingFault();
    // The application is a local, so it is unregistered before it goes out of scope.
    SetApplication(nullptr);
    EXPECT_EQ(application.reports, 1);
}

} // namespace
