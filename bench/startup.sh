#!/usr/bin/env bash
# Start-up cost of the application against an empty Qt Widgets program, measured in the same run:
# time from start until the window is on screen, and peak memory. The floor, a program that only
# reads the keys and shows one code with the libraries the application must use, says how much of
# the difference those libraries take. Run inside the test session with a
# Release build:  scripts/session bench/startup.sh build/bench
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
export XDG_DATA_HOME=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d)
"$build/bench/bench_seedaccounts" 200

# Starts a program, waits until its window titled Quillmint is mapped, then ends it: the time to the
# window on screen. Memory is read a second later, once the window is drawn and the keys are read.
driver="$build/bench/bench_untilshown"

hyperfine --warmup 3 --runs 20 --export-markdown /dev/stdout \
    -n "empty Qt window" "$driver $build/bench/bench_emptywindow" \
    -n "floor: keyring, one code" "$driver $build/bench/bench_floor" \
    -n "quillmint, 200 accounts" "$driver $build/quillmint"

# Hyperfine runs each program's rounds one after the other, so on a machine whose speed drifts (a
# shared virtual machine) the ratio drifts with it. Taken in turn, round after round, all three meet
# the same conditions; the order rotates so that none always follows the same program. Each round's
# own ratio to the empty window (paired) cancels the drift between rounds: its median, with the
# quartiles for the spread, is the figure to hold against the goal.
interleaved() {
    local -a names=("empty window" "floor" "quillmint")
    local -a programs=("$build/bench/bench_emptywindow" "$build/bench/bench_floor" "$build/quillmint")
    local rounds=40 log="$XDG_CONFIG_HOME/rounds"
    : >"$log"
    for round in $(seq "$rounds"); do
        for turn in 0 1 2; do
            local i=$(((round + turn) % 3))
            local start=$(date +%s%N)
            "$driver" "${programs[$i]}" 2>/dev/null
            echo "$round $i $((($(date +%s%N) - start) / 1000))" >>"$log"
        done
    done
    echo "interleaved, $rounds rounds:"
    for i in 0 1 2; do
        local median=$(awk -v i=$i '$2 == i {print $3}' "$log" | sort -n | awk '{t[NR] = $1} END {print t[int((NR + 1) / 2)]}')
        local ratios=$(awk -v i=$i '$2 == 0 {empty[$1] = $3} $2 == i {mine[$1] = $3}
            END {for (r in mine) printf "%.4f\n", mine[r] / empty[r]}' "$log" | sort -n |
            awk '{t[NR] = $1} END {printf "%.2f× (quartiles %.2f–%.2f)", t[int((NR + 1) / 2)], t[int((NR + 3) / 4)], t[int((3 * NR + 3) / 4)]}')
        printf '  %s: median %.1f ms; paired ratio %s\n' "${names[$i]}" "$(echo "$median / 1000" | bc -l)" "$ratios"
    done
}
interleaved

peak() {
    local total=0
    for _ in 1 2 3 4 5; do
        "$driver" --settle 1000 /usr/bin/time -f %M -o "$XDG_CONFIG_HOME/rss" "$@"
        total=$((total + $(tail -n 1 "$XDG_CONFIG_HOME/rss")))
    done
    echo $((total / 5))
}
empty=$(peak "$build/bench/bench_emptywindow")
floor=$(peak "$build/bench/bench_floor")
app=$(peak "$build/quillmint")
echo "peak memory (KiB, mean of 5): empty window $empty, floor $floor ($(echo "scale=2; $floor / $empty" | bc)×)," \
    "quillmint $app ($(echo "scale=2; $app / $empty" | bc)×)"
