#!/usr/bin/env bash
# A recording of full frames past 2.2 GB stays playable: the writer goes on in
# OpenDML extension chunks ("RIFF AVIX") after the first gigabyte, and ffprobe
# finds every frame. Not part of ./test: it writes about 2.3 GB.
#   bench/opendml_check.sh [build folder] [frames]
set -euo pipefail
build=${1:-build}
frames=${2:-1500} # 1,561,344 bytes a frame at 856 x 608: about 2.34 GB
folder=$(mktemp -d "${TMPDIR:-/tmp}/opendml.XXXXXX")
trap 'rm -rf "$folder"' EXIT
file="$folder/big.avi"

cd "$build"
start=$(date +%s)
xvfb-run -a -s "-screen 0 1600x1000x24" \
  app/transmission --record TFormMasterOpora "$file" --frames "$frames" --compressor raw
recorded=$(( $(date +%s) - start ))
size=$(stat -c %s "$file")

# The file's top-level chunks: one RIFF AVI, then RIFF AVIX ones.
chunks=$(python3 - "$file" <<'PY'
import struct, sys
names = []
with open(sys.argv[1], "rb") as f:
    while True:
        head = f.read(12)
        if len(head) < 12:
            break
        tag, size, form = struct.unpack("<4sI4s", head)
        names.append((tag + b" " + form).decode("ascii", "replace"))
        f.seek(size - 4 + (size & 1), 1)
print(" ".join(f"{n}" for n in names))
PY
)
counted=$(ffprobe -v error -count_frames -select_streams v:0 \
  -show_entries stream=nb_read_frames -of default=nokey=1:noprint_wrappers=1 "$file")

echo "frames recorded: $frames in ${recorded} s"
echo "file size:       $size bytes"
echo "RIFF chunks:     $chunks"
echo "ffprobe counts:  $counted frames"
if (( size > 2200000000 )) && [[ "$counted" == "$frames" ]] && [[ "$chunks" == *"RIFF AVIX"* ]]; then
  echo "OK: past 2.2 GB, OpenDML chunks, every frame found"
else
  echo "FAILED" >&2
  exit 1
fi
