#!/usr/bin/env python3
"""Synthesises the game's music loops and sound clips into assets/audio/*.wav.

Everything is made from tones, noise and envelopes with a fixed random seed, so the
same script always writes the same bytes: the WAV files are committed, and
`--check` proves they still match this script.

    python3 scripts/gen-audio.py            # (re)write assets/audio/*.wav
    python3 scripts/gen-audio.py --check    # exit 1 if a committed file differs
    python3 scripts/gen-audio.py --out DIR  # write somewhere else

Files are mono, 16-bit, 22050 Hz. Music loops are rendered into a ring buffer, so
note tails that run past the end wrap into the start and the loop has no seam.
Only the standard library is used.
"""

import argparse
import io
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- building blocks

def buffer(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix(dst, src, start, gain=1.0, wrap=False):
    """Adds src into dst from sample `start`; with `wrap` the overflow wraps to the front."""
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain


def env_ad(n, attack, decay_rate):
    """Linear attack of `attack` seconds, then exponential decay (per second)."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            out.append(math.exp(-decay_rate * (i - a) / RATE))
    return out


def env_adsr(n, attack, release):
    """Flat note with linear attack and release, `n` samples long."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        g = 1.0
        if i < a:
            g = i / a
        if i > n - r:
            g = min(g, (n - i) / r)
        out.append(g)
    return out


def tone(freq, seconds, shape="sine", harmonics=6, phase=0.0):
    """A periodic wave; 'saw' and 'square' are built from a few harmonics so they stay soft."""
    n = int(seconds * RATE)
    out = [0.0] * n
    step = TAU * freq / RATE
    if shape == "sine":
        for i in range(n):
            out[i] = math.sin(phase + step * i)
    elif shape == "tri":
        for i in range(n):
            x = ((phase + step * i) / TAU) % 1.0
            out[i] = 4.0 * abs(x - 0.5) - 1.0
    else:
        ks = range(1, harmonics + 1) if shape == "saw" else range(1, 2 * harmonics, 2)
        ks = [k for k in ks if k * freq < RATE * 0.45]
        norm = 0.6 if shape == "saw" else 0.8
        for i in range(n):
            t = phase + step * i
            out[i] = norm * sum(math.sin(k * t) / k for k in ks)
    return out


def sweep(f0, f1, seconds, curve=2.0, shape="sine"):
    """A tone whose pitch glides from f0 to f1 (exponential-ish with `curve`)."""
    n = int(seconds * RATE)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        p = i / max(1, n - 1)
        f = f1 + (f0 - f1) * (1.0 - p) ** curve
        ph += TAU * f / RATE
        if shape == "sine":
            out[i] = math.sin(ph)
        else:  # soft square
            out[i] = math.tanh(3.0 * math.sin(ph))
    return out


def noise(rng, seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def lowpass(src, cutoff):
    """One-pole low-pass; `cutoff` is a number (Hz) or a function of progress 0..1."""
    out = [0.0] * len(src)
    y = 0.0
    n = max(1, len(src) - 1)
    for i, x in enumerate(src):
        c = cutoff(i / n) if callable(cutoff) else cutoff
        a = 1.0 - math.exp(-TAU * c / RATE)
        y += a * (x - y)
        out[i] = y
    return out


def highpass(src, cutoff):
    low = lowpass(src, cutoff)
    return [x - l for x, l in zip(src, low)]


def bandpass(src, low_cut, high_cut):
    return lowpass(highpass(src, low_cut), high_cut)


def shape(src, envelope):
    return [x * g for x, g in zip(src, envelope)]


def add(*signals):
    n = max(len(s) for s in signals)
    out = [0.0] * n
    for s in signals:
        for i, v in enumerate(s):
            out[i] += v
    return out


def scale(src, gain):
    return [x * gain for x in src]


def normalise(src, peak):
    m = max(abs(x) for x in src) or 1.0
    return [x * peak / m for x in src]


def normalise_rms(src, rms_db, peak_cap):
    """Scales to a loudness (RMS in dBFS) without letting the peak pass `peak_cap`."""
    rms = math.sqrt(sum(x * x for x in src) / len(src)) or 1.0
    peak = max(abs(x) for x in src) or 1.0
    gain = min(10.0 ** (rms_db / 20.0) / rms, peak_cap / peak)
    return [x * gain for x in src]


def fade_edges(src, seconds=0.004):
    """Short fades so a clip never starts or ends with a click."""
    n = min(len(src) // 2, int(seconds * RATE))
    out = list(src)
    for i in range(n):
        g = i / n
        out[i] *= g
        out[-1 - i] *= g
    return out


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


# ---------------------------------------------------------------- sound clips

def shot_light(rng):
    """Pistol: a bright crack with a small thump."""
    d = 0.16
    crack = lowpass(noise(rng, d), lambda p: 7000 * (1 - p) + 800)
    crack = shape(crack, env_ad(len(crack), 0.001, 38))
    thump = shape(sweep(220, 70, d), env_ad(int(d * RATE), 0.001, 30))
    return add(scale(crack, 0.9), scale(thump, 0.6))


def shot_heavy(rng):
    """Shotgun: a wide, dark blast with a long tail."""
    d = 0.38
    blast = lowpass(noise(rng, d), lambda p: 3500 * (1 - p) ** 2 + 300)
    blast = shape(blast, env_ad(len(blast), 0.002, 11))
    boom = shape(sweep(130, 40, d), env_ad(int(d * RATE), 0.002, 12))
    return add(scale(blast, 1.0), scale(boom, 0.8))


def shot_long(rng):
    """Long rifle: a hard, narrow crack and a thin echo tail."""
    d = 0.45
    crack = shape(highpass(noise(rng, 0.06), 1500), env_ad(int(0.06 * RATE), 0.0005, 70))
    body = shape(sweep(320, 90, 0.12), env_ad(int(0.12 * RATE), 0.0005, 35))
    out = buffer(d)
    mix(out, crack, 0, 1.0)
    mix(out, body, 0, 0.5)
    echo = lowpass(crack, 2500)
    for k, delay in enumerate((0.11, 0.22, 0.33)):
        mix(out, echo, int(delay * RATE), 0.3 / (k + 1))
    return out


def shot_thump(rng):
    """Launcher: a hollow low thunk with a puff of air."""
    d = 0.3
    n = int(d * RATE)
    thunk = shape(sweep(180, 55, d, curve=2.5), env_ad(n, 0.002, 13))
    puff = shape(lowpass(noise(rng, d), 1200), env_ad(n, 0.004, 22))
    knock = shape(tone(95, d, "square", 3), env_ad(n, 0.001, 30))
    return add(scale(thunk, 1.0), scale(puff, 0.5), scale(knock, 0.3))


def shot_ice(rng):
    """Frost bolt: the energy zap pitched up, with a glassy shimmer."""
    d = 0.28
    n = int(d * RATE)
    zap = shape(sweep(2600, 700, d, curve=1.8, shape="square"), env_ad(n, 0.002, 12))
    ring = shape(add(tone(3100, d), scale(tone(4650, d), 0.6)), env_ad(n, 0.001, 16))
    hiss = shape(highpass(noise(rng, d), 5000), env_ad(n, 0.001, 25))
    return add(scale(lowpass(zap, 5000), 0.55), scale(ring, 0.18), scale(hiss, 0.18))


def shot_mob(rng):
    """A mob's shot: a lower, rounder 'pew', distinct from the player's guns."""
    d = 0.2
    n = int(d * RATE)
    pew = shape(sweep(900, 180, d, curve=1.2, shape="square"), env_ad(n, 0.003, 16))
    grit = shape(bandpass(noise(rng, d), 300, 1500), env_ad(n, 0.001, 30))
    return add(scale(lowpass(pew, 1800), 0.8), scale(grit, 0.25))


def shot_boss(rng):
    """A boss volley: the mob shot an octave down with a growl under it."""
    d = 0.34
    n = int(d * RATE)
    pew = shape(sweep(520, 90, d, curve=1.2, shape="square"), env_ad(n, 0.003, 10))
    growl = shape(tone(62, d, "saw", 8), env_ad(n, 0.005, 9))
    grit = shape(bandpass(noise(rng, d), 200, 1200), env_ad(n, 0.001, 20))
    return add(scale(lowpass(pew, 1500), 0.8), scale(lowpass(growl, 600), 0.5), scale(grit, 0.3))


def shot_turret(rng):
    """A placed turret: a short mechanical clack and a small zap."""
    d = 0.14
    n = int(d * RATE)
    clack = shape(bandpass(noise(rng, d), 1200, 5000), env_ad(n, 0.0005, 60))
    zap = shape(sweep(1400, 500, d, shape="square"), env_ad(n, 0.001, 28))
    return add(scale(clack, 0.7), scale(lowpass(zap, 3500), 0.45))


def sword_swing(rng):
    """A whoosh: band-limited noise swelling and fading, its colour rising then falling."""
    d = 0.32
    n = int(d * RATE)
    src = noise(rng, d)
    body = lowpass(highpass(src, 300), lambda p: 600 + 3400 * math.sin(math.pi * p))
    bell = [math.sin(math.pi * (i / n)) ** 2 for i in range(n)]
    return shape(body, bell)


def explosion(rng):
    """A blast: dark noise with crackle, a low rumble, a long decay."""
    d = 0.9
    n = int(d * RATE)
    body = lowpass(noise(rng, d), lambda p: 2500 * (1 - p) ** 2 + 150)
    body = shape(body, env_ad(n, 0.004, 5))
    crackle = [0.0] * n
    for _ in range(40):
        at = int(rng.uniform(0.0, 0.45) * RATE)
        pop = shape(highpass(noise(rng, 0.012), 2000), env_ad(int(0.012 * RATE), 0.0005, 300))
        mix(crackle, pop, at, rng.uniform(0.2, 0.5))
    rumble = shape(sweep(90, 35, d), env_ad(n, 0.01, 4))
    return add(scale(body, 1.0), scale(crackle, 0.5), scale(rumble, 0.9))


def pickup_gold():
    """Coin: two quick bright notes, the second held a little."""
    out = buffer(0.3)
    n1 = shape(tone(midi(83), 0.07, "square", 4), env_ad(int(0.07 * RATE), 0.002, 20))
    n2 = shape(tone(midi(88), 0.23, "square", 4), env_ad(int(0.23 * RATE), 0.002, 14))
    mix(out, n1, 0, 0.6)
    mix(out, n2, int(0.07 * RATE), 0.6)
    return lowpass(out, 6000)


def pickup_mana(rng):
    """Mana: a soft rising arpeggio with a shimmer."""
    out = buffer(0.42)
    for k, note in enumerate((72, 76, 79, 84)):
        dur = 0.42 - k * 0.06
        n = shape(tone(midi(note), dur, "sine"), env_ad(int(dur * RATE), 0.005, 9))
        mix(out, n, int(k * 0.06 * RATE), 0.45)
    shimmer = shape(highpass(noise(rng, 0.42), 5000), env_ad(int(0.42 * RATE), 0.05, 8))
    return add(out, scale(shimmer, 0.08))


def ui_click():
    """A short, dry tick."""
    d = 0.05
    n = int(d * RATE)
    tick = shape(tone(2200, d, "sine"), env_ad(n, 0.0005, 120))
    body = shape(tone(420, d, "sine"), env_ad(n, 0.0005, 70))
    return add(scale(tick, 0.7), scale(body, 0.5))


def crystal_hit():
    """Glass struck: inharmonic partials ringing down at different rates."""
    d = 0.6
    n = int(d * RATE)
    out = [0.0] * n
    for freq, gain, rate in ((1180, 0.5, 7), (1873, 0.35, 9), (2645, 0.25, 12), (3410, 0.18, 16), (590, 0.3, 6)):
        mix(out, shape(tone(freq, d, "sine"), env_ad(n, 0.001, rate)), 0, gain)
    return out


# ---------------------------------------------------------------- music loops

def menu_music(rng):
    """Calm: 80 bpm, soft pads, a slow triangle arpeggio and a gentle bass. 24 s."""
    bpm = 80.0
    beat = 60.0 / bpm
    bars = 8
    total = bars * 4 * beat
    out = buffer(total)
    # Am, F, C, G, Am, F, Dm, E
    chords = [(57, 60, 64), (53, 57, 60), (48, 52, 55), (55, 59, 62),
              (57, 60, 64), (53, 57, 60), (50, 53, 57), (52, 56, 59)]
    for bar, chord in enumerate(chords):
        start = int(bar * 4 * beat * RATE)
        dur = 4 * beat + 0.8  # overlaps into the next bar; the ring buffer wraps the last one
        n = int(dur * RATE)
        pad_env = env_adsr(n, 0.6, 1.2)
        for note in chord:
            for detune in (-0.15, 0.15):
                voice = tone(midi(note + 12) * (1 + detune / 100), dur, "saw", 5, phase=rng.uniform(0, TAU))
                mix(out, shape(lowpass(voice, 1200), pad_env), start, 0.05, wrap=True)
        bass = shape(tone(midi(chord[0] - 12), 4 * beat, "sine"), env_adsr(int(4 * beat * RATE), 0.05, 0.5))
        mix(out, bass, start, 0.28, wrap=True)
        arp = [chord[0] + 24, chord[1] + 24, chord[2] + 24, chord[1] + 24]
        for k in range(8):
            note = arp[k % 4]
            t = start + int(k * beat / 2 * RATE)
            d = beat * 1.5
            pluck = shape(tone(midi(note), d, "tri"), env_ad(int(d * RATE), 0.004, 4.5))
            mix(out, pluck, t, 0.11, wrap=True)
    # a slow breath of filtered noise, like wind
    air = lowpass(noise(rng, total), 500)
    mix(out, [x * (0.5 + 0.5 * math.sin(TAU * i / len(air))) for i, x in enumerate(air)], 0, 0.06)
    return out


def battle_music(rng):
    """Driving: 128 bpm, kick on every beat, snare on 2 and 4, eighth hats,
    an eighth-note saw bass and a sixteenth arpeggio. 16 bars, 30 s."""
    bpm = 128.0
    beat = 60.0 / bpm
    bars = 16
    total = bars * 4 * beat
    out = buffer(total)
    kick = shape(sweep(140, 42, 0.28, curve=3.0), env_ad(int(0.28 * RATE), 0.001, 9))
    kick = add(kick, shape(lowpass(noise(rng, 0.01), 3000), env_ad(int(0.01 * RATE), 0.0005, 200)))
    snare_src = add(scale(bandpass(noise(rng, 0.2), 900, 6000), 1.0),
                    scale(tone(190, 0.2, "sine"), 0.5))
    snare = shape(snare_src, env_ad(int(0.2 * RATE), 0.001, 18))
    hat = shape(highpass(noise(rng, 0.05), 6000), env_ad(int(0.05 * RATE), 0.0005, 70))
    # Em, C, D, B: four bars each, the last bar of each four lifts the arpeggio an octave
    roots = [40, 36, 38, 35]
    triads = [(64, 67, 71), (60, 64, 67), (62, 66, 69), (59, 63, 66)]
    for bar in range(bars):
        bar_start = bar * 4 * beat
        section = (bar // 2) % 4
        for b in range(4):
            t = int((bar_start + b * beat) * RATE)
            mix(out, kick, t, 0.75, wrap=True)
            if b in (1, 3):
                mix(out, snare, t, 0.35, wrap=True)
        for e in range(8):
            t = int((bar_start + e * beat / 2) * RATE)
            mix(out, hat, t, 0.12 if e % 2 else 0.07, wrap=True)
            note = roots[section] + (12 if e in (3, 7) else 0)
            d = beat / 2 * 0.9
            bass = lowpass(tone(midi(note), d, "saw", 8), 900)
            mix(out, shape(bass, env_adsr(int(d * RATE), 0.003, 0.03)), t, 0.3, wrap=True)
        lift = 12 if bar % 4 == 3 else 0
        for s in range(16):
            t = int((bar_start + s * beat / 4) * RATE)
            tri = triads[section]
            note = tri[(s * 2 + (s // 4)) % 3] + lift
            d = beat / 4 * 0.95
            lead = shape(tone(midi(note), d, "square", 4), env_ad(int(d * RATE), 0.002, 16))
            mix(out, lowpass(lead, 3500), t, 0.085, wrap=True)
    return out


# ---------------------------------------------------------------- output

def clips():
    """Every clip by file name (the names the configuration and templates use), each
    from its own seeded generator."""
    def seeded(n):
        return random.Random(n)

    def clip(make, peak):
        return lambda: fade_edges(normalise(make(), peak))

    return [
        # Both loops about equally loud, so switching tracks does not jump in level. Shots
        # that many mobs fire at once sit lower than the player's own.
        ("music_menu", lambda: normalise_rms(menu_music(seeded(1)), -19.0, 0.8)),
        ("music_battle", lambda: normalise_rms(battle_music(seeded(2)), -19.0, 0.8)),
        ("sfx_shoot_blaster", clip(lambda: shot_light(seeded(3)), 0.8)),
        ("sfx_shoot_scatter", clip(lambda: shot_heavy(seeded(4)), 0.85)),
        ("sfx_shoot_longshot", clip(lambda: shot_long(seeded(9)), 0.8)),
        ("sfx_shoot_thumper", clip(lambda: shot_thump(seeded(10)), 0.7)),
        ("sfx_ice", clip(lambda: shot_ice(seeded(5)), 0.7)),
        ("sfx_mob_shoot", clip(lambda: shot_mob(seeded(11)), 0.4)),
        ("sfx_boss_shoot", clip(lambda: shot_boss(seeded(12)), 0.6)),
        ("sfx_turret", clip(lambda: shot_turret(seeded(13)), 0.65)),
        ("sfx_sword", clip(lambda: sword_swing(seeded(6)), 0.8)),
        ("sfx_explosion", clip(lambda: explosion(seeded(7)), 0.9)),
        ("sfx_pickup_gold", clip(pickup_gold, 0.5)),
        ("sfx_pickup_mana", clip(lambda: pickup_mana(seeded(8)), 0.6)),
        ("sfx_ui_click", clip(ui_click, 0.6)),
        ("sfx_crystal_hit", clip(crystal_hit, 0.7)),
    ]


def encode(samples):
    data = bytearray()
    for x in samples:
        v = int(round(max(-1.0, min(1.0, x)) * 32767))
        data += struct.pack("<h", v)
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(data))
    return out.getvalue()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "audio"))
    parser.add_argument("--check", action="store_true", help="compare with the files in --out, write nothing")
    args = parser.parse_args()
    out_dir = os.path.normpath(args.out)
    if not args.check:
        os.makedirs(out_dir, exist_ok=True)
    stale = []
    total = 0
    for name, make in clips():
        data = encode(make())
        total += len(data)
        path = os.path.join(out_dir, name + ".wav")
        if args.check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
            print(f"{path}: {len(data) / RATE / 2:.2f} s, {len(data)} bytes")
    if args.check:
        if stale:
            print("gen-audio: these files differ from what the script makes; rerun it:", file=sys.stderr)
            for p in stale:
                print("  " + p, file=sys.stderr)
            return 1
        print(f"gen-audio: all {len(clips())} clips match ({total} bytes)")
    else:
        print(f"gen-audio: {total} bytes in total")
    return 0


if __name__ == "__main__":
    sys.exit(main())
