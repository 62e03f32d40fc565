// SPDX-License-Identifier: GPL-3.0-or-later
// The images of the bookmark and page-index trees.
#include "BookmarkImages.h"

#include <QIcon>

TreeImageList BookmarkImages()
{
    TreeImageList list;
    list.iconSize = QSize(16, 16);
    for (const char* name : {":/icons/bookmark.svg", ":/icons/bookmark-selected.svg"})
        list.images.push_back(QIcon(QString::fromLatin1(name)).pixmap(16, 16).toImage());
    return list;
}
