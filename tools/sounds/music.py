"""Instruments, the win and loss jingles, and the two music loops.

A loop is rendered on a circular buffer: what rings past the end folds
back to the start, sustained tones are tuned to whole cycles per loop, and
filters run as if the loop repeated, so the file joins itself without a
seam. Its start is then nudged onto a zero crossing just before the
downbeat.
"""
import math

from dsp import (
    bandpass, circular, contour, decay, highpass, loop_tuned, lowpass,
    mix, mul, n_of, normalise, note, osc, place, reverb, saturate, sweep,
    white, zeros,
)

ZERO_SEARCH = 0.03  # seconds before the downbeat searched for the loop point


# --- instruments ---------------------------------------------------------------


def adsr(n, attack, fall, sustain, gate, release):
    """Rise, fall to the sustain level, hold until `gate`, then release."""
    held = max(gate, attack + fall)
    return contour([(0.0, 0.0), (attack, 1.0), (attack + fall, sustain), (held, sustain),
                    (held + release, 0.0)], n)


def brass(freq, gate, release=0.15, bright=1.0, glide_to=None):
    """Two slightly detuned saws whose filter opens on the attack, with a
    late vibrato; glide_to bends the note down over its last 0.6 s."""
    seconds = gate + release
    n = n_of(seconds)
    points = [(0.0, freq), (max(0.0, gate - 0.6), freq), (seconds, glide_to or freq)]
    base = contour(points, n, geometric=True)
    vib = osc(5.5, n)
    depth = contour([(0.0, 0.0), (0.2, 0.0), (0.6, 0.006)], n)
    f = [b * (1.0 + d * v) for b, d, v in zip(base, depth, vib)]
    tone = mix(osc(f, n, "saw"), osc([v * 1.004 for v in f], n, "saw"))
    cutoff = contour([(0.0, freq * 1.5 * bright), (0.07, freq * 7.0 * bright),
                      (gate, freq * 4.0 * bright), (seconds, freq * 1.5 * bright)], n, True)
    return mul(lowpass(tone, cutoff, 1.1), adsr(n, 0.03, 0.1, 0.8, gate, release))


def pluck(freq, seconds=0.3, bright=5.0):
    n = n_of(seconds)
    tone = lowpass(osc(freq, n, "saw"), sweep(n, freq * bright, freq * 1.5, 0.07), 2.0)
    return mul(tone, decay(n, 0.18, 0.002))


def pad(freqs, gate, attack, release, cutoff, detune=0.004):
    """A chord of detuned saw pairs behind a low-pass: the string bed."""
    n = n_of(gate + release)
    tones = []
    for f in freqs:
        tones.append(osc(f * (1.0 - detune), n, "saw"))
        tones.append(osc(f * (1.0 + detune), n, "saw", 0.37))
    body = lowpass(mix(*tones), cutoff)
    return mul(body, adsr(n, attack, 0.3, 0.85, gate, release))


def bell(freq, seconds, tau=0.8):
    """A soft glass piano: a few partials, the higher ones dying first."""
    n = n_of(seconds)
    parts = []
    for ratio, gain, share in ((1.0, 1.0, 1.0), (2.0, 0.35, 0.45), (3.0, 0.12, 0.3), (4.2, 0.04, 0.15)):
        parts.append((mul(osc(freq * ratio, n), decay(n, tau * share, 0.006)), gain))
    return mix(*parts)


def kick(rng):
    n = n_of(0.5)
    body = mul(osc(sweep(n, 130.0, 42.0, 0.04), n), decay(n, 0.18, 0.001))
    click = highpass(mul(white(rng, n), decay(n, 0.002)), 2000.0)
    return mix(body, (click, 0.25))


def taiko(rng):
    n = n_of(0.9)
    body = mul(osc(sweep(n, 95.0, 55.0, 0.06), n), decay(n, 0.3, 0.002))
    boom = mul(lowpass(white(rng, n), 400.0), decay(n, 0.08, 0.002))
    skin = mul(bandpass(white(rng, n), 900.0, 2.0), decay(n, 0.02))
    return mix(body, (boom, 0.6), (skin, 0.3))


def snare(rng):
    n = n_of(0.3)
    tone = mul(osc(sweep(n, 190.0, 170.0, 0.05), n), decay(n, 0.05, 0.001))
    rattle = mul(bandpass(white(rng, n), 2500.0, 0.7), decay(n, 0.09, 0.001))
    sizzle = mul(highpass(white(rng, n), 5000.0), decay(n, 0.05))
    return mix((tone, 0.5), (rattle, 0.8), (sizzle, 0.3))


def hat(rng, open_hat=False):
    n = n_of(0.25 if open_hat else 0.08)
    return mul(highpass(white(rng, n), 7000.0), decay(n, 0.07 if open_hat else 0.012))


def crash(rng, seconds=1.6):
    n = n_of(seconds)
    return mul(highpass(white(rng, n), 4000.0), decay(n, seconds / 4.0, 0.002))


