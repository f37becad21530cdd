#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kalvento need.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-tools-dev qt6-tools-dev-tools
    libical-dev python3-dateutil
    qt6-l10n-tools libqt6svg6 qt6-qpa-plugins libgl-dev qt6-translations-l10n fonts-dejavu-core
    locales hyperfine time desktop-file-utils poppler-utils fp-utils libchm-dev iputils-ping clang libclang-rt-14-dev
    appstream dpkg-dev groff-base xdg-utils gzip clang-format libglib2.0-bin lintian devscripts
    dbus
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Locales used by the tests (Dutch and English short dates and names).
if command -v locale >/dev/null && [ -f /etc/locale.gen ]; then
    need=0
    for l in nl_NL.UTF-8 en_US.UTF-8 en_GB.UTF-8; do
        locale -a 2>/dev/null | grep -qi "^${l%.UTF-8}.utf8$" || need=1
    done
    if [ $need -eq 1 ]; then
        SUDO=""
        if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
        for l in nl_NL.UTF-8 en_US.UTF-8 en_GB.UTF-8; do
            $SUDO sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
        done
        $SUDO locale-gen >/dev/null
    fi
fi
