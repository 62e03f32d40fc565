// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the viewer.
#include "CFolioscopeApp.h"
#include "DjVuLibrary.h"

int main(int argc, char** argv)
{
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
