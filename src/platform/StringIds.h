// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of the interface texts that code loads by number (LoadString). Menu items,
// toolbar buttons and status panes take the string of their command's number (CommandIds.h).
#pragma once

// clang-format off
enum StringId : int
{
    IDS_DOCUMENT_TYPE = 129,        // the document template's fields, separated by line breaks

    // File associations and interface languages.
    IDS_ASSOCIATED = 201,
    IDS_ASSOCIATION_FAILED = 202,
    IDS_LANGUAGE_FAILED = 320,      // followed by the language's name

    // Navigation pane tabs.
    IDS_OUTLINE_TAB = 200,
    IDS_PAGE_INDEX_TAB = 203,
    IDS_THUMBNAILS_TAB = 204,
    IDS_SEARCH_RESULTS_TAB = 205,
    IDS_USER_BOOKMARKS_TAB = 272,
    IDS_HIDE_PANE = 255,            // the tooltip of the pane's hide button

    // Saving a copy, exporting text and pages: dialog titles and filters, failures.
    IDS_SAVE_COPY_TITLE = 206,
    IDS_DJVU_FILTER = 207,
    IDS_SAVE_OWN_FILE = 208,        // a copy cannot take the document's own place
    IDS_SAVE_FAILED = 209,
    IDS_BITMAP_FILTER = 211,
    IDS_EXPORT_PAGE_TITLE = 212,
    IDS_EXPORT_TEXT_TITLE = 225,
    IDS_TEXT_FILTER = 226,

    // Failures.
    IDS_DECODE_ERROR = 210,
    IDS_RENDER_ERROR = 222,
    IDS_CANNOT_OPEN = 253,          // followed by the path
    IDS_NOT_DJVU = 256,             // after IDS_CANNOT_OPEN and the path
    // Why a file could not be read: after IDS_CANNOT_OPEN, the path and a line break.
    IDS_FILE_MISSING = 310,
    IDS_FILE_NOT_ALLOWED = 311,
    IDS_FILE_IS_FOLDER = 312,
    IDS_FILE_NOT_REGULAR = 313,     // a named pipe, a device or a socket
    IDS_FATAL_ERROR = 263,
    IDS_PATH_TOO_DEEP = 290,        // %s: the path
    IDS_OPEN_FAILED = 61697,
    IDS_NOT_AN_INTEGER = 61712,
    IDS_NUMBER_OUT_OF_RANGE = 61715, // %1: the least, %2: the greatest number allowed

    // The user-bookmark tree's commands.
    IDS_RENAME_BOOKMARK = 282,      // the bookmark dialog's caption
    IDS_POINT_BOOKMARK_HERE = 283,  // the question before pointing a bookmark at the view
    IDS_DELETE_BOOKMARK = 284,      // the question before deleting a bookmark

    // Highlights and the bookmarks the view makes.
    IDS_BORDER_TYPES = 268,         // "无，实心，反色": the border types in order
    IDS_FILL_TYPES = 269,           // the fill types in order
    IDS_COLOR_NAMES = 270,          // the colour picker's palette names (none built in)
    IDS_MORE_COLORS = 271,          // the colour picker's further-colours entry
    IDS_SHOW_BOOKMARK_PART = 273,   // button 1079 while the bookmark part is closed
    IDS_HIDE_BOOKMARK_PART = 274,   // button 1079 while it is open
    IDS_EDIT_HIGHLIGHT = 277,       // the highlight dialog's captions
    IDS_CREATE_HIGHLIGHT = 278,
    IDS_SELECTION_BOOKMARK = 279,   // the bookmark dialog's captions by the kind of bookmark
    IDS_HIGHLIGHT_BOOKMARK = 280,
    IDS_POSITION_BOOKMARK = 281,
    IDS_DELETE_HIGHLIGHT = 285,     // the question before deleting a highlight

    // Find.
    IDS_NOT_FOUND = 220,
    IDS_FIND_PROGRESS = 223,        // %d: the page searched, %d: the page count
    IDS_MATCH_COUNT = 224,          // %d: the number of matches found
    IDS_FIND_STARTING = 228,        // the progress before the first page
    IDS_RESULT_TIP = 247,           // %d: the result's page

    // The go-to-page dialog.
    IDS_PAGE_COUNT = 229,           // "(共%d页)"

