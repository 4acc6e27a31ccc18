"""Effect sounds: interface, weapons, bullet hits, footsteps.

Each recipe takes a seeded random.Random (and a variant number where a
sound has several) and returns raw samples; the caller normalises, fades
and writes them.
"""
from dsp import (
    bandpass, contour, crackle, decay, highpass, lowpass, mix, mul, n_of,
    normalise, note, osc, place, resonator, reverb, saturate, smooth_random,
    sweep, white, zeros,
)


# --- shared pieces -------------------------------------------------------------


def burst(rng, n, tau, attack=0.0003):
    """White noise under a fast decay: the raw energy of an impact."""
    return mul(white(rng, n), decay(n, tau, attack))


def strike(rng, seconds, modes, hardness=0.0008, snap=0.3):
    """A struck object: a short noise burst ringing its (Hz, ring seconds,
    gain) modes, plus a little of the bare burst for the contact."""
    n = n_of(seconds)
    hit = burst(rng, n, hardness)
    parts = [(highpass(hit, 2500.0), snap)]
    for freq, ring, gain in modes:
        f = freq * (1.0 + rng.uniform(-0.02, 0.02))
        parts.append((normalise(resonator(hit, f, ring), 1.0), gain))
    return mix(*parts)


def thud(seconds, start_hz, end_hz, tau_pitch, tau_amp):
    """A falling sine: the body of a hit or a drum."""
    n = n_of(seconds)
    return mul(osc(sweep(n, start_hz, end_hz, tau_pitch), n), decay(n, tau_amp, 0.001))


def scrape(rng, seconds, start_hz, end_hz, q=3.0):
    """Metal sliding on metal: narrow noise gliding in pitch, rising and
    falling in level, with a rough grain."""
    n = n_of(seconds)
    band = bandpass(white(rng, n), contour([(0.0, start_hz), (seconds, end_hz)], n, True), q)
    grain = smooth_random(rng, n, 90.0, 0.6)
    shape = contour([(0.0, 0.0), (seconds * 0.3, 1.0), (seconds, 0.0)], n)
    return [b * s * (1.0 + g) for b, s, g in zip(band, shape, grain)]


def drive(x, amount):
    """Normalise, then soft-clip: loudness and grit without hard clipping."""
    return saturate(normalise(x, 1.0), amount)


# --- interface -----------------------------------------------------------------


def button_click(rng):
    n = n_of(0.06)
    tick = highpass(burst(rng, n, 0.0012), 2500.0)
    body = mix((mul(osc(1800.0, n), decay(n, 0.006, 0.0005)), 0.6),
               (mul(osc(950.0, n), decay(n, 0.012, 0.0005)), 0.4))
    return mix((tick, 0.7), body)


def bell(freq, seconds, tau=0.6):
    """A soft glassy bell: a few partials, the higher ones dying first."""
    n = n_of(seconds)
    parts = []
    for ratio, gain, share in ((1.0, 1.0, 1.0), (2.0, 0.3, 0.5), (3.01, 0.12, 0.3), (4.17, 0.05, 0.2)):
        parts.append((mul(osc(freq * ratio, n), decay(n, tau * share, 0.004)), gain))
    return mix(*parts)


def heal(rng):
    """A soft rising chime over a warm swell."""
    seconds = 1.8
    out = zeros(n_of(seconds))
    for i, name in enumerate(("C6", "E6", "G6", "C7")):
        place(out, bell(note(name), 1.4, 0.5), 0.09 * i, 0.5)
    n = n_of(1.4)
    swell_env = contour([(0.0, 0.0), (0.35, 1.0), (1.4, 0.0)], n)
    swell = mix(osc(note("C5"), n), (osc(note("G5"), n), 0.6))
    place(out, mul(swell, swell_env), 0.0, 0.12)
    n = n_of(1.0)
    sparkle = bandpass(white(rng, n), contour([(0.0, 2500.0), (1.0, 7000.0)], n, True), 5.0)
    place(out, mul(sparkle, contour([(0.0, 0.0), (0.3, 1.0), (1.0, 0.0)], n)), 0.05, 0.35)
    return reverb(out, 1.0, 0.8, 0.3)


# --- weapons -------------------------------------------------------------------


def shot(rng, seconds, body_hz, brightness=1.0, tail=1.0):
    """One rifle report: the supersonic crack, the muzzle blast whose
    cutoff falls fast, the low body, and the rumble of the surroundings.
    brightness < 1 dulls it (distance); tail scales the rumble."""
    n = n_of(seconds)
    crack = highpass(burst(rng, n, 0.005), 1800.0 * brightness)
    blast = mul(lowpass(white(rng, n), sweep(n, 6500.0 * brightness, 300.0, 0.05), 0.9),
                decay(n, 0.06, 0.0005))
    body = thud(seconds, body_hz, body_hz * 0.25, 0.03, 0.08)
    rumble = mul(lowpass(white(rng, n), sweep(n, 1500.0 * brightness, 350.0, 0.3)),
                 decay(n, 0.35 * tail, 0.01))
    return mix((crack, 0.8 * brightness), (blast, 1.2), (body, 1.0), (rumble, 0.3 * tail))


