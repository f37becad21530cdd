#!/usr/bin/env python3
"""Expands each exported DTSTART and RRULE with dateutil's rrule, independently of Kalvento and libical, and
compares the days with those on which Kalvento's engine puts the alert (printed by engine_days)."""
import datetime
import json
import subprocess
import sys

from dateutil import rrule

END = datetime.datetime(2036, 12, 31)


def unfolded(ics):
    return ics.replace("\r\n ", "").split("\r\n")


def property_value(lines, name):
    for line in lines:
        if line.split(":", 1)[0].split(";", 1)[0] == name:
            return line.split(":", 1)[1]
    return None


def expand(ics):
    lines = unfolded(ics)
    start = datetime.datetime.strptime(property_value(lines, "DTSTART"), "%Y%m%d")
    rule = property_value(lines, "RRULE")
    if rule is None:
        return [start.date()] if start <= END else []
    days = rrule.rrulestr(rule, dtstart=start).between(start, END, inc=True)
    return [d.date() for d in days]


def main():
    cases = json.loads(subprocess.run([sys.argv[1]], check=True, capture_output=True).stdout)
    failures = 0
    for case in cases:
        expected = [datetime.date.fromisoformat(d) for d in case["days"]]
        got = expand(case["ics"])
        if got != expected:
            failures += 1
            missing = sorted(set(expected) - set(got))[:5]
            stray = sorted(set(got) - set(expected))[:5]
            print(f"{case['first']} {case['code']}: dateutil gives {len(got)} days, the engine {len(expected)};"
                  f" missing {missing}, stray {stray}")
    print(f"{len(cases)} rules, {failures} differ")
    return 1 if failures or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
