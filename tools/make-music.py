#!/usr/bin/env python3
"""Synthesises the game's background music into assets/sounds/music.wav: a calm loop.

Eight bars at 100 beats a minute (19.2 seconds) over C, A minor, F and G, two bars each: a soft
pad, a plucked bass on the first and third beats and a slow bell melody. Notes that ring past
the loop's end are folded back onto its start, so the loop joins without a seam. It is quieter
than the effects (peak 0.3 against their 0.6). Only the standard library is used, and the
output is the same byte for byte on every run: `tools/make-music.py [--check]`.
"""

import argparse
import importlib.util
import math
import pathlib
import sys

RATE = 22050
BEAT = 0.6  # seconds: 100 beats a minute
BARS = 8
LENGTH = int(round(BARS * 4 * BEAT * RATE))  # samples in the loop
PEAK = 0.3

# Two bars of each chord, as MIDI note numbers.
CHORDS = [(60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62)]
# (beat, beats held, note) over the 32 beats: a slow line in C major's pentatonic scale.
MELODY = [
    (0, 2, 76), (2, 2, 79), (4, 3, 81), (7, 1, 79),
    (8, 2, 76), (10, 2, 72), (12, 4, 74),
    (16, 2, 72), (18, 2, 69), (20, 3, 72), (23, 1, 74),
    (24, 2, 76), (26, 2, 74), (28, 4, 72),
]


def freq(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def add_note(out, start, seconds, f, level, attack, decay, harmonics):
    """Adds a note at `start` seconds, wrapping past the loop's end onto its start."""
    first = int(round(start * RATE))
    count = int(seconds * RATE)
    step = 2.0 * math.pi * f / RATE
    release = int(0.08 * RATE)
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, t / attack) * math.exp(-decay * t) * min(1.0, (count - i) / release)
        phase = step * i
        sample = sum(a * math.sin(phase * (n + 1)) for n, a in enumerate(harmonics))
        out[(first + i) % LENGTH] += level * envelope * sample


def music():
    out = [0.0] * LENGTH
    bar = 4 * BEAT
    for index, chord in enumerate(CHORDS):
        start = index * 2 * bar
        for note in chord:
            # The pad swells in and holds through its two bars, overlapping the next chord a little.
            add_note(out, start, 2 * bar + 0.4, freq(note), 0.16, 0.5, 0.25, (1.0, 0.2))
        for beat in (0, 2, 4, 6):
            add_note(out, start + beat * BEAT, 1.1, freq(chord[0] - 12), 0.3, 0.01, 3.0,
                     (1.0, 0.5, 0.25))
    for beat, beats, note in MELODY:
        add_note(out, beat * BEAT, beats * BEAT + 0.8, freq(note), 0.22, 0.02, 1.6,
                 (1.0, 0.3, 0.08))
    return out


def encode(samples):
    # The effects' own encoder, so both make the same kind of file; the music at its own peak.
    spec = importlib.util.spec_from_file_location(
        "make_sounds", pathlib.Path(__file__).resolve().parent / "make-sounds.py")
    sounds = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(sounds)
    return sounds.encode(samples, PEAK)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when the committed file differs from what would be made")
    parser.add_argument("--out", default=pathlib.Path(__file__).resolve().parent.parent
                        / "assets" / "sounds", type=pathlib.Path)
    args = parser.parse_args()
    data = encode(music())
    path = args.out / "music.wav"
    if args.check:
        if not path.exists() or path.read_bytes() != data:
            print("out of date: music.wav", file=sys.stderr)
            return 1
        return 0
    args.out.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
