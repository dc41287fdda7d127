#!/usr/bin/env bash
# The quick command line against what a script would call instead, whole process, measured in the
# same run: `quillmint totp KEY` against `oathtool --totp -b KEY` (goal: within 3×), and
# `quillmint code QUERY` against `secret-tool lookup` of the keyring item that holds the keys, in the
# session's real gnome-keyring (goal: within 1.5×). Run inside the test session with a Release build:
#   scripts/session bench/cli.sh build/bench
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
export XDG_DATA_HOME=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d)
"$build/bench/bench_seedaccounts" 200
quillmint="$build/quillmint"
key=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ
lookup="secret-tool lookup service com.ferrowick.quillmint account secrets"
# The store's own results first: a benchmark of a command that fails measures nothing.
"$quillmint" totp "$key" >/dev/null
"$quillmint" code "Site 117" >/dev/null
$lookup >/dev/null

# Each pair in rounds, the baseline and the command taken in turn by hyperfine: on a machine whose
# speed drifts (a shared virtual machine) a round's own ratio cancels the drift between rounds. The
# median of the rounds' ratios, with the lowest and highest, is the figure to hold against the goal.
rounds=7
results=$XDG_CONFIG_HOME/results
mkdir -p "$results"
pair() {
    local id=$1 name=$2 baseline=$3 command=$4
    for round in $(seq "$rounds"); do
        hyperfine -N --warmup 3 --runs 30 --style none --export-json "$results/$id.$round.json" \
            -n baseline "$baseline" -n quillmint "$command" >/dev/null 2>"$results/$id.$round.log"
    done
    python3 - "$id" "$name" "$results" "$rounds" <<'PY'
import json, statistics, sys
id, name, folder, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
ratios, base, mine = [], [], []
for r in range(1, rounds + 1):
    runs = {x["command"]: x for x in json.load(open(f"{folder}/{id}.{r}.json"))["results"]}
    base.append(runs["baseline"]["median"]); mine.append(runs["quillmint"]["median"])
    ratios.append(mine[-1] / base[-1])
print(f"{name}: baseline median {statistics.median(base) * 1000:.2f} ms, quillmint median "
      f"{statistics.median(mine) * 1000:.2f} ms; ratio median {statistics.median(ratios):.2f}× "
      f"(rounds {min(ratios):.2f}–{max(ratios):.2f}×)")
PY
}
pair totp "totp (goal 3× oathtool)" "oathtool --totp -b $key" "$quillmint totp $key"
pair code "code (goal 1.5× secret-tool lookup)" "$lookup" "$quillmint code 'Site 117'"
