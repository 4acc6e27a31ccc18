#!/usr/bin/env python3
"""Synthesises every sound the game plays into assets/sounds/<group>/,
checks each file, and writes the manifest assets/sounds/sounds.json.

    python3 tools/sounds/make_sounds.py            # everything
    python3 tools/sounds/make_sounds.py --only zombies weapons
    python3 tools/sounds/make_sounds.py --check    # check the committed files only

Files are mono 16-bit PCM at 22050 Hz. Each clip draws its randomness
from a generator seeded by its own path, so a run gives the same bytes and
adding a clip leaves the others unchanged. Voice-overs need espeak-ng;
without it the committed voice files are kept as they are.
"""
import argparse
import json
import os
import random
import sys
import zlib
from collections import namedtuple
from multiprocessing import Pool

sys.dont_write_bytecode = True  # keep the tree free of __pycache__ folders

import creatures  # noqa: E402  (the sibling modules come after the line above)
import music  # noqa: E402
import sfx  # noqa: E402
import voices  # noqa: E402
from dsp import RATE, fade, normalise  # noqa: E402
from wavio import inspect, sox_stat, write_wav  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sounds"))
MANIFEST = "sounds.json"
SEED = 0x5EED  # mixed with each clip's path
SOX_TOLERANCE = 0.001  # sox and this tool must agree on peak and length this closely

Clip = namedtuple("Clip", "path recipe args peak use loop fade_out text")


def clip(path, recipe, use, peak=0.89, args=(), loop=False, fade_out=0.03, text=None):
    return Clip(path, recipe, tuple(args), peak, use, loop, fade_out, text)


def variants(stem, recipe, count, use, **kw):
    return [clip("%s_%d.wav" % (stem, v + 1), recipe, use, args=(v,), **kw) for v in range(count)]


VOICE_LINES = (
    ("stay_sharp", "Stay sharp, they're coming!", "opening line of a battle (the scene's starting voice, 2 s in) and first of `VoiceOvers`"),
    ("zombies_incoming", "Zombies incoming!", "`VoiceOvers`: a wave starts"),
    ("hold_the_line", "Hold the line! Don't let them through!", "`VoiceOvers`: mid-wave"),
    ("watch_your_six", "Watch your six!", "`VoiceOvers`: enemies behind the player"),
    ("reloading", "Reloading!", "`VoiceOvers`: the rifle reloads"),
    ("clear_next_wave", "Clear! Next wave!", "`VoiceOvers`: a wave is down"),
    ("patched_up", "You're patched up. Move!", "`VoiceOvers`: after a wounded person is healed"),
    ("area_secured", "Area secured. Good work, soldier.", "`VoiceOvers`: the battle is won"),
    ("man_down", "Man down! Fall back!", "`VoiceOvers`: the battle is lost"),
)

CATALOGUE = (
    [
        clip("ui/button_click.wav", sfx.button_click, "button click: `ButtonSound` of `Sound_Controller`, `buttonClip` of `SoundController`", peak=0.6, fade_out=0.01),
        clip("ui/heal.wav", sfx.heal, "healing interaction: `civilianIntraction_Sound` of `Sound_Controller`", peak=0.7, fade_out=0.1),
        clip("jingles/win.wav", music.win_jingle, "battle won: `gameComplete` of `Sound_Controller`", peak=0.85, fade_out=0.15),
        clip("jingles/loss.wav", music.loss_jingle, "battle lost: `gameFailed` of `Sound_Controller`", peak=0.85, fade_out=0.15),
        clip("music/menu_loop.wav", music.menu_loop, "menu music, looped: the clip of `ref_AudioSourceBG` of `Sound_Controller` and `menuBGClip` of `SoundController`", peak=0.7, loop=True),
        clip("music/battle_loop.wav", music.battle_loop, "battle music, looped, for a battle scene's own music source", peak=0.7, loop=True),
    ]
    + variants("weapons/rifle_shot", sfx.rifle_shot, 3, "player's rifle shot: the launcher's fire sound (pick one at random per shot)", peak=0.93, fade_out=0.08)
    + [
        clip("weapons/misfire.wav", sfx.misfire, "dry click when firing with an empty magazine", peak=0.8, fade_out=0.02),
        clip("weapons/reload.wav", sfx.reload, "rifle reload (1 s): magazine out and in, bolt", peak=0.8, fade_out=0.05),
        clip("weapons/enemy_fire.wav", sfx.enemy_fire, "distant burst of enemy gunfire: `enemyFireClip` of `SoundController`, armed enemies' shots", peak=0.85, fade_out=0.1),
        clip("weapons/grenade_throw.wav", sfx.grenade_throw, "grenade pin, lever and throw (the \"Granade_Tos\" action)", peak=0.75, fade_out=0.05),
        clip("weapons/grenade_explode.wav", sfx.grenade_explode, "grenade explosion (the live grenade's death sound)", peak=0.93, fade_out=0.2),
    ]
    + variants("hits/flesh", sfx.hit_flesh, 3, "bullet hit on a body: the bullet kit's hit sound on enemies", peak=0.8)
    + variants("hits/ground", sfx.hit_ground, 3, "bullet hit on dirt and scenery: the bullet kit's hit sound", peak=0.7)
    + variants("hits/metal", sfx.hit_metal, 3, "bullet hit on metal (the third ricochets): the bullet kit's hit sound", peak=0.7, fade_out=0.08)
    + variants("zombies/groan", creatures.groan, 6, "zombie groans while walking and striking (pick at random)", peak=0.85, fade_out=0.08)
    + variants("zombies/death", creatures.death_voice, 4, "zombie kill voices: `DeathVoiceOvers` of `Sound_Controller`, in turn", peak=0.88, fade_out=0.08)
    + [
        clip("zombies/dog_voice.wav", creatures.dog_voice, "dog kill voice: `ref_Dog_Voice` of `Sound_Controller`", peak=0.88, fade_out=0.08),
        clip("zombies/dog_growl.wav", creatures.dog_growl, "zombie dog growling while it runs in", peak=0.8, fade_out=0.08),
    ]
    + variants("footsteps/dirt", sfx.footstep_dirt, 4, "footsteps on dirt: `ref_audio_Clips` of `Foot_Manager` (one at random every 0.34 s)", peak=0.5, fade_out=0.02)
    + [clip("voice/%s.wav" % name, voices.voice_line, use, args=(text,), text=text, fade_out=0.02)
       for name, text, use in VOICE_LINES]
)

