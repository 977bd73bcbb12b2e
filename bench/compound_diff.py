#!/usr/bin/env python3
"""Compounds beside Hunspell: joins of two random word forms of a lexicon
(the second with its first letter lower-cased, as inside a compound), each
checked by `tirvak list` and `hunspell -l` on the same dictionary. Prints
how many each accepts and the joins they disagree on, both ways.

    bench/compound_diff.py [--build build] [--count 3000] [--seed 22]
                           [--examples 20] LANG...    (de_DE nl_NL ...)

Only forms of letters are joined: hyphens, digits and dots would be cut
into words differently by the two programs.
"""
import argparse
import random
import subprocess
import sys


def flagged(command, text):
    result = subprocess.run(command, input=text.encode("utf-8"), stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, check=False)
    return set(result.stdout.decode("utf-8", "replace").split("\n")) - {""}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("languages", nargs="+")
    parser.add_argument("--build", default="build")
    parser.add_argument("--count", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=22)
    parser.add_argument("--examples", type=int, default=20)
    args = parser.parse_args()
    total = 0
    for name in args.languages:
        lexicon = f"{args.build}/share/tirvak/{name}1.CLX"
        dump = subprocess.run([f"{args.build}/bin/tirvak-lexc", "--dump", lexicon],
                              stdout=subprocess.PIPE, check=True).stdout.decode("utf-8")
        forms = sorted({w for w in dump.split("\n") if len(w) >= 2 and w.isalpha()})
        rng = random.Random(args.seed)
        joins = []
        for _ in range(args.count):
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
