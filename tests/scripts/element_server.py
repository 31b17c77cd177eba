#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the tests of scripts/fetch-elements.

Usage: element_server.py DIRECTORY. Serves the files of DIRECTORY by name, prints the port it
listens on as one line, then answers until it is killed. Besides the files:
  /fail            answers 500, as a server in trouble does;
  /short/NAME      sends the file NAME but announces 400 more bytes than it sends, then closes
                   the connection: a download cut short;
  /status/CODE     answers CODE (a redirect to /stations.csv for a 3xx code), as the public
                   source answers a client it blocks (403) or a wrong URL (301).
Every request's path is appended to DIRECTORY/requests.log, one a line.
"""
import http.server
import os
import sys

ROOT = sys.argv[1]
MISSING_BYTES = 400


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path = self.path.split("?", 1)[0]
        with open(os.path.join(ROOT, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        if path.startswith("/status/"):
            code = int(path[len("/status/"):])
            self.send_response(code)
            if 300 <= code < 400:
                self.send_header("Location", "/stations.csv")
            self.send_header("Content-Length", "0")
            self.end_headers()
            self.close_connection = True
            return
        if path == "/fail":
            self.send_error(500, "Internal Server Error")
            return
        short = path.startswith("/short/")
        name = os.path.basename(path)
        try:
            with open(os.path.join(ROOT, name), "rb") as f:
                body = f.read()
        except OSError:
            self.send_error(404, "Not Found")
            return
        self.send_response(200)
        content_type = "text/html" if name.endswith(".html") else "text/plain"
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body) + (MISSING_BYTES if short else 0)))
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