GROUPS = sorted({c.path.split("/")[0] for c in CATALOGUE})


def is_voice(c):
    return c.recipe is voices.voice_line


def render(job):
    """Makes one clip and writes it; runs in a worker process."""
    c, out_dir = job
    rng = random.Random(SEED ^ zlib.crc32(c.path.encode()))
    samples = c.recipe(rng, *c.args)
    samples = normalise(samples, c.peak)
    if not c.loop:
        samples = fade(samples, 0.001, c.fade_out)
    write_wav(os.path.join(out_dir, c.path), samples)
    return c.path


def generate(clips, out_dir, jobs):
    work = [(c, out_dir) for c in clips]
    if jobs <= 1:
        for w in work:
            print("  made", render(w))
        return
    # the loops take longest: start them first
    work.sort(key=lambda w: not w[0].loop)
    with Pool(jobs) as pool:
        for path in pool.imap_unordered(render, work):
            print("  made", path)


def check(out_dir):
    """Prints length, peak and RMS of every file and returns the
    problems found (file, text) plus the measurements by path."""
    problems, measured = [], {}
    print("%-32s %7s %6s %6s  %s" % ("file", "seconds", "peak", "rms", "notes"))
    for c in CATALOGUE:
        full = os.path.join(out_dir, c.path)
        if not os.path.exists(full):
            problems.append((c.path, "missing"))
            print("%-32s missing" % c.path)
            continue
        info = inspect(full, c.loop)
        measured[c.path] = info
        notes = list(info["problems"])
        sox = sox_stat(full)
        if sox and (abs(sox["peak"] - info["peak"]) > SOX_TOLERANCE
                    or abs(sox["seconds"] - info["seconds"]) > SOX_TOLERANCE):
            notes.append("sox reads peak %.4f, %.3f s" % (sox["peak"], sox["seconds"]))
        problems.extend((c.path, p) for p in notes)
        print("%-32s %7.3f %6.3f %6.3f  %s" % (c.path, info["seconds"], info["peak"], info["rms"],
                                               "; ".join(notes) or ("sox agrees" if sox else "")))
    known = {c.path for c in CATALOGUE}
    for root, _, files in os.walk(out_dir):
        for f in sorted(files):
            rel = os.path.relpath(os.path.join(root, f), out_dir).replace(os.sep, "/")
            if f.endswith(".wav") and rel not in known:
                print("%-32s not made by this tool (left alone)" % rel)
    return problems, measured


def write_manifest(out_dir, measured):
    entries = []
    for c in CATALOGUE:
        if c.path not in measured:
            continue
        e = {"file": c.path, "group": c.path.split("/")[0],
             "seconds": round(measured[c.path]["seconds"], 3), "loop": c.loop, "use": c.use}
        if c.text:
            e["text"] = c.text
        entries.append(e)
    doc = {"format": {"channels": 1, "sampleRate": RATE, "bitsPerSample": 16, "encoding": "PCM"},
           "sounds": entries}
    with open(os.path.join(out_dir, MANIFEST), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)
        f.write("\n")


def folder_bytes(out_dir):
    return sum(os.path.getsize(os.path.join(r, f)) for r, _, fs in os.walk(out_dir) for f in fs)


def parse_args(argv):
    p = argparse.ArgumentParser(description="Synthesise the game's sounds.")
    p.add_argument("--check", action="store_true", help="only check the files already there")
    p.add_argument("--only", nargs="+", choices=GROUPS, metavar="GROUP",
                   help="make only these groups: " + ", ".join(GROUPS))
    p.add_argument("--out", default=DEFAULT_OUT, help="output folder (default: assets/sounds)")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="worker processes")
    return p.parse_args(argv)


def main(argv):
    args = parse_args(argv)
    out_dir = os.path.abspath(args.out)
    if not args.check:
        chosen = [c for c in CATALOGUE if not args.only or c.path.split("/")[0] in args.only]
        if any(is_voice(c) for c in chosen) and not voices.espeak_available():
            print("espeak-ng is not installed (Debian package espeak-ng): "
                  "keeping the voice files already in %s" % os.path.join(out_dir, "voice"))
            chosen = [c for c in chosen if not is_voice(c)]
        print("making %d sound(s) in %s" % (len(chosen), out_dir))
        generate(chosen, out_dir, max(1, args.jobs))
    problems, measured = check(out_dir)
    if not args.check:
        write_manifest(out_dir, measured)
    print("total %.2f MB in %s" % (folder_bytes(out_dir) / 1e6, out_dir))
    for path, text in problems:
        print("problem: %s: %s" % (path, text), file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
