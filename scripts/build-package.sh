#!/usr/bin/env bash
# Builds the Debian packages kalvento and kalvento-sound in build-package/ (BUILD_DIR): a Release build with
# Debian's hardening flags from dpkg-buildflags, without tests and benchmarks, and without the program's own
# updater (the package manager updates a packaged Kalvento). CMAKE_ARGS adds configure options.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${BUILD_DIR:-build-package}"
# PIE, FORTIFY_SOURCE, the strong stack protector, format checks, RELRO and BIND_NOW.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cxxflags="$(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

# The flags are set on every run, not only on the first configure of the folder. The Release flags keep only
# NDEBUG, so that the optimisation is the one dpkg-buildflags gives.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
    -DKALVENTO_BUILD_TESTS=OFF -DKALVENTO_BUILD_BENCH=OFF -DKALVENTO_SELF_UPDATE=OFF \
    ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" --parallel
rm -f "$build_dir"/*.deb
(cd "$build_dir" && cpack >/dev/null)
ls "$build_dir"/*.deb
