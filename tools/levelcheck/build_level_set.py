#!/usr/bin/env python3
"""Makes the shipped level set: every level generated, accepted only when the checker wins it.

    python3 tools/levelcheck/build_level_set.py BUILD_DIR

Writes assets/Levels with levelgen, plays every level with levelcheck, and gives each level
that was not won (or whose solution does not replay to a win in the game itself) its next
variant in tools/levelgen/variants.txt, until all are won. Then writes solutions/, the
figures in docs/difficulty.csv and their picture docs/difficulty.png.
"""
import concurrent.futures
import csv
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
VARIANTS = os.path.join(ROOT, "tools", "levelgen", "variants.txt")
CSV = os.path.join(ROOT, "docs", "difficulty.csv")
SOLUTIONS = os.path.join(ROOT, "solutions")
JOBS = 6  # the machine is shared


def read_variants():
    variants = {}
    with open(VARIANTS) as f:
        for line in f:
            line = line.split("#", 1)[0].split()
            if line:
                variants[int(line[0])] = int(line[1])
    return variants


def write_variants(variants):
    with open(VARIANTS, "w") as f:
        f.write("# The variant of each level that the level checker won (levels not listed: "
                "variant 0).\n")
        for level in sorted(variants):
            if variants[level]:
                f.write(f"{level} {variants[level]}\n")


def replays(game, level):
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([game, "--headless", "--replay",
                              os.path.join(SOLUTIONS, f"{level}.txt"), "--data-dir", data],
                             capture_output=True, text=True,
                             env=dict(os.environ, SDL_VIDEODRIVER="dummy",
                                      SDL_AUDIODRIVER="dummy"))
        return run.returncode == 0


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    levelgen = os.path.join(build, "tools", "levelgen", "levelgen")
    levelcheck = os.path.join(build, "tools", "levelcheck", "levelcheck")
    game = os.path.join(build, "app", "neon-volley")
    for attempt in range(1, 20):
        subprocess.run([levelgen], check=True)
        check = subprocess.run([levelcheck, "--jobs", str(JOBS), "--csv", CSV])
        if check.returncode not in (0, 1):
            sys.exit("levelcheck failed")
        with open(CSV, newline="") as f:
            rows = list(csv.DictReader(f))
        failed = {int(r["level"]) for r in rows if r["search_won"] != "1"}
        won = [int(r["level"]) for r in rows if r["search_won"] == "1"]
        with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
            for level, ok in zip(won, pool.map(lambda n: replays(game, n), won)):
                if not ok:
                    print(f"level {level}: its solution does not replay to a win")
                    failed.add(level)
        print(f"round {attempt}: {len(rows) - len(failed)} of {len(rows)} levels accepted")
        if not failed:
            break
        variants = read_variants()
        for level in failed:
            variants[level] = variants.get(level, 0) + 1
        write_variants(variants)
    else:
        sys.exit("some levels were never won")
    count = len(rows)
    for name in os.listdir(SOLUTIONS):
        stem = name[:-4] if name.endswith(".txt") else ""
        if stem.isdigit() and int(stem) > count:
            os.remove(os.path.join(SOLUTIONS, name))
    # matplotlib from Debian's python3-matplotlib, whatever python3 is first on the path.
    python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
    subprocess.run([python, os.path.join(ROOT, "tools", "levelcheck",
                                                 "plot_difficulty.py"), CSV,
                    os.path.join(ROOT, "docs", "difficulty.png")], check=True)


if __name__ == "__main__":
    main()
