#!/usr/bin/env bash
# Start-up and shortcut timings, whole process, on the platform of the session it runs in:
#   scripts/session bench/shown.sh build/bench            X11 (Xvfb)
#   scripts/session --wayland bench/shown.sh build/bench  KWin Wayland with its portals
# or both in one run: bench/shown.sh --both build/bench. Use a Release build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--both" ]; then
    shift
    "$root/scripts/session" "$0" "$@"
    "$root/scripts/session" --wayland "$0" "$@"
    exit
fi
build=$(cd "${1:-build/bench}" && pwd)
rounds="${QUILLMINT_BENCH_ROUNDS:-20}"
export XDG_DATA_HOME=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d)
"$build/bench/bench_seedaccounts" 200 >/dev/null
"$build/bench/bench_shown" start "$rounds" "empty Qt window" "$build/bench/bench_emptywindow" \
    "quillmint, 200 accounts" "$build/quillmint"
"$build/bench/bench_shown" shortcut "$rounds" "$build/quillmint"
