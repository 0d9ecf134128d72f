#!/usr/bin/env python3
"""Synthesises the game's sound effects into assets/sounds/ as 16-bit mono WAV files.

Only the standard library is used, and the output is the same byte for byte on every run, so
the committed files can be remade and compared: `tools/make-sounds.py [--check]`.
"""

import argparse
import io
import math
import pathlib
import struct
import sys
import wave

RATE = 22050
RELEASE = 0.012  # seconds over which every note fades to silence at its end
PEAK = 0.6  # headroom: overlapping one-shots add up, and the mixer does not limit them


def tone(freq, seconds, decay, harmonics=(1.0,), attack=0.004, sweep_to=None):
    """A note whose pitch may glide to `sweep_to`, fading exponentially at `decay` per second."""
    count = int(RATE * seconds)
    out = []
    phase = 0.0
    for i in range(count):
        t = i / RATE
        f = freq if sweep_to is None else freq + (sweep_to - freq) * (i / count)
        phase += 2.0 * math.pi * f / RATE
        sample = sum(a * math.sin(phase * (n + 1)) for n, a in enumerate(harmonics))
        release = min(1.0, (count - i) / (RELEASE * RATE))  # no click where the note is cut
        envelope = min(1.0, t / attack) * math.exp(-decay * t) * release
        out.append(sample * envelope)
    return out


def mix(*parts):
    """Lays (start seconds, samples) parts over one another."""
    length = max(int(start * RATE) + len(samples) for start, samples in parts)
    out = [0.0] * length
    for start, samples in parts:
        offset = int(start * RATE)
        for i, s in enumerate(samples):
            out[offset + i] += s
    return out


def coins():
    bright = (1.0, 0.35, 0.15)
    return mix((0.0, tone(988, 0.09, 30, bright)), (0.07, tone(1319, 0.28, 12, bright)))


def room_click():
    return tone(1600, 0.06, 70, (1.0, 0.2), attack=0.001, sweep_to=900)


def room_close():
    return mix((0.0, tone(700, 0.12, 18, (1.0, 0.3))), (0.09, tone(466, 0.2, 14, (1.0, 0.3))))


def upgrade():
    notes = (523, 659, 784, 1047)
    return mix(*((0.065 * i, tone(f, 0.22 if i == 3 else 0.1, 12, (1.0, 0.4, 0.1)))
                 for i, f in enumerate(notes)))


def star():
    notes = (784, 988, 1175, 1568, 1976)
    parts = [(0.07 * i, tone(f, 0.3, 9, (1.0, 0.25))) for i, f in enumerate(notes)]
    # A slightly detuned partner makes the last note shimmer.
    parts.append((0.28, tone(1984, 0.45, 6, (0.6,))))
    return mix(*parts)


def refused():
    """Two low, falling buzzes: a press the button does not take."""
    buzz = (1.0, 0.5, 0.3, 0.2)
    return mix((0.0, tone(220, 0.09, 14, buzz, sweep_to=196)),
               (0.11, tone(196, 0.16, 12, buzz, sweep_to=165)))


def built():
    """A fanfare for a room built: two short calls, then a held major chord with a sparkle."""
    brass = (1.0, 0.55, 0.35, 0.2, 0.1)
    chord = [(0.22, tone(f, 0.55, 4.5, brass, attack=0.01)) for f in (523, 659, 784)]
    sparkle = [(0.3 + 0.05 * i, tone(f, 0.18, 16, (0.5,))) for i, f in enumerate((1568, 2093, 2637))]
    return mix((0.0, tone(392, 0.08, 18, brass)), (0.1, tone(392, 0.09, 18, brass)),
               *chord, *sparkle)


def stage():
    """Bells for a completed stage, low under the star's run and after it."""
    bell = (1.0, 0.0, 0.3, 0.0, 0.12)
    return mix(*((0.12 * i, tone(f, 0.7 - 0.08 * i, 5, bell))
                 for i, f in enumerate((659, 831, 988, 1319))))


SOUNDS = {
    "coins.wav": coins,
    "room-click.wav": room_click,
    "room-close.wav": room_close,
    "upgrade.wav": upgrade,
    "star.wav": star,
    "refused.wav": refused,
    "built.wav": built,
    "stage.wav": stage,
}

# Quieter than the rest where a sound plays over another: a stage's bells ring with the star.
PEAKS = {"stage.wav": 0.4}


def encode(samples, peak=PEAK):
    top = max(abs(s) for s in samples) or 1.0
    frames = b"".join(struct.pack("<h", int(round(s / top * peak * 32767))) for s in samples)
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)
    return buffer.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when a committed file differs from what would be made")
    parser.add_argument("--out", default=pathlib.Path(__file__).resolve().parent.parent
                        / "assets" / "sounds", type=pathlib.Path)
    args = parser.parse_args()
    stale = []
    for name, make in SOUNDS.items():
        data = encode(make(), PEAKS.get(name, PEAK))
        path = args.out / name
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            args.out.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
