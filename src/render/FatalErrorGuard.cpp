// SPDX-License-Identifier: GPL-3.0-or-later
// The application's fatal-error report, raised at most once by rendering.
#include "FatalErrorGuard.h"

#include "IApplication.h"
#include "RenderLog.h"

#include <atomic>

void ReportRenderingFault()
{
    static std::atomic<bool> reported{false};
    if (reported.exchange(true))
        return;
    qCDebug(lcRender) << "fault while rendering";
    if (IApplication* application = GetApplication())
        application->ReportFatalError();
}
