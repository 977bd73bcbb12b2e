#!/usr/bin/env bash
# Peak memory (resident set) of `tirvak list` on a long text and on a short
# one, beside `aspell list` and `hunspell -l` on the same texts: list reads
# and writes as it goes, so its peak must not grow with the text.
#
#   bench/list_memory.sh [MB_LONG] [MB_SHORT]   (default 44 and 1; texts made
#                                                from the Jargon File)
set -euo pipefail
cd "$(dirname "$0")/.."
long_mb=${1:-44}
short_mb=${2:-1}
tirvak=build-release/bin/tirvak
[ -x "$tirvak" ] || tirvak=build/bin/tirvak
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
zcat /usr/share/doc/jargon-text/jargon.txt.gz > "$work/jargon.txt"
make_text() {  # MB OUT: the Jargon File repeated, cut to MB megabytes
  local target=$(($1 * 1000 * 1000))
  : > "$2"
  while [ "$(stat -c %s "$2")" -lt "$target" ]; do cat "$work/jargon.txt" >> "$2"; done
  truncate -s "$target" "$2"
}
make_text "$long_mb" "$work/long.txt"
make_text "$short_mb" "$work/short.txt"
peak() {  # peak resident set in MB of the command reading TEXT
  local text=$1
  shift
  { /usr/bin/time -f '%M' "$@" < "$text" > /dev/null; } 2>&1 | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }'
}
printf '%-10s %12s %12s %12s\n' "" "${long_mb} MB text" "${short_mb} MB text" "difference"
for name in tirvak aspell hunspell; do
  case $name in
    tirvak) cmd=("$tirvak" list) ;;
    aspell) cmd=(aspell -d en_US list) ;;
    hunspell) cmd=(hunspell -d en_US -l) ;;
  esac
  command -v "${cmd[0]}" >/dev/null || continue
  [ "$name" = hunspell ] && [ "$long_mb" -gt 10 ] && { printf '%-10s %12s\n' hunspell "(skipped: slow)"; continue; }
  long=$(peak "$work/long.txt" "${cmd[@]}")
  short=$(peak "$work/short.txt" "${cmd[@]}")
  awk -v n="$name" -v a="$long" -v b="$short" 'BEGIN { printf "%-10s %9s MB %9s MB %9.1f MB\n", n, a, b, a - b }'
done
