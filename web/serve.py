#!/usr/bin/env python3
"""Serves the page's site as a web host should: each file compressed where the browser takes
it (Brotli before gzip, from the .br and .gz copies the build writes beside it) with its own
type and `Content-Encoding`, `Vary: Accept-Encoding`, and every file revalidated on each visit
(`Cache-Control: no-cache`) so that a new build is seen at once; the service worker keeps the
files for offline play.

    serve.py SITE_DIR [--bind ADDR] [--port N]     (port 0: any free one; it prints which)
"""
import argparse
import http.server
import os
import sys

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".js": "text/javascript",
         ".html": "text/html; charset=utf-8", ".svg": "image/svg+xml", ".png": "image/png"}


def accepted(header):
    """The encodings an Accept-Encoding header allows (those it names with q above 0)."""
    taken = set()
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        params = params.strip()
        if params.startswith("q="):
            try:
                q = float(params[2:])
            except ValueError:
                q = 0.0
        if name and q > 0:
            taken.add(name.strip().lower())
    return taken


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # one connection for all the files
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            path = os.path.join(path, "index.html")
        return self.send_file(path)

    def send_file(self, path):
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        taken = accepted(self.headers.get("Accept-Encoding", ""))
        sent, encoding = path, None
        for name, suffix in ENCODINGS:
            if name in taken and os.path.isfile(path + suffix):
                sent, encoding = path + suffix, name
                break
        try:
            f = open(sent, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def list_directory(self, path):
        self.send_error(404, "File not found")  # a folder without index.html shows nothing
        return None

    def log_message(self, format, *args):
        if os.environ.get("BL_SERVE_QUIET") != "1":
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    args = parser.parse_args()
    handler = lambda *a, **k: Handler(*a, directory=args.site, **k)
    with http.server.ThreadingHTTPServer((args.bind, args.port), handler) as server:
        host, port = server.server_address[:2]
        print(f"Serving {args.site} on {host} port {port} (http://{host}:{port}/)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    sys.exit(main())
