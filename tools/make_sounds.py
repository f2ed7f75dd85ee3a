#!/usr/bin/env python3
"""Synthesises every sound of the game into resources/sounds/ (mono, 44.1 kHz, 16-bit WAV).

Usage: tools/make_sounds.py [output-folder]

Standard library only, and deterministic: the noise comes from fixed seeds, so running it again
gives the same files byte for byte. Every clip is normalised to the same peak (-1 dBFS) with short
fades at both ends, so nothing clips or clicks. The menu tune is built to loop without a seam.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 44100
PEAK = 0.891  # -1 dBFS
TAU = 2.0 * math.pi


# --- building blocks -------------------------------------------------------------------------

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(dst, src, at=0.0, gain=1.0):
    """Adds src into dst starting at `at` seconds, growing dst when needed."""
    start = int(round(at * RATE))
    end = start + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, s in enumerate(src):
        dst[start + i] += s * gain
    return dst


def tone(freq_start, freq_end, seconds, partials=((1, 1.0),), curve="exp", vibrato=0.0, vib_rate=5.0):
    """A sum of harmonics whose pitch glides from freq_start to freq_end."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    phases = [0.0] * len(partials)
    for i in range(n):
        t = i / max(n - 1, 1)
        if curve == "exp" and freq_start > 0 and freq_end > 0:
            f = freq_start * (freq_end / freq_start) ** t
        else:
            f = freq_start + (freq_end - freq_start) * t
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * vib_rate * i / RATE)
        s = 0.0
        for k, (mult, amp) in enumerate(partials):
            phases[k] += TAU * f * mult / RATE
            s += amp * math.sin(phases[k])
        out[i] = s
    return out


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def envelope(samples, attack, decay_rate=None, release=None, hold=None):
    """attack seconds of rise, then an exponential decay (per second) or a hold and a linear release."""
    n = len(samples)
    a = max(int(attack * RATE), 1)
    out = [0.0] * n
    rel_start = n
    if release is not None:
        rel_start = n - int(release * RATE)
    if hold is not None:
        rel_start = min(rel_start, a + int(hold * RATE))
    for i, s in enumerate(samples):
        if i < a:
            g = i / a
        else:
            g = math.exp(-decay_rate * (i - a) / RATE) if decay_rate else 1.0
        if release is not None and i >= rel_start:
            g *= max(0.0, 1.0 - (i - rel_start) / max(n - rel_start, 1))
        out[i] = s * g
    return out


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff may be a number or a function of the sample position (0..1)."""
    out = [0.0] * len(samples)
    y = 0.0
    n = max(len(samples) - 1, 1)
    for i, x in enumerate(samples):
        c = cutoff(i / n) if callable(cutoff) else cutoff
        alpha = 1.0 - math.exp(-TAU * c / RATE)
        y += alpha * (x - y)
        out[i] = y
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def bandpass(samples, centre, q=4.0):
    """State-variable band-pass; centre may follow a function of the position (0..1)."""
    out = [0.0] * len(samples)
    low = band = 0.0
    damp = 1.0 / q
    n = max(len(samples) - 1, 1)
    for i, x in enumerate(samples):
        c = centre(i / n) if callable(centre) else centre
        f = 2.0 * math.sin(math.pi * min(c, RATE / 6.0) / RATE)
        low += f * band
        high = x - low - damp * band
        band += f * high
        out[i] = band
    return out


def soft_clip(samples, drive):
    k = math.tanh(drive)
    return [math.tanh(drive * s) / k for s in samples]


def scale(samples, gain):
    return [s * gain for s in samples]


def finish(samples, fade_in=0.002, fade_out=0.01):
    """Removes any offset, fades both ends and normalises the peak."""
    if not samples:
        return samples
    mean = sum(samples) / len(samples)
    out = [s - mean for s in samples]
    fi = max(int(fade_in * RATE), 1)
    fo = max(int(fade_out * RATE), 1)
    for i in range(min(fi, len(out))):
        out[i] *= i / fi
    for i in range(min(fo, len(out))):
        out[-1 - i] *= i / fo
    peak = max(abs(s) for s in out) or 1.0
    return [s * PEAK / peak for s in out]


def note(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for s in samples:
            v = int(round(max(-1.0, min(1.0, s)) * 32767))
            frames += struct.pack("<h", v)
        w.writeframes(bytes(frames))


# --- the catalogue ---------------------------------------------------------------------------

def thud(f_start, f_end, seconds, decay, noise_cut, drive, seed):
    """A body hitting a body: a falling low tone plus a short filtered knock. Heavier = lower."""
    body = tone(f_start, f_end, seconds, partials=((1, 1.0), (2, 0.25), (0.5, 0.35)))
    body = envelope(body, 0.003, decay_rate=decay)
    knock = envelope(lowpass(noise(seconds, seed), noise_cut), 0.001, decay_rate=decay * 4)
    out = mix_into(body, knock, gain=0.6)
    return finish(soft_clip(out, drive))


def thud_light():
    return thud(190, 95, 0.18, 24, 2500, 1.2, 11)


def thud_mid():
    return thud(125, 62, 0.26, 15, 1600, 1.5, 12)


def thud_heavy():
    return thud(82, 38, 0.42, 8.5, 900, 2.0, 13)


def damage_hit():
    """A side losing health: a heavy knock with a crunch and a short sinking tone."""
    out = thud(150, 48, 0.36, 10, 1200, 2.2, 21)
    crunch = envelope(bandpass(noise(0.2, 22), 1800, q=1.5), 0.001, decay_rate=30)
    sink = envelope(tone(420, 210, 0.3, partials=((1, 1.0), (3, 0.2))), 0.005, decay_rate=9)
    mix_into(out, crunch, gain=0.5)
    mix_into(out, sink, at=0.02, gain=0.35)
    return finish(out)


def spawn_whoosh(weight_step, seed):
    """A bull entering the lane: a swept noise whoosh; heavier bulls are lower, longer and rumble."""
    seconds = 0.34 + 0.1 * weight_step
    lo = 700 - 110 * weight_step
    hi = 3200 - 450 * weight_step
    sweep = bandpass(noise(seconds, seed), lambda t: lo + (hi - lo) * math.sin(math.pi * min(t * 1.3, 1.0)), q=2.5)
    n = len(sweep)
    shaped = [s * math.sin(math.pi * i / n) ** 1.5 for i, s in enumerate(sweep)]
    rumble = envelope(tone(70 - 6 * weight_step, 45 - 4 * weight_step, seconds), 0.04, decay_rate=6)
    return finish(mix_into(shaped, rumble, gain=0.15 + 0.12 * weight_step), fade_out=0.03)


def start_go():
    """The count-down's last beat: a bright major stab with a quick rise."""
    out = []
    for f in (note("C5"), note("E5"), note("G5"), note("C6")):
        t = tone(f * 0.97, f, 0.6, partials=((1, 1.0), (2, 0.45), (3, 0.25), (4, 0.12)))
        mix_into(out, envelope(t, 0.01, decay_rate=4.5), gain=0.25)
    blip = envelope(tone(note("C6"), note("C7"), 0.08), 0.002, decay_rate=30)
    mix_into(out, blip, gain=0.3)
    return finish(out, fade_out=0.05)


