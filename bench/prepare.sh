# Sourced by the benchmarks, from the repository's top: a Release build in $BUILD_DIR (build-bench unless set;
# SKIP_BUILD=1 takes it as it is), $bin the absolute path of its programs, and $work a folder removed at the end.
BUILD_DIR="${BUILD_DIR:-build-bench}"
if [ "${SKIP_BUILD:-0}" != 1 ]; then
    BUILD_DIR="$BUILD_DIR" BUILD_TYPE=Release scripts/build.sh
fi
bin="$(cd "$BUILD_DIR/bin" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