def timpani(rng, freq, seconds=1.5):
    n = n_of(seconds)
    body = mul(osc(sweep(n, freq * 1.04, freq, 0.05), n), decay(n, 0.6, 0.003))
    over = mix((mul(osc(freq * 1.5, n), decay(n, 0.3, 0.003)), 0.35),
               (mul(osc(freq * 2.0, n), decay(n, 0.2, 0.003)), 0.2))
    mallet = mul(lowpass(white(rng, n), 300.0), decay(n, 0.02))
    return mix(body, over, (mallet, 0.4))


# --- jingles -------------------------------------------------------------------


def win_jingle(rng):
    """A short major fanfare: arpeggio up to a held chord, drums under it."""
    out = zeros(n_of(2.8))
    lead = ((0.00, "G4", 0.13), (0.14, "C5", 0.13), (0.28, "E5", 0.13),
            (0.42, "G5", 0.26), (0.70, "E5", 0.13), (0.84, "G5", 1.4))
    for at, name, gate in lead:
        place(out, brass(note(name), gate), at, 0.5)
    for name in ("C4", "E4", "G4"):
        place(out, brass(note(name), 1.4, 0.3, 0.8), 0.84, 0.25)
    place(out, brass(note("C3"), 1.4, 0.3, 0.7), 0.84, 0.3)
    for at, name, gain in ((0.0, "C3", 0.4), (0.42, "G2", 0.35), (0.84, "C3", 0.8)):
        place(out, timpani(rng, note(name)), at, gain)
    place(out, snare(rng), 0.70, 0.2)
    place(out, snare(rng), 0.77, 0.25)
    place(out, crash(rng), 0.84, 0.25)
    return reverb(out, 1.2, 1.0, 0.3)


def loss_jingle(rng):
    """A slow descending minor phrase that sags at the end."""
    out = zeros(n_of(3.4))
    phrase = ((0.0, "G4", 0.32, None), (0.4, "Eb4", 0.32, None), (0.8, "D4", 0.32, None),
              (1.2, "C4", 1.5, note("B3")))
    for at, name, gate, glide in phrase:
        place(out, brass(note(name), gate, 0.3, 0.5, glide), at, 0.5)
    place(out, pad([note("C3"), note("Eb3"), note("G3")], 1.9, 0.4, 0.8, 800.0), 1.2, 0.3)
    n = n_of(2.2)
    place(out, mul(osc(note("C2"), n), adsr(n, 0.05, 0.3, 0.7, 1.5, 0.6)), 1.2, 0.4)
    place(out, timpani(rng, note("C2"), 2.0), 1.2, 0.5)
    return reverb(out, 1.8, 1.2, 0.35)


# --- loops ---------------------------------------------------------------------


def drone(freq, seconds, shape="saw"):
    """A tone that runs the whole loop, tuned to join itself."""
    return osc(loop_tuned(freq, seconds), n_of(seconds), shape)


def lfo(seconds, cycles_per_loop, low, high, phase=0.0):
    """A slow sine between low and high with a whole number of cycles per
    loop."""
    n = n_of(seconds)
    w = math.tau * cycles_per_loop / n
    return [low + (high - low) * (0.5 + 0.5 * math.sin(w * i + phase)) for i in range(n)]


def to_zero_crossing(x):
    """Rotates a loop so it starts at the quietest zero crossing in the
    last ZERO_SEARCH seconds before the downbeat (a rotation keeps it
    seamless)."""
    n = len(x)
    best, best_cost = 0, abs(x[-1]) + abs(x[0])
    for k in range(n - n_of(ZERO_SEARCH), n):
        a, b = x[k - 1], x[k]
        cost = abs(a) + abs(b)
        if a * b <= 0.0 and cost < best_cost:
            best, best_cost = k, cost
    return x[best:] + x[:best]


def finish_loop(buf, room_seconds, wet):
    out = circular(reverb, buf, room_seconds, 1.2, wet)
    out = circular(highpass, out, 25.0)
    return to_zero_crossing(saturate(normalise(out, 1.0), 1.1))


BATTLE_BPM = 120
BATTLE_BARS = ("D", "D", "D", "D", "Bb", "Bb", "C", "C", "D", "D", "A", "A")
BATTLE_CHORDS = {
    "D": ("D4", "F4", "A4"), "Bb": ("Bb3", "D4", "F4"),
    "C": ("C4", "E4", "G4"), "A": ("A3", "C#4", "E4"),
}
BASS_OCTAVE = {"D": "D2", "Bb": "Bb1", "C": "C2", "A": "A1"}
PULSE_ACCENTS = (1.0, 0.55, 0.7, 0.55, 0.9, 0.55, 0.7, 0.6)  # per eighth of a bar


