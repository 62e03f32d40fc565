// SPDX-License-Identifier: GPL-3.0-or-later
// The print options of the application: those kept between runs and those kept for the run.
#pragma once

#include <QString>

#include <cstdint>

/// One instance in the application, copied into the print dialog and back.
struct PrintSettings
{
    // Kept between runs (section "Print"); lengths in millimetres.
    double marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    double posLeft = 0, posTop = 0; // offset of the page image when not centred
    bool center = true;
    bool autoRotate = false;
    bool clipContent = false;
    bool scaleToFit = false;   // "fit"
    bool shrinkOversized = true; // "shrink"
    bool ignorePrinterMargins = false; // "no-margins"
    bool adjustPrinting = false;

    // Kept for the run only.
    double scale = 100.0; // percent
    std::uint32_t copies = 1;
    bool collate = false;
    bool landscape = false;
    bool twoPages = false;
    bool printAsBooklet = false;
    QString printerName;
    std::int16_t paper = 0;
};
