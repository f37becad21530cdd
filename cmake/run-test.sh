#!/bin/sh
# Runs one test program in a private folder made for this run alone and removed afterwards: TMPDIR,
# XDG_RUNTIME_DIR (mode 0700), XDG_CONFIG_HOME, XDG_DATA_HOME and HOME all point into it, so that no test
# sees the user's files, another test's files or a Kalvento that runs beside it.
# KALVENTO_TEST_SHARED_TMPDIR names the temporary folder all users share, for tests that act as another user.
shared="${TMPDIR:-/tmp}"
root=$(mktemp -d "$shared/kalvento-test-XXXXXX") || exit 1
cleanup() {
    # A test that failed halfway may leave a folder that even its owner may not write.
    chmod -R u+rwx "$root" 2>/dev/null
    rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
for folder in tmp runtime config data home; do
    mkdir -m 0700 "$root/$folder" || exit 1
done
# The cache and state folders follow HOME.
unset XDG_CACHE_HOME XDG_STATE_HOME
# Nothing reaches the user's desktop session: a test that needs a bus starts its own.
unset DBUS_SESSION_BUS_ADDRESS
TMPDIR="$root/tmp" XDG_RUNTIME_DIR="$root/runtime" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
    HOME="$root/home" KALVENTO_TEST_SHARED_TMPDIR="$shared" "$@"