def battle_loop(rng):
    """Tension drones, a driving bass pulse and drums: four beats a bar at
    BATTLE_BPM, twelve bars."""
    eighth = 30.0 / BATTLE_BPM
    bar = 8 * eighth
    seconds = bar * len(BATTLE_BARS)
    buf = zeros(n_of(seconds))
    cutoff = lfo(seconds, 3, 250.0, 700.0)
    low = mix(drone(note("D2"), seconds), (drone(note("A2"), seconds), 0.6))
    place(buf, circular(lowpass, low, cutoff, 1.5), 0.0, 0.25)
    place(buf, drone(note("D1"), seconds, "sine"), 0.0, 0.25)
    for b, root in enumerate(BATTLE_BARS):
        start = b * bar
        late = b >= 8  # the last third drives harder
        for e in range(8):
            f = note(BASS_OCTAVE[root]) * (2.0 if e in (3, 7) else 1.0)
            place(buf, pluck(f), start + e * eighth, 0.35 * PULSE_ACCENTS[e], wrap=True)
            if late:
                place(buf, pluck(f, 0.2, 3.0), start + (e + 0.5) * eighth, 0.12, wrap=True)
            place(buf, hat(rng), start + e * eighth, 0.16 if e % 2 else 0.1, wrap=True)
            if b >= 4:
                place(buf, hat(rng), start + (e + 0.5) * eighth, 0.06, wrap=True)
        for e in (0, 3, 4) + ((7,) if late else ()):
            place(buf, kick(rng), start + e * eighth, 0.7, wrap=True)
        for e in (2, 6):
            place(buf, snare(rng), start + e * eighth, 0.4, wrap=True)
        if b % 2 == 1 and b != len(BATTLE_BARS) - 1:
            place(buf, taiko(rng), start + 7 * eighth, 0.5, wrap=True)
        if b % 2 == 0:
            chord = [note(name) for name in BATTLE_CHORDS[root]]
            place(buf, pad(chord, 2 * bar - 0.4, 0.6, 1.0, 1500.0), start, 0.07, wrap=True)
    fill = len(BATTLE_BARS) - 1
    for e, gain in ((4, 0.4), (5, 0.5), (6, 0.6), (7, 0.8)):
        place(buf, taiko(rng), fill * bar + e * eighth, gain, wrap=True)
    n = n_of(bar)
    riser = bandpass(white(rng, n), contour([(0.0, 300.0), (bar, 4000.0)], n, True), 2.0)
    place(buf, mul(riser, contour([(0.0, 0.0), (bar, 1.0)], n)), seconds - bar, 0.25, wrap=True)
    place(buf, crash(rng), 0.0, 0.2, wrap=True)
    return finish_loop(buf, 1.0, 0.18)


MENU_BPM = 80
MENU_CHORDS = (  # two bars each
    ("A2", ("A3", "C4", "E4", "A4")), ("F2", ("F3", "A3", "C4", "F4")),
    ("D2", ("D3", "F3", "A3", "D4")), ("E2", ("E3", "G#3", "B3", "E4")),
)
MENU_MELODY = (  # (beat, note, beats held)
    (0, "E5", 2), (2, "D5", 1), (3, "C5", 1), (4, "B4", 3), (7, "A4", 1),
    (8, "A4", 2), (10, "C5", 1), (11, "F5", 1), (12, "E5", 4),
    (16, "D5", 2), (18, "F5", 1), (19, "E5", 1), (20, "D5", 2), (22, "C5", 2),
    (24, "B4", 2), (26, "G#4", 1), (27, "B4", 1), (28, "E4", 3),
)


def menu_loop(rng):
    """A dark string bed, a sparse glass-piano melody, a slow heartbeat and
    wind: four beats a bar at MENU_BPM, eight bars."""
    beat = 60.0 / MENU_BPM
    bar = 4 * beat
    seconds = 2 * bar * len(MENU_CHORDS)
    buf = zeros(n_of(seconds))
    for i, (bass, chord) in enumerate(MENU_CHORDS):
        start = i * 2 * bar
        place(buf, pad([note(c) for c in chord], 2 * bar - 0.5, 1.2, 1.8, 900.0), start, 0.2, wrap=True)
        n = n_of(2 * bar + 0.8)
        low = mul(osc(note(bass), n, "triangle"), adsr(n, 0.08, 0.5, 0.7, 2 * bar - 0.2, 0.8))
        place(buf, low, start, 0.35, wrap=True)
    for at, name, held in MENU_MELODY:
        place(buf, bell(note(name), held * beat + 1.5, 0.5 + 0.25 * held), at * beat, 0.22, wrap=True)
    for b in range(2 * len(MENU_CHORDS)):
        place(buf, lowpass(kick(rng), 300.0), b * bar, 0.35, wrap=True)
        place(buf, lowpass(kick(rng), 300.0), b * bar + 0.22, 0.22, wrap=True)
    n = len(buf)
    wind = circular(bandpass, white(rng, n), lfo(seconds, 2, 300.0, 900.0), 1.2)
    place(buf, mul(wind, lfo(seconds, 3, 0.3, 1.0, 1.0)), 0.0, 0.08)
    place(buf, drone(note("A1"), seconds, "sine"), 0.0, 0.12)
    return finish_loop(buf, 2.2, 0.35)
