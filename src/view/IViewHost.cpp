// SPDX-License-Identifier: GPL-3.0-or-later
// The registration of the page views' host.
#include "IViewHost.h"

namespace {

IViewHost* g_viewHost = nullptr;

} // namespace

void SetViewHost(IViewHost* host)
{
    g_viewHost = host;
}

IViewHost* GetViewHost()
{
    return g_viewHost;
}
