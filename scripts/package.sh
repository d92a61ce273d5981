#!/usr/bin/env bash
# Makes the Debian package transmission_<version>_<arch>.deb in build/ from the
# build there (scripts/build.sh makes it) and prints its path.
set -euo pipefail
cd "$(dirname "$0")/../build"
cmake --build . -j2 >&2
rm -f transmission_*.deb
cpack -G DEB >&2
ls "$PWD"/transmission_*.deb
