#!/bin/sh
# Times the whole 16-bit road beside the 8-bit road on the same 6000 x 4000 colour Sun: open a
# TIFF, turn it 30 degrees bilinearly, cut a 2048 x 2048 output and save it as TIFF, with
# `varno create`. Five runs of each, alternating; prints the medians, their ratio (target
# <= 2) and the peak memory of the 16-bit road beside the picture's size in memory (24
# megapixels at 8 bytes; target <= 4).
# Usage: tests/bench/deep_road_bench.sh [BUILD_DIR] [WORK_DIR]
set -eu
build=$(cd "${1:-build}" && pwd)
work=${2:-$(mktemp -d)}
varno="$build/bin/varno"
peak="$build/tests/bench/peak_memory"
width=6000
height=4000

mkdir -p "$work"
cd "$work"
for depth in 8 16; do
    if [ ! -f "sun$depth/.complete" ]; then
        rm -rf "sun$depth"
        "$build/tests/bench/make_synthetic_suns" "sun$depth" 1 "$width" "$height" "tif$depth"
        touch "sun$depth/.complete"
    fi
done

# One run: seconds and peak RSS in kB, read from peak_memory's report.
run() {
    rm -rf "out$1"
    "$peak" "$varno" create -q "sun$1"/*.tif -o "out$1/out.tif" --rotate 30 --sampler bl \
        --size 2048x2048 2>&1 >/dev/null |
        sed -n 's/^peak_memory: \([0-9.]*\) s, peak RSS \([0-9]*\) kB$/\1 \2/p'
}

times8=""
times16=""
rss16=0
for attempt in 1 2 3 4 5; do
    set -- $(run 8)
    times8="$times8 $1"
    set -- $(run 16)
    times16="$times16 $1"
    rss16=$2
done
median() { echo "$@" | tr ' ' '\n' | sed '/^$/d' | sort -n | sed -n 3p; }
m8=$(median $times8)
m16=$(median $times16)
picture_mb=$(echo "scale=1; $width * $height * 8 / 1048576" | bc)
echo "8-bit road:  runs$times8 s, median $m8 s"
echo "16-bit road: runs$times16 s, median $m16 s"
echo "16-bit / 8-bit:                     $(echo "scale=3; $m16 / $m8" | bc)   (target <= 2)"
echo "peak RSS of the 16-bit road:        $((rss16 / 1024)) MB"
echo "peak RSS / picture in memory ($picture_mb MB): $(echo "scale=3; $rss16 / 1024 / $picture_mb" | bc)   (target <= 4)"
