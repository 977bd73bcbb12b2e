#!/usr/bin/env bash
# Whole-process speed of `tirvak list` beside `hunspell -l` and `aspell list`
# on the same long English text (the Jargon File, or the file given), each
# run several times in turn; prints the median wall and processor seconds,
# MB/s and tirvak's speed as a multiple of each peer's.
#
#   bench/list_bench.sh [TEXT] [RUNS]      (tirvak from build-release/bin, else build/bin)
#
# TEXT "long" is the Jargon File four times over (6.7 MB), a long English
# text as text_bench reads it.
set -euo pipefail
cd "$(dirname "$0")/.."
text=${1:-}
runs=${2:-7}
if [ -z "$text" ] || [ "$text" = long ]; then
  copies=1
  [ "$text" = long ] && copies=4
  text=$(mktemp --suffix=.txt)
  trap 'rm -f "$text"' EXIT
  for ((c = 0; c < copies; c++)); do zcat /usr/share/doc/jargon-text/jargon.txt.gz; done > "$text"
fi
tirvak=build-release/bin/tirvak
[ -x "$tirvak" ] || tirvak=build/bin/tirvak
for needed in "$tirvak" hunspell aspell; do
  command -v "$needed" >/dev/null || { echo "list_bench: $needed is missing" >&2; exit 2; }
done
bytes=$(stat -c %s "$text")

# One run: "wall_seconds cpu_seconds" of the command.
measure() {
  local out
  out=$( { /usr/bin/time -f '%e %U %S' "$@" < "$text" > /dev/null; } 2>&1 | tail -n 1)
  awk '{ printf "%s %.3f\n", $1, $2 + $3 }' <<< "$out"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A wall cpu
names=(tirvak hunspell aspell)
for ((i = 0; i < runs; i++)); do
  for name in "${names[@]}"; do
    case $name in
      tirvak) result=$(measure "$tirvak" list) ;;
      hunspell) result=$(measure hunspell -d en_US -l) ;;
      aspell) result=$(measure aspell -d en_US list) ;;
    esac
    wall[$name]+="${result% *}"$'\n'
    cpu[$name]+="${result#* }"$'\n'
  done
done

printf 'list_bench: %s (%d bytes), median of %d runs each\n' "$text" "$bytes" "$runs"
printf '  %-9s %9s %9s %9s\n' checker wall_s cpu_s MB/s
declare -A rate
for name in "${names[@]}"; do
  w=$(printf '%s' "${wall[$name]}" | median)
  c=$(printf '%s' "${cpu[$name]}" | median)
  rate[$name]=$(awk -v b="$bytes" -v w="$w" 'BEGIN { printf "%.2f", b / 1e6 / (w > 0 ? w : 0.001) }')
  printf '  %-9s %9s %9s %9s\n' "$name" "$w" "$c" "${rate[$name]}"
done
awk -v t="${rate[tirvak]}" -v h="${rate[hunspell]}" -v a="${rate[aspell]}" 'BEGIN {
  printf "  tirvak MB/s / hunspell: %.2f   / aspell: %.2f   (target: at least 2.00 against aspell)\n", t / h, t / a }'
