#!/usr/bin/env python3
"""Writes the game's sound effects as 16-bit mono 44.1 kHz WAV files.

Standard library only, and every random source is seeded, so running it again gives
byte-identical files. Usage: soundgen.py [OUTPUT_DIR]  (default: assets/sounds of the repo)
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
PEAK = 0.70  # about -3 dBFS: loud enough, with headroom when several voices overlap
TAU = 2.0 * math.pi


def seconds(n):
    return int(round(n * RATE))


def silence(duration):
    return [0.0] * seconds(duration)


def mix_into(dst, src, at=0.0, gain=1.0):
    start = seconds(at)
    need = start + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def env_adsr(n, attack, decay, sustain, release):
    """Piecewise-linear envelope over n samples (times in seconds)."""
    a, d, r = seconds(attack), seconds(decay), seconds(release)
    out = []
    for i in range(n):
        if i < a:
            e = i / max(a, 1)
        elif i < a + d:
            e = 1.0 - (1.0 - sustain) * (i - a) / max(d, 1)
        else:
            e = sustain
        if i >= n - r:
            e *= max(n - i, 0) / max(r, 1)
        out.append(e)
    return out


def env_exp(n, attack, tau):
    """Fast linear attack, exponential decay with time constant tau."""
    a = max(seconds(attack), 1)
    return [(i / a) if i < a else math.exp(-(i - a) / (tau * RATE)) for i in range(n)]


def osc(freq_at, duration, shape='sine', harmonics=12):
    """Band-limited oscillator; freq_at(t) gives the frequency in Hz at time t."""
    n = seconds(duration)
    out, phase = [], 0.0
    for i in range(n):
        f = freq_at(i / RATE)
        if shape == 'sine':
            v = math.sin(phase)
        else:
            limit = min(harmonics, int((RATE / 2.5) / max(f, 1.0)))
            v = 0.0
            if shape == 'square':  # odd harmonics, 1/k
                for k in range(1, limit + 1, 2):
                    v += math.sin(k * phase) / k
                v *= 4.0 / math.pi
            elif shape == 'saw':
                for k in range(1, limit + 1):
                    v += math.sin(k * phase) / k
                v *= 2.0 / math.pi
            elif shape == 'triangle':
                s = 1.0
                for k in range(1, limit + 1, 2):
                    v += s * math.sin(k * phase) / (k * k)
                    s = -s
                v *= 8.0 / (math.pi * math.pi)
            else:
                raise ValueError(shape)
        out.append(v)
        phase = (phase + TAU * f / RATE) % TAU
    return out


def noise(duration, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(seconds(duration))]


def lowpass(x, cutoff_at):
    """One-pole low-pass whose cutoff (Hz) may change over time."""
    out, y = [], 0.0
    for i, v in enumerate(x):
        c = cutoff_at(i / RATE)
        a = 1.0 - math.exp(-TAU * c / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    """One-pole high-pass: removes DC and rumble."""
    out, prev_x, y = [], 0.0, 0.0
    rc = 1.0 / (TAU * cutoff)
    a = rc / (rc + 1.0 / RATE)
    for v in x:
        y = a * (y + v - prev_x)
        prev_x = v
        out.append(y)
    return out


def shaped(x, envelope):
    return [v * e for v, e in zip(x, envelope)]


def note(freq, duration, shape='triangle', attack=0.004, tau=None, release=0.03, sustain=0.7, decay=0.05):
    wave_ = osc(lambda t: freq, duration, shape)
    if tau is not None:
        e = env_exp(len(wave_), attack, tau)
        r = seconds(release)
        for i in range(max(len(e) - r, 0), len(e)):
            e[i] *= (len(e) - i) / max(r, 1)
    else:
        e = env_adsr(len(wave_), attack, decay, sustain, release)
    return shaped(wave_, e)


def hz(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


# Named pitches used below (A4 = 0)
C5, D5, E5, F5, G5, A5, B5 = 3, 5, 7, 8, 10, 12, 14
C6, E6, G6, C7 = 15, 19, 22, 27
E4, F4, Fs4, G4, C4 = -5, -4, -3, -2, -9


def finish(x):
    """High-pass out any DC, fade the edges, scale to PEAK."""
    x = highpass(x, 25.0)
    fade_in, fade_out = seconds(0.0015), seconds(0.006)
    n = len(x)
    for i in range(min(fade_in, n)):
        x[i] *= i / fade_in
    for i in range(min(fade_out, n)):
        x[n - 1 - i] *= i / fade_out
    mean = sum(x) / n
    x = [v - mean for v in x]
    for i in range(min(fade_out, n)):  # re-pin the tail to silence after the mean shift
        x[n - 1 - i] *= i / fade_out
    for i in range(min(fade_in, n)):
        x[i] *= i / fade_in
    peak = max(abs(v) for v in x) or 1.0
    return [v * PEAK / peak for v in x]


# ---- the sounds --------------------------------------------------------------------

def block_hit():
    # short bright pop: a pitch-dropping sine blip with a tiny filtered click on top
    d = 0.075
    body = osc(lambda t: 700.0 + 1100.0 * math.exp(-t / 0.012), d)
    body = shaped(body, env_exp(len(body), 0.0008, 0.018))
    click = lowpass(noise(d, 11), lambda t: 6000.0)
    click = shaped(click, env_exp(len(click), 0.0003, 0.003))
    overtone = shaped(osc(lambda t: 2600.0, d), env_exp(seconds(d), 0.0005, 0.008))
    return mix_into(mix_into(body, click, gain=0.6), overtone, gain=0.25)


def laser():
    # zap: a saw sweeping down fast with a little wobble, softened by a falling low-pass
    d = 0.32
    f = lambda t: 160.0 + 1900.0 * math.exp(-t / 0.07) * (1.0 + 0.04 * math.sin(TAU * 38.0 * t))
    zap = osc(f, d, 'saw', 16)
    zap = lowpass(zap, lambda t: 1800.0 + 7000.0 * math.exp(-t / 0.08))
    zap = shaped(zap, env_adsr(len(zap), 0.003, 0.09, 0.35, 0.16))
    sub = shaped(osc(lambda t: 2.0 * f(t), d), env_exp(seconds(d), 0.002, 0.04))
    return mix_into(zap, sub, gain=0.3)


def click():
    # UI tick: a very short high sine with a soft noise transient
    d = 0.055
    tone = shaped(osc(lambda t: 1900.0 - 500.0 * t / d, d), env_exp(seconds(d), 0.0006, 0.009))
    tick = shaped(lowpass(noise(d, 23), lambda t: 4500.0), env_exp(seconds(d), 0.0002, 0.002))
    return mix_into(tone, tick, gain=0.5)


def power_up():
    # rising arpeggio over an upward sweep
    out = silence(0.62)
    for k, p in enumerate((C5, E5, G5, C6, E6, G6)):
        mix_into(out, note(hz(p), 0.16, 'square', attack=0.003, tau=0.06, release=0.04), at=k * 0.065, gain=0.5)
    sweep = osc(lambda t: 300.0 * 2.0 ** (t / 0.62 * 3.0), 0.62, 'triangle')
    sweep = shaped(sweep, env_adsr(len(sweep), 0.05, 0.2, 0.6, 0.2))
    return mix_into(out, sweep, gain=0.35)


def coin():
    # the classic two-step chime: B5 then E6, held a little
    out = note(hz(B5), 0.08, 'square', attack=0.002, sustain=0.8, release=0.01)
    tail = note(hz(E6), 0.34, 'square', attack=0.002, tau=0.11, release=0.08)
    return mix_into(out, tail, at=0.075)


def win():
    # short major jingle ending on a held chord
    out = silence(1.1)
    for k, p in enumerate((C5, E5, G5)):
        mix_into(out, note(hz(p), 0.14, 'square', attack=0.003, tau=0.08, release=0.03), at=k * 0.11, gain=0.45)
    for p in (G5, C6, E6):
        mix_into(out, note(hz(p), 0.72, 'triangle', attack=0.01, decay=0.2, sustain=0.55, release=0.3), at=0.34, gain=0.4)
    mix_into(out, note(hz(C7), 0.5, 'sine', attack=0.005, tau=0.15, release=0.2), at=0.34, gain=0.15)
    return out


def lose():
    # descending steps, the last one sliding down and fading
    out = silence(1.1)
    for k, p in enumerate((G4, Fs4, F4)):
        mix_into(out, note(hz(p), 0.2, 'triangle', attack=0.005, sustain=0.8, release=0.05), at=k * 0.2, gain=0.6)
    slide = osc(lambda t: hz(E4) * 2.0 ** (-t / 0.5 * 0.5) * (1.0 + 0.012 * math.sin(TAU * 6.0 * t)), 0.5, 'triangle')
    slide = shaped(slide, env_adsr(len(slide), 0.005, 0.1, 0.7, 0.35))
    return mix_into(out, slide, at=0.6, gain=0.6)


def explode():
    # noise burst with a closing filter over a falling low thump
    d = 0.6
    burst = lowpass(noise(d, 47), lambda t: 300.0 + 5000.0 * math.exp(-t / 0.06))
    burst = shaped(burst, env_exp(len(burst), 0.002, 0.12))
    thump = osc(lambda t: 45.0 + 90.0 * math.exp(-t / 0.05), d)
    thump = shaped(thump, env_exp(len(thump), 0.003, 0.1))
    return mix_into(burst, thump, gain=0.9)


def purchase():
    # shop purchase: two coin chimes and a bright sparkle
    out = silence(0.6)
    mix_into(out, coin(), at=0.0, gain=0.7)
    mix_into(out, coin(), at=0.12, gain=0.5)
    sparkle = shaped(osc(lambda t: hz(C7) * (1.0 + 0.004 * math.sin(TAU * 12.0 * t)), 0.3), env_exp(seconds(0.3), 0.004, 0.07))
    return mix_into(out, sparkle, at=0.2, gain=0.25)


def reward():
    # a collected reward: quick sparkle run up to a bell
    out = silence(0.75)
    for k, p in enumerate((G5, C6, E6, G6)):
        mix_into(out, note(hz(p), 0.18, 'sine', attack=0.002, tau=0.06, release=0.04), at=k * 0.05, gain=0.55)
    bell = note(hz(C7), 0.5, 'sine', attack=0.003, tau=0.16, release=0.2)
    bell2 = note(hz(C7) * 2.76, 0.3, 'sine', attack=0.003, tau=0.05, release=0.1)
    mix_into(out, bell, at=0.2, gain=0.6)
    return mix_into(out, bell2, at=0.2, gain=0.15)


def launch():
    # volley launch tick: a soft low pluck, quiet enough to repeat a few times a second
    d = 0.06
    body = osc(lambda t: 520.0 - 180.0 * t / d, d)
    body = shaped(body, env_exp(len(body), 0.0008, 0.012))
    air = shaped(lowpass(noise(d, 61), lambda t: 3000.0), env_exp(seconds(d), 0.0003, 0.003))
    return mix_into(body, air, gain=0.3)


def music():
    # an 8-second loop: four soft sine-pad chords (Am F C G) under a slow sine arpeggio; every
    # note fades in and out inside its own bar, so the loop joins without a seam
    bar = 2.0
    chords = ((-12, -9, -5), (-16, -12, -9), (-21, -17, -14), (-14, -10, -7))
    out = silence(bar * len(chords))
    for k, chord in enumerate(chords):
        for p in chord:
            pad = osc(lambda t, f=hz(p): f * (1.0 + 0.002 * math.sin(TAU * 0.7 * t)), bar - 0.02)
            pad = shaped(pad, env_adsr(len(pad), 0.45, 0.4, 0.8, 0.7))
            mix_into(out, pad, at=k * bar, gain=0.22)
        for j, p in enumerate((chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[1] + 12)):
            mix_into(out, note(hz(p), 0.45, 'sine', attack=0.02, tau=0.18, release=0.12),
                     at=k * bar + j * 0.5, gain=0.12)
    return out


SOUNDS = {
    'block_hit': block_hit,
    'laser': laser,
    'click': click,
    'power_up': power_up,
    'coin': coin,
    'win': win,
    'lose': lose,
    'explode': explode,
    'purchase': purchase,
    'reward': reward,
    'launch': launch,
    'music': music,
}


def write_wav(path, samples):
    frames = b''.join(struct.pack('<h', max(-32767, min(32767, int(round(v * 32767.0))))) for v in samples)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) > 1 else os.path.join(here, '..', '..', 'assets', 'sounds')
    os.makedirs(out_dir, exist_ok=True)
    for name, make in SOUNDS.items():
        samples = finish(make())
        path = os.path.join(out_dir, name + '.wav')
        write_wav(path, samples)
        print(f'{os.path.normpath(path)}: {len(samples) / RATE:.3f} s')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
