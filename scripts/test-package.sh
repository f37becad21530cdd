#!/usr/bin/env bash
# Builds the Debian packages, checks them with lintian and the programs with hardening-check, installs them on
# this machine with apt-get, checks what a user gets (menu entry, AppStream data, manual pages, icons, help, both
# programs running from /usr, the sound module only with kalvento-sound), and removes them again.
# Needs root (or sudo). Release step; CI runs it too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

build_dir="${BUILD_DIR:-build-package}"
BUILD_DIR="$build_dir" scripts/build-package.sh >/dev/null
deb="$(ls "$build_dir"/kalvento_*.deb)"
sound_deb="$(ls "$build_dir"/kalvento-sound_*.deb)"
fail() { echo "test-package: $*" >&2; exit 1; }
for p in "$deb" "$sound_deb"; do
    echo "== package: $p ($(stat -c %s "$p") bytes)"
    dpkg-deb --info "$p" | sed -n 's/^ *\(Depends\|Recommends\|Version\|Architecture\|Installed-Size\):/  \1:/p'
done
# The sound module, and only it, brings Qt Multimedia; the program recommends it.
depends="$(dpkg-deb --field "$deb" Depends)"
recommends="$(dpkg-deb --field "$deb" Recommends)"
sound_depends="$(dpkg-deb --field "$sound_deb" Depends)"
[[ "$depends" != *multimedia* ]] || fail "kalvento depends on Qt Multimedia"
[[ "$recommends" == *kalvento-sound* ]] || fail "kalvento does not recommend kalvento-sound"
[[ "$sound_depends" == *"kalvento (= "* ]] || fail "kalvento-sound does not depend on kalvento"
grep -q "kSelfUpdate = false" "$build_dir/generated/product/product/Product.h" \
    || fail "the package is built with the program's own updater"

echo "== lintian"
lintian_rc=0
lintian_out="$(lintian --no-cfg --fail-on error,warning "$deb" "$sound_deb" 2>&1)" || lintian_rc=$?
lintian_out="$(grep -v "running with root privileges" <<<"$lintian_out" || true)"
[ -z "$lintian_out" ] || sed 's/^/  /' <<<"$lintian_out"
[ "$lintian_rc" -eq 0 ] || fail "lintian reports errors or warnings"
echo "  no errors, no warnings"

work="$(mktemp -d)"
cleanup() {
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q kalvento-sound kalvento >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -q --no-install-recommends "$(realpath "$deb")" >/dev/null

echo "== installed files"
for f in /usr/bin/kalvento /usr/bin/kalvento-cli \
    /usr/lib/kalvento/libkalvento_print.so /usr/lib/kalvento/libkalvento_ical.so /usr/lib/kalvento/kalvento-help \
    /usr/share/kalvento/KalventoE.dat /usr/share/kalvento/KalventoN.dat \
    /usr/share/kalvento/KalventoE.trn /usr/share/kalvento/KalventoN.trn /usr/share/kalvento/fanfare.wav \
    /usr/share/kalvento/Kalvento_e.chm /usr/share/kalvento/Kalvento_n.chm \
    /usr/share/applications/example.kalvento.Kalvento.desktop \
    /usr/share/metainfo/example.kalvento.Kalvento.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/kalvento.svg /usr/share/icons/hicolor/48x48/apps/kalvento.png \
    /usr/share/doc/kalvento/copyright /usr/share/doc/kalvento/changelog.gz \
    /usr/share/man/man1/kalvento.1.gz /usr/share/man/man1/kalvento-cli.1.gz \
    /usr/share/bash-completion/completions/kalvento-cli; do
    [ -f "$f" ] || fail "missing $f"
done
[ ! -e /usr/lib/kalvento/libkalvento_sound.so ] || fail "the sound module came without kalvento-sound"
echo "  all there"
desktop-file-validate /usr/share/applications/example.kalvento.Kalvento.desktop
appstreamcli validate --no-net /usr/share/metainfo/example.kalvento.Kalvento.metainfo.xml >/dev/null
man -l /usr/share/man/man1/kalvento-cli.1.gz >/dev/null 2>&1 || zcat /usr/share/man/man1/kalvento-cli.1.gz | groff -man -ww -z

echo "== hardening-check"
# Control flow protection needs CET notes in every object linked in, and Debian 12's C start files carry
# none; its dpkg-buildflags does not ask for it either.
hardening-check --nocfprotection /usr/bin/kalvento /usr/bin/kalvento-cli | sed 's/^/  /'
hardening-check --nocfprotection --quiet /usr/bin/kalvento /usr/bin/kalvento-cli >/dev/null \
    || fail "hardening-check failed"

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
echo "  kalvento painted its window (without the sound module); kalvento-cli due answered"
# libical comes only with the iCalendar module, which the installed command line finds.
if readelf -d /usr/bin/kalvento /usr/bin/kalvento-cli | grep libical >/dev/null; then fail "a program links libical"; fi
kalvento-cli export --ics >"$work/alerts.ics" || fail "kalvento-cli export --ics failed"
grep "^BEGIN:VCALENDAR" "$work/alerts.ics" >/dev/null || fail "kalvento-cli export --ics wrote no calendar"
echo "  the programs do not link libical; kalvento-cli export --ics loaded the module"

echo "== the sound module"
$SUDO apt-get install -y -q --no-install-recommends "$(realpath "$sound_deb")" >/dev/null
for f in /usr/lib/kalvento/libkalvento_sound.so /usr/share/doc/kalvento-sound/copyright \
    /usr/share/doc/kalvento-sound/changelog.gz; do
    [ -f "$f" ] || fail "missing $f"
done
QT_QPA_PLATFORM=offscreen timeout 60 kalvento --quit-after-paint >/dev/null 2>&1 \
    || fail "kalvento did not start and paint its window with the sound module"
echo "  installed; kalvento painted its window"

echo "== removing"
$SUDO apt-get remove -y -q kalvento-sound kalvento >/dev/null
[ ! -e /usr/bin/kalvento ] && [ ! -e /usr/share/kalvento ] && [ ! -e /usr/lib/kalvento ] \
    || fail "files left after removal"
echo "  removed cleanly"
