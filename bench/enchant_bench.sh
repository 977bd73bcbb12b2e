#!/usr/bin/env bash
# Check and suggest per word through Enchant: tirvak's provider beside
# Enchant's own Hunspell and Aspell providers, each ordered first for en_US
# in turn (an enchant.ordering in a scratch ENCHANT_CONFIG_DIR), on the same
# words in one run, through the programs Enchant ships:
#   check    `enchant-2 -l -d en_US` over a long English text (the Jargon
#            File, or the file given): whole run less a run on an empty
#            input, per word of the text;
#   suggest  `enchant-2 -a -d en_US` over 300 misspellings (one random edit
#            of words of the text, that every provider flags), less
#            `enchant-2 -l` over the same words, per word.
# Prints the median of RUNS runs (3) and the peers' time as a multiple of
# tirvak's (above 1: tirvak is faster).
#
#   bench/enchant_bench.sh [BUILD_DIR] [TEXT] [RUNS]
#
# Unless a tirvak provider is already installed where Enchant finds it, the
# build (build-release, else build) is installed for the run through
# scripts/with-enchant-provider (root).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-}
if [ -z "$build" ]; then
  build=build-release
  [ -d "$build" ] || build=build
fi
text=${2:-}
runs=${3:-3}

provider_dir="$(pkg-config --variable=libdir enchant-2)/enchant-2"
if [ -z "${TIRVAK_ENCHANT_BENCH_INSTALLED:-}" ] && [ ! -e "$provider_dir/enchant_tirvak.so" ]; then
  TIRVAK_ENCHANT_BENCH_INSTALLED=1 exec scripts/with-enchant-provider "$build" "$0" "$@"
fi
for needed in enchant-2 enchant-lsmod-2; do
  command -v "$needed" >/dev/null || { echo "enchant_bench: $needed is missing" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# tirvak's personal dictionaries go to the scratch directory too.
export XDG_CONFIG_HOME="$work/config"
if [ -z "$text" ]; then
  text="$work/jargon.txt"
  zcat /usr/share/doc/jargon-text/jargon.txt.gz >"$text"
fi
: >"$work/empty"

names=(tirvak hunspell aspell)
for name in "${names[@]}"; do
  mkdir -p "$work/$name"
  printf 'en_US:%s\n' "$name" >"$work/$name/enchant.ordering"
  got=$(ENCHANT_CONFIG_DIR="$work/$name" enchant-lsmod-2 -lang en_US)
  if [ "$got" != "en_US ($name)" ]; then
    echo "enchant_bench: en_US does not go to $name ($got)" >&2
    exit 2
  fi
done
# Runs enchant-2 through one provider.
through() {
  local name=$1
  shift
  ENCHANT_CONFIG_DIR="$work/$name" enchant-2 "$@"
}

# The misspellings: one random edit (a letter dropped, doubled, swapped with
# the next or replaced; seed 7) of distinct lower-case words of the text,
# those that every provider flags.
grep -oE '[a-z]{5,}' "$text" | awk '!seen[$0]++ && ++n <= 3000' | awk 'BEGIN { srand(7) }
  { w = $0; n = length(w); i = 1 + int(rand() * (n - 1)); kind = int(rand() * 4)
    if (kind == 0) w = substr(w, 1, i - 1) substr(w, i + 1)
    else if (kind == 1) w = substr(w, 1, i) substr(w, i)
    else if (kind == 2) w = substr(w, 1, i - 1) substr(w, i + 1, 1) substr(w, i, 1) substr(w, i + 2)
    else w = substr(w, 1, i - 1) substr("abcdefghijklmnopqrstuvwxyz", 1 + int(rand() * 26), 1) substr(w, i + 1)
    if (w != $0) print w }' | awk '!seen[$0]++' >"$work/typos"
for name in "${names[@]}"; do
  through "$name" -l -d en_US <"$work/typos" >"$work/flagged"
  grep -Fxf "$work/flagged" "$work/typos" >"$work/kept" || true
  mv "$work/kept" "$work/typos"
done
head -300 "$work/typos" >"$work/kept" && mv "$work/kept" "$work/typos"
typo_count=$(wc -l <"$work/typos")
word_count=$(grep -oE "[[:alpha:]]+(['’-][[:alpha:]]+)*" "$text" | wc -l)

# Seconds of wall time of one run.
seconds() {
  local input=$1
  shift
  local start end
  start=$(date +%s.%N)
  "$@" <"$input" >/dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", e - s }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The providers take turns within each run, so that a change in the
# machine's load falls on all of them alike.
declare -A check suggest checks suggests
for ((i = 0; i < runs; i++)); do
  for name in "${names[@]}"; do
    empty=$(seconds "$work/empty" through "$name" -l -d en_US)
    whole=$(seconds "$text" through "$name" -l -d en_US)
    listed=$(seconds "$work/typos" through "$name" -l -d en_US)
    piped=$(seconds "$work/typos" through "$name" -a -d en_US)
    checks[$name]+=$(awk -v w="$whole" -v e="$empty" -v n="$word_count" 'BEGIN { printf "%.4f", (w - e) / n * 1e6 }')$'\n'
    suggests[$name]+=$(awk -v p="$piped" -v l="$listed" -v n="$typo_count" 'BEGIN { printf "%.4f", (p - l) / n * 1e3 }')$'\n'
  done
done
for name in "${names[@]}"; do
  check[$name]=$(printf '%s' "${checks[$name]}" | median)
  suggest[$name]=$(printf '%s' "${suggests[$name]}" | median)
done

printf 'enchant_bench: Enchant %s, en_US, median of %d runs\n' "$(pkg-config --modversion enchant-2)" "$runs"
printf '  check:   %s, %d words (enchant-2 -l)\n' "$text" "$word_count"
printf '  suggest: %d misspellings every provider flags (enchant-2 -a less enchant-2 -l)\n' "$typo_count"
printf '  %-9s %14s %16s\n' provider check_us/word suggest_ms/word
for name in "${names[@]}"; do
  printf '  %-9s %14.3f %16.3f\n' "$name" "${check[$name]}" "${suggest[$name]}"
done
for peer in hunspell aspell; do
  awk -v p="$peer" -v tc="${check[tirvak]}" -v pc="${check[$peer]}" \
    -v ts="${suggest[tirvak]}" -v ps="${suggest[$peer]}" 'BEGIN {
      printf "  %s time / tirvak time: check %.2f, suggest %.2f\n", p, pc / tc, ps / ts }'
done
