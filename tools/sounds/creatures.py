"""Zombie groans, zombie death voices and the dog's voice.

All come from one throat model: a sawtooth glottis with vibrato, jitter
and period doubling (the rasp), mixed with breath noise, through three
vowel formants that glide from vowel to vowel.
"""
import math

from dsp import (
    RATE, bandpass, contour, cycles, highpass, lowpass, mix, mul, n_of, osc, place,
    saturate, smooth_random, white, zeros,
)

# First three formants (Hz) of an adult male voice.
VOWELS = {
    "a": (730.0, 1090.0, 2440.0),   # father
    "o": (570.0, 840.0, 2410.0),    # ought
    "u": (300.0, 870.0, 2240.0),    # boot
    "uh": (640.0, 1190.0, 2390.0),  # but
    "e": (530.0, 1840.0, 2480.0),   # bet
    "er": (490.0, 1350.0, 1690.0),  # bird
    "i": (270.0, 2290.0, 3010.0),   # beet
}
FORMANT_GAINS = (1.0, 0.55, 0.3)
FORMANT_Q = (6.0, 9.0, 12.0)


def _track(value, n):
    """A number, or (seconds, value) points, as one value per sample."""
    if isinstance(value, (int, float)):
        return [float(value)] * n
    return contour(value, n)


def throat(rng, seconds, pitch, vowels, level, breath=0.25, rasp=0.3,
           vibrato=(5.5, 0.025), jitter=0.03, size=0.9, growl=0.0):
    """One voiced sound.

    pitch, level: (seconds, value) points (Hz; 0..1). vowels: (seconds,
    vowel name) points. breath: share of noise in the source, a number or
    points. rasp: depth of period doubling. vibrato: (Hz, depth as a share
    of the pitch). jitter: depth of the random pitch wander. size: scales
    the formants (below 1 is a bigger, deeper throat). growl: depth of a
    fast irregular tremolo (a snarl).
    """
    n = n_of(seconds)
    base = contour(pitch, n, geometric=True)
    vib = osc(vibrato[0], n)
    wander = smooth_random(rng, n, 14.0, jitter)
    f0 = [f * (1.0 + vibrato[1] * v + w) for f, v, w in zip(base, vib, wander)]
    voiced = osc(f0, n, "saw")
    count = cycles(f0, n)
    voiced = [s * (1.0 - rasp * (0.5 + 0.5 * math.cos(math.pi * c))) for s, c in zip(voiced, count)]
    air = highpass(white(rng, n), 400.0)
    share = _track(breath, n)
    source = [v * (1.0 - b) + a * b for v, a, b in zip(voiced, air, share)]
    out = lowpass(voiced, 300.0)
    out = [v * 0.15 for v in out]
    for k in range(3):
        track = contour([(t, VOWELS[name][k] * size) for t, name in vowels], n)
        band = bandpass(source, track, FORMANT_Q[k])
        for i, v in enumerate(band):
            out[i] += v * FORMANT_GAINS[k]
    env = contour(level, n)
    flutter = smooth_random(rng, n, 25.0, 0.15)
    if growl:
        snarl = smooth_random(rng, n, 70.0, 1.0)
        flutter = [f - growl * abs(s) for f, s in zip(flutter, snarl)]
    return [v * e * (1.0 + f) for v, e, f in zip(out, env, flutter)]


def _finish(x, drive=1.6):
    return lowpass(saturate(x, drive), 5000.0)


# Groans: (seconds, pitch points, vowel points, level points, extra settings)
GROANS = (
    (2.0, [(0, 85), (0.6, 95), (1.4, 78), (2.0, 65)],
     [(0, "u"), (0.5, "uh"), (1.2, "a"), (2.0, "o")],
     [(0, 0), (0.25, 1), (1.5, 0.8), (2.0, 0)], {}),
    (1.6, [(0, 70), (0.7, 112), (1.6, 80)],
     [(0, "u"), (0.4, "uh"), (0.8, "a"), (1.6, "uh")],
     [(0, 0), (0.3, 0.7), (0.8, 1), (1.6, 0)], {"rasp": 0.35}),
    (2.2, [(0, 66), (1.0, 72), (2.2, 58)],
     [(0, "o"), (0.9, "u"), (2.2, "uh")],
     [(0, 0), (0.4, 1), (1.8, 0.7), (2.2, 0)], {"rasp": 0.5, "size": 0.82}),
    (1.3, [(0, 95), (0.4, 122), (1.3, 88)],
     [(0, "er"), (0.5, "uh"), (1.3, "uh")],
     [(0, 0), (0.12, 1), (0.9, 0.6), (1.3, 0)], {"breath": 0.35}),
    (1.8, [(0, 90), (0.9, 84), (1.8, 72)],
     [(0, "a"), (0.6, "uh"), (1.2, "a"), (1.8, "o")],
     [(0, 0), (0.2, 1), (1.4, 0.9), (1.8, 0)], {"vibrato": (4.0, 0.06)}),
    (2.4, [(0, 76), (1.2, 66), (2.4, 54)],
     [(0, "uh"), (1.0, "o"), (2.4, "u")],
     [(0, 0), (0.5, 1), (1.6, 0.6), (2.4, 0)], {"breath": 0.5, "rasp": 0.4}),
)


