#!/bin/sh
# Each language lexicon beside Hunspell and Aspell on the manual pages of
# Debian's manpages-xx packages: check speed in process and first-place
# suggestion rates on one-edit misspellings (bench/language_bench.cpp says
# how they are made).
#
#   bench/language_bench.sh [report|tune] [BUILD_DIR]
#
# LANGS="de nl" runs only the lexicons named; PAIRS=N makes N misspellings
# per language (300 by default).
# The files of /usr/share/man/DIR/man1 are numbered 1, 2, 3 ... in name order:
# the report half is the odd-numbered ones, the tune half the even-numbered
# ones, at most 60 of each, rendered with `man -l | col -bx` into one text
# per language (kept in $TMPDIR/tirvak-language-texts). Weights and tables
# are tuned on the tune half only. Needs the Aspell dictionaries of
# bench/install-language-bench-deps.sh; a language whose lexicon, Hunspell or
# Aspell dictionary or pages are missing is skipped with a note.
set -eu

half=${1:-report}
build=${2:-build}
case $half in report) first=1 ;; tune) first=2 ;; *) echo "usage: $0 [report|tune] [BUILD_DIR]" >&2; exit 2 ;; esac
program=$build/bin/language_bench
lexicons=$build/share/tirvak
texts=${TMPDIR:-/tmp}/tirvak-language-texts
mkdir -p "$texts"

# name, lexicon, Hunspell dictionary, Aspell dictionary, manual page folder.
# Portugal has no manpages package: the Portuguese pages of dpkg, apt and
# man-db (/usr/share/man/pt) stand in.
languages="es es_ES es_ES es es
pt pt_PT pt_PT pt_PT pt
pb pt_BR pt_BR pt_BR pt_BR
fr fr_FR fr_FR fr fr
de de_DE de_DE de_DE de
nl nl_NL nl_NL nl nl
sv sv_SE sv_SE sv sv
da da_DK da_DK da da
nb nb_NO nb_NO nb nb
it it_IT it_IT it it"

echo "| lexicon | text words | tirvak ns/word | Hunspell ns/word | ratio | distinct: tirvak ns | Hunspell ns | ratio | misspellings | tirvak first / top 5 % | Hunspell first / top 5 % | Aspell first / top 5 % |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
echo "$languages" | while read -r name lexicon hunspell aspell folder; do
  if [ ! -f "$lexicons/${lexicon}1.CLX" ] || [ ! -f "/usr/share/hunspell/$hunspell.dic" ] ||
     [ ! -d "/usr/share/man/$folder/man1" ]; then
    echo "$name: skipped (lexicon, Hunspell dictionary or manual pages missing)" >&2
    continue
  fi
  case " ${LANGS:-$name} " in *" $name "*) ;; *) continue ;; esac
  text=$texts/$name-$half.txt
  if [ ! -s "$text" ]; then
    ls "/usr/share/man/$folder/man1" | LC_ALL=C sort | awk -v first="$first" 'NR % 2 == first % 2' | head -n 60 |
      while read -r page; do
        LC_ALL=C.UTF-8 MANWIDTH=80 man -l "/usr/share/man/$folder/man1/$page" 2>/dev/null | col -bx
      done > "$text"
  fi
  "$program" --lexicon "$lexicons/${lexicon}1.CLX" --hunspell "/usr/share/hunspell/$hunspell" \
    --aspell "$aspell" --text "$text" --name "$name" ${PAIRS:+--pairs "$PAIRS"} >"$texts/$name-$half.out" 2>&1 ||
    { echo "$name: failed, see $texts/$name-$half.out" >&2; continue; }
  grep '^|' "$texts/$name-$half.out"
done
