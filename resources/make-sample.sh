#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the sample document that "scripts/run" opens when no file is given: four pages with a
# text layer, an outline and links, so a new user sees the program work at once.
# Usage: make-sample.sh IMAGEGEN WORKDIR OUT.djvu
set -euo pipefail
IMAGEGEN=$1
WORK=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$WORK"
mkdir -p "$WORK"
# shellcheck source=doclib.sh
. "$here/doclib.sh"

text_page "$WORK/p1.djvu" 1275 1650 150 1 "FOLIOSCOPE"
photo_page "$WORK/p2.djvu" 1275 1650 150 2
compound_page "$WORK/p3.djvu" 1275 1650 150 3 "COLOUR"
text_page "$WORK/p4.djvu" 1650 1275 150 4 "LANDSCAPE"

djvm -c "$WORK/sample.djvu" "$WORK/p1.djvu" "$WORK/p2.djvu" "$WORK/p3.djvu" "$WORK/p4.djvu"
cat > "$WORK/sample.dsed" <<'DSED'
set-outline
(bookmarks
 ("Folioscope" "#1")
 ("A photo" "#2")
 ("A compound page" "#3"
  ("Landscape text" "#4")))
.
select 1
set-ant
(metadata (title "Folioscope sample") (author "Folioscope"))
(maparea "#3" "Go to the compound page" (rect 127 100 400 120) (border #0000FF))
(maparea "https://djvu.sourceforge.net/" "DjVuLibre" (rect 600 100 500 120) (xor))
.
DSED
djvused -f "$WORK/sample.dsed" -s "$WORK/sample.djvu"
mv "$WORK/sample.djvu" "$out"
