"""Writing, reading and checking the generated WAV files."""
import math
import os
import re
import shutil
import struct
import subprocess
import wave

from dsp import RATE

SAMPLE_BYTES = 2  # 16-bit PCM
FULL_SCALE = 32767
MAX_PEAK = 0.99  # above this a file counts as clipped
EDGE_LIMIT = 0.01  # a one-shot's first and last sample stay below this
LOOP_EDGE_LIMIT = 0.02  # a loop's ends sit this close to a zero crossing
MIN_PEAK = 0.05  # below this a file counts as silent


def write_wav(path, samples):
    """Mono 16-bit PCM at RATE; values are clamped to full scale."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = bytearray()
    for v in samples:
        q = int(round(max(-1.0, min(1.0, v)) * FULL_SCALE))
        frames += struct.pack("<h", q)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(SAMPLE_BYTES)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def _decode(raw, width):
    if width == 1:
        return [(b - 128) / 128.0 for b in raw]
    if width == 2:
        return [v / 32768.0 for v in struct.unpack("<%dh" % (len(raw) // 2), raw)]
    if width == 3:
        out = []
        for i in range(0, len(raw) - 2, 3):
            v = raw[i] | (raw[i + 1] << 8) | (raw[i + 2] << 16)
            out.append((v - (1 << 24) if v & 0x800000 else v) / 8388608.0)
        return out
    return [v / 2147483648.0 for v in struct.unpack("<%di" % (len(raw) // 4), raw)]


def read_wav(path):
    """(samples of the first channel as floats, sample rate, channels,
    bytes per sample) of an integer PCM file."""
    with wave.open(path, "rb") as w:
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        raw = w.readframes(w.getnframes())
    samples = _decode(raw, width)
    return samples[::channels], rate, channels, width


def inspect(path, loop):
    """Length, peak and RMS of a file, and what is wrong with it (empty
    list when nothing is)."""
    try:
        samples, rate, channels, width = read_wav(path)
    except (OSError, EOFError, wave.Error, struct.error) as err:
        return {"seconds": 0.0, "peak": 0.0, "rms": 0.0, "problems": ["unreadable: %s" % err]}
    problems = []
    if (rate, channels, width) != (RATE, 1, SAMPLE_BYTES):
        problems.append("format %d Hz, %d channel(s), %d-bit" % (rate, channels, 8 * width))
    n = len(samples)
    top = max((abs(v) for v in samples), default=0.0)
    rms = math.sqrt(sum(v * v for v in samples) / n) if n else 0.0
    if not n:
        problems.append("no samples")
    else:
        if top > MAX_PEAK:
            problems.append("peak %.3f above %.2f" % (top, MAX_PEAK))
        if top < MIN_PEAK:
            problems.append("nearly silent (peak %.3f)" % top)
        first, last = samples[0], samples[-1]
        limit = LOOP_EDGE_LIMIT if loop else EDGE_LIMIT
        if abs(first) > limit or abs(last) > limit:
            problems.append("ends not at rest (%.4f, %.4f)" % (first, last))
        if loop and abs(last - first) > limit:
            problems.append("loop point jumps by %.4f" % abs(last - first))
    return {"seconds": n / rate if rate else 0.0, "peak": top, "rms": rms, "problems": problems}


def sox_stat(path):
    """sox's own reading of a file's length and peak, or None when sox is
    not installed or cannot read it."""
    if shutil.which("sox") is None:
        return None
    run = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True)
    if run.returncode != 0:
        return None
    fields = {}
    for line in run.stderr.splitlines():
        m = re.match(r"\s*([A-Za-z ()]+?):\s+(-?[0-9.]+)", line)
        if m:
            fields[m.group(1).strip()] = float(m.group(2))
    try:
        top = max(abs(fields["Maximum amplitude"]), abs(fields["Minimum amplitude"]))
        return {"seconds": fields["Length (seconds)"], "peak": top}
    except KeyError:
        return None
