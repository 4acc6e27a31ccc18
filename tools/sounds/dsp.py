"""Signal building blocks for the sound generator.

A signal is a plain list of floats at RATE samples per second, amplitude
about -1..1. Times are in seconds and frequencies in Hz unless a name says
otherwise. Everything here is deterministic; randomness comes in only
through the random.Random passed by the caller.
"""
import math

RATE = 22050  # samples per second of every generated file
TAU = 2.0 * math.pi
NYQUIST_GUARD = 0.45 * RATE  # filters never tune above this (Hz)
COEFF_BLOCK = 16  # samples between coefficient updates of a swept filter


# --- time and shape ------------------------------------------------------------


def n_of(seconds):
    return max(0, int(round(seconds * RATE)))


def zeros(n):
    return [0.0] * n


def contour(points, n, geometric=False):
    """Per-sample values through (seconds, value) points, held flat outside
    them. geometric=True interpolates in log space (for pitch and cutoff)."""
    pts = sorted(points)
    out = [0.0] * n
    if geometric:
        pts = [(t, math.log(v)) for t, v in pts]
    j = 0
    for i in range(n):
        t = i / RATE
        while j + 1 < len(pts) and pts[j + 1][0] <= t:
            j += 1
        t0, v0 = pts[j]
        if j + 1 < len(pts) and t > t0:
            t1, v1 = pts[j + 1]
            v = v0 + (v1 - v0) * (t - t0) / (t1 - t0)
        else:
            v = v0
        out[i] = v
    if geometric:
        out = [math.exp(v) for v in out]
    return out


def decay(n, tau, attack=0.0):
    """Linear rise over `attack` seconds, then exponential fall with time
    constant `tau` seconds."""
    a = max(1, n_of(attack))
    k = math.exp(-1.0 / (tau * RATE))
    out = [0.0] * n
    level = 1.0
    for i in range(n):
        if i < a:
            out[i] = i / a
        else:
            out[i] = level
            level *= k
    return out


def sweep(n, start, end, tau):
    """Exponential glide from `start` towards `end` with time constant tau."""
    k = math.exp(-1.0 / (tau * RATE))
    out = [0.0] * n
    v = start - end
    for i in range(n):
        out[i] = end + v
        v *= k
    return out


# --- sources -------------------------------------------------------------------


def white(rng, n):
    u = rng.random
    return [2.0 * u() - 1.0 for _ in range(n)]


def crackle(rng, n, density):
    """Sparse random impulses, `density` of them per second on average."""
    p = density / RATE
    u = rng.random
    return [(2.0 * u() - 1.0) if u() < p else 0.0 for _ in range(n)]


