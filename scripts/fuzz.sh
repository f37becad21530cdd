#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) and runs each for FUZZ_SECONDS (default 60) on
# its corpus; prints per target the executions and the coverage reached. Fails when a target finds a
# crash, hang, leak or undefined behaviour; the input is kept in the build folder's artifacts/.
#   scripts/fuzz.sh [TARGET...]        targets: datafile phrasefile datetext csvexport reviewtext settings versionlist
#                                      helpfile (only by name: libchm itself fails on damaged help files within
#                                      seconds, which is why help is shown by a process of its own)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
SECONDS_EACH="${FUZZ_SECONDS:-60}"
targets=(datafile phrasefile datetext csvexport reviewtext settings versionlist)
if [ $# -gt 0 ]; then targets=("$@"); fi

cmake -S fuzz -B "$BUILD_DIR" -G Ninja -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++}" >/dev/null
cmake --build "$BUILD_DIR" >/dev/null

# The same day boundaries on every machine; findings end the run with a stack.
export TZ="${TZ:-Europe/Amsterdam}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

mkdir -p "$BUILD_DIR/artifacts" "$BUILD_DIR/logs"
status=0
printf '%-12s %8s %12s %10s %8s %8s %s\n' target seconds executions exec/s cov ft corpus
for t in "${targets[@]}"; do
    exe="$BUILD_DIR/fuzz_$t"
    [ -x "$exe" ] || { echo "no fuzz target $t" >&2; exit 2; }
    work="$BUILD_DIR/corpus/$t"
    mkdir -p "$work"
    opts=(-max_total_time="$SECONDS_EACH" -print_final_stats=1 -timeout=20 -rss_limit_mb=2048
        -artifact_prefix="$BUILD_DIR/artifacts/$t-")
    [ -f "fuzz/dict/$t.dict" ] && opts+=(-dict="fuzz/dict/$t.dict")
    # A data file of some twenty records; the other inputs are short texts.
    case "$t" in
        datafile) opts+=(-max_len=8192) ;;
        phrasefile | settings) opts+=(-max_len=4096) ;;
        # A whole help file: the built ones are some 30 KB.
        helpfile) opts+=(-max_len=65536) ;;
    esac
    log="$BUILD_DIR/logs/$t.log"
    # New inputs go to the build folder; the seeds in fuzz/corpus stay as they are.
    started=$(date +%s)
    if "$exe" "${opts[@]}" "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
        result=""
    else
        result="FAILED"
        status=1
    fi
    took=$(($(date +%s) - started))
    done_line=$(grep -E '^#[0-9]+[[:space:]]+(DONE|INITED)' "$log" | tail -n 1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
    corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9A-Za-z]*\).*/\1/p' <<<"$done_line")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    printf '%-12s %8s %12s %10s %8s %8s %s %s\n' "$t" "$took" "${runs:-?}" "${rate:-?}" "${cov:-?}" \
        "${ft:-?}" "${corp:-?}" "$result"
    if [ -n "$result" ]; then
        grep -E -A 30 '^(==[0-9]+==ERROR|.*runtime error|fuzz check failed|ALARM|==[0-9]+== ERROR)' "$log" | head -n 40 >&2 || tail -n 40 "$log" >&2
        echo "(log: $log)" >&2
    fi
done
exit $status
