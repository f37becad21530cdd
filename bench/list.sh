#!/usr/bin/env bash
# Times the whole `kalvento-cli list` and `list --json` processes at 1,000, 10,000 and 65,535 alerts against
# `due` on the same file, in one hyperfine run so that the ratio is of one moment (median of the runs), and
# their peak memory (GNU time). The goal: list within 2 times due, peak within 30 MiB.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
runs="${RUNS:-30}"
for n in 1000 10000 65535; do
    "$bin/kalvento-generate" "$n" "$work/alerts$n.dat" 1 2026-12-24
    common="--data $work/alerts$n.dat --now 2026-12-24T09:00"
    due="$bin/kalvento-cli due $common"
    list="$bin/kalvento-cli list $common"
    json="$bin/kalvento-cli list --json $common"
    echo "== $n alerts: $($list | wc -l) lines listed, $($due | wc -l) due"
    hyperfine -N --warmup 5 --runs "$runs" --output=null --export-json "$work/times.json" \
        -n due "$due" -n list "$list" -n "list --json" "$json" >/dev/null
    python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
due = results[0]["median"]
for r in results:
    print("  %-12s median %7.1f ms (min %.1f, max %.1f)  %.2f x due"
          % (r["command"], r["median"] * 1e3, r["min"] * 1e3, r["max"] * 1e3, r["median"] / due))
PY
    for name in due list json; do
        cmd="${!name}"
        /usr/bin/time -f "  peak memory, ${name}: %M KiB" $cmd >/dev/null
    done
done
