#!/usr/bin/python3
"""The browser game as a web server sends it, made from the build's output.

    /usr/bin/python3 scripts/web-site.py BUILD_BIN PAGE_SOURCES SITE

BUILD_BIN holds snooze-siege.{js,wasm,data} as the compiler wrote them; PAGE_SOURCES is
app/web (index.html, sw.js, manifest.webmanifest, icon.svg). SITE receives:
- the three game files named by their content (snooze-siege.<hash>.js ...), so a browser and
  the offline copy may keep them for ever: a new build has new names;
- index.html with those names and sizes filled in, sw.js with the names and the build's hash;
- the manifest, the icon as SVG and as 192/512 px PNG, a 48 px favicon;
- next to every file, its brotli (.br) and gzip (.gz) copy for servers that send those as they are.
Files no longer part of the site are removed. Prints one line.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

GAME = ("js", "wasm", "data")
ICONS = (("icon-192.png", 192), ("icon-512.png", 512), ("favicon.png", 48))


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def newer(src, dst):
    return not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(src)


def compress(path):
    if newer(path, path + ".br"):
        subprocess.run(["brotli", "-f", "-q", "11", "-o", path + ".br", path], check=True)
    if newer(path, path + ".gz"):
        with open(path, "rb") as f:
            data = f.read()
        write_if_changed(path + ".gz", gzip.compress(data, 9, mtime=0))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    bin_dir, page, site = (os.path.abspath(a) for a in sys.argv[1:])
    os.makedirs(site, exist_ok=True)
    files = {}
    for kind in GAME:
        src = os.path.join(bin_dir, f"snooze-siege.{kind}")
        if not os.path.exists(src):
            sys.exit(f"web-site: {src} is missing (bash scripts/web.sh build makes it)")
        name = f"snooze-siege.{digest(src)[:12]}.{kind}"
        dst = os.path.join(site, name)
        if not os.path.exists(dst):
            shutil.copyfile(src, dst)
        files[kind] = {"name": name, "size": os.path.getsize(dst)}
    build = hashlib.sha256("".join(f["name"] for f in files.values()).encode()).hexdigest()[:12]

    with open(os.path.join(page, "index.html"), encoding="utf-8") as f:
        html = f.read().replace("@GAME_FILES@", json.dumps(files))
    write_if_changed(os.path.join(site, "index.html"), html.encode())

    for name in ("manifest.webmanifest", "icon.svg"):
        src = os.path.join(page, name)
        if newer(src, os.path.join(site, name)):
            shutil.copy2(src, os.path.join(site, name))
    for name, side in ICONS:
        dst = os.path.join(site, name)
        if newer(os.path.join(page, "icon.svg"), dst):
            subprocess.run(["rsvg-convert", "-w", str(side), "-h", str(side), "-o", dst,
                            os.path.join(page, "icon.svg")], check=True)

    kept = [f["name"] for f in files.values()] + ["icon.svg"] + [name for name, _ in ICONS]
    with open(os.path.join(page, "sw.js"), encoding="utf-8") as f:
        worker = f.read().replace("@BUILD@", build).replace("@KEPT_FILES@", json.dumps(kept))
    write_if_changed(os.path.join(site, "sw.js"), worker.encode())

    served = set(kept) | {"index.html", "sw.js", "manifest.webmanifest"}
    for name in sorted(served):
        if not name.endswith(".png"):  # pictures are compressed already
            compress(os.path.join(site, name))
    wanted = served | {n + ".br" for n in served} | {n + ".gz" for n in served}
    for name in os.listdir(site):
        if name not in wanted:
            os.remove(os.path.join(site, name))
    print(f"web-site: {site} (build {build})")


if __name__ == "__main__":
    main()
