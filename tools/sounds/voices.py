"""Squad-leader voice-overs: spoken by espeak-ng, then made to sound like
a field radio (band-limited, a little driven, a breath of hiss and a
squelch when the key is released)."""
import os
import shutil
import subprocess
import tempfile

from dsp import (
    RATE, bandpass, contour, highpass, lowpass, mul, n_of, normalise, place,
    resample, saturate, trim_silence, white, zeros,
)
from wavio import read_wav

SPEAKER = "en-us+m3"  # espeak-ng voice: a low male
WORDS_PER_MINUTE = 165
PITCH = 32  # espeak-ng pitch, 0..99
AMPLITUDE = 150  # espeak-ng amplitude, 0..200
WORD_GAP = 1  # espeak-ng gap between words, in 10 ms units
RADIO_LOW = 330.0  # Hz, band of the radio
RADIO_HIGH = 3300.0
KEY_UP = 0.06  # seconds of open channel before the words


def espeak_available():
    return shutil.which("espeak-ng") is not None


def speak(text):
    """Samples and rate of espeak-ng saying `text`."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "line.wav")
        subprocess.run(
            ["espeak-ng", "-v", SPEAKER, "-s", str(WORDS_PER_MINUTE), "-p", str(PITCH),
             "-a", str(AMPLITUDE), "-g", str(WORD_GAP), "-w", path, text],
            check=True, capture_output=True)
        samples, rate, _, _ = read_wav(path)
    return samples, rate


def radio(rng, speech):
    """Band-pass, soft drive, hiss under the words, a squelch tail."""
    band = speech
    for _ in range(2):
        band = lowpass(highpass(band, RADIO_LOW), RADIO_HIGH)
    # the drive makes new overtones: band-limit again after it
    voiced = lowpass(saturate(normalise(band, 1.0), 2.2), RADIO_HIGH + 500.0)
    lead, squelch_len = n_of(KEY_UP), n_of(0.09)
    n = lead + len(voiced) + squelch_len
    out = zeros(n)
    place(out, voiced, KEY_UP)
    hiss = bandpass(white(rng, n), 2500.0, 0.8)
    place(out, hiss, 0.0, 0.012)
    tail = mul(bandpass(white(rng, squelch_len), 1800.0, 1.2),
               contour([(0.0, 1.0), (0.09, 0.0)], squelch_len))
    place(out, tail, (n - squelch_len) / RATE, 0.12)
    return out


def voice_line(rng, text):
    samples, rate = speak(text)
    return radio(rng, trim_silence(resample(samples, rate)))
