// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the update check against a web server of the test's own on this machine: the four
// outcomes, the byte limit, slow and silent servers, and a dialog the user cannot close.
#include "CUpdateDlg.h"

#include "AppTestSupport.h"
#include "BrowserStandIn.h"
#include "CommandIds.h"
#include "ModalWatcher.h"
#include "StringTable.h"

#include <QCloseEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using test::ModalWatcher;

/// A web server on a free port of this machine that answers every request with status and
/// body, or never answers when silent.
class VersionServer
{
public:
    // Starts listening at once, so Address is valid as soon as the object exists. The handlers run
    // in the event loop of the test's thread, which means that requests are answered while the
    // dialog waits and not before.
    VersionServer(QByteArray status, QByteArray body, bool silent = false)
        : m_status(std::move(status)), m_body(std::move(body)), m_silent(silent)
    {
        // Port 0 lets the system choose a free port, so tests running side by side do not collide.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so they are taken until none
            // is left.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Serve(socket); });
        });
    }

    QString Address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/version.txt").arg(m_server.serverPort());
    }
    /// The request as it arrived.
    const QByteArray& Request() const { return m_request; }

private:
    // A request may arrive in pieces, and each piece calls this again. The text is gathered in
    // m_request until the empty line that ends the HTTP header. A silent server records the
    // request too but leaves the connection open without a reply.
    void Serve(QTcpSocket* socket)
    {
        m_request += socket->readAll();
        if (m_silent || !m_request.contains("\r\n\r\n"))
            return;
        // The length is taken from the body, for example 6 for "0.5.r" with its line feed, so that
        // the client knows where the answer ends.
        socket->write("HTTP/1.1 " + m_status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                      QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
        // Qt sends what is still waiting to be written before it closes the connection, so the
        // answer is not cut off.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_status;
    QByteArray m_body;
    bool m_silent;
    QByteArray m_request;
};

class UpdateDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The check goes through the desktop's proxy: none for a server on this machine.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }
    // The address is an environment variable of the whole process. Removing it keeps a later test
    // from asking a server that no longer exists.
    void TearDown() override { qunsetenv("FOLIOSCOPE_UPDATE_URL"); }

    // Holds copies of what the dialog and the watcher reported, as both are gone when RunCheck
    // returns.
    struct Result
    {
        std::vector<ModalWatcher::Box> boxes;
        std::optional<UpdateOutcome> outcome;
        QByteArray answer;
        int ticksWhileWaiting = 0;
    };

    /// Runs the check against address, answering its box with answer; whileShown is called
    /// again and again while the dialog waits.
    static Result RunCheck(const QString& address, UpdateCheckLimits limits = {},
                           QMessageBox::StandardButton answer = QMessageBox::No,
                           const std::function<void(CUpdateDlg&)>& whileShown = {})
    {
        // The address is set before the dialog is made, so it is in place whenever the dialog
        // reads it.
        qputenv("FOLIOSCOPE_UPDATE_URL", address.toUtf8());
        Result result;
        CUpdateDlg dialog(nullptr, limits);
        // The watcher must exist before exec, which does not return until the check is over and
        // its box has been answered.
        ModalWatcher watcher(answer);
        watcher.onDialog = [&](QWidget* modal) {
            // The watcher may report other modal widgets too, such as the box with the outcome.
            // The callback is meant for the update dialog alone.
            if (modal == &dialog && whileShown)
                whileShown(dialog);
        };
        QTimer ticker;
        // The timer fires only while events are being handled. A check that blocked the thread
        // would leave this count at 0.
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++result.ticksWhileWaiting; });
        ticker.start(20);
        dialog.exec();
        result.boxes = watcher.Boxes();
        result.outcome = dialog.GetOutcome();
        result.answer = dialog.GetAnswer();
        return result;
    }
};

TEST_F(UpdateDlgTest, ReportsWhatTheVersionFileSays)
{
    struct Case
    {
        QByteArray status;
        QByteArray body;
        UpdateOutcome outcome;
        int text;
        QMessageBox::Icon icon;
    };
    // Any version text other than the current one counts as an update: 0.5.q does so although it
    // sorts before 0.5.r. The last entry shows that the status is not looked at, because a 500
    // answer with the current version still means no update.
    const Case cases[] = {
        {"200 OK", "0.5.r\n", UpdateOutcome::NoUpdate, 214, QMessageBox::Information},
        {"200 OK", "0.6", UpdateOutcome::UpdateAvailable, 215, QMessageBox::Question},
        {"200 OK", "0.5.q", UpdateOutcome::UpdateAvailable, 215, QMessageBox::Question},
        // An error page is read like any answer: it holds "<".
        {"404 Not Found", "<html><body>Not Found</body></html>", UpdateOutcome::NotAVersionFile,
         213, QMessageBox::Information},
        {"500 Internal Server Error", "0.5.r", UpdateOutcome::NoUpdate, 214,
         QMessageBox::Information},
    };
    for (const Case& c : cases) {
        VersionServer server(c.status, c.body);
        const Result result = RunCheck(server.Address());
        EXPECT_EQ(result.outcome, c.outcome) << c.body.toStdString();
        // This has to end the test on failure, since the lines below read the first box.
        ASSERT_EQ(result.boxes.size(), 1u) << c.body.toStdString();
        EXPECT_EQ(result.boxes[0].text, LoadString(c.text));
        EXPECT_EQ(result.boxes[0].icon, c.icon);
        // The answer is kept as received, including the line feed of the first case, although the
        // comparison of versions ignores it.
        EXPECT_EQ(result.answer, c.body);
    }
}

