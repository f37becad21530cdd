#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build-test}" BUILD_TYPE="${BUILD_TYPE:-Debug}" \
    CMAKE_ARGS="-DKALVENTO_WERROR=ON ${CMAKE_ARGS:-}" scripts/build.sh
ctest --test-dir "${BUILD_DIR:-build-test}" --output-on-failure --parallel "$(nproc)"
# A few seconds of every fuzz target (clang, libFuzzer): the seeds and the inputs of former findings.
FUZZ_SECONDS="${FUZZ_SECONDS:-3}" scripts/fuzz.sh
