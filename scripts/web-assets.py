#!/usr/bin/python3
"""The browser's data folder, made from the desktop one: small enough for a phone on mobile data.

    /usr/bin/python3 scripts/web-assets.py DESKTOP_ASSETS OUT_FOLDER SOURCE_ROOT

- music and sounds as Ogg Vorbis (oggenc) instead of WAV; the game reads "<name>.ogg" first;
- the font cut down (pyftsubset) to the characters the game's texts use: every non-ASCII
  character of the shipped data files and of the game's sources, all of printable ASCII and the
  usual full-width punctuation. It is written as Font/game-text.ttf (the whole font stays out);
- everything else copied as it is (the folder's notes, *.md, stay out).
Files already up to date are left alone, so a second run takes a moment. Prints one line per
step. Exit status 1 when a tool is missing or fails.
"""
import os
import re
import shutil
import subprocess
import sys

FONT_IN = "Font/wqy-microhei.ttc"
FONT_OUT = "Font/game-text.ttf"
TEXT_ENDINGS = (".json", ".csv", ".tmj", ".txt", ".svg")
SOURCE_FOLDERS = ("game", "engine", "app")
SOURCE_ENDINGS = (".cpp", ".h", ".html", ".js")
# Characters a text may show that no file spells out: digits and Latin letters typed or
# formatted at run time, the replacement glyph, and common Chinese punctuation.
ALWAYS = "".join(chr(c) for c in range(0x20, 0x7F)) + "\ufffd，。、：；！？…—·“”‘’（）《》【】「」％＋－×÷～"


def up_to_date(src, dst):
    return os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src)


def characters_in(path):
    with open(path, encoding="utf-8", errors="ignore") as f:
        return {c for c in f.read() if ord(c) > 0x7E and c not in "\r\n\t"}


def shipped_characters(desktop, source_root):
    chars = set(ALWAYS)
    for folder, _, files in os.walk(desktop):
        for name in files:
            if name.endswith(TEXT_ENDINGS):
                chars |= characters_in(os.path.join(folder, name))
    for top in SOURCE_FOLDERS:
        for folder, _, files in os.walk(os.path.join(source_root, top)):
            for name in files:
                if name.endswith(SOURCE_ENDINGS):
                    chars |= characters_in(os.path.join(folder, name))
    return {c for c in chars if not 0xD800 <= ord(c) <= 0xDFFF}


def run(args):
    try:
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    except FileNotFoundError:
        sys.exit(f"web-assets: {args[0]} is not installed (bash scripts/web.sh setup installs it)")
    except subprocess.CalledProcessError as e:
        sys.exit(f"web-assets: {' '.join(args)} failed: {e.stderr.decode(errors='replace')[-400:]}")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    desktop, out, source_root = (os.path.abspath(a) for a in sys.argv[1:])
    wanted = set()
    encoded = copied = 0
    for folder, _, files in os.walk(desktop):
        rel = os.path.relpath(folder, desktop)
        for name in files:
            src = os.path.join(folder, name)
            rel_name = os.path.normpath(os.path.join(rel, name))
            if name.endswith(".md") or rel_name == os.path.normpath(FONT_IN):
                continue
            if name.endswith(".wav"):
                rel_name = rel_name[:-4] + ".ogg"
            dst = os.path.join(out, rel_name)
            wanted.add(rel_name)
            if up_to_date(src, dst):
                continue
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if name.endswith(".wav"):
                # Quality 3 (about 110 kbit/s in stereo): the music stays clean on phone speakers.
                run(["oggenc", "-Q", "-q", "3", "-o", dst + ".part", src])
                os.replace(dst + ".part", dst)
                encoded += 1
            else:
                shutil.copy2(src, dst)
                copied += 1

    font_src = os.path.join(desktop, FONT_IN)
    font_dst = os.path.join(out, FONT_OUT)
    chars_file = os.path.join(out, "..", "game-text-characters.txt")
    chars = "".join(sorted(shipped_characters(desktop, source_root)))
    old = open(chars_file, encoding="utf-8").read() if os.path.exists(chars_file) else None
    wanted.add(os.path.normpath(FONT_OUT))
    if old != chars or not up_to_date(font_src, font_dst):
        with open(chars_file, "w", encoding="utf-8") as f:
            f.write(chars)
        os.makedirs(os.path.dirname(font_dst), exist_ok=True)
        # Face 0 of the collection, without hinting (FreeType's own hinter does as well at
        # these sizes) and without the tables only layout engines read.
        run(["pyftsubset", font_src, "--font-number=0", f"--text-file={chars_file}", f"--output-file={font_dst}",
             "--no-hinting", "--layout-features=", "--drop-tables+=GSUB,GPOS,GDEF", "--name-IDs=1,2,3,4,6"])
        print(f"web-assets: font cut to {len(chars)} characters, {os.path.getsize(font_dst)} bytes")

    removed = 0
    for folder, _, files in os.walk(out):
        for name in files:
            rel_name = os.path.normpath(os.path.relpath(os.path.join(folder, name), out))
            if rel_name not in wanted:
                os.remove(os.path.join(folder, name))
                removed += 1
    stamp = out.rstrip("/") + ".stamp"  # the browser build relinks when it changes
    if encoded or copied or removed or old != chars or not os.path.exists(stamp):
        with open(stamp, "w") as f:
            f.write("")
    print(f"web-assets: {out}: {encoded} sounds encoded, {copied} files copied, {removed} removed")


if __name__ == "__main__":
    main()
