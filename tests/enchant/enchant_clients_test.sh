#!/usr/bin/env bash
# Real programs that spell through Enchant use the installed provider:
# enchant-lsmod-2 lists tirvak's dictionaries, `enchant-2 -a` answers the
# pipe protocol through it, pyenchant checks, suggests and adds a word that
# a new process sees, and Emacs marks a buffer's misspellings. Run through
# scripts/with-enchant-provider, which installs the build into a scratch
# prefix and gives scratch Enchant and tirvak configuration directories:
#
#   scripts/with-enchant-provider BUILD_DIR tests/enchant/enchant_clients_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${TIRVAK_PREFIX:?run me through scripts/with-enchant-provider}"
: "${ENCHANT_CONFIG_DIR:?run me through scripts/with-enchant-provider}"

passes=0
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() {
  echo "PASS: $*"
  passes=$((passes + 1))
}

# Enchant asks the providers in the order the ordering file gives.
printf 'en_US:tirvak\nen_GB:tirvak\n*:tirvak,hunspell,aspell\n' >"$ENCHANT_CONFIG_DIR/enchant.ordering"

# enchant-lsmod-2 lists every language lexicon of the installed tree.
dicts=$(enchant-lsmod-2 -list-dicts)
if grep -qx 'en_US (tirvak)' <<<"$dicts" && grep -qx 'en_GB (tirvak)' <<<"$dicts"; then
  pass "enchant-lsmod-2 lists en_US and en_GB of tirvak"
else
  fail "enchant-lsmod-2 -list-dicts gave: $dicts"
fi
if [ "$(enchant-lsmod-2 -lang en_US)" = "en_US (tirvak)" ]; then
  pass "en_US goes to tirvak"
else
  fail "enchant-lsmod-2 -lang en_US: $(enchant-lsmod-2 -lang en_US 2>&1)"
fi

# The pipe protocol: a misspelling with suggestions, a word added with *,
# an accented word and its suggestions in UTF-8, a word the code page cannot
# hold.
out=$(printf 'hello wrold\n*Zorbulak\nZorbulak na\xc3\xafve teh \xe6\x97\xa5\xe6\x9c\xac\n' |
  enchant-2 -a -d en_US)
expected_lines=(
  '& wrold [0-9]+ 6: world(, .*)?'
  '& naïve [0-9]+ 9: naive(, .*)?'
  '& teh [0-9]+ 15: the(, .*)?'
  '# 日本 19'
)
ok=1
for line in "${expected_lines[@]}"; do
  grep -qxE "$line" <<<"$out" || ok=0
done
[ "$(grep -cx '\*' <<<"$out")" = 2 ] || ok=0  # hello, Zorbulak
if [ $ok = 1 ]; then
  pass "enchant-2 -a answers through tirvak"
else
  fail "enchant-2 -a gave:"$'\n'"$out"
fi
if grep -qx 'Zorbulak' "$XDG_CONFIG_HOME/tirvak/en_US.TLX" 2>/dev/null ||
  grep -q '^Zorbulak	' "$XDG_CONFIG_HOME/tirvak/en_US.TLX" 2>/dev/null; then
  pass "*word went to tirvak's personal dictionary"
else
  fail "tirvak's personal dictionary holds: $(cat "$XDG_CONFIG_HOME/tirvak/en_US.TLX" 2>&1)"
fi

# pyenchant (Debian's python3-enchant), and a word added there seen by a new
# process even after Enchant's own word list is gone, and by tirvak itself.
if /usr/bin/python3 - <<'PYTHON'
import enchant, sys
d = enchant.Dict("en_US")
assert d.provider.name == "tirvak", d.provider.name
assert d.check("hello") and d.check("Zorbulak") and d.check("don\u2019t")
assert not d.check("wrold") and not d.check("\u65e5\u672c")
assert d.suggest("wrold")[0] == "world", d.suggest("wrold")
assert d.suggest("na\u00efve")[0] == "naive", d.suggest("na\u00efve")
assert d.suggest("\u65e5\u672c") == []
assert not d.check("Frobozzish")
d.add("Frobozzish")
assert d.check("Frobozzish")
d.add_to_session("Glorpwise")
assert d.check("Glorpwise")
PYTHON
then
  pass "pyenchant checks, suggests and adds through tirvak"
else
  fail "pyenchant"
fi
rm -f "$ENCHANT_CONFIG_DIR/en_US.dic"
if /usr/bin/python3 -c '
import enchant
d = enchant.Dict("en_US")
assert d.check("Frobozzish")
assert not d.check("Glorpwise")
'; then
  pass "a new process sees the word pyenchant added, from tirvak's dictionary"
else
  fail "a new process does not see the added word"
fi
if [ "$(printf 'Frobozzish Zorbulak\n' | "$TIRVAK_PREFIX/bin/tirvak" -p "$XDG_CONFIG_HOME/tirvak/en_US.TLX" list)" = "" ]; then
  pass "tirvak -p reads the words added through Enchant"
else
  fail "tirvak -p does not accept the words added through Enchant"
fi

# Through Enchant, a removed word and a stored replacement reach tirvak's
# dictionary as well: tirvak itself flags the one and proposes the other.
if /usr/bin/python3 -c '
import enchant
d = enchant.Dict("en_US")
assert d.check("irregardless")
d.remove("irregardless")
assert not d.check("irregardless")
d.store_replacement("wrold", "would")
assert d.suggest("wrold")[0] == "would", d.suggest("wrold")
'; then
  pass "pyenchant removes a word and stores a replacement"
else
  fail "pyenchant remove and store_replacement"
fi
out=$(printf 'irregardless wrold\n' | "$TIRVAK_PREFIX/bin/tirvak" -p "$XDG_CONFIG_HOME/tirvak/en_US.TLX" -a)
if grep -qE '^[&#] irregardless ' <<<"$out" && grep -qE '^& wrold [0-9]+ [0-9]+: would' <<<"$out"; then
  pass "tirvak -p flags the removed word and proposes the stored replacement first"
else
  fail "tirvak -p -a gave:"$'\n'"$out"
fi

# Emacs 28: ispell through enchant-2, dictionaries found by Emacs itself.
if command -v emacs >/dev/null 2>&1; then
  if emacs --batch -Q -l "$here/emacs_enchant_test.el"; then
    pass "Emacs spells through Enchant and tirvak"
  else
    fail "Emacs"
  fi
fi

echo "$passes passed, $failures failed"
[ $failures = 0 ]
