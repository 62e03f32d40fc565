#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Feeds damaged documents to folioscope-export built with AddressSanitizer and prints one line:
# how many files were tried, how often our program crashed or hung on a file that DjVuLibre's
# own ddjvu survives, and on how many files ddjvu itself crashed or hung.
# The files are seeded mutations (truncations, bit flips, damaged chunk lengths and ids,
# swapped chunks) of the test documents and of DjVuLibre's sample documents; each mutation is
# made again from its seed by bench/FuzzMutate. Files that showed a fault of ours are kept in
# the work folder, which is printed.
# Usage: bench/fuzz-documents.sh [COUNT] [FIRST-SEED]   (default 2000 files from seed 1)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-2000}
first=${2:-1}
limit=60 # seconds per run; our own waits end after 10 s each
build=$("$root/scripts/build" asan folioscope-export FuzzMutate test-fixtures | tail -n 1)
export FUZZ_EXPORT=$build/src/app/folioscope-export
export FUZZ_MUTATE=$build/bench/FuzzMutate
export FUZZ_LIMIT=$limit
export ASAN_OPTIONS=detect_leaks=0:exitcode=86:abort_on_error=0
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-documents.XXXXXX")
export FUZZ_WORK=$work

sources=()
for f in "$build"/tests/fixtures/docs/*.djvu /usr/share/doc/libdjvulibre-dev/*.djvu; do
  [ -f "$f" ] && [ -s "$f" ] && sources+=("$f")
done

# one SEED SOURCE: mutates, runs ddjvu and both export commands, prints
# "SEED ours-crashed ours-hung ddjvu-failed".
one() {
  local seed=$1 source=$2 file="$FUZZ_WORK/$1.djvu" out="$FUZZ_WORK/$1.out"
  "$FUZZ_MUTATE" "$source" "$file" "$seed" > "$FUZZ_WORK/$seed.kind" || return 0
  local library=0 crashed=0 hung=0 rc
  timeout -k 5 "$FUZZ_LIMIT" ddjvu -format=pnm -page=1 "$file" "$out" > /dev/null 2>&1 && rc=0 || rc=$?
  [ "$rc" -eq 124 ] || [ "$rc" -ge 128 ] && library=1
  for command in "page $file 1 $out.bmp" "page $file 2 $out.bmp" "page $file 3 $out.bmp" \
                 "thumbnail $file $out.png"; do
    # shellcheck disable=SC2086
    timeout -k 5 "$FUZZ_LIMIT" "$FUZZ_EXPORT" $command > /dev/null 2> "$out.err" && rc=0 || rc=$?
    if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
      hung=1
    elif [ "$rc" -eq 86 ] || [ "$rc" -ge 128 ]; then
      crashed=1
    fi
  done
  rm -f "$out" "$out.bmp" "$out.png"
  if [ $((crashed + hung)) -eq 0 ] || [ "$library" -eq 1 ]; then
    rm -f "$file" "$out.err" "$FUZZ_WORK/$seed.kind"
  fi
  echo "$seed $crashed $hung $library"
}
export -f one

jobs=$(( $(nproc 2>/dev/null || echo 2) / 2 ))
[ "$jobs" -ge 1 ] || jobs=1
for ((seed = first; seed < first + count; seed++)); do
  echo "$seed ${sources[$(( seed % ${#sources[@]} ))]}"
done | xargs -P "$jobs" -n 2 bash -c 'one "$@"' _ > "$work/results"

awk -v work="$work" '
  { files++; if ($4) library++; else { crashes += $2; hangs += $3 } }
  END { printf "files %d, our crashes %d, our hangs %d, ddjvu itself failed on %d (kept in %s)\n",
               files, crashes, hangs, library, work }' "$work/results"
