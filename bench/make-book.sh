#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a bundled bilevel book of PAGES letter-size pages at 300 dpi (2550 × 3300 pixels), each
# with a page number and 50 lines of text, and a hidden-text layer of lines and words over the
# text: Ghostscript draws the pages a hundred at a time and prints the box of every word it
# draws, cjb2 compresses the pages in parallel, djvm bundles them, and one generated djvused
# script gives every page its text.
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
% word line -> draws the word and a space, printing "page line x0 x1 baseline word" in pixels
/word {
  /l exch def /w exch def
  currentpoint /y exch def /x exch def
  w show
  n =only ( ) print l =only ( ) print
  x 300 mul 72 div cvi =only ( ) print
  currentpoint pop 300 mul 72 div cvi =only ( ) print
  y 300 mul 72 div cvi =only ( ) print w print (\n) print
  ( ) show
} def
$first 1 $last {
  /n exch def
  72 730 moveto (Page) 0 word n 10 string cvs 0 word
  1 1 50 {
    /k exch def
    72 710 k 12.5 mul sub moveto
    [(Every) (line) (of) (this) (page) (holds) (words) (that) (a) (reader) (scrolls)
     (past,) (line) k 4 string cvs] { k word } forall
  } for
  showpage
} for
PS
  gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pbmraw -r300 -sPAPERSIZE=letter \
     -sOutputFile="$work/p$(printf %05d "$first")-%03d.pbm" "$work/pages.ps" >> "$work/words"
  find "$work" -name '*.pbm' -print0 |
    xargs -0 -P "$(nproc)" -I{} sh -c 'cjb2 -dpi 300 "$1" "${1%.pbm}.djvu" && rm "$1"' _ {}
done
# One djvm call with every page: xargs would split a long list over several calls, each of
# which would overwrite the book with its share of the pages. Names relative to the work folder
# keep the list far below the system's limit on arguments.
case $out in /*) ;; *) out=$PWD/$out ;; esac
mapfile -t list < <(cd "$work" && find . -name '*.djvu' | sort)
(cd "$work" && djvm -c "$out" "${list[@]}")
# The hidden text: a line zone per printed line, a word zone per word, from 2.5 points below
# the baseline to 7.5 points above it (the letters of 11-point Times).
awk '
  function flush_line() {
    if (words != "") printf " (line %d %d %d %d%s)\n", lx0, lb - 10, lx1, lb + 31, words
    words = ""
  }
  function flush_page() {
    flush_line()
    if (page) print ")\n."
  }
  $1 != page { flush_page(); page = $1; line = -1; printf "select %d\nset-txt\n(page 0 0 2550 3300\n", page }
  $2 != line { flush_line(); line = $2; lx0 = $3; lb = $5 }
  {
    lx1 = $4
    words = words sprintf(" (word %d %d %d %d \"%s\")", $3, $5 - 10, $4, $5 + 31, $6)
  }
  END { flush_page() }
' "$work/words" > "$work/text.dsed"
djvused -f "$work/text.dsed" -s "$out"
