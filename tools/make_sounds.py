#!/usr/bin/env python3
"""Makes the game's sound effects and music as 16-bit mono WAV files in content/sounds.

Everything is synthesised from a fixed seed, so running it again gives the same files:
  python3 tools/make_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")
rng = random.Random(1907)


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name)
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.8 / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))


def env(i, n, attack=0.01, release=0.3):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / (release * RATE)) if release > 0 else 1.0
    return a * max(0.0, r)


def tone(freqs, dur, shape="sine", attack=0.005, release=None, vibrato=0.0):
    n = int(dur * RATE)
    release = dur * 0.7 if release is None else release
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freqs(t) if callable(freqs) else freqs
        f *= 1 + vibrato * math.sin(2 * math.pi * 6 * t)
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
        elif shape == "saw":
            v = 2 * ((phase / (2 * math.pi)) % 1) - 1
        else:  # triangle
            v = 2 * abs(2 * ((phase / (2 * math.pi)) % 1) - 1) - 1
        out.append(v * env(i, n, attack, release))
    return out


def noise(dur, lowpass=0.2, attack=0.002, release=None):
    n = int(dur * RATE)
    release = dur * 0.8 if release is None else release
    out, y = [], 0.0
    for i in range(n):
        y += lowpass * (rng.uniform(-1, 1) - y)
        out.append(y * env(i, n, attack, release))
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(dur):
    return [0.0] * int(dur * RATE)


# A whoosh for lane changes, jumps and rolls.
write("swipe.wav", [s * (1 - i / (0.25 * RATE)) for i, s in enumerate(noise(0.25, 0.35, 0.02, 0.2))])
# A bright two-note coin.
write("coin.wav", concat(tone(1319, 0.06, "square", 0.002, 0.02), tone(1760, 0.18, "square", 0.002, 0.15)))
# Boots: a springy rising boing.
write("bote.wav", tone(lambda t: 220 + 900 * t, 0.4, "triangle", 0.005, 0.3, vibrato=0.08))
# Magnet: a humming rise.
write("magnet.wav", mix(tone(lambda t: 300 + 300 * t, 0.6, "saw", 0.01, 0.3), tone(lambda t: 602 + 600 * t, 0.6, "sine", 0.01, 0.3)))
# Flying carpet: wind and a high sweep.
write("jet.wav", mix(noise(0.9, 0.1, 0.1, 0.5), tone(lambda t: 400 + 500 * t, 0.9, "sine", 0.05, 0.5)))
# Double coins / treasure: an arpeggio.
write("x2.wav", concat(*(tone(f, 0.08, "square", 0.002, 0.05) for f in (880, 1109, 1319, 1760))))
# Death: a falling groan and a thump.
write("die.wav", mix(tone(lambda t: 300 - 220 * t, 0.9, "saw", 0.005, 0.6), noise(0.3, 0.05, 0.001, 0.25)))
# The guard shouting as he runs: a rough low call, twice.
write("guard.wav", concat(tone(lambda t: 180 - 40 * t, 0.35, "saw", 0.02, 0.2, vibrato=0.04), silence(0.15),
                           tone(lambda t: 200 - 60 * t, 0.45, "saw", 0.02, 0.25, vibrato=0.04), silence(0.3)))

# Footsteps on three kinds of surface.
for k in range(3):
    write(f"step_way{k + 1}.wav", noise(0.09 + 0.01 * k, 0.08 + 0.02 * k, 0.002, 0.07))            # sand road
    write(f"step_wood{k + 1}.wav", mix(tone(160 + 20 * k, 0.1, "sine", 0.001, 0.08), noise(0.05, 0.3, 0.001, 0.04)))  # planks
    write(f"step_material{k + 1}.wav", mix(tone(420 + 40 * k, 0.08, "triangle", 0.001, 0.07), noise(0.04, 0.5, 0.001, 0.03)))  # crates, cloth, stone

# The run's music: a bazaar tune in a double-harmonic scale over a drum, eight bars, looping.
scale = [0, 1, 4, 5, 7, 8, 11, 12]
base = 220.0
beat = 0.25
melody = [0, 2, 3, 4, 3, 2, 1, 0, 4, 5, 6, 7, 6, 5, 4, 2, 0, 1, 2, 3, 4, 3, 2, 1, 2, 4, 3, 1, 0, 1, 0, 0]
mel = concat(*(tone(base * 2 ** (scale[m] / 12), beat, "triangle", 0.01, beat * 0.6) for m in melody))
drone = tone(base / 2, len(mel) / RATE, "saw", 0.05, 0.05)
drum = []
for b in range(len(melody)):
    hit = noise(0.12, 0.06, 0.001, 0.1) if b % 2 == 0 else noise(0.06, 0.4, 0.001, 0.05)
    drum.extend(hit + [0.0] * (int(beat * RATE) - len(hit)))
write("music.wav", mix([m * 0.6 for m in mel], [d * 0.15 for d in drone], [d * 0.5 for d in drum]))
print("sounds written to", os.path.normpath(OUT))
