#!/usr/bin/env bash
# Times the whole `kalvento-cli add` process (a save of the data file, the phrase table, the CSV export and
# their copies) at 1,000, 10,000 and 65,535 alerts against its floor: a program that copies the same bytes
# and flushes each file with fdatasync. Every run adds to a fresh copy of the same generated file. Rounds of
# paired hyperfine runs (-N, warmups, median); the ratio is taken within each round. Then the peak memory of
# add (GNU time) and the window's Ctrl+S at 10,000 alerts (the longest hold-up of its event loop).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build-bench}"
if [ "${SKIP_BUILD:-0}" != 1 ]; then
    BUILD_DIR="$BUILD_DIR" BUILD_TYPE=Release scripts/build.sh
fi
bin="$(cd "$BUILD_DIR/bin" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work/home" TMPDIR="$work"
export XDG_RUNTIME_DIR="$work/runtime" LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
runs="${RUNS:-15}"
rounds="${ROUNDS:-3}"

for n in ${SIZES:-1000 10000 65535}; do
    src="$work/src$n.dat"
    # One alert less than asked, so that the 65,535th is the one added.
    "$bin/kalvento-generate" "$((n - 1))" "$src" 1 2026-12-24
    folder="$work/add$n"
    mkdir -p "$folder"
    printf '#!/bin/sh\nrm -f %s/*\ncp %s %s/KalventoE.dat\n' "$folder" "$src" "$folder" >"$work/prepare$n"
    add="$bin/kalvento-cli add --data $folder/KalventoE.dat --now 2026-12-24T09:00 --date 12/24/2026 --when EY --message added"
    # What one add leaves: the files of the floor.
    sh "$work/prepare$n" && $add
    kept="$work/kept$n"
    mkdir -p "$kept" "$work/floor$n"
    cp "$folder"/* "$kept/"
    # The files the save writes, and the copies it keeps as they would be written.
    pairs=""
    for f in KalventoE.dat KalventoE.trn KalventoE.csv KalventoE!.dat KalventoE!.trn; do
        [ -f "$kept/$f" ] && pairs="$pairs $kept/$f $work/floor$n/$f"
    done
    floor="$bin/bench_copy_floor$pairs"
    echo "== add at $n alerts: .dat $(stat -c %s "$kept/KalventoE.dat") B, .csv $(stat -c %s "$kept/KalventoE.csv") B"
    for r in $(seq "$rounds"); do
        hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/h.json" \
            --prepare "sh $work/prepare$n" "$add" --prepare "rm -f $work/floor$n/KalventoE.dat" "$floor" >/dev/null
        python3 - "$work/h.json" "$r" <<'PY'
import json, sys
a, f = json.load(open(sys.argv[1]))["results"]
print("  round %s: add median %.1f ms (min %.1f), floor median %.1f ms (min %.1f), ratio %.2f"
      % (sys.argv[2], a["median"] * 1e3, a["min"] * 1e3, f["median"] * 1e3, f["min"] * 1e3, a["median"] / f["median"]))
PY
    done
    sh "$work/prepare$n"
    { /usr/bin/time -f "  add peak memory: %M KiB" $add >/dev/null; } 2>&1
done

if [ -x "$bin/bench_save" ]; then
    echo "== window"
    "$bin/bench_save" 10000 "${SAVES:-15}"
    "$bin/bench_save" 10000 "${SAVES:-15}" nodue
fi
