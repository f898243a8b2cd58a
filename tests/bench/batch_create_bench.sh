#!/bin/sh
# Times `varno create` over a session of 40 synthetic 2048 x 2048 colour Suns with default
# options: --jobs 1, --jobs 2, and one picture on its own, each the fastest of three runs;
# prints the throughputs, the ratios the tool is held to and the peak memory of each run.
# Usage: tests/bench/batch_create_bench.sh [BUILD_DIR] [WORK_DIR]
set -eu
build=$(cd "${1:-build}" && pwd)
work=${2:-$(mktemp -d)}
count=40
size=2048
varno="$build/bin/varno"
peak="$build/tests/bench/peak_memory"

mkdir -p "$work"
cd "$work"
rm -rf out1 out2 one
if [ ! -f suns/.complete ]; then
    rm -rf suns
    "$build/tests/bench/make_synthetic_suns" suns "$count" "$size"
    touch suns/.complete
fi

# One run: seconds and peak RSS in kB, read from peak_memory's report.
run() {
    "$peak" "$@" 2>&1 >/dev/null | sed -n 's/^peak_memory: \([0-9.]*\) s, peak RSS \([0-9]*\) kB$/\1 \2/p'
}

# The single picture three times, its fastest time taken as t.
single=""
for attempt in 1 2 3; do
    rm -rf one
    set -- $(run "$varno" create -q --jobs 1 suns/sun_2024-05-03_08-00-00.bmp -o one)
    if [ -z "$single" ] || [ "$(echo "$1 < $single" | bc)" = 1 ]; then single=$1; single_rss=$2; fi
done
# Each batch three times, alternating, its fastest time taken: a run lasts about a second, so
# one pause of the machine would otherwise decide the ratio.
jobs1=""
jobs2=""
for attempt in 1 2 3; do
    rm -rf out1 out2
    set -- $(run "$varno" create -q --jobs 1 suns/*.bmp -o out1)
    if [ -z "$jobs1" ] || [ "$(echo "$1 < $jobs1" | bc)" = 1 ]; then jobs1=$1; jobs1_rss=$2; fi
    set -- $(run "$varno" create -q --jobs 2 suns/*.bmp -o out2)
    if [ -z "$jobs2" ] || [ "$(echo "$1 < $jobs2" | bc)" = 1 ]; then jobs2=$1; jobs2_rss=$2; fi
done

cmp_failures=0
for f in out1/*.bmp; do cmp -s "$f" "out2/$(basename "$f")" || cmp_failures=$((cmp_failures + 1)); done

picture_mb=$(echo "scale=1; $size * $size * 4 / 1048576" | bc)
echo "pictures: $count synthetic colour Suns of $size x $size ($picture_mb MB in memory each)"
echo "one picture alone:   t = $single s, peak RSS $((single_rss / 1024)) MB"
echo "--jobs 1:            $jobs1 s, $(echo "scale=2; $count / $jobs1" | bc) pictures/s, peak RSS $((jobs1_rss / 1024)) MB"
echo "--jobs 2:            $jobs2 s, $(echo "scale=2; $count / $jobs2" | bc) pictures/s, peak RSS $((jobs2_rss / 1024)) MB"
echo "throughput --jobs 2 / --jobs 1:         $(echo "scale=3; $jobs1 / $jobs2" | bc)   (target >= 1.8)"
echo "throughput --jobs 1 x t:                $(echo "scale=3; $count * $single / $jobs1" | bc)   (target >= 1 / 1.3 = 0.769)"
echo "peak RSS --jobs 2 / (3 x picture + 50 MB): $(echo "scale=3; $jobs2_rss / 1024 / (3 * $picture_mb + 50)" | bc)   (target <= 1)"
echo "outputs of --jobs 1 and --jobs 2 that differ: $cmp_failures"
