#!/usr/bin/env bash
# How many of codespell's British-to-American pairs the English companions
# hold: for en_US.TLX the pairs as they stand, for en_GB.TLX reversed, each
# counted only when the lexicon rejects the pair's first word. A measure of
# the spelling rules' reach; the rules are not made from this list.
#
#   bench/variant_coverage.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pairs=/usr/lib/python3/dist-packages/codespell_lib/data/dictionary_en-GB_to_en-US.txt
for lexicon in en_US en_GB; do
  python3 - "$build" "$lexicon" "$pairs" <<'PY'
import subprocess, sys
build, lexicon, path = sys.argv[1:]
pairs = [line.strip().split('->') for line in open(path) if '->' in line]
if lexicon == 'en_GB':
    pairs = [[us, gb] for gb, us in pairs]
entries = {}
with open(f'{build}/share/tirvak/{lexicon}.TLX', encoding='cp1252') as tlx:
    for line in tlx.read().splitlines()[1:]:
        word, _, rest = line.partition('\t')
        entries[word] = rest[1:]
listed = subprocess.run([f'{build}/bin/tirvak', '-d', lexicon, 'list'],
                        input='\n'.join(p[0] for p in pairs) + '\n',
                        capture_output=True, text=True, check=True).stdout.split()
rejected = [p for p in pairs if p[0] in set(listed)]
held = [p for p in rejected if entries.get(p[0]) == p[1]]
print(f'{lexicon}.TLX: {len(held)} of the {len(rejected)} pairs whose first word '
      f'{lexicon} rejects (of {len(pairs)}); missing: '
      + ' '.join(f'{a}->{b}' + (f' (has {entries[a]})' if a in entries else '')
                 for a, b in rejected if [a, b] not in held))
PY
done
