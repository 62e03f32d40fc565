// SPDX-License-Identifier: GPL-3.0-or-later
// The list of component files of a bundled or indirect document, read from its directory.
#pragma once

#include <optional>
#include <string>
#include <vector>

class QIODevice;

/// One file of a bundled or indirect document, as its directory lists it.
struct DocumentComponent
{
    char type = 0; // 'P' page, 'I' included file, 'S' shared annotations, 'T' thumbnails
    int page = -1; // page index of a page component
    int file = 0;  // position in the document's directory
    std::string id;
    std::string name;
    std::string title;
};

/// The components that the directory (DIRM) of the bundled or indirect document on device
/// lists, in its order, with the names the library reports for them (a component without a
/// name of its own, or without a title, goes by its identifier). Reads the directory chunk
/// once, in one pass over its entries. None when the device holds no such directory or it
/// cannot be read: an old form of it, damaged or truncated data.
std::optional<std::vector<DocumentComponent>> ReadDocumentDirectory(QIODevice& device);
