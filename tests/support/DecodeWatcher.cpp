// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecodeWatcher.h"

#include <QLoggingCategory>
#include <QString>
#include <atomic>
#include <cstring>

namespace test {

namespace {

// Installs a Qt message handler that recognises the decoding message by category and text and runs
// the callback inside the logging call, hence on the thread that logs. The handler is a plain
// function, so it reaches the callback through these globals.
std::atomic<DecodeWatcher*> g_watcher{nullptr};
std::function<void()>* g_decoding = nullptr; // the watcher's, while g_watcher is set

} // namespace

DecodeWatcher::DecodeWatcher(std::function<void()> decoding) : m_decoding(std::move(decoding))
{
    QLoggingCategory::setFilterRules(QStringLiteral("folioscope.document.debug=true"));
    // Set before g_watcher, so that a handler that finds g_watcher set finds the callback too.
    g_decoding = &m_decoding;
    g_watcher = this;
    m_previous = qInstallMessageHandler(&DecodeWatcher::Handle);
}

DecodeWatcher::~DecodeWatcher()
{
    qInstallMessageHandler(m_previous);
    g_watcher = nullptr;
    QLoggingCategory::setFilterRules(QString());
}

void DecodeWatcher::Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtDebugMsg && context.category &&
        std::strcmp(context.category, "folioscope.document") == 0 &&
        text.startsWith(QStringLiteral("decoding page")) && g_watcher.load())
        (*g_decoding)();
}

} // namespace test
