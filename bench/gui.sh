#!/usr/bin/env bash
# Times the whole `kalvento --quit-after-paint` process, from start to the painted alert box, at
# 1,000 and 65,535 alerts under the offscreen platform (hyperfine median), and its peak memory; then the ratio from
# paired rounds (bench/paired.py). The goal: within 1.3 times the bare window at 1,000 alerts.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh

# A program folder of its own, so that the help files are found (no message box to answer),
# with the modules beside it as in the build and an installation.
mkdir -p "$work/program" "$work/lib/kalvento"
cp "$bin/kalvento" "$bin/KalventoE.trn" "$bin/fanfare.wav" "$work/program/"
cp "$BUILD_DIR"/lib/kalvento/*.so "$work/lib/kalvento/"
for f in Kalvento_e.chm Kalvento_n.chm; do
    if [ -f "$bin/$f" ]; then cp "$bin/$f" "$work/program/"; else : >"$work/program/$f"; fi
done

export QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_CONFIG_HOME/Kalvento" "$XDG_DATA_HOME/Kalvento"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No update check and no sound: the timing is of the start and the alerts.
printf '[Defaults]\nAutoUpdate=0\nSound%%20On=0\nFileName=KalventoE.dat\n' >"$XDG_CONFIG_HOME/Kalvento/Kalvento.ini"
cp "$bin/KalventoE.trn" "$XDG_DATA_HOME/Kalvento/"

# Prints the median; with a second argument, also its ratio to that median (in ms).
median() {
    python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results'][0]; m=r['median']*1e3; print('  median %.1f ms (min %.1f, max %.1f)' % (m, r['min']*1e3, r['max']*1e3) + (', %.2f times the bare window' % (m / float(sys.argv[2])) if len(sys.argv) > 2 else ''))" "$@"
}
medianMs() {
    python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['results'][0]['median']*1e3)" "$1"
}

# The machine's own pace at this moment: a bare Qt window that ends after its first paint.
echo "== bare Qt window"
hyperfine -N --warmup 3 --runs 30 --export-json "$work/h.json" "$bin/bench_bare_window" >/dev/null
median "$work/h.json"
bare="$(medianMs "$work/h.json")"

for n in 1000 65535; do
    "$bin/kalvento-generate" "$n" "$XDG_DATA_HOME/Kalvento/KalventoE.dat" 1 "$(date +%F)"
    cmd="$work/program/kalvento --quit-after-paint"
    echo "== kalvento, $n alerts"
    hyperfine -N --warmup 3 --runs 30 --export-json "$work/h.json" "$cmd" >/dev/null
    median "$work/h.json" "$bare"
    /usr/bin/time -f "  peak memory: %M KiB" $cmd
done

# The ratio again from paired rounds (bare window, then kalvento, in turn), steadier on a noisy machine.
for n in 1000 65535; do
    "$bin/kalvento-generate" "$n" "$XDG_DATA_HOME/Kalvento/KalventoE.dat" 1 "$(date +%F)"
    echo "== paired rounds, $n alerts"
    python3 bench/paired.py "${ROUNDS:-60}" "$bin/bench_bare_window" "$work/program/kalvento --quit-after-paint"
done
