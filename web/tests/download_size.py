#!/usr/bin/env python3
"""The page's download, gzipped as a web host sends it, stays within its budget.

    download_size.py SITE_DIR LIMIT_BYTES
"""
import gzip
import pathlib
import sys

site, limit = pathlib.Path(sys.argv[1]), int(sys.argv[2])
total = 0
for name in ("index.html", "bluelight.js", "bluelight.wasm", "bluelight.data"):
    size = len(gzip.compress((site / name).read_bytes(), compresslevel=9))
    print(f"{name}: {size} bytes gzipped")
    total += size
print(f"download: {total} bytes gzipped (budget {limit})")
sys.exit(0 if total <= limit else 1)
