#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine with apt-get, checks what a user gets (menu entry,
# AppStream data, manual pages, icons, help, both programs running from /usr), and removes it again.
# Needs root (or sudo). Release step; CI runs it too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

build_dir="${BUILD_DIR:-build-package}"
BUILD_DIR="$build_dir" BUILD_TYPE=Release \
    CMAKE_ARGS="-DKALVENTO_BUILD_TESTS=OFF -DKALVENTO_BUILD_BENCH=OFF ${CMAKE_ARGS:-}" scripts/build.sh
rm -f "$build_dir"/kalvento_*.deb
(cd "$build_dir" && cpack >/dev/null)
deb="$(ls "$build_dir"/kalvento_*.deb)"
echo "== package: $deb"
dpkg-deb --info "$deb" | sed -n 's/^ *\(Depends\|Recommends\|Version\|Architecture\):/  \1:/p'

fail() { echo "test-package: $*" >&2; exit 1; }
work="$(mktemp -d)"
cleanup() {
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q kalvento >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -q --no-install-recommends "$(realpath "$deb")" >/dev/null

echo "== installed files"
for f in /usr/bin/kalvento /usr/bin/kalvento-cli \
    /usr/lib/kalvento/libkalvento_sound.so /usr/lib/kalvento/libkalvento_print.so /usr/lib/kalvento/kalvento-help \
    /usr/share/kalvento/KalventoE.dat /usr/share/kalvento/KalventoN.dat \
    /usr/share/kalvento/KalventoE.trn /usr/share/kalvento/KalventoN.trn /usr/share/kalvento/fanfare.wav \
    /usr/share/kalvento/Kalvento_e.chm /usr/share/kalvento/Kalvento_n.chm \
    /usr/share/applications/example.kalvento.Kalvento.desktop \
    /usr/share/metainfo/example.kalvento.Kalvento.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/kalvento.svg /usr/share/icons/hicolor/48x48/apps/kalvento.png \
    /usr/share/man/man1/kalvento.1.gz /usr/share/man/man1/kalvento-cli.1.gz; do
    [ -f "$f" ] || fail "missing $f"
done
echo "  all there"
desktop-file-validate /usr/share/applications/example.kalvento.Kalvento.desktop
appstreamcli validate --no-net /usr/share/metainfo/example.kalvento.Kalvento.metainfo.xml >/dev/null
man -l /usr/share/man/man1/kalvento-cli.1.gz >/dev/null 2>&1 || zcat /usr/share/man/man1/kalvento-cli.1.gz | groff -man -ww -z

echo "== running the installed programs"
version="$(kalvento-cli --version)"
echo "  $version"
[ "$version" = "kalvento-cli version 2.21c" ] || fail "kalvento-cli --version says: $version"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/runtime" LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
# The window: a help file that cannot be found would stop it at a message box, so ending on its own shows
# that the installed program found its help (and seeds its new data folder from /usr/share/kalvento).
QT_QPA_PLATFORM=offscreen timeout 60 kalvento --quit-after-paint >/dev/null 2>&1 \
    || fail "kalvento did not start and paint its window"
[ -f "$XDG_DATA_HOME/Kalvento/KalventoE.dat" ] || fail "the new data folder was not seeded"
kalvento-cli due >/dev/null || fail "kalvento-cli due failed"
echo "  kalvento painted its window; kalvento-cli due answered"

echo "== removing"
$SUDO apt-get remove -y -q kalvento >/dev/null
[ ! -e /usr/bin/kalvento ] && [ ! -e /usr/share/kalvento ] && [ ! -e /usr/lib/kalvento ] \
    || fail "files left after removal"
echo "  removed cleanly"
