#!/usr/bin/python3
"""Serves the built web game (build/web) on 127.0.0.1 and prints the one address to open.
Usage: serve_web.py [FOLDER] [PORT]; port 8080 when free, else any free port."""
import functools
import http.server
import os
import sys


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    wanted = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"serve_web: {folder}/index.html is missing: run make web first", file=sys.stderr)
        return 2
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    handler.extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                  **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json"})
    handler.log_message = lambda *args: None
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", wanted), handler)
    except OSError:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    print(f"Wobblegrid is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
