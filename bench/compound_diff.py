#!/usr/bin/env python3
"""Compounds beside Hunspell: joins of two random word forms of a lexicon
(the second with its first letter lower-cased, as inside a compound), each
checked by `tirvak list` and `hunspell -l` on the same dictionary. Prints
how many each accepts and the joins they disagree on, both ways.

    bench/compound_diff.py [--build build] [--count 3000] [--seed 22]
                           [--examples 20] LANG...    (de_DE nl_NL ...)

Only forms of letters are joined: hyphens, digits and dots would be cut
into words differently by the two programs. With --rules the joins are
made by the dictionary's COMPOUNDRULE lines instead: each a random rule
with random stems of its flags (a '*' repeated 0 to 2 times, a '?' 0 or 1);
--hunspell-dir names where NAME.aff and NAME.dic are (AF aliases are not
read).
"""
import argparse
import random
import subprocess
import sys


def flagged(command, text):
    result = subprocess.run(command, input=text.encode("utf-8"), stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, check=False)
    return set(result.stdout.decode("utf-8", "replace").split("\n")) - {""}


def rule_joins(directory, name, count, rng):
    aff = open(f"{directory}/{name}.aff", encoding="utf-8", errors="replace").read().split("\n")
    long_flags = any(line.split()[:2] == ["FLAG", "long"] for line in aff if line.strip())
    rules = []
    for line in aff:
        fields = line.split()
        if len(fields) >= 2 and fields[0] == "COMPOUNDRULE" and not fields[1].isdigit():
            text, items, i = fields[1], [], 0
            while i < len(text):
                if text[i] == "(":
                    close = text.index(")", i)
                    flag, i = text[i + 1:close], close + 1
                elif long_flags:
                    flag, i = text[i:i + 2], i + 2
                else:
                    flag, i = text[i], i + 1
                mark = ""
                if i < len(text) and text[i] in "*?":
                    mark, i = text[i], i + 1
                items.append((flag, mark))
            rules.append(items)
    stems = {}
    for line in open(f"{directory}/{name}.dic", encoding="utf-8", errors="replace"):
        word, _, flags = line.split("\t")[0].split(" ")[0].strip().partition("/")
        if not word.isalpha():
            continue
        named = [flags[k:k + 2] for k in range(0, len(flags), 2)] if long_flags else list(flags)
        for flag in named:
            stems.setdefault(flag, []).append(word)
    joins = []
    while rules and len(joins) < count:
        parts = []
        for flag, mark in rng.choice(rules):
            times = {"": 1, "?": rng.randint(0, 1), "*": rng.randint(0, 2)}[mark]
            if times and flag not in stems:
                parts = []
                break
            parts += [rng.choice(stems[flag]) for _ in range(times)]
        join = "".join(parts).lower()
        # A lexicon holds code page 1252 only ("ĳ" is written "ij" in it).
        if len(parts) >= 2 and join.encode("cp1252", "ignore").decode("cp1252") == join:
            joins.append(join)
    return joins


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("languages", nargs="+")
    parser.add_argument("--build", default="build")
    parser.add_argument("--count", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=22)
    parser.add_argument("--examples", type=int, default=20)
    parser.add_argument("--rules", action="store_true")
    parser.add_argument("--hunspell-dir", default="/usr/share/hunspell")
    args = parser.parse_args()
    total = 0
    for name in args.languages:
        lexicon = f"{args.build}/share/tirvak/{name}1.CLX"
        dump = subprocess.run([f"{args.build}/bin/tirvak-lexc", "--dump", lexicon],
                              stdout=subprocess.PIPE, check=True).stdout.decode("utf-8")
        forms = sorted({w for w in dump.split("\n") if len(w) >= 2 and w.isalpha()})
        rng = random.Random(args.seed)
        joins = rule_joins(args.hunspell_dir, name, args.count, rng) if args.rules else []
        for _ in range(0 if args.rules else args.count):
            first, second = rng.choice(forms), rng.choice(forms)
            joins.append(first + second[0].lower() + second[1:])
        text = "\n".join(joins) + "\n"
        ours = flagged([f"{args.build}/bin/tirvak", "-d", lexicon, "list"], text)
        theirs = flagged(["hunspell", "-d", name, "-l"], text)
        distinct = set(joins)
        only_ours = sorted((distinct - ours) & theirs)     # tirvak accepts, Hunspell refuses
        only_theirs = sorted((distinct - theirs) & ours)   # Hunspell accepts, tirvak refuses
        print(f"{name}: {len(distinct)} joins; tirvak accepts {len(distinct - ours)}, "
              f"Hunspell {len(distinct - theirs)}; only tirvak {len(only_ours)}, "
              f"only Hunspell {len(only_theirs)}")
        for title, words in (("  only tirvak", only_ours), ("  only Hunspell", only_theirs)):
            if words:
                print(f"{title}: {' '.join(words[:args.examples])}")
        total += len(only_ours) + len(only_theirs)
    return 1 if total else 0


if __name__ == "__main__":
    sys.exit(main())