def rifle_shot(rng, variant):
    seconds = 1.2
    dry = shot(rng, seconds, rng.uniform(170.0, 230.0), tail=1.0 + 0.15 * variant)
    out = drive(dry, 1.8)
    # slap-back echoes off the houses of the village
    echo = lowpass(dry, 1200.0)
    for delay, gain in ((rng.uniform(0.11, 0.16), 0.22), (rng.uniform(0.26, 0.33), 0.1)):
        place(out, echo, delay, gain)
    return reverb(out, 0.9, 1.0, 0.25)


def enemy_fire(rng):
    """A short burst from an enemy rifle some way off."""
    seconds = 1.5
    out = zeros(n_of(seconds))
    for i in range(3):
        one = drive(shot(rng, 1.0, rng.uniform(120.0, 150.0), brightness=0.45, tail=1.6), 1.4)
        place(out, lowpass(one, 2200.0), 0.105 * i + rng.uniform(0.0, 0.01), 1.0 - 0.1 * i)
    return reverb(out, 1.3, 1.2, 0.45)


def misfire(rng):
    """Hammer falling on an empty chamber: dry, two close clicks."""
    out = zeros(n_of(0.2))
    hammer = ((3100.0, 0.02, 1.0), (4700.0, 0.015, 0.7), (7300.0, 0.01, 0.5), (1900.0, 0.03, 0.4))
    place(out, strike(rng, 0.1, hammer, snap=0.5), 0.0)
    spring = tuple((f * 1.2, r * 0.8, g) for f, r, g in hammer)
    place(out, strike(rng, 0.08, spring, snap=0.3), 0.019, 0.45)
    return out


CLACK_LIGHT = ((2500.0, 0.02, 1.0), (3800.0, 0.015, 0.6), (5600.0, 0.01, 0.3))
CLACK_MAG = ((900.0, 0.04, 1.0), (1500.0, 0.03, 0.7), (2600.0, 0.02, 0.5))
CLACK_SEAT = ((1100.0, 0.05, 1.0), (1900.0, 0.04, 0.8), (3300.0, 0.03, 0.6), (5200.0, 0.02, 0.4))
CLACK_BOLT = ((1400.0, 0.04, 1.0), (2700.0, 0.035, 0.8), (4100.0, 0.03, 0.6), (6100.0, 0.02, 0.4))


def reload(rng):
    """Magazine out, magazine in, bolt back and forward: about a second,
    the time a reload takes."""
    out = zeros(n_of(1.2))
    place(out, strike(rng, 0.08, CLACK_LIGHT), 0.0, 0.45)
    place(out, scrape(rng, 0.16, 1200.0, 2200.0), 0.06, 0.25)
    place(out, mix(strike(rng, 0.12, CLACK_MAG), (thud(0.08, 190.0, 120.0, 0.02, 0.02), 0.5)), 0.24, 0.7)
    place(out, scrape(rng, 0.13, 1500.0, 2800.0), 0.42, 0.3)
    place(out, mix(strike(rng, 0.15, CLACK_SEAT), (thud(0.1, 170.0, 110.0, 0.02, 0.025), 0.6)), 0.56, 1.0)
    place(out, scrape(rng, 0.1, 2000.0, 3500.0, 2.0), 0.75, 0.35)
    place(out, strike(rng, 0.08, CLACK_LIGHT), 0.86, 0.5)
    place(out, mix(strike(rng, 0.15, CLACK_BOLT), (thud(0.08, 220.0, 140.0, 0.02, 0.02), 0.4)), 0.95, 1.0)
    return reverb(out, 0.4, 0.5, 0.15)


def grenade_throw(rng):
    """Pin pulled with a ping, the lever flying off, the whoosh of the throw."""
    out = zeros(n_of(1.0))
    place(out, scrape(rng, 0.08, 2800.0, 3600.0, 4.0), 0.0, 0.3)
    place(out, strike(rng, 0.4, ((3400.0, 0.25, 1.0), (5600.0, 0.15, 0.5), (8100.0, 0.08, 0.2))), 0.08, 0.5)
    place(out, strike(rng, 0.3, CLACK_LIGHT + ((900.0, 0.15, 0.6),)), 0.33, 0.45)
    n = n_of(0.55)
    whoosh = bandpass(white(rng, n), contour([(0.0, 400.0), (0.22, 1500.0), (0.55, 450.0)], n, True), 1.5)
    place(out, mul(whoosh, contour([(0.0, 0.0), (0.22, 1.0), (0.55, 0.0)], n)), 0.42, 0.8)
    return out


