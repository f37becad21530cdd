#!/usr/bin/env python3
"""Runs the commands in turn, round after round, and prints each one's median and the median of its per-round
ratios to the first command. On a machine whose speed drifts from run to run, the paired ratio holds steadier
than two medians taken minutes apart.

Usage: paired.py ROUNDS COMMAND...   (each command one shell-quoted string)
"""
import shlex
import statistics
import subprocess
import sys
import time


def main():
    rounds = int(sys.argv[1])
    commands = [shlex.split(c) for c in sys.argv[2:]]
    times = [[] for _ in commands]
    for command in commands:
        for _ in range(3):
            subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    for _ in range(rounds):
        for k, command in enumerate(commands):
            start = time.perf_counter()
            subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            times[k].append(time.perf_counter() - start)
    for k, command in enumerate(commands):
        ratios = [a / b for a, b in zip(times[k], times[0])]
        print("  %-40s median %6.1f ms, %.2f times the first (median of %d paired rounds)"
              % (shlex.join(command)[-40:], statistics.median(times[k]) * 1e3, statistics.median(ratios), rounds))


if __name__ == "__main__":
    main()