def groan(rng, variant):
    seconds, pitch, vowels, level, extra = GROANS[variant]
    settings = {"size": 0.88}
    settings.update(extra)
    return _finish(throat(rng, seconds, pitch, vowels, level, **settings))


# Death voices: a cry that falls away into a rattle.
DEATHS = (
    (1.3, [(0, 190), (0.15, 210), (1.0, 70), (1.3, 55)], [(0, "a"), (0.5, "o"), (1.3, "u")]),
    (1.5, [(0, 160), (0.3, 150), (1.2, 60), (1.5, 50)], [(0, "uh"), (0.3, "a"), (1.5, "o")]),
    (1.1, [(0, 230), (0.1, 240), (0.8, 85), (1.1, 60)], [(0, "e"), (0.25, "a"), (1.1, "uh")]),
    (1.6, [(0, 140), (0.4, 165), (1.3, 62), (1.6, 50)], [(0, "o"), (0.4, "a"), (1.6, "u")]),
)


def death_voice(rng, variant):
    seconds, pitch, vowels = DEATHS[variant]
    level = [(0, 0), (0.04, 1), (0.35, 0.9), (seconds * 0.8, 0.35), (seconds, 0)]
    breath = [(0, 0.2), (seconds * 0.5, 0.3), (seconds, 0.7)]
    cry = throat(rng, seconds, pitch, vowels, level, breath=breath, rasp=0.45,
                 vibrato=(7.0, 0.03), jitter=0.05, size=0.9)
    n = n_of(0.6)
    rattle_am = [abs(math.sin(math.pi * 12.0 * i / RATE)) for i in range(n)]  # 12 gasps a second
    rattle = mul(mul(lowpass(white(rng, n), 600.0), rattle_am),
                 contour([(0.0, 0.0), (0.15, 1.0), (0.6, 0.0)], n))
    out = zeros(n_of(seconds + 0.3))
    place(out, cry, 0.0)
    place(out, rattle, seconds - 0.3, 0.35)
    return _finish(out, 2.0)


def _snarl(rng, seconds, pitch_hz):
    return throat(rng, seconds, [(0, pitch_hz), (seconds, pitch_hz * 1.1)],
                  [(0, "er"), (seconds, "uh")], [(0, 0), (0.06, 1), (seconds - 0.05, 0.8), (seconds, 0)],
                  breath=0.4, rasp=0.4, growl=0.8, size=1.1, vibrato=(9.0, 0.02))


def dog_voice(rng):
    """Snarl, bark, and a falling yelp: the dog going down."""
    out = zeros(n_of(1.15))
    place(out, _snarl(rng, 0.4, 150.0), 0.0, 0.8)
    bark = throat(rng, 0.18, [(0, 380), (0.04, 520), (0.18, 300)], [(0, "a"), (0.18, "uh")],
                  [(0, 0), (0.01, 1), (0.08, 0.7), (0.18, 0)], breath=0.3, rasp=0.2, size=1.35)
    place(out, bark, 0.38, 1.0)
    yelp = throat(rng, 0.5, [(0, 900), (0.5, 420)], [(0, "i"), (0.5, "u")],
                  [(0, 0), (0.02, 1), (0.3, 0.6), (0.5, 0)], breath=0.15, rasp=0.1, size=1.4,
                  vibrato=(11.0, 0.03))
    place(out, yelp, 0.58, 0.8)
    return _finish(out, 1.8)


def dog_growl(rng):
    seconds = 1.6
    n = n_of(seconds)
    growl = throat(rng, seconds, [(0, 95), (0.8, 110), (1.6, 98)], [(0, "er"), (0.8, "uh"), (1.6, "er")],
                   [(0, 0), (0.2, 1), (1.3, 0.9), (1.6, 0)], breath=0.35, rasp=0.4, growl=0.9,
                   size=1.15, vibrato=(8.0, 0.02))
    return _finish(mix(growl, (lowpass(mul(white(rng, n), contour([(0, 0), (0.3, 1), (1.6, 0)], n)), 300.0), 0.2)))
