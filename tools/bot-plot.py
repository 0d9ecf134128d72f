#!/usr/bin/python3
"""Draws a bot report (hotel --bot --bot-report FILE) as a PNG: money, experience and purchases
over the minutes of play, with the spans in which nothing could be bought shaded, the waits for
energy that a generator's level ended shaded in another colour, the generator purchases marked
and the move to the next hotel marked.

    tools/bot-plot.py REPORT.json OUT.png [TITLE]

Needs matplotlib (Debian's python3-matplotlib, which tools/setup.sh installs)."""

import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

# Waits at least this long [s] are shaded.
SHADED_WAIT = 30.0
# Waits for energy at least this long [s] are shaded.
SHADED_ENERGY_WAIT = 5.0


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        report = json.load(f)
    title = sys.argv[3] if len(sys.argv) == 4 else "The bot's game"

    samples = report["samples"]
    minutes = [s["time"] / 60 for s in samples]
    purchases = sorted(p["time"] / 60 for p in report["purchases"] if p["time"] >= 0)
    unlocks = [u["time"] / 60 for u in report["unlocks"] if u["time"] >= 0]
    moves = [h["start"] / 60 for h in report["hotels"][1:]]
    generators = sorted(p["time"] / 60 for p in report["purchases"]
                        if p["time"] >= 0 and p.get("energy", 0) > 0)
    energy_waits = [(w["start"], w["end"]) for w in report.get("energyWaits", [])
                    if w["freedBy"] and w["end"] - w["start"] >= SHADED_ENERGY_WAIT]

    figure, (money, exp, bought) = plt.subplots(3, 1, sharex=True, figsize=(9, 7.5),
                                                gridspec_kw={"height_ratios": [3, 2, 2]})
    figure.suptitle(title)
    money.plot(minutes, [s["money"] for s in samples], color="#c89000", linewidth=1.2)
    money.set_ylabel("money")
    for start, end in report["waits"]:
        if end - start >= SHADED_WAIT:
            money.axvspan(start / 60, end / 60, color="#d04040", alpha=0.15, linewidth=0)
    for start, end in energy_waits:
        money.axvspan(start / 60, end / 60, color="#3070c0", alpha=0.2, linewidth=0)
    exp.plot(minutes, [s["exp"] for s in samples], color="#3070c0", linewidth=1.2)
    exp.set_ylabel("experience")
    bought.step(purchases, range(1, len(purchases) + 1), where="post", color="#308030",
                label="items bought")
    if unlocks:
        bought.plot(unlocks, [0] * len(unlocks), "v", color="#803080", label="areas unlocked",
                    clip_on=False)
    if generators:
        bought.plot(generators, [0] * len(generators), "^", color="#c06000", markersize=4,
                    label="generators bought", clip_on=False)
    bought.set_ylabel("purchases")
    bought.set_xlabel("minutes of play since control began")
    bought.legend(loc="upper left", frameon=False)
    for axes in (money, exp, bought):
        axes.grid(True, color="#e0e0e0")
        for move in moves:
            axes.axvline(move, color="#202020", linestyle="--", linewidth=1)
    if moves:
        money.annotate("next hotel", (moves[0], money.get_ylim()[1]), textcoords="offset points",
                       xytext=(4, -12), fontsize=9)
    money.set_title(f"red: nothing affordable for {SHADED_WAIT:.0f} s or more; blue: the cheapest "
                    f"purchase waits {SHADED_ENERGY_WAIT:.0f} s or more for energy", fontsize=9,
                    loc="left")
    figure.tight_layout()
    figure.savefig(sys.argv[2], dpi=100)


if __name__ == "__main__":
    main()