    // The names of the fitted zooms, in the order of the zoom types from ZoomFitWidth down.
    IDS_ZOOM_FIT_WIDTH = 230,
    IDS_ZOOM_FIT_HEIGHT = 231,
    IDS_ZOOM_FIT_PAGE = 232,
    IDS_ZOOM_ACTUAL_SIZE = 233,
    IDS_ZOOM_STRETCH = 234,

    // The adjustments pane's tooltip and the display-mode pane.
    IDS_BRIGHTNESS = 235,           // %+d
    IDS_CONTRAST = 236,             // %+d
    IDS_GAMMA = 237,                // %1.1f
    IDS_MODE_BLACK_AND_WHITE = 238,
    IDS_MODE_FOREGROUND = 239,
    IDS_MODE_BACKGROUND = 240,

    // Bars, boxes and their labels.
    IDS_TOOLBAR_TITLE = 254,
    IDS_DICTIONARY_BAR_ITEM = 291,  // the View menu's item for the dictionary toolbar
    IDS_DICTIONARY_BAR_TITLE = 292,
    IDS_LANGUAGE_UNSPECIFIED = 293, // the name of a dictionary language without a code

    // Installing and uninstalling dictionaries.
    IDS_INSTALLING_DICTIONARY = 286,  // the File menu's install item
    IDS_INSTALL_FAILED = 287,
    IDS_INSTALL_SUCCEEDED = 288,
    IDS_UNINSTALL_QUESTION = 294,     // %s: the dictionary's title
    IDS_UNINSTALL_FAILED = 295,       // %s: the title, %s: the path
    IDS_CHOOSE_DICTIONARY_FOLDER = 297,
    IDS_INVALID_DICTIONARY_FOLDER = 298,
    IDS_LOOKUP_LABEL = 1086,
    IDS_DICTIONARY_LABEL = 1088,
    IDS_LANGUAGE_LABEL = 1091,

    // The settings dialog.
    IDS_BRIGHTNESS_LABEL = 248,        // %d, at 0
    IDS_BRIGHTNESS_LABEL_SIGNED = 249, // %+d
    IDS_CONTRAST_LABEL = 250,          // %d, at 0
    IDS_CONTRAST_LABEL_SIGNED = 251,   // %+d
    IDS_GAMMA_LABEL = 252,             // %1.1f
    IDS_SETTINGS_CREDITS = 260,        // %s: the version; two lines
    IDS_SETTINGS_TITLE = 267,
    IDS_UNIT_NAMES = 275,              // "厘米,毫米,英寸"
    IDS_SPLITTER_NEXT_START = 302,

    // The update check and the about box.
    IDS_UPDATE_FAILED = 213,        // also for an answer that is no version text
    IDS_NO_UPDATE = 214,
    IDS_UPDATE_AVAILABLE = 215,     // a question
    IDS_VERSION_FILE_ADDRESS = 216,
    IDS_HOME_PAGE_ADDRESS = 217,
    IDS_LIBRARY_ADDRESS = 218,
    IDS_DONATION_ADDRESS = 219,
    IDS_NAME_AND_VERSION = 261,     // %s: the version

    // The application.
    IDS_VERSION = 262,              // this program's version
    IDS_WARN_CLOSE_MULTIPLE = 264,  // %d: the number of documents
    IDS_OPEN_TITLE = 265,           // the open dialog's title
    IDS_ALL_FILES_FILTER = 266,
    IDS_UNIT_ABBREVIATIONS = 276,   // "cm,mm,in"
    IDS_APP_TITLE = 57344,

    // Printing.
    IDS_SAVE_OVER_ORIGINAL = 208,   // the document's own file chosen for its copy or its PDF
    IDS_PRINTING = 221,
    IDS_PRINTING_SHEET = 227,       // %d of %d
    IDS_PRINT_ALL_SHEETS = 241,     // the odd/even choice: all, odd, even
    IDS_PRINT_ODD_SHEETS = 242,
    IDS_PRINT_EVEN_SHEETS = 243,
    IDS_ONE_PAGE_PER_SHEET = 244,   // the sheet layout: one, two pages a sheet, booklet
    IDS_TWO_PAGES_PER_SHEET = 245,
    IDS_BOOKLET = 296,
    IDS_PLEASE_WAIT = 246,
    IDS_CANNOT_PRINT = 257,
    IDS_PAPER_SIZE = 258,           // %s x %s %s
    IDS_PRINT_RANGE_INVALID = 289,
    IDS_PDF_PRINTER = 300,          // the printer that writes PDF files
    IDS_PDF_FILTER = 301,
};
// clang-format on
