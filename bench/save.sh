#!/usr/bin/env bash
# Times the whole `kalvento-cli add` process (a save of the data file, the phrase table, the CSV export and
# their copies) at 1,000, 10,000 and 65,535 alerts against its floor: a program that copies the same bytes
# and flushes each file with fdatasync. Every run adds to a fresh copy of the same generated file. Rounds of
# hyperfine runs of both (-N, warmups, median); the ratio is taken within each round, then its median over the
# rounds. Then the peak memory of add (GNU time) and the window's Ctrl+S at 10,000 alerts (the longest hold-up
# of its event loop).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work/home" TMPDIR="$work"
export XDG_RUNTIME_DIR="$work/runtime" LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
runs="${RUNS:-10}"
rounds="${ROUNDS:-5}"

for n in ${SIZES:-1000 10000 65535}; do
    src="$work/src$n.dat"
    # One alert less than asked, so that the 65,535th is the one added.
    "$bin/kalvento-generate" "$((n - 1))" "$src" 1 2026-12-24
    folder="$work/add$n"
    mkdir -p "$folder"
    printf '#!/bin/sh\nrm -f %s/*\ncp %s %s/KalventoE.dat\n' "$folder" "$src" "$folder" >"$work/prepare$n"
    add="$bin/kalvento-cli add --data $folder/KalventoE.dat --now 2026-12-24T09:00"
    add="$add --date 12/24/2026 --when EY --message added"
    # What one add leaves: the files of the floor.
    sh "$work/prepare$n" && $add
    kept="$work/kept$n"
    mkdir -p "$kept" "$work/floor$n"
    cp "$folder"/* "$kept/"
    # The floor: the files the save writes and the copies it keeps, each written and flushed; the written
    # files alone are the stricter floor (the save keeps its copies as hard links).
    pairs=""
    for f in KalventoE.dat KalventoE.trn KalventoE.csv; do
        pairs="$pairs $kept/$f $work/floor$n/$f"
    done
    strict="$bin/bench_copy_floor$pairs"
    for f in KalventoE!.dat KalventoE!.trn; do
        [ -f "$kept/$f" ] && pairs="$pairs $kept/$f $work/floor$n/$f"
    done
    floor="$bin/bench_copy_floor$pairs"
    echo "== add at $n alerts: .dat $(stat -c %s "$kept/KalventoE.dat") B, .csv $(stat -c %s "$kept/KalventoE.csv") B"
    : >"$work/rounds$n"
    for r in $(seq "$rounds"); do
        hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/h.json" --prepare "sh $work/prepare$n" "$add" \
            --prepare "rm -f $work/floor$n/KalventoE.dat" "$floor" --prepare "rm -f $work/floor$n/KalventoE.dat" \
            "$strict" >/dev/null 2>&1
        python3 - "$work/h.json" "$r" "$work/rounds$n" <<'PY'
import json, sys
a, f, s = json.load(open(sys.argv[1]))["results"]
print("  round %s: add %.1f ms, floor %.1f ms, written files alone %.1f ms: ratio %.2f (%.2f)"
      % (sys.argv[2], a["median"] * 1e3, f["median"] * 1e3, s["median"] * 1e3, a["median"] / f["median"],
         a["median"] / s["median"]))
open(sys.argv[3], "a").write("%f %f %f\n" % (a["median"], f["median"], s["median"]))
PY
    done
    python3 - "$work/rounds$n" <<'PY'
import statistics, sys
rows = [list(map(float, l.split())) for l in open(sys.argv[1])]
m = lambda i: statistics.median(r[i] for r in rows) * 1e3
ratio = lambda i: statistics.median(r[0] / r[i] for r in rows)
print("  median of rounds: add %.1f ms, floor %.1f ms (ratio %.2f), written files alone %.1f ms (ratio %.2f)"
      % (m(0), m(1), ratio(1), m(2), ratio(2)))
PY
    sh "$work/prepare$n"
    { /usr/bin/time -f "  add peak memory: %M KiB" $add >/dev/null; } 2>&1
done

if [ -x "$bin/bench_save" ]; then
    echo "== window"
    "$bin/bench_save" 10000 "${SAVES:-15}"
    "$bin/bench_save" 10000 "${SAVES:-15}" nodue
fi