TEST_F(UpdateDlgTest, AsksForAFreshCopyAsFolioscope)
{
    VersionServer server("200 OK", "0.5.r");
    RunCheck(server.Address());
    // Header names in HTTP do not depend on case, so the request is lowered and the expected texts
    // are written in lower case.
    const QByteArray request = server.Request().toLower();
    EXPECT_TRUE(request.startsWith("get /version.txt http/1.1\r\n")) << request.toStdString();
    // The line breaks on both sides make this match a whole header line. A longer agent name would
    // fail.
    EXPECT_TRUE(request.contains("\r\nuser-agent: folioscope\r\n")) << request.toStdString();
    EXPECT_TRUE(request.contains("\r\ncache-control: no-cache\r\n"));
}

TEST_F(UpdateDlgTest, YesOpensTheHomePage)
{
    for (const auto answer : {QMessageBox::Yes, QMessageBox::No}) {
        test::BrowserStandIn browser;
        VersionServer server("200 OK", "0.6");
        const Result result = RunCheck(server.Address(), {}, answer);
        ASSERT_EQ(result.boxes.size(), 1u);
        EXPECT_EQ(result.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
        // String 217 is the address of the home page. It is opened once after Yes and not at all
        // after No.
        EXPECT_EQ(browser.Opened(),
                  answer == QMessageBox::Yes ? QStringList{LoadString(217)} : QStringList());
    }
}

TEST_F(UpdateDlgTest, ReadsNoMoreThan1023Bytes)
{
    // A version text padded to the limit, then a web page.
    QByteArray body = "0.6" + QByteArray(kVersionFileLimit - 3, ' ');
    while (body.size() < 5 * 1024)
        body += "<p>more</p>";
    VersionServer server("200 OK", body);
    const Result result = RunCheck(server.Address());
    EXPECT_EQ(result.answer, body.left(kVersionFileLimit));
    // A "<" marks an answer as no version file, so reading even one byte too many would change
    // this outcome.
    EXPECT_EQ(result.outcome, UpdateOutcome::UpdateAvailable);
}

TEST_F(UpdateDlgTest, AServerThatCannotBeReachedOrNeverAnswersIsAConnectionFailure)
{
    struct Case
    {
        const char* what;
        bool silent;
        UpdateCheckLimits limits;
    };
    // In the two silent cases one limit is 300 ms and the other at least 30 s, so the short one
    // must be what ends the check. The refused case keeps the default limits, as the connection
    // fails by itself.
    const Case cases[] = {
        {"total limit", true, {.silence = 30s, .total = 300ms}},
        {"silence", true, {.silence = 300ms, .total = 60s}},
        {"refused", false, {}},
    };
    for (const Case& c : cases) {
        QString address;
        std::optional<VersionServer> server;
        if (c.silent) {
            // The server is built in place because its handlers keep a pointer to it. It lives
            // until the end of the round and so outlasts the check.
            server.emplace(QByteArray(), QByteArray(), true);
            address = server->Address();
        } else {
            // A port that was free a moment ago: nobody listens there now.
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
            // The port is read while the probe still listens. The probe closes at the end of this
            // block, before the check begins.
            address = QStringLiteral("http://127.0.0.1:%1/version.txt").arg(probe.serverPort());
        }
        const Result result = RunCheck(address, c.limits);
        EXPECT_EQ(result.outcome, UpdateOutcome::ConnectionFailed) << c.what;
        ASSERT_EQ(result.boxes.size(), 1u) << c.what;
        EXPECT_EQ(result.boxes[0].text, LoadString(213));
        // The text is the same as for an answer that is no version file. The warning icon is what
        // tells the two apart.
        EXPECT_EQ(result.boxes[0].icon, QMessageBox::Warning);
        if (c.silent) { // the program went on while it waited (a tick is due before the limit)
            EXPECT_GE(result.ticksWhileWaiting, 1) << c.what;
        }
    }
}

TEST_F(UpdateDlgTest, TheUserCannotCloseTheDialogWhileTheCheckRuns)
{
    // A server that never answers keeps the check running until its total limit of one second,
    // which leaves time for the attempts to close the dialog.
    VersionServer server({}, {}, true);
    int tries = 0;
    bool stayedOpen = true;
    const Result result = RunCheck(server.Address(), {.silence = 30s, .total = 1s}, QMessageBox::Ok,
                                   [&](CUpdateDlg& dialog) {
                                       // Four ways out are tried in each call: Escape, Return,
                                       // reject and close. None of them may hide the dialog.
                                       QTest::keyClick(&dialog, Qt::Key_Escape);
                                       QTest::keyClick(&dialog, Qt::Key_Return);
                                       dialog.reject();
                                       dialog.close();
                                       // Once false, the flag stays false, so a single success in
                                       // closing is not covered up by a later call.
                                       stayedOpen = stayedOpen && dialog.isVisible();
                                       ++tries;
                                   });
    // Without at least one attempt, stayedOpen would still hold its initial value and prove
    // nothing.
    EXPECT_GE(tries, 1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result.outcome, UpdateOutcome::ConnectionFailed);
}

TEST_F(UpdateDlgTest, TheCommandRunsTheCheck)
{
    VersionServer server("200 OK", "0.5.r");
    // RunCheck is not used here, so the address has to be set by hand. TearDown removes it again.
    qputenv("FOLIOSCOPE_UPDATE_URL", server.Address().toUtf8());
    ModalWatcher watcher;
    EXPECT_TRUE(test::App().OnCommand(ID_CHECK_FOR_UPDATE));
    // The box is already there when OnCommand returns, so the command waits until the check has
    // finished.
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].text, LoadString(214));
}

} // namespace
