#!/usr/bin/env bash
# As root on a Debian machine: makes the package, installs it the way a user
# does, starts the installed program from / (its help, and a short recording
# under Xvfb from the installed models), then removes the package again.
set -euo pipefail
cd "$(dirname "$0")/.."
package=$(bash scripts/package.sh)
apt-get install -y -qq "$package" >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd /
transmission --help >/dev/null
transmission --version
xvfb-run -a -s "-screen 0 1600x1000x24" transmission --record TFormMasterOpora "$out/check.avi" \
  --frames 5 2>/dev/null
frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
  -of csv=p=0 "$out/check.avi")
[ "$frames" = 5 ] || { echo "the installed program recorded $frames frames, 5 asked" >&2; exit 1; }
apt-get remove -y -qq transmission >/dev/null
echo "package $(basename "$package") installed, run from / and removed"
