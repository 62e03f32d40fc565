// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide application interface pointer.
#include "IApplication.h"

#include <atomic>

namespace {
std::atomic<IApplication*> g_application{nullptr};
}

void SetApplication(IApplication* application)
{
    g_application.store(application);
}

IApplication* GetApplication()
{
    return g_application.load();
}
