// SPDX-License-Identifier: GPL-3.0-or-later
// Two offscreen screens of different device pixel ratios side by side, for the tests and
// benchmarks of sharp pages on scaling screens. Header only, so that the benchmarks use it too.
#pragma once

#include <QFile>
#include <QString>

namespace test {

/// Writes to path the offscreen platform's configuration of two screens of width × height
/// logical pixels side by side, of device pixel ratio 1 (the primary) and 2, all at 96 dpi.
/// Returns the platform to ask for ("offscreen:configfile=PATH"), or an empty string when the
/// file cannot be written.
inline QString WriteScreensOfRatiosOneAndTwo(const QString& path, int width, int height)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const QString screen = QStringLiteral(
        R"({"name": "ratio%1", "x": %2, "y": 0, "width": %3, "height": %4, "logicalDpi": 96,
            "logicalBaseDpi": 96, "dpr": %1})");
    const QString config = QStringLiteral(R"({"screens": [%1, %2]})")
                               .arg(screen.arg(1).arg(0).arg(width).arg(height),
                                    screen.arg(2).arg(width).arg(width).arg(height));
    if (file.write(config.toUtf8()) < 0 || !file.flush())
        return {};
    return QStringLiteral("offscreen:configfile=") + path;
}

} // namespace test
