#!/usr/bin/env python3
"""Synthesises padshelf's music and sound effects into assets/sounds/ as mono 16-bit WAV files at
22050 Hz: an intro piece (played once from the logo), two seamless loops (main menu, in-content) and
three effects (button click, failure, reward). Python standard library only.

Run from anywhere: `python3 tools/make_sounds.py` (add `--out DIR` to write elsewhere). The noise is
seeded, so every run writes the same files.
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
TAU = 2 * math.pi


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# Note numbers by name for the chords below (C4 = 60).
NOTES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def n(name):
    """'C4', 'F#3', 'Bb2' -> MIDI note number."""
    base = NOTES[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        base += 1
        rest = rest[1:]
    elif rest[0] == "b":
        base -= 1
        rest = rest[1:]
    return base + 12 * (int(rest) + 1)


class Track:
    """A mono sample buffer. With `wrap`, sound past the end comes back at the start, so the buffer
    loops without a seam."""

    def __init__(self, seconds, wrap=False):
        self.samples = [0.0] * int(round(seconds * RATE))
        self.wrap = wrap

    def add(self, start, values):
        size = len(self.samples)
        i = int(round(start * RATE))
        for k, v in enumerate(values):
            j = i + k
            if j >= size:
                if not self.wrap:
                    break
                j %= size
            self.samples[j] += v


def envelope(count, attack, release, sustain=1.0, decay=0.0):
    """Attack, optional decay to `sustain`, hold, release; times in seconds."""
    a = max(1, int(attack * RATE))
    d = int(decay * RATE)
    r = max(1, int(release * RATE))
    out = []
    for i in range(count):
        if i < a:
            level = i / a
        elif i < a + d:
            level = 1.0 - (1.0 - sustain) * (i - a) / d
        else:
            level = sustain
        left = count - i
        if left < r:
            level *= left / r
        out.append(level)
    return out


def pad(freq, seconds, volume):
    """A soft pad: two detuned sines and a quiet octave, slow attack and release."""
    count = int(seconds * RATE)
    env = envelope(count, 0.25, 0.6)
    out = []
    for i in range(count):
        t = i / RATE
        v = math.sin(TAU * freq * 0.997 * t) + math.sin(TAU * freq * 1.003 * t) + 0.25 * math.sin(TAU * freq * 2 * t)
        out.append(v * env[i] * volume / 2.25)
    return out


def pluck(freq, seconds, volume, brightness=0.5):
    """A plucked note: a few harmonics that decay, the upper ones faster."""
    count = int(seconds * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        v = math.exp(-t * 6) * math.sin(TAU * freq * t)
        v += brightness * math.exp(-t * 12) * math.sin(TAU * freq * 2 * t)
        v += brightness * 0.4 * math.exp(-t * 20) * math.sin(TAU * freq * 3 * t)
        attack = min(1.0, i / 40)
        out.append(v * attack * volume)
    return out


def bass(freq, seconds, volume):
    count = int(seconds * RATE)
    env = envelope(count, 0.01, 0.08, sustain=0.7, decay=0.15)
    out = []
    for i in range(count):
        t = i / RATE
        v = math.sin(TAU * freq * t) + 0.3 * math.sin(TAU * freq * 2 * t)
        out.append(v * env[i] * volume / 1.3)
    return out


def kick(volume):
    count = int(0.25 * RATE)
    out = []
    phase = 0.0
    for i in range(count):
        t = i / RATE
        freq = 45 + 110 * math.exp(-t * 30)
        phase += TAU * freq / RATE
        out.append(math.sin(phase) * math.exp(-t * 14) * volume)
    return out


def hat(rng, volume, seconds=0.05):
    count = int(seconds * RATE)
    out = []
    prev = 0.0
    for i in range(count):
        white = rng.uniform(-1, 1)
        high = white - prev  # a crude high-pass keeps only the hiss
        prev = white
        out.append(high * math.exp(-i / RATE * 70) * volume)
    return out


def tone(freq_from, freq_to, seconds, volume, shape="sine", attack=0.005):
    count = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(count):
        t = i / count
        freq = freq_from * (freq_to / freq_from) ** t
        phase += TAU * freq / RATE
        if shape == "square":
            v = math.tanh(3 * math.sin(phase)) * 0.8
        else:
            v = math.sin(phase)
        env = min(1.0, i / max(1, attack * RATE)) * (1 - t) ** 1.5
        out.append(v * env * volume)
    return out


def finish(samples, peak=0.7):
    """Soft-limits and scales to `peak` of full scale."""
    top = max(1e-9, max(abs(v) for v in samples))
    return [math.tanh(1.2 * v / top) / math.tanh(1.2) * peak for v in samples]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(v * 32767))) for v in samples))


# ---- pieces ----

BEAT = 0.5  # 120 beats a minute; a bar of four beats lasts 2 s


def chord_loop(chords, bass_pattern, arp_pattern, drums, rng, seed_volume=1.0):
    """Four bars, one chord a bar, on a wrapped buffer so the loop is seamless."""
    track = Track(len(chords) * 4 * BEAT, wrap=True)
    for bar, chord in enumerate(chords):
        start = bar * 4 * BEAT
        for note in chord:
            track.add(start, pad(midi_hz(n(note)), 4 * BEAT + 0.3, 0.16 * seed_volume))
        root = midi_hz(n(chord[0]) - 12)
        for beat, length in bass_pattern:
            track.add(start + beat * BEAT, bass(root, length * BEAT, 0.32))
        tones = [midi_hz(n(x) + 12) for x in chord]
        for step, index in enumerate(arp_pattern):
            if index is None:
                continue
            step_length = 4 * BEAT / len(arp_pattern)
            track.add(start + step * step_length, pluck(tones[index % len(tones)] * (2 if index >= 3 else 1),
                                                        0.6, 0.14, brightness=0.6))
        for beat in range(4):
            t = start + beat * BEAT
            if drums:
                track.add(t, kick(0.45))
                track.add(t + BEAT / 2, hat(rng, 0.12))
            else:
                track.add(t + BEAT / 2, hat(rng, 0.05))
    return track.samples


def music_menu(rng):
    # I - vi - IV - V in C, relaxed: long bass notes, an eighth-note arpeggio, a light hat.
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]]
    return finish(chord_loop(chords, [(0, 2), (2, 2)], [0, 1, 2, 3, 2, 1, 2, 1], drums=False, rng=rng), 0.6)


def music_game(rng):
    # vi - IV - I - V, with a kick on every beat, eighth-note bass and a sixteenth-note arpeggio.
    chords = [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["C4", "E4", "G4"], ["G3", "B3", "D4"]]
    bass_pattern = [(k * 0.5, 0.45) for k in range(8)]
    arp = [0, 1, 2, 1, 3, 2, 1, 2, 0, 1, 2, 3, 4, 3, 2, 1]
    return finish(chord_loop(chords, bass_pattern, arp, drums=True, rng=rng, seed_volume=0.8), 0.6)


def music_intro():
    # A rising arpeggio over a swelling Cmaj9 pad that settles on the tonic.
    track = Track(5.0)
    for note in ["C3", "G3", "E4", "B4", "D5"]:
        track.add(0.0, pad(midi_hz(n(note)), 4.6, 0.14))
    for k, note in enumerate(["C4", "E4", "G4", "B4", "D5", "E5", "G5", "B5"]):
        track.add(0.2 + k * 0.22, pluck(midi_hz(n(note)), 1.4, 0.2, brightness=0.7))
    track.add(2.2, pluck(midi_hz(n("C6")), 2.4, 0.22, brightness=0.4))
    track.add(0.0, bass(midi_hz(n("C2")), 4.6, 0.3))
    samples = track.samples
    fade = int(0.8 * RATE)
    for i in range(fade):
        samples[-fade + i] *= 1 - i / fade
    return finish(samples, 0.6)


def sfx_click(rng):
    out = tone(1500, 900, 0.05, 0.8, attack=0.001)
    for i in range(min(len(out), 60)):
        out[i] += rng.uniform(-1, 1) * 0.25 * (1 - i / 60)
    return finish(out, 0.5)


def sfx_fail():
    track = Track(0.5)
    track.add(0.0, tone(midi_hz(n("E4")), midi_hz(n("E4")) * 0.98, 0.18, 0.5, shape="square"))
    track.add(0.17, tone(midi_hz(n("C4")), midi_hz(n("C4")) * 0.94, 0.3, 0.5, shape="square"))
    return finish(track.samples, 0.55)


def sfx_reward():
    track = Track(1.0)
    for k, note in enumerate(["C5", "E5", "G5", "C6"]):
        track.add(k * 0.08, pluck(midi_hz(n(note)), 0.7, 0.3, brightness=0.8))
    track.add(0.32, pluck(midi_hz(n("E6")), 0.65, 0.2, brightness=0.3))
    track.add(0.32, pluck(midi_hz(n("G6")), 0.65, 0.15, brightness=0.3))
    return finish(track.samples, 0.6)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Synthesises padshelf's music and sound effects.")
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "sounds"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    rng = random.Random(20240607)
    pieces = {
        "music_intro": music_intro(),
        "music_menu": music_menu(rng),
        "music_game": music_game(rng),
        "sfx_click": sfx_click(rng),
        "sfx_fail": sfx_fail(),
        "sfx_reward": sfx_reward(),
    }
    total = 0
    for name, samples in pieces.items():
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples)
        total += os.path.getsize(path)
    print("make_sounds: wrote %d files, %.0f KB, to %s" % (len(pieces), total / 1024, args.out))


if __name__ == "__main__":
    main()
