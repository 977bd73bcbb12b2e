#!/usr/bin/env bash
# The distinct words that `tirvak list` and `hunspell -l` disagree on, each
# way (bench/list_diff.py), on half of a language's manual pages: the
# odd-numbered pages of its man1 directory in name order, at most 60 (the
# manpages-xx packages), rendered as plain text, its distinct runs of
# letters fed to both one a line.
#
#   bench/manpages_diff.sh [BUILD_DIR] LANG...   (de_DE nl_NL sv_SE da_DK nb_NO ...)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/build
if [[ $# -gt 0 && -d $1 ]]; then
  build=$(cd "$1" && pwd)
  shift
fi
text=$(mktemp)
trap 'rm -f "$text"' EXIT
for name in "$@"; do
  dir=/usr/share/man/$name/man1
  [[ -d $dir ]] || dir=/usr/share/man/${name%%_*}/man1
  find "$dir" -maxdepth 1 \( -type f -o -type l \) -printf '%f\n' | LC_ALL=C sort |
    awk 'NR % 2 == 1' | head -n 60 | while read -r page; do
      MANWIDTH=80 man --nj --nh -E UTF-8 -l "$dir/$page" 2>/dev/null | col -bx
    done >"$text"
  TIRVAK_LEXICON_DIR=$build/share/tirvak python3 bench/list_diff.py "$text" \
    --tirvak "$build/bin/tirvak" --dictionary "$name" --examples 8 --words
done
