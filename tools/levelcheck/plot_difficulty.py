#!/usr/bin/env python3
"""Draws the level set's difficulty curve from the level checker's CSV.

    python3 tools/levelcheck/plot_difficulty.py [docs/difficulty.csv] [docs/difficulty.png]

Needs matplotlib (Debian: python3-matplotlib).
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def rolling(values, window):
    out = []
    for i in range(len(values)):
        part = values[max(0, i - window + 1): i + 1]
        out.append(sum(part) / len(part))
    return out


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else "docs/difficulty.csv"
    target = sys.argv[2] if len(sys.argv) > 2 else "docs/difficulty.png"
    with open(source, newline="") as f:
        rows = [r for r in csv.DictReader(f)]
    if not rows:
        sys.exit(f"{source}: no levels")
    level = [int(r["level"]) for r in rows]
    rounds = [int(r["search_rounds"]) for r in rows]
    closest = [int(r["closest_free_rows"]) for r in rows]
    simple = [int(r["simple_won"]) for r in rows]
    balls = [int(r["balls_played"]) for r in rows]
    tenth = [i for i, n in enumerate(level) if n % 10 == 0]

    fig, (a, b, c) = plt.subplots(3, 1, figsize=(11, 8.5), sharex=True,
                                  gridspec_kw={"height_ratios": [3, 2, 1.4]})
    fig.suptitle(f"Neon Volley: difficulty of the {len(level)} levels, as the level checker "
                 "played them")

    a.plot(level, rounds, color="#1f77b4", linewidth=0.6, alpha=0.6,
           label="rounds to win (search player)")
    a.plot(level, rolling(rounds, 20), color="#08306b", linewidth=1.6, label="its mean, last 20")
    a.scatter([level[i] for i in tenth], [rounds[i] for i in tenth], s=10, color="#d62728",
              zorder=3, label="every tenth level (the hard ones)")
    a.set_ylabel("rounds")
    a2 = a.twinx()
    a2.plot(level, balls, color="#7f7f7f", linewidth=0.8, linestyle=":")
    a2.set_ylabel("balls a volley", color="#7f7f7f")
    a.legend(loc="upper left", fontsize=8)

    b.plot(level, closest, color="#ff7f0e", linewidth=0.6, alpha=0.6)
    b.plot(level, rolling(closest, 20), color="#7f2704", linewidth=1.6)
    b.scatter([level[i] for i in tenth], [closest[i] for i in tenth], s=10, color="#d62728",
              zorder=3)
    b.set_ylabel("fewest free rows\n(closeness to losing)")
    b.set_ylim(-0.3, max(closest) + 0.5)

    window = 20
    rate = [100.0 * r for r in rolling(simple, window)]
    c.bar(level, [100 if s else 0 for s in simple], width=1.0, color="#2ca02c", alpha=0.25,
          label="won by the simple autoplay")
    c.plot(level, rate, color="#2ca02c", linewidth=1.2, label=f"its win rate, last {window}")
    c.set_ylabel("simple player\nwins (%)")
    c.set_ylim(0, 105)
    c.set_xlabel("level")
    c.legend(loc="upper right", fontsize=8)
    for axis in (a, b, c):
        axis.grid(True, alpha=0.3)
        axis.set_xlim(0.5, level[-1] + 0.5)
    fig.tight_layout()
    fig.savefig(target, dpi=110)
    print(f"wrote {target}")


if __name__ == "__main__":
    main()
