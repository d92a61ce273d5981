#!/usr/bin/env bash
# Launch to main window shown (splash, all eight windows created and every
# model loaded first), and last window gone to process end, against a bare Qt
# program that shows one empty window, measured in turn in the same run.
# Prints the median of each over the runs and the ratio to the floor.
#   bench/startup_bench.sh [build folder] [runs]
# Without DISPLAY it starts its own Xvfb.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" "$0" "$build" "$runs"
fi

# One timed launch: prints "<ms to shown> <ms from vanished to exit>".
timed() {
  local start end out shown vanished
  start=$(date +%s%N)
  out=$(TRANSMISSION_TIMING=1 "$@")
  end=$(date +%s%N)
  shown=$(sed -n 's/^shown //p' <<<"$out")
  vanished=$(sed -n 's/^vanished //p' <<<"$out")
  if [ -z "$shown" ] || [ -z "$vanished" ]; then
    echo "no timing from $1" >&2
    exit 1
  fi
  echo "$(( (shown - start) / 1000 )) $(( (end - vanished) / 1000 ))"
}

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

cd "$build" # the program reads ModeliAnimation/ from here
program=() floor=()
timed app/transmission >/dev/null # warm the file cache for both
timed bench/bare_window >/dev/null
for ((i = 0; i < runs; i++)); do
  program+=("$(timed app/transmission)")
  floor+=("$(timed bench/bare_window)")
done

show_program=$(printf '%s\n' "${program[@]}" | cut -d' ' -f1 | median)
exit_program=$(printf '%s\n' "${program[@]}" | cut -d' ' -f2 | median)
show_floor=$(printf '%s\n' "${floor[@]}" | cut -d' ' -f1 | median)
exit_floor=$(printf '%s\n' "${floor[@]}" | cut -d' ' -f2 | median)
awk -v sp="$show_program" -v sf="$show_floor" -v ep="$exit_program" -v ef="$exit_floor" -v n="$runs" 'BEGIN {
  printf "median of %d runs          program   bare window   ratio\n", n
  printf "launch to window shown    %7.3f s   %7.3f s   %5.2f\n", sp / 1e6, sf / 1e6, sp / sf
  printf "window gone to exit       %7.3f s   %7.3f s   %5.2f\n", ep / 1e6, ef / 1e6, ep / ef
}'
