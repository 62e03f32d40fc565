// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the user's browser, so that tests see which web addresses the program opens.
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace test {

/// While it lives, web addresses the program opens (http, https) come here instead of to a
/// browser and are recorded in order. Main thread.
class BrowserStandIn : public QObject
{
    Q_OBJECT

public:
    BrowserStandIn();
    ~BrowserStandIn() override;

    const QStringList& Opened() const { return m_opened; }

public slots:
    void Open(const QUrl& url);

private:
    QStringList m_opened;
};

} // namespace test
