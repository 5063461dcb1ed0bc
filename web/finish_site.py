#!/usr/bin/env python3
"""Finishes the page's site after the program is linked: the page, its manifest and icons
beside the program, the service worker written with this build's version and file list, and a
gzip (and, where the brotli tool is installed, a Brotli) copy of each file a host sends
compressed.

    finish_site.py SOURCE_DIR SITE_DIR
"""
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

source, site = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])

# Copied from the source folder as they are.
copied = ["index.html", "manifest.webmanifest", "icons/icon.svg", "icons/icon-180.png",
          "icons/icon-192.png", "icons/icon-512.png"]
# Everything the page loads, in the order a first visit needs it; the service worker keeps these.
kept = ["index.html", "bluelight.js", "bluelight.wasm", "bluelight.data",
        "manifest.webmanifest", "icons/icon.svg", "icons/icon-180.png", "icons/icon-192.png",
        "icons/icon-512.png"]
# Sent as they are: already compressed.
as_they_are = {".png"}


def write_if_changed(path, data):
    if path.exists() and path.read_bytes() == data:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


for name in copied:
    write_if_changed(site / name, (source / name).read_bytes())

# The version names this build's files exactly: any change of any of them is a new version.
digest = hashlib.sha256()
for name in kept:
    digest.update(name.encode() + b"\0" + (site / name).read_bytes() + b"\0")
version = digest.hexdigest()[:16]
worker = (source / "sw.js").read_text()
worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(kept))
write_if_changed(site / "sw.js", worker.encode())

brotli = shutil.which("brotli")
for name in kept + ["sw.js"]:
    path = site / name
    if path.suffix in as_they_are:
        continue
    data = path.read_bytes()
    mtime = path.stat().st_mtime
    gz = path.with_name(path.name + ".gz")
    if not gz.exists() or gz.stat().st_mtime < mtime:
        # No name or time inside: the same file gives the same bytes.
        write_if_changed(gz, gzip.compress(data, compresslevel=9, mtime=0))
    br = path.with_name(path.name + ".br")
    if brotli and (not br.exists() or br.stat().st_mtime < mtime):
        subprocess.run([brotli, "--force", "--best", "--output=" + str(br), str(path)],
                       check=True)
    elif not brotli and br.exists():
        br.unlink()  # an old build's: it would be sent for the new file

print(f"site: {site} version {version}" + ("" if brotli else " (no brotli tool: gzip only)"))
