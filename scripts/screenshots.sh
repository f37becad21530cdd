#!/usr/bin/env bash
# Remakes the README's screenshots: installs what is missing, builds (Release, in ./build) and saves the
# main, edit and options windows of an offscreen run, in English and in Dutch, into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
tool="${BUILD_DIR:-build}/bin/kalvento-screenshots"
out=docs/screenshots
mkdir -p "$out"

written=()
for locale in en_US.UTF-8 nl_NL.UTF-8; do
    # The language and the date format follow the locale alone.
    if ! files=$(env -u LC_MESSAGES -u LC_TIME -u LANGUAGE LC_ALL="$locale" LANG="$locale" \
        QT_QPA_PLATFORM=offscreen "$tool" "$out"); then
        echo "kalvento-screenshots failed for $locale" >&2
        exit 1
    fi
    while IFS= read -r file; do
        written+=("$file")
    done <<<"$files"
done

echo "Wrote ${#written[@]} screenshots:"
for file in "${written[@]}"; do
    echo "  ${file#"$PWD/"}"
done
