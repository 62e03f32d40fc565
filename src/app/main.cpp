// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the viewer.
#include "CFolioscopeApp.h"
#include "DjVuLibrary.h"

#include <malloc.h>

namespace {

// Blocks from this size on (page bitmaps, display images, fed documents) get mappings of their
// own, which go back to the system when they are freed. glibc otherwise raises its threshold
// after the first such block is freed, and then serves them from the heap, which keeps what
// closed documents held (337 MB held for 6 MB in use after 200 documents).
constexpr int kOwnMappingBytes = 1 << 20;

} // namespace

int main(int argc, char** argv)
{
    ::mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    CFolioscopeApp app(argc, argv);
    const QStringList arguments = CFolioscopeApp::arguments();
    if (app.HandOverToRunningInstance(arguments))
        return 0;
    if (!app.InitInstance(arguments)) {
        app.ExitInstance();
        DjVuLibrary::Shutdown();
        return 1;
    }
    const int result = CFolioscopeApp::exec();
    app.ExitInstance();
    // Every document has been released and every worker has ended.
    DjVuLibrary::Shutdown();
    return result;
}