def smooth_random(rng, n, rate, depth=1.0):
    """A slow random wander (-depth..depth) with new targets `rate` times a
    second, for jitter and drift."""
    step = max(1, int(RATE / rate))
    knots = [rng.uniform(-depth, depth) for _ in range(n // step + 3)]
    out = [0.0] * n
    for i in range(n):
        k, frac = divmod(i, step)
        f = frac / step
        f = f * f * (3.0 - 2.0 * f)
        out[i] = knots[k] + (knots[k + 1] - knots[k]) * f
    return out


def _blep(t, dt):
    # Removes the aliasing of a jump at phase 0 (polynomial band-limited step).
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(freq, n, shape="sine", phase=0.0):
    """An oscillator; `freq` is a number or a per-sample list.
    Shapes: sine, saw, square, triangle."""
    fixed = isinstance(freq, (int, float))
    out = [0.0] * n
    p = phase % 1.0
    for i in range(n):
        f = freq if fixed else freq[i]
        dt = f / RATE
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "saw":
            v = 2.0 * p - 1.0 - _blep(p, dt)
        elif shape == "square":
            v = (1.0 if p < 0.5 else -1.0) + _blep(p, dt) - _blep((p + 0.5) % 1.0, dt)
        else:  # triangle: its harmonics fall fast enough not to need a fix
            v = 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
        out[i] = v
        p += dt
        if p >= 1.0:
            p -= 1.0
    return out


def cycles(freq, n):
    """Running count of cycles of a (per-sample) frequency; lets a caller
    shape every other cycle (period doubling, growl)."""
    fixed = isinstance(freq, (int, float))
    out = [0.0] * n
    c = 0.0
    for i in range(n):
        out[i] = c
        c += (freq if fixed else freq[i]) / RATE
    return out


# --- filters -------------------------------------------------------------------


def _coeffs(kind, f, q):
    f = min(max(f, 10.0), NYQUIST_GUARD)
    w = TAU * f / RATE
    c, s = math.cos(w), math.sin(w)
    alpha = s / (2.0 * q)
    if kind == "lp":
        b0 = b2 = (1.0 - c) / 2.0
        b1 = 1.0 - c
    elif kind == "hp":
        b0 = b2 = (1.0 + c) / 2.0
        b1 = -(1.0 + c)
    else:  # band-pass, 0 dB at the centre
        b0, b1, b2 = alpha, 0.0, -alpha
    a0 = 1.0 + alpha
    return b0 / a0, b1 / a0, b2 / a0, -2.0 * c / a0, (1.0 - alpha) / a0


def biquad(x, kind, freq, q=0.7071):
    """Second-order low-pass ("lp"), high-pass ("hp") or band-pass ("bp").
    `freq` is a number or a per-sample list (a sweep)."""
    fixed = isinstance(freq, (int, float))
    b0, b1, b2, a1, a2 = _coeffs(kind, freq if fixed else freq[0], q)
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        if not fixed and i % COEFF_BLOCK == 0:
            b0, b1, b2, a1, a2 = _coeffs(kind, freq[i], q)
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def lowpass(x, freq, q=0.7071):
    return biquad(x, "lp", freq, q)


def highpass(x, freq, q=0.7071):
    return biquad(x, "hp", freq, q)


def bandpass(x, freq, q=1.0):
    return biquad(x, "bp", freq, q)


def resonator(x, freq, ring):
    """A band-pass narrow enough to ring for about `ring` seconds: a struck
    metal or wood mode."""
    q = math.pi * freq * ring / 6.9  # a 60 dB ring of `ring` seconds
    return biquad(x, "bp", freq, max(q, 0.5))


def circular(fn, x, *args, **kwargs):
    """Runs a filter as if the signal repeated forever, so a loop's end
    feeds its start. Needs the filter's memory to be shorter than x;
    per-sample parameter lists as long as x repeat with it."""
    n = len(x)
    args = [a + a if isinstance(a, list) and len(a) == n else a for a in args]
    return fn(x + x, *args, **kwargs)[n:]


def reverb(x, seconds=1.2, size=1.0, wet=0.3, damp=3500.0):
    """A small room/hall: four damped combs into two all-passes."""
    combs = [0.0297, 0.0371, 0.0411, 0.0437]
    n = len(x)
    total = [0.0] * n
    lp = math.exp(-TAU * damp / RATE)
    for d in combs:
        delay = max(1, int(d * size * RATE))
        g = 10.0 ** (-3.0 * d * size / seconds)
        buf = [0.0] * delay
        state = 0.0
        j = 0
        for i in range(n):
            y = buf[j]
            state = y * (1.0 - lp) + state * lp
            buf[j] = x[i] + state * g
            total[i] += y
            j += 1
            if j == delay:
                j = 0
    for d, g in ((0.005, 0.7), (0.0017, 0.7)):
        delay = max(1, int(d * RATE))
        buf = [0.0] * delay
        j = 0
        for i in range(n):
            b = buf[j]
            v = total[i] + g * b
            buf[j] = v
            total[i] = b - g * v
            j += 1
            if j == delay:
                j = 0
    return [a + wet * 0.25 * b for a, b in zip(x, total)]


# --- combining -----------------------------------------------------------------


def mul(a, b):
    return [p * q for p, q in zip(a, b)]


def scale(x, gain):
    return [v * gain for v in x]


def mix(*parts):
    """Sums (signal, gain) pairs or bare signals; the result is as long as
    the longest."""
    pairs = [p if isinstance(p, tuple) else (p, 1.0) for p in parts]
    out = [0.0] * max(len(s) for s, _ in pairs)
    for s, g in pairs:
        for i, v in enumerate(s):
            out[i] += v * g
    return out


def place(dest, src, at, gain=1.0, wrap=False):
    """Adds src into dest starting at `at` seconds; wrap=True folds what
    runs past the end back to the start (loops)."""
    start = n_of(at)
    n = len(dest)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dest[j] += v * gain
    return dest


def pad_to(x, seconds):
    n = n_of(seconds)
    return (x + [0.0] * (n - len(x)))[:n]


def saturate(x, drive):
    """Soft clipping that keeps a full-scale input at full scale."""
    norm = 1.0 / math.tanh(drive)
    return [math.tanh(drive * v) * norm for v in x]


def fade(x, fade_in=0.002, fade_out=0.02):
    """Raised-cosine fades at both ends so a clip starts and stops at rest."""
    y = list(x)
    n = len(y)
    for length, at_start in ((n_of(fade_in), True), (n_of(fade_out), False)):
        length = min(length, n)
        for i in range(length):
            g = 0.5 - 0.5 * math.cos(math.pi * i / length)
            y[i if at_start else n - 1 - i] *= g
    return y


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def normalise(x, target):
    p = peak(x)
    return scale(x, target / p) if p > 0.0 else list(x)


def remove_dc(x):
    return highpass(x, 20.0)


def trim_silence(x, threshold=0.01, margin=0.03):
    loud = [i for i, v in enumerate(x) if abs(v) >= threshold]
    if not loud:
        return list(x)
    m = n_of(margin)
    return x[max(0, loud[0] - m):loud[-1] + m]


def resample(x, from_rate, to_rate=RATE):
    """Linear interpolation, low-passed first when the rate falls so that
    nothing folds back."""
    if from_rate == to_rate:
        return list(x)
    if to_rate < from_rate:
        cutoff = 0.45 * to_rate * RATE / from_rate  # tune in the source's terms
        x = lowpass(lowpass(x, cutoff), cutoff)
    ratio = from_rate / to_rate
    n = int(len(x) / ratio)
    out = [0.0] * n
    last = len(x) - 1
    for i in range(n):
        pos = i * ratio
        k = int(pos)
        f = pos - k
        out[i] = x[k] * (1.0 - f) + x[min(k + 1, last)] * f
    return out


# --- music helpers -------------------------------------------------------------

_NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note(name):
    """Frequency of a note name such as "A4", "C#3" or "Bb2" (A4 = 440 Hz)."""
    letter, rest = name[0], name[1:]
    step = _NOTE_STEPS[letter]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((step + 12 * (octave - 4)) / 12.0)


def loop_tuned(freq, loop_seconds):
    """The nearest frequency that fits a whole number of cycles into the
    loop, so a sustained tone joins itself at the loop point."""
    return max(1, round(freq * loop_seconds)) / loop_seconds
