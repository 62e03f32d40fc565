// SPDX-License-Identifier: GPL-3.0-or-later
// Seeing, from the document source's diagnostics, which thread starts decoding a page.
#pragma once

#include <QtGlobal>
#include <functional>

namespace test {

/// While it exists, calls decoding() on the thread that starts decoding a page each time the
/// document source does so (its diagnostics say "decoding page N of ..."). DjVuLibre's own
/// decoding thread takes the priority of that thread. One watcher at a time.
class DecodeWatcher
{
public:
    explicit DecodeWatcher(std::function<void()> decoding);
    ~DecodeWatcher();
    DecodeWatcher(const DecodeWatcher&) = delete;
    DecodeWatcher& operator=(const DecodeWatcher&) = delete;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    std::function<void()> m_decoding;
    QtMessageHandler m_previous = nullptr;
};

} // namespace test
