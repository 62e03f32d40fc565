// SPDX-License-Identifier: GPL-3.0-or-later
// Waits for every worker thread of the tests to end before the test program exits, as the
// application does at its exit.
#include "ThreadCounter.h"

#include <gtest/gtest.h>

namespace {

class WorkersEnded : public ::testing::Environment
{
public:
    void TearDown() override { WaitForThreadsEnded(); }
};

[[maybe_unused]] ::testing::Environment* const g_workersEnded =
    ::testing::AddGlobalTestEnvironment(new WorkersEnded);

} // namespace
