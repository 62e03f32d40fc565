// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of the print dialog's controls and of its texts in the string table.
#pragma once

// clang-format off
/// The controls of dialog 101 by their numbers.
enum PrintDialogControl : int
{
    kIdPrint = 1,
    kIdClose = 2,
    kIdPrinter = 1000,
    kIdPaper = 1001,
    kIdRangeAll = 1003,      // 1003 … 1006: all, current page, selection, page range
    kIdRangeCurrent = 1004,
    kIdRangeSelection = 1005,
    kIdRangePages = 1006,
    kIdRangeText = 1007,
    kIdCopiesSpinner = 1008,
    kIdCopies = 1009,
    kIdCollate = 1010,
    kIdDriver = 1011,
    kIdPort = 1012,
    kIdComment = 1013,
    kIdPortrait = 1014,
    kIdLandscape = 1015,
    kIdOddEven = 1016,
    kIdMarginLeft = 1017,    // 1017 … 1020: left, top, right, bottom
    kIdMarginTop = 1018,
    kIdMarginRight = 1019,
    kIdMarginBottom = 1020,
    kIdPreview = 1021,
    kIdSheetLayout = 1022,
    kIdOffsetLeft = 1023,
    kIdOffsetTop = 1024,
    kIdScale = 1026,
    kIdCenter = 1027,
    kIdScaleToFit = 1028,
    kIdShrink = 1029,
    kIdPaperSizeText = 1030,
    kIdClipContent = 1031,
    kIdAutoRotate = 1032,
    kIdIgnoreMargins = 1033,
    kIdReverse = 1035,
    kIdProperties = 1071,
};

/// The dialog's own texts: string numbers 10100 and up.
enum class PrintText : int
{
    Caption = 10100,
    PrinterGroup, Name, Properties, Type, Location, Comment,
    OrientationGroup, Portrait, Landscape,
    CopiesGroup, Copies, Collate,
    RangeGroup, All, CurrentPage, Selection, PageRange, RangeHint,
    OffsetGroup, OffsetLeft, OffsetTop, Center, AutoRotate, ClipContent,
    Scale, ScaleToFit, ShrinkOversized, IgnoreMargins,
    MarginsGroup, MarginLeft, MarginTop, MarginRight, MarginBottom,
    PaperGroup, PaperSize, OptionsGroup, PrintWhat, Reverse, PreviewGroup,
    PrintButton, CloseButton, ScaleGroup,
};
static_assert(static_cast<int>(PrintText::ScaleGroup) == 10142);
// clang-format on
