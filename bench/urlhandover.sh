#!/usr/bin/env bash
# How long `quillmint URL` takes to hand an address to the running application and end, against the
# same bus call sent by dbus-send and against `quillmint --version`, measured in the same run. The
# hand-over must stay under 50 ms. Run inside the test session with a Release build:
#   scripts/session bench/urlhandover.sh build/bench
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
export XDG_DATA_HOME=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d)
"$build/bench/bench_seedaccounts" 200

"$build/quillmint" >/dev/null 2>&1 &
app=$!
trap 'kill "$app" 2>/dev/null || true' EXIT
# Ready for hand-overs once it owns the bus name.
owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:com.ferrowick.quillmint | grep -q 'boolean true'
}
for _ in $(seq 100); do owned && break; sleep 0.1; done
owned || { echo "the application did not start" >&2; exit 1; }

url='quillmint://copy?account=site'
hyperfine --warmup 3 --runs 30 -N --export-json "$XDG_CONFIG_HOME/runs.json" --export-markdown /dev/stdout \
    -n "quillmint --version" "$build/quillmint --version" \
    -n "dbus-send OpenUrl" "dbus-send --session --print-reply --dest=com.ferrowick.quillmint /com/ferrowick/quillmint com.ferrowick.quillmint.Instance.OpenUrl string:$url" \
    -n "quillmint URL" "$build/quillmint $url"

python3 - "$XDG_CONFIG_HOME/runs.json" <<'CHECK'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
mean = results["quillmint URL"]["mean"] * 1000
print(f"quillmint URL: {mean:.1f} ms on average, limit 50 ms")
sys.exit(0 if mean < 50 else 1)
CHECK
