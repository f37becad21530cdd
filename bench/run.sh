#!/usr/bin/env bash
# Times the whole `kalvento-cli due` process at 1,000, 10,000 and 65,535 alerts (hyperfine, median
# of the runs), its peak memory (GNU time), and runs the in-process benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
runs="${RUNS:-40}"
for n in 1000 10000 65535; do
    "$bin/kalvento-generate" "$n" "$work/alerts$n.dat" 1 2026-12-24
    cmd="$bin/kalvento-cli due --data $work/alerts$n.dat --now 2026-12-24T09:00"
    echo "== $n alerts: $($cmd | wc -l) lines printed"
    hyperfine -N --warmup 5 --runs "$runs" --output=null --export-json "$work/times.json" "$cmd" >/dev/null
    python3 - "$work/times.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
ms = lambda s: s * 1000
print("median %.1f ms (min %.1f, max %.1f, %d runs)" % (ms(r["median"]), ms(r["min"]), ms(r["max"]), len(r["times"])))
PY
    /usr/bin/time -f "peak memory: %M KiB" $cmd >/dev/null
done
"$bin/bench_core" -minimumvalue 5 2>&1 | grep -E 'RESULT|msecs|rows|due events' || true
