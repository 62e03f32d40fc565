// SPDX-License-Identifier: GPL-3.0-or-later
// The images of the bookmark and page-index trees.
#include "BookmarkImages.h"

#include <QImage>

TreeImageList BookmarkImages()
{
    TreeImageList list;
    list.iconSize = QSize(16, 16);
    const QImage strip(QStringLiteral(":/icons/tree-images.png"));
    for (const int image : {0, 1})
        list.images.push_back(strip.copy(image * 16, 0, 16, 16));
    return list;
}
