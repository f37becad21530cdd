#!/usr/bin/env bash
# The edit window at 1,000 and 65,535 alerts under the offscreen platform: the whole process that loads the
# file and opens the window (sort, show, first paint) against one that shows a plain QTableView over the same
# rows, in one hyperfine run (median), and their peak memory (GNU time); then the in-process figures of
# bench_edit: the opening against the plain view, and what one Del, Insert and change cost.
# The goal: opening within 2 times the plain view, peak within 64 MiB, each edit a few milliseconds.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh
export QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR"
runs="${RUNS:-30}"
for n in 1000 65535; do
    "$bin/kalvento-generate" "$n" "$work/alerts$n.dat" 1 2026-12-24
    edit="$bin/bench_edit --open edit $work/alerts$n.dat"
    table="$bin/bench_edit --open table $work/alerts$n.dat"
    echo "== $n alerts"
    hyperfine -N --warmup 3 --runs "$runs" --output=null --export-json "$work/times.json" \
        -n "plain QTableView" "$table" -n "edit window" "$edit" >/dev/null
    python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
floor = results[0]["median"]
for r in results:
    print("  %-16s median %7.1f ms (min %.1f, max %.1f)  %.2f x the plain view"
          % (r["command"], r["median"] * 1e3, r["min"] * 1e3, r["max"] * 1e3, r["median"] / floor))
PY
    /usr/bin/time -o "$work/peak" -f "  peak memory, plain QTableView: %M KiB" $table >/dev/null 2>&1
    cat "$work/peak"
    /usr/bin/time -o "$work/peak" -f "  peak memory, edit window: %M KiB" $edit >/dev/null 2>&1
    cat "$work/peak"
done
"$bin/bench_edit" 2>&1 | grep -E 'QINFO|RESULT|msecs' || true
