#!/bin/sh
# The Aspell dictionaries bench/language_bench.sh holds the language lexicons
# against (Debian packages; the benchmark only, so not in scripts/install-deps).
set -eu
apt-get install -y aspell aspell-de aspell-fr aspell-es aspell-pt-pt aspell-pt-br aspell-nl \
  aspell-sv aspell-da aspell-no aspell-it
