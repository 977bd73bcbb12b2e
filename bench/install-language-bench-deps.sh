#!/bin/sh
# What bench/language_bench.sh needs beyond scripts/install-deps: the Aspell
# dictionaries it holds the language lexicons against and the manual pages
# it reads as text (Debian packages; the benchmark only, so not in
# scripts/install-deps).
set -eu
apt-get install -y aspell aspell-de aspell-fr aspell-es aspell-pt-pt aspell-pt-br aspell-nl \
  aspell-sv aspell-da aspell-no aspell-it \
  man-db manpages-de manpages-fr manpages-es manpages-pt-br manpages-nl manpages-sv manpages-da \
  manpages-nb manpages-it