def bell(freq, seconds, decay):
    partials = ((1, 1.0), (2.0, 0.5), (2.76, 0.45), (5.4, 0.25), (8.9, 0.1))
    return envelope(tone(freq, freq, seconds, partials=partials, curve="lin"), 0.002, decay_rate=decay)


def crown_chime():
    """A crown won: two bright bell strikes, a fifth apart."""
    out = bell(note("E6"), 1.1, 4.0)
    mix_into(out, bell(note("B6"), 0.95, 4.5), at=0.14, gain=0.8)
    mix_into(out, bell(note("E7"), 0.7, 6.0), at=0.28, gain=0.35)
    return finish(out, fade_out=0.08)


def brass(freq, seconds, vibrato=0.006, bright=3000, bend=1.0):
    partials = tuple((k, 1.0 / k) for k in range(1, 9))
    t = tone(freq * bend, freq, seconds, partials=partials, vibrato=vibrato, vib_rate=5.5)
    return lowpass(t, bright)


def win_fanfare():
    """Victory: a rising arpeggio into a held major chord."""
    out = []
    steps = [("C4", 0.0), ("E4", 0.16), ("G4", 0.32), ("C5", 0.48)]
    for name, at in steps:
        mix_into(out, envelope(brass(note(name), 0.22, bend=0.98), 0.01, decay_rate=3), at=at, gain=0.5)
    for name in ("C5", "E5", "G5", "C4"):
        held = envelope(brass(note(name), 1.5, bright=3600), 0.03, hold=1.0, release=0.45)
        mix_into(out, held, at=0.66, gain=0.3)
    return finish(out, fade_out=0.1)


