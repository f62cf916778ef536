#!/usr/bin/env python3
"""A small HTTP or HTTPS file server for the tests of the anti-spam list download.

    list_server.py DIR [CERT KEY]

Serves the files of DIR on a free loopback port (over TLS with CERT and KEY), prints that port on
one line and serves until it is killed. A path under /cut/ serves the file of that name announcing
1000 bytes more than it sends, then closes: a download cut short.
"""
import functools
import http.server
import os
import ssl
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        if not self.path.startswith("/cut/"):
            return super().do_GET()
        with open(os.path.join(self.directory, os.path.basename(self.path)), "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(data) + 1000))
        self.end_headers()
        self.wfile.write(data)
        self.wfile.flush()
        self.close_connection = True


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        pass  # a client that gives up on a refused list is what the tests do


def main():
    directory = sys.argv[1]
    server = Server(("127.0.0.1", 0), functools.partial(Handler, directory=directory))
    if len(sys.argv) > 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
