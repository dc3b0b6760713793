#!/usr/bin/env python3
"""Serves the browser build (build/web) on 127.0.0.1 for playing and for the browser tests.

    python3 tools/serve_web.py DIR [PORT]     PORT 0 picks a free one

Prints "Serving DIR at http://127.0.0.1:PORT/" once it listens. Answers gzip-compressed when the
browser asks for it, as a real server would, so the transfer sizes seen are a real load's.
"""
import gzip
import http.server
import os
import sys
from functools import partial

COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".json", ".css", ".webmanifest")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream", ".js": "text/javascript",
                     ".webmanifest": "application/manifest+json"}
    cache = {}

    def log_message(self, fmt, *args):  # quiet: the tests read stdout for the address only
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        if (not os.path.isfile(path) or not path.endswith(COMPRESSIBLE)
                or "gzip" not in self.headers.get("Accept-Encoding", "")):
            return super().send_head()
        stamp = os.stat(path).st_mtime_ns
        hit = self.cache.get(path)
        if not hit or hit[0] != stamp:
            with open(path, "rb") as f:
                hit = (stamp, gzip.compress(f.read(), 6))
            self.cache[path] = hit
        body = hit[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        from io import BytesIO
        return BytesIO(body)


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = os.path.abspath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8024
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), partial(Handler, directory=root))
    print(f"Serving {root} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