def grenade_explode(rng):
    seconds = 2.6
    n = n_of(seconds)
    boom = mul(lowpass(white(rng, n), sweep(n, 3500.0, 120.0, 0.12), 0.8), decay(n, 0.35, 0.002))
    body = thud(seconds, 110.0, 28.0, 0.08, 0.3)
    crack = highpass(burst(rng, n, 0.01), 1500.0)
    debris_env = contour([(0.0, 0.0), (0.15, 0.0), (0.3, 1.0), (2.2, 0.0)], n)
    debris = mix(bandpass(crackle(rng, n, 90.0), 2500.0, 1.0),
                 (lowpass(crackle(rng, n, 60.0), 600.0), 0.8))
    rumble = mul(lowpass(white(rng, n), 200.0), decay(n, 0.8, 0.05))
    dry = mix((boom, 1.0), (body, 1.2), (crack, 0.6), (rumble, 0.5))
    out = mix(drive(dry, 2.5), (mul(debris, debris_env), 0.5))
    return reverb(out, 1.5, 1.3, 0.25)


# --- bullet hits ---------------------------------------------------------------


def hit_flesh(rng, variant):
    """A wet, dull thud."""
    seconds = 0.3
    n = n_of(seconds)
    body = thud(seconds, rng.uniform(120.0, 160.0), 55.0, 0.03, 0.05)
    smack = lowpass(burst(rng, n, 0.025, 0.001), 1200.0)
    squelch = mul(bandpass(white(rng, n), contour([(0.0, 1800.0), (0.06, 700.0)], n, True), 2.5),
                  decay(n, 0.04, 0.004))
    squelch = [s * (1.0 + g) for s, g in zip(squelch, smooth_random(rng, n, 80.0, 0.7))]
    snap = highpass(burst(rng, n, 0.002), 3000.0)
    return drive(mix((body, 1.0), (smack, 0.8), (squelch, 0.4 + 0.1 * variant), (snap, 0.25)), 1.5)


def hit_ground(rng, variant):
    """A puff of dirt with grit falling after it."""
    seconds = 0.45
    n = n_of(seconds)
    impact = mul(bandpass(white(rng, n), sweep(n, 2500.0, 500.0, 0.03), 0.8), decay(n, 0.035))
    puff = mul(lowpass(white(rng, n), 700.0 + 150.0 * variant), decay(n, 0.09, 0.004))
    grit = mul(bandpass(crackle(rng, n, 700.0), 3000.0, 1.5),
               contour([(0.0, 0.0), (0.03, 1.0), (0.4, 0.0)], n))
    return mix((impact, 1.0), (puff, 0.6), (normalise(grit, 1.0), 0.2))


PLATE_RATIOS = ((1.0, 0.45, 1.0), (2.41, 0.3, 0.7), (3.93, 0.2, 0.5), (5.52, 0.12, 0.35), (7.1, 0.08, 0.25))


def hit_metal(rng, variant):
    """A ping off a metal sheet; the last variant also ricochets."""
    seconds = 0.8
    base = (1150.0, 1630.0, 1350.0)[variant % 3]
    out = strike(rng, seconds, tuple((base * r, ring, g) for r, ring, g in PLATE_RATIOS), snap=0.5)
    if variant % 3 == 2:
        n = n_of(0.55)
        pitch = contour([(0.0, 3800.0), (0.55, 1300.0)], n, True)
        whine = mix(osc(pitch, n), (normalise(bandpass(white(rng, n), pitch, 8.0), 1.0), 0.3))
        place(out, mul(whine, contour([(0.0, 0.0), (0.1, 1.0), (0.55, 0.0)], n)), 0.03, 0.45)
    return out


# --- footsteps -----------------------------------------------------------------


def _crunch(rng, seconds, centre):
    n = n_of(seconds)
    grains = mul(crackle(rng, n, 1400.0),
                 contour([(0.0, 0.0), (0.01, 1.0), (0.06, 0.5), (0.12, 0.1), (seconds, 0.0)], n))
    return mix(bandpass(grains, centre, 0.9), (lowpass(grains, 1200.0), 0.5))


def footstep_dirt(rng, variant):
    """Heel then toe on dry dirt: a soft thud under a small crunch."""
    seconds = 0.32
    out = zeros(n_of(seconds))
    centre = 1800.0 + 300.0 * variant + rng.uniform(-150.0, 150.0)
    for at, gain in ((0.0, 1.0), (rng.uniform(0.07, 0.1), 0.5)):
        heel = mix((thud(0.08, 90.0, 60.0, 0.02, 0.03), 0.5),
                   (lowpass(burst(rng, n_of(0.08), 0.02, 0.003), 500.0), 0.6))
        place(out, heel, at, gain)
        place(out, _crunch(rng, 0.2, centre), at + 0.004, gain * 0.9)
    return lowpass(out, 5000.0)
