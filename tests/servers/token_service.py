#!/usr/bin/env python3
"""The token service of the test servers: what the test Dovecot's oauth2 passdb asks whether an
access token is live, and where the tests register and expire tokens.

    token_service.py PORT

Loopback only, standard library only, every request bounded (body size, header wait, number of
tokens kept). Tokens are never written to its log.

  POST /introspect      token=T                        -> {"active": true, "username": U, ...}
                                                          or {"active": false}
  POST /admin/token     token=T&user=U[&expires_in=S]  registers T for U (S seconds, 3600)
  POST /admin/expire    token=T                        T is expired from now on
"""
import http.server
import json
import sys
import threading
import time
import urllib.parse

MAX_BODY = 8192
MAX_TOKENS = 100_000
tokens = {}  # token -> (user, expiry as time.time())
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    timeout = 10  # a client that stops sending loses its connection
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        # The request line only: paths carry no token.
        sys.stderr.write("%s %s\n" % (self.log_date_time_string(), format % args))

    def answer(self, status, value):
        body = json.dumps(value).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def form(self):
        try:
            length = int(self.headers.get("Content-Length", "0"))
        except ValueError:
            return None
        if length < 0 or length > MAX_BODY:
            return None
        fields = urllib.parse.parse_qs(self.rfile.read(length).decode("utf-8", "replace"))
        return {key: values[0] for key, values in fields.items()}

    def do_GET(self):
        self.answer(404, {"error": "not_found"})

    def do_POST(self):
        form = self.form()
        if form is None:
            self.close_connection = True
            self.answer(413, {"error": "too_large"})
            return
        token = form.get("token", "")
        now = time.time()
        if self.path == "/introspect":
            with lock:
                entry = tokens.get(token)
            if entry and entry[1] > now:
                self.answer(200, {"active": True, "username": entry[0], "scope": "mail", "exp": int(entry[1])})
            else:
                self.answer(200, {"active": False})
        elif self.path == "/admin/token" and token and form.get("user"):
            try:
                lifetime = int(form.get("expires_in", "3600"))
            except ValueError:
                self.answer(400, {"error": "invalid_request"})
                return
            with lock:
                if len(tokens) >= MAX_TOKENS:
                    for old in [t for t, (_, expiry) in tokens.items() if expiry <= now]:
                        del tokens[old]
                if len(tokens) >= MAX_TOKENS:
                    self.answer(503, {"error": "full"})
                    return
                tokens[token] = (form["user"], now + lifetime)
            self.answer(200, {"ok": True})
        elif self.path == "/admin/expire" and token:
            with lock:
                known = token in tokens
                if known:
                    tokens[token] = (tokens[token][0], now - 1)
            self.answer(200 if known else 404, {"ok": known})
        else:
            self.answer(404, {"error": "not_found"})


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 64
    # At most this many connections served at once; more are closed at once.
    slots = threading.BoundedSemaphore(32)

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            self.shutdown_request(request)
            return
        super().process_request(request, client_address)

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


def main():
    port = int(sys.argv[1])
    server = Server(("127.0.0.1", port), Handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