def loss_horn():
    """Defeat: a muffled horn falling in steps, the last note sagging."""
    out = []
    at = 0.0
    for name, length in (("G3", 0.36), ("F#3", 0.36), ("F3", 0.36)):
        mix_into(out, envelope(brass(note(name), length, bright=1200), 0.02, hold=length - 0.1, release=0.08), at=at,
                 gain=0.6)
        at += 0.4
    last = tone(note("E3"), note("E3") * 0.89, 1.0, partials=tuple((k, 1.0 / k) for k in range(1, 9)),
                vibrato=0.012, vib_rate=4.5)
    last = envelope(lowpass(last, 1000), 0.03, hold=0.55, release=0.4)
    mix_into(out, last, at=at, gain=0.6)
    return finish(out, fade_out=0.1)


def crowd(seconds, seed, band_from, band_to, swell, voices=10):
    """Many voices: noise bands with their own wobbling loudness."""
    rng = random.Random(seed)
    out = [0.0] * int(round(seconds * RATE))
    n = len(out)
    for v in range(voices):
        centre_a = rng.uniform(*band_from)
        centre_b = rng.uniform(*band_to)
        rate = rng.uniform(3.0, 9.0)
        phase = rng.uniform(0, TAU)
        voice = bandpass(noise(seconds, seed * 100 + v), lambda t, a=centre_a, b=centre_b: a + (b - a) * t, q=3.0)
        for i in range(n):
            wobble = 0.6 + 0.4 * math.sin(TAU * rate * i / RATE + phase)
            out[i] += voice[i] * wobble * swell(i / n)
    return out


def win_cheers():
    """The crowd cheering a win: swelling, bright, then dying away."""
    out = crowd(2.4, 31, (700, 1400), (1200, 2600), lambda t: min(t * 5, 1.0) * (1.0 - t) ** 0.7)
    return finish(highpass(out, 250), fade_out=0.15)


def loss_groan():
    """The crowd's disappointed groan: low and falling."""
    out = crowd(1.8, 41, (500, 800), (200, 350), lambda t: min(t * 6, 1.0) * (1.0 - t) ** 0.8, voices=8)
    return finish(lowpass(out, 1500), fade_out=0.15)


def tick():
    """One clock tick."""
    click = envelope(tone(2200, 1800, 0.07, partials=((1, 1.0), (2.3, 0.3))), 0.0005, decay_rate=70)
    wood = envelope(bandpass(noise(0.07, 51), 3500, q=3), 0.0005, decay_rate=90)
    return finish(mix_into(click, wood, gain=0.5), fade_out=0.005)


def timer_tick_buzz():
    """Ten seconds left: two ticks and a short alarm buzz."""
    out = silence(1.1)
    mix_into(out, tick(), at=0.0, gain=0.7)
    mix_into(out, tick(), at=0.22, gain=0.7)
    buzz = tone(110, 110, 0.55, partials=tuple((k, 1.0 / k) for k in range(1, 16, 2)), curve="lin")
    buzz = [s * (0.75 + 0.25 * math.sin(TAU * 30 * i / RATE)) for i, s in enumerate(buzz)]
    buzz = envelope(lowpass(buzz, 2500), 0.01, hold=0.4, release=0.12)
    mix_into(out, buzz, at=0.46, gain=0.55)
    return finish(out, fade_out=0.03)


def button_click():
    """A button tap: short and crisp."""
    blip = envelope(tone(1400, 900, 0.05, partials=((1, 1.0), (2, 0.2))), 0.0005, decay_rate=90)
    snap = envelope(highpass(noise(0.05, 61), 2000), 0.0003, decay_rate=200)
    return finish(mix_into(blip, snap, gain=0.4), fade_out=0.005)


def card_select():
    """Picking up a card: a soft rising pop."""
    pop = envelope(tone(480, 960, 0.12, partials=((1, 1.0), (2, 0.15))), 0.002, decay_rate=30)
    flick = envelope(bandpass(noise(0.04, 71), 5000, q=2), 0.0005, decay_rate=150)
    return finish(mix_into(pop, flick, gain=0.3), fade_out=0.01)


