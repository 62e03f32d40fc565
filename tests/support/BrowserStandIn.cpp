// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the user's browser.
#include "BrowserStandIn.h"

#include <QDesktopServices>

namespace test {

namespace {

// Registers the object as QDesktopServices' handler for both schemes while it lives, so that
// openUrl() ends in Open, which appends the address; the destructor takes the handlers back before
// the object is gone.
const char* const kSchemes[] = {"http", "https"};

} // namespace

BrowserStandIn::BrowserStandIn()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
}

BrowserStandIn::~BrowserStandIn()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void BrowserStandIn::Open(const QUrl& url)
{
    m_opened.append(url.toString());
}

} // namespace test
