#!/usr/bin/python3
"""Serves the browser game's site folder as a web server should.

    /usr/bin/python3 scripts/web-serve.py SITE [--port N] [--lan]

- a file's brotli or gzip copy (made by web-site.py) is sent as it is when the browser takes that
  encoding, with Content-Encoding and Vary: Accept-Encoding;
- the content-named game files may be kept for a year (immutable); the page, the service
  worker and the manifest are checked again on every visit (no-cache);
- only files directly in SITE are served; anything else is a 404;
- 127.0.0.1 only, unless --lan: then every interface, and the addresses a phone on the same
  network can open are printed.
"""
import argparse
import http.server
import os
import re
import socket
import sys

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
         ".svg": "image/svg+xml", ".png": "image/png"}
CONTENT_NAMED = re.compile(r"^snooze-siege\.[0-9a-f]{12}\.(js|wasm|data)$")


def accepts(header, encoding):
    for part in header.split(","):
        name, _, q = part.strip().partition(";")
        if name.strip() == encoding:
            return not re.match(r"\s*q\s*=\s*0(\.0*)?\s*$", q)
    return False


class Handler(http.server.BaseHTTPRequestHandler):
    site = "."

    def do_HEAD(self):
        self.answer(with_body=False)

    def do_GET(self):
        self.answer(with_body=True)

    def answer(self, with_body):
        name = self.path.split("?", 1)[0].split("#", 1)[0].lstrip("/") or "index.html"
        if "/" in name or "\\" in name or name.startswith(".") or name.endswith((".br", ".gz")):
            return self.send_error(404)
        path = os.path.join(self.site, name)
        if not os.path.isfile(path):
            return self.send_error(404)
        encoding = None
        offered = self.headers.get("Accept-Encoding", "")
        for enc, ending in (("br", ".br"), ("gzip", ".gz")):
            if accepts(offered, enc) and os.path.isfile(path + ending):
                encoding, path = enc, path + ending
                break
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        immutable = CONTENT_NAMED.match(name) or name.endswith((".png", ".svg"))
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if immutable else "no-cache")
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def log_message(self, fmt, *args):
        sys.stderr.write("web-serve: %s %s\n" % (self.address_string(), fmt % args))


def lan_addresses():
    found = set()
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))  # no packet is sent: this only picks the outgoing interface
            found.add(s.getsockname()[0])
    except OSError:
        pass
    try:
        for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
            found.add(info[4][0])
    except OSError:
        pass
    return sorted(a for a in found if not a.startswith("127."))


def main():
    parser = argparse.ArgumentParser(description="Serves the browser game's site folder.")
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=int(os.environ.get("SNOOZE_WEB_PORT", "8080")))
    parser.add_argument("--lan", action="store_true", help="listen on every interface, not only this machine")
    args = parser.parse_args()
    Handler.site = os.path.abspath(args.site)
    host = "0.0.0.0" if args.lan else "127.0.0.1"
    server = http.server.ThreadingHTTPServer((host, args.port), Handler)
    print(f"web: http://localhost:{args.port}/ (Ctrl-C stops)")
    if args.lan:
        for address in lan_addresses() or ["<this machine's address>"]:
            print(f"web: on the network: http://{address}:{args.port}/ (plays; no offline copy without https)")
    sys.stdout.flush()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