def power_deploy():
    """The power card dropped on a lane: a rising whoosh with a glowing tone."""
    swish = bandpass(noise(0.7, 81), lambda t: 400 + 4200 * t * t, q=3)
    n = len(swish)
    swish = [s * math.sin(math.pi * i / n) for i, s in enumerate(swish)]
    glow = envelope(tone(300, 1200, 0.7, partials=((1, 1.0), (2, 0.3), (3, 0.1))), 0.2, decay_rate=2.5)
    return finish(mix_into(swish, glow, gain=0.35), fade_out=0.05)


def power_buff():
    """The boost taking hold: a climbing sparkle of bell pings."""
    out = []
    for k, name in enumerate(("G5", "B5", "D6", "G6", "B6")):
        mix_into(out, bell(note(name), 0.5, 7.0), at=0.09 * k, gain=0.5)
    shimmer = tone(note("G4"), note("G5"), 1.0, partials=((1, 1.0), (1.005, 0.8)))
    shimmer = [s * (0.5 + 0.5 * math.sin(TAU * 12 * i / RATE)) for i, s in enumerate(shimmer)]
    mix_into(out, envelope(shimmer, 0.3, decay_rate=3.0), gain=0.2)
    return finish(out, fade_out=0.08)


def menu_tune():
    """A calm four-chord loop (C, Am, F, G), a soft pad with a plucked arpeggio on top. 16 s; the
    tails that run past the end are wrapped onto the start, so the loop point has no seam."""
    bar = 4.0
    bars = [("C3", "E4", "G4", "C5"), ("A2", "E4", "A4", "C5"), ("F2", "F4", "A4", "C5"), ("G2", "D4", "G4", "B4")]
    length = int(bar * len(bars) * RATE)
    out = [0.0] * length
    for b, chord in enumerate(bars):
        start = b * bar
        for k, name in enumerate(chord):
            f = note(name)
            pad = tone(f, f, bar + 1.0, partials=((1, 1.0), (2, 0.18), (3, 0.05)), curve="lin",
                       vibrato=0.002, vib_rate=0.7 + 0.2 * k)
            pad = envelope(pad, 0.8, hold=bar - 0.6, release=1.2)
            mix_into(out, pad, at=start, gain=0.5 if k == 0 else 0.22)
        # Eighth-note arpeggio over the upper voices, two octaves of the chord.
        arp = [note(n) * 2 for n in chord[1:]] + [note(chord[1]) * 4]
        pattern = [0, 1, 2, 3, 2, 1, 0, 1]
        for step, idx in enumerate(pattern):
            pluck = envelope(tone(arp[idx], arp[idx], 0.9, partials=((1, 1.0), (2, 0.3), (4, 0.05)), curve="lin"),
                             0.004, decay_rate=5.0)
            mix_into(out, pluck, at=start + step * (bar / 8), gain=0.12)
    # Wrap whatever rang past the end onto the beginning.
    for i in range(length, len(out)):
        out[i - length] += out[i]
    out = out[:length]
    peak = max(abs(s) for s in out) or 1.0
    return [s * PEAK / peak for s in out]


CATALOGUE = {
    "menu_tune": menu_tune,
    "thud_light": thud_light,
    "thud_mid": thud_mid,
    "thud_heavy": thud_heavy,
    "damage_hit": damage_hit,
    "spawn_bull_1": lambda: spawn_whoosh(0, 101),
    "spawn_bull_2": lambda: spawn_whoosh(1, 102),
    "spawn_bull_3": lambda: spawn_whoosh(2, 103),
    "spawn_bull_4": lambda: spawn_whoosh(3, 104),
    "spawn_bull_5": lambda: spawn_whoosh(4, 105),
    "start_go": start_go,
    "crown_chime": crown_chime,
    "win_fanfare": win_fanfare,
    "win_cheers": win_cheers,
    "loss_horn": loss_horn,
    "loss_groan": loss_groan,
    "tick": tick,
    "timer_tick_buzz": timer_tick_buzz,
    "button_click": button_click,
    "card_select": card_select,
    "power_deploy": power_deploy,
    "power_buff": power_buff,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in CATALOGUE.items():
        samples = make()
        write_wav(os.path.join(folder, name + ".wav"), samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
