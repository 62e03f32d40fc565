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

/// The print dialog's texts in the dialog-text table (dialog 101): controls by their numbers,
/// static texts by -1, -2, ... in the order the dialog shows them.
enum class PrintText : int
{
    Caption = 0,
    PrintButton = kIdPrint, CloseButton = kIdClose,
    PrinterGroup = -1, Name = -2, Type = -3, Location = -4, Comment = -5,
    RangeGroup = -6, RangeHint = -7, CopiesGroup = -8, Copies = -9, OrientationGroup = -10,
    OffsetGroup = -11, OffsetLeft = -12, OffsetTop = -13, ScaleGroup = -14, Scale = -15,
    PaperGroup = -16, PaperSize = -17, MarginsGroup = -18, MarginLeft = -19, MarginTop = -20,
    MarginRight = -21, MarginBottom = -22, OptionsGroup = -23, PrintWhat = -24,
    PrintLayout = -25, PreviewGroup = -26,
    All = kIdRangeAll, CurrentPage = kIdRangeCurrent, Selection = kIdRangeSelection,
    PageRange = kIdRangePages, Collate = kIdCollate, Portrait = kIdPortrait,
    Landscape = kIdLandscape, Center = kIdCenter, ScaleToFit = kIdScaleToFit,
    ShrinkOversized = kIdShrink, ClipContent = kIdClipContent, AutoRotate = kIdAutoRotate,
    IgnoreMargins = kIdIgnoreMargins, Reverse = kIdReverse, Properties = kIdProperties,
};

/// The print dialog's number in the dialog-text table.
constexpr int kPrintDialogId = 101;
// clang-format on
