#!/usr/bin/env python3
"""The distinct words that `tirvak list` flags and `hunspell -l` does not, and
the reverse, by class, on one text. Classes say where a difference comes
from: a piece of a hyphenated or dotted word, an apostrophe, a number, an
abbreviation, a capitalised word (a name), an accented word, or any other.

    bench/list_diff.py TEXT [--tirvak PROGRAM] [--dictionary en_US] [--examples N] [--words]

--words feeds both programs the text's distinct runs of letters, one a line,
instead of the text: the two then see the same words, whatever each makes
of hyphens, dots and digits.
"""
import argparse
import collections
import re
import subprocess
import sys


def flagged(command, text):
    result = subprocess.run(command, input=text, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            check=False)
    return set(result.stdout.decode("utf-8", "replace").split("\n")) - {""}


def word_class(word):
    if any(c.isdigit() for c in word):
        return "with digits"
    if "'" in word or "\u2019" in word:
        return "apostrophe"
    if "." in word:
        return "dotted or abbreviation"
    if "-" in word:
        return "hyphenated"
    if any(ord(c) > 127 for c in word):
        return "accented"
    if word[:1].isupper():
        return "capitalised"
    return "other"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("text")
    parser.add_argument("--tirvak", default="build/bin/tirvak")
    parser.add_argument("--dictionary", default="en_US")
    parser.add_argument("--examples", type=int, default=5)
    parser.add_argument("--words", action="store_true")
    args = parser.parse_args()
    with open(args.text, "rb") as f:
        text = f.read()
    if args.words:
        runs = set(re.findall(r"[^\W\d_]+", text.decode("utf-8", "replace")))
        text = "".join(w + "\n" for w in sorted(runs)).encode("utf-8")
    ours = flagged([args.tirvak, "-d", args.dictionary, "list"], text)
    theirs = flagged(["hunspell", "-d", args.dictionary, "-l"], text)
    words = set(re.findall(r"\w+", text.decode("utf-8", "replace")))
    print(f"{args.text}: {len(words)} distinct words; tirvak flags {len(ours)}, hunspell {len(theirs)}")
    for title, only in (("tirvak only", ours - theirs), ("hunspell only", theirs - ours)):
        classes = collections.defaultdict(list)
        for word in sorted(only):
            classes[word_class(word)].append(word)
        print(f"  {title}: {len(only)}")
        for name, members in sorted(classes.items(), key=lambda kv: -len(kv[1])):
            print(f"    {name:24} {len(members):5}  e.g. {', '.join(members[:args.examples])}")


if __name__ == "__main__":
    sys.exit(main())
