// SPDX-License-Identifier: GPL-3.0-or-later
// The whole display as a reference for resolutions.
#pragma once

/// The display's reference values: the primary screen's logical resolution in pixels per
/// inch (96 when there is no screen).
class CScreenDC
{
public:
    int GetLogicalDpiX() const;
    int GetLogicalDpiY() const;
};
