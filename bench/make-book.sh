#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a bundled bilevel book of PAGES letter-size pages at 300 dpi (2550 × 3300 pixels), each
# with a page number and 50 lines of text: Ghostscript draws the pages a hundred at a time,
# cjb2 compresses them in parallel, djvm bundles them.
# Usage: bench/make-book.sh OUT.djvu [PAGES]
set -euo pipefail
out=$1
pages=${2:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((first = 1; first <= pages; first += 100)); do
  last=$(( first + 99 < pages ? first + 99 : pages ))
  cat > "$work/pages.ps" <<PS
/Times-Roman findfont 11 scalefont setfont
$first 1 $last {
  /n exch def
  72 730 moveto (Page ) show n 10 string cvs show
  1 1 50 {
    /l exch def
    72 710 l 12.5 mul sub moveto
    (Every line of this page holds words that a reader scrolls past, line ) show
    l 4 string cvs show
  } for
  showpage
} for
PS
  gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pbmraw -r300 -sPAPERSIZE=letter \
     -sOutputFile="$work/p$(printf %05d "$first")-%03d.pbm" "$work/pages.ps"
  find "$work" -name '*.pbm' -print0 |
    xargs -0 -P "$(nproc)" -I{} sh -c 'cjb2 -dpi 300 "$1" "${1%.pbm}.djvu" && rm "$1"' _ {}
done
find "$work" -name '*.djvu' | sort > "$work/list"
xargs djvm -c "$out" < "$work/list"
