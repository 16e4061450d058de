#!/usr/bin/env python3
"""Writes the ready chime (install/chimes.wav): two soft bell tones, falling.

Usage: tools/make_chime.py [output path]
"""
import math
import struct
import sys
import wave

RATE = 22050


def bell(freq, start, length, total):
    """Samples of one bell tone with a quick attack and an exponential decay."""
    out = [0.0] * total
    first = int(start * RATE)
    for i in range(int(length * RATE)):
        t = i / RATE
        envelope = min(1.0, t / 0.005) * math.exp(-t * 5.0)
        tone = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * 2 * freq * t)
        if first + i < total:
            out[first + i] += envelope * tone
    return out


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "install/chimes.wav"
    total = int(0.9 * RATE)
    high = bell(1318.5, 0.0, 0.6, total)  # E6
    low = bell(1046.5, 0.18, 0.7, total)  # C6
    samples = [h + l for h, l in zip(high, low)]
    peak = max(abs(s) for s in samples)
    scale = 0.6 * 32767 / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s * scale)) for s in samples))


if __name__ == "__main__":
    main()
