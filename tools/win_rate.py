#!/usr/bin/env python3
"""The difficulty curve: how often the built-in player wins the training and each level at a
range of typing speeds (90 % accuracy), over a few seeds. Prints a Markdown table: the share
of battles won and, in brackets, the mean wave reached.

Usage: tools/win_rate.py path/to/keystrike [--seeds N] [--accuracy A] [--jobs J]
"""
import argparse
import concurrent.futures
import json
import subprocess
import sys
import tempfile
from pathlib import Path

SPEEDS = [1, 1.5, 2, 3, 4, 6]
MODES = [("Training", ["--training"])] + [(f"Level {n}", ["--level", str(n)]) for n in range(1, 7)]


def battle(game, mode_args, cps, accuracy, seed):
    with tempfile.TemporaryDirectory() as work:
        report = Path(work) / "report.json"
        subprocess.run(
            [game, "--headless", "--data-dir", str(Path(work) / "data"), "--autoplay", *mode_args,
             "--cps", str(cps), "--accuracy", str(accuracy), "--seed", str(seed),
             "--seconds", "900", "--after-game-over", "stop", "--report", str(report)],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        first = json.loads(report.read_text())["battles"][0]
        return bool(first["won"]), int(first["waveReached"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game")
    parser.add_argument("--seeds", type=int, default=5)
    parser.add_argument("--accuracy", type=float, default=0.9)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    runs = [(name, extra, cps, seed) for name, extra in MODES for cps in SPEEDS
            for seed in range(1, args.seeds + 1)]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda r: battle(args.game, r[1], r[2], args.accuracy, r[3]), runs))
    table = {}
    for (name, _, cps, _), outcome in zip(runs, results):
        table.setdefault((name, cps), []).append(outcome)
    print("| keys/s (WPM) | " + " | ".join(name for name, _ in MODES) + " |")
    print("|---" * (len(MODES) + 1) + "|")
    for cps in SPEEDS:
        cells = []
        for name, _ in MODES:
            outcomes = table[(name, cps)]
            wins = sum(won for won, _ in outcomes)
            wave = sum(w for _, w in outcomes) / len(outcomes)
            cells.append(f"{100 * wins // len(outcomes)} % ({wave:.1f})")
        print(f"| {cps:g} ({cps * 12:g}) | " + " | ".join(cells) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
