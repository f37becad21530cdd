#!/usr/bin/env bash
# Installs what is missing, builds and starts Kalvento: the window when there is a display, else
# the due alerts in the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
bin="${BUILD_DIR:-build}/bin"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$bin/kalvento" ]; then
    exec "$bin/kalvento" "$@"
fi

data_home="${XDG_DATA_HOME:-$HOME/.local/share}/Kalvento"
if compgen -G "$data_home/*.dat" >/dev/null; then
    exec "$bin/kalvento-cli" due "$@"
fi
# No data folder yet: show the sample alerts a new data folder starts with.
case "${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}" in
    nl_NL*|nl_BE*|af_ZA*) sample="KalventoN.dat" ;;
    *) sample="KalventoE.dat" ;;
esac
exec "$bin/kalvento-cli" due --data "$bin/$sample" "$@"
