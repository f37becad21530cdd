#!/bin/sh
# module_links.sh PROGRAM... MODULE: no program needs libical, and the module shows only its entry point.
set -eu
module="$(eval echo "\${$#}")"
while [ $# -gt 1 ]; do
    if readelf -d "$1" | grep 'NEEDED.*\(libical\|libkalvento_ical\)'; then
        echo "$1 links the iCalendar libraries" >&2
        exit 1
    fi
    shift
done
readelf -d "$module" | grep 'NEEDED.*libical' >/dev/null || { echo "$module does not link libical" >&2; exit 1; }
# Functions and data the module gives to whoever loads it (unique symbols of the C++ library aside).
shown="$(nm -D --defined-only "$module" | awk '$2 != "u" { print $3 }')"
if [ "$shown" != kalvento_ical_functions ]; then
    echo "$module shows more than its entry point:" >&2
    echo "$shown" >&2
    exit 1
fi
