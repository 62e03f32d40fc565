# SPDX-License-Identifier: GPL-3.0-or-later
# Shell functions shared by the recipes that make the sample document and the test documents.
# Source it after setting IMAGEGEN (the imagegen program) and WORK (a scratch folder).

# hidden_text BOXES W H: prints a djvused "set-txt" expression that lays one word of text over
# each box printed by "imagegen text" (lines become line zones, the title a line of its own).
hidden_text() {
  awk -v W="$2" -v H="$3" '
    BEGIN {
      line = -1
      n = split("the quick brown fox jumps over lazy dog folio scope reads pages with care " \
                "every line holds words that can be found selected and copied", vocab, " ")
    }
    function flush() {
      if (words != "") printf " (line %d %d %d %d%s)\n", lx0, H - ly1, lx1, H - ly0, words
      words = ""
    }
    $1 == "title" {
      printf "(page 0 0 %d %d\n (line %d %d %d %d (word %d %d %d %d \"FOLIOSCOPE\"))\n", W, H, $2, H - $5, $4, H - $3, $2, H - $5, $4, H - $3
      started = 1
      next
    }
    $1 == "word" {
      if (!started) { printf "(page 0 0 %d %d\n", W, H; started = 1 }
      if ($2 != line) { flush(); line = $2; lx0 = $3; ly0 = $4; ly1 = $6 }
      lx1 = $5
      words = words sprintf(" (word %d %d %d %d \"%s\")", $3, H - $6, $5, H - $4, vocab[1 + (count++ % n)])
    }
    END { flush(); print ")" }
  ' "$1"
}

# text_page OUT W H DPI SEED [TITLE]: a bilevel page with a hidden-text layer over its words.
text_page() {
  local out=$1 w=$2 h=$3 dpi=$4 seed=$5 title=${6:-}
  local base
  base="$WORK/$(basename "$out" .djvu)"
  "$IMAGEGEN" text "$base.pbm" "$w" "$h" "$seed" "$title" > "$base.boxes"
  cjb2 -dpi "$dpi" "$base.pbm" "$out"
  { echo "select 1"; echo "set-txt"; hidden_text "$base.boxes" "$w" "$h"; echo "."; } > "$base.dsed"
  djvused -f "$base.dsed" -s "$out"
}

# photo_page OUT W H DPI SEED: a colour photo page.
photo_page() {
  local base
  base="$WORK/$(basename "$1" .djvu)"
  "$IMAGEGEN" photo "$base.ppm" "$2" "$3" "$5"
  c44 -dpi "$4" "$base.ppm" "$1"
}

# compound_page OUT W H DPI SEED [TITLE]: a page with a bilevel mask, a foreground colour layer
# and a background layer (both at a third of the resolution), and a hidden-text layer.
compound_page() {
  local out=$1 w=$2 h=$3 dpi=$4 seed=$5 title=${6:-}
  local base sw sh
  base="$WORK/$(basename "$out" .djvu)"
  sw=$(( (w + 2) / 3 )); sh=$(( (h + 2) / 3 ))
  text_page "$base-mask.djvu" "$w" "$h" "$dpi" "$seed" "$title"
  "$IMAGEGEN" fg "$base-fg.ppm" "$sw" "$sh" "$seed"
  "$IMAGEGEN" photo "$base-bg.ppm" "$sw" "$sh" "$((seed + 1))"
  c44 -slice 100 "$base-fg.ppm" "$base-fg.djvu"
  c44 "$base-bg.ppm" "$base-bg.djvu"
  djvuextract "$base-mask.djvu" Sjbz="$base.jb2" > /dev/null 2>&1
  djvuextract "$base-fg.djvu" BG44="$base-fg.iw44" > /dev/null 2>&1
  djvuextract "$base-bg.djvu" BG44="$base-bg.iw44" > /dev/null 2>&1
  djvumake "$out" INFO="$w,$h,$dpi" Sjbz="$base.jb2" FG44="$base-fg.iw44" BG44="$base-bg.iw44"
  { echo "select 1"; djvused "$base-mask.djvu" -e "select 1; output-txt"; } > "$base-txt.dsed"
  djvused -f "$base-txt.dsed" -s "$out"
}
