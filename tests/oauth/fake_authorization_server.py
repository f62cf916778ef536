#!/usr/bin/env python3
"""A fake OAuth2 authorization server for the sign-in tests (RFC 6749 with PKCE), HTTPS on loopback.

    fake_authorization_server.py CERT KEY [--expires-in SECONDS] [--token-service URL]

Prints its port on one line and serves until it is killed. The test plays the browser:

  GET /authorize?response_type=code&client_id=plumeroc-test&redirect_uri=http://127.0.0.1:P/
      &state=S&code_challenge=C&code_challenge_method=S256[&login_hint=USER]
      -> 302 to redirect_uri?code=...&state=S; with &deny=1 added: ?error=access_denied&state=S
  POST /token  grant_type=authorization_code (code once, same redirect_uri and client_id, the
      verifier whose S256 is the challenge) or grant_type=refresh_token
      -> {"access_token", "token_type", "expires_in", "refresh_token"} or 400 {"error": ...}
  POST /admin/revoke  refresh_token=...: that refresh token is refused from then on
  GET /admin/issued: the access tokens issued, one "token user" a line

With --token-service, every access token issued is registered there (POST /admin/token with
token, user and expires_in), so that the mail servers' token check accepts it.
"""
import base64
import hashlib
import http.server
import json
import secrets
import ssl
import sys
import threading
import urllib.parse
import urllib.request

CLIENT_ID = "plumeroc-test"
MAX_BODY = 64 * 1024


class State:
    def __init__(self, expires_in, token_service):
        self.lock = threading.Lock()
        self.codes = {}  # code -> (challenge, redirect_uri, user)
        self.refresh = {}  # refresh token -> user
        self.issued = []  # (access token, user)
        self.expires_in = expires_in
        self.token_service = token_service

    def issue(self, user):
        token = "at-" + secrets.token_urlsafe(24)
        with self.lock:
            self.issued.append((token, user))
        if self.token_service:
            form = urllib.parse.urlencode({"token": token, "user": user, "expires_in": self.expires_in}).encode()
            urllib.request.urlopen(self.token_service.rstrip("/") + "/admin/token", form, timeout=10).read()
        return token


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type="application/json", headers=()):
        data = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)
        self.close_connection = True

    def refuse(self, error):
        self.answer(400, json.dumps({"error": error, "error_description": "refused: " + error}))

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        state = self.server.state
        if url.path == "/admin/issued":
            with state.lock:
                lines = "".join(f"{t} {u}\n" for t, u in state.issued)
            return self.answer(200, lines, "text/plain")
        if url.path != "/authorize":
            return self.answer(404, "", "text/plain")
        redirect = query.get("redirect_uri", "")
        good = (query.get("response_type") == "code" and query.get("client_id") == CLIENT_ID
                and query.get("code_challenge_method") == "S256" and query.get("code_challenge")
                and redirect.startswith("http://127.0.0.1:") and query.get("state"))
        if not good:
            return self.answer(400, "bad authorization request", "text/plain")
        back = {"state": query["state"]}
        if query.get("deny") == "1":
            back["error"] = "access_denied"
            back["error_description"] = "the user said no"
        else:
            code = secrets.token_urlsafe(16)
            with state.lock:
                state.codes[code] = (query["code_challenge"], redirect, query.get("login_hint", "user"))
            back["code"] = code
        self.answer(302, "", "text/plain", [("Location", redirect + "?" + urllib.parse.urlencode(back))])

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length > MAX_BODY:
            return self.answer(413, "", "text/plain")
        form = dict(urllib.parse.parse_qsl(self.rfile.read(length).decode(), keep_blank_values=True))
        state = self.server.state
        path = urllib.parse.urlsplit(self.path).path
        if path == "/admin/revoke":
            with state.lock:
                state.refresh.pop(form.get("refresh_token"), None)
            return self.answer(200, "{}")
        if path != "/token":
            return self.answer(404, "", "text/plain")
        if form.get("client_id") != CLIENT_ID:
            return self.refuse("invalid_client")
        grant = form.get("grant_type")
        if grant == "authorization_code":
            with state.lock:
                entry = state.codes.pop(form.get("code", ""), None)
            if not entry:
                return self.refuse("invalid_grant")
            challenge, redirect, user = entry
            verifier = form.get("code_verifier", "")
            digest = base64.urlsafe_b64encode(hashlib.sha256(verifier.encode()).digest()).rstrip(b"=").decode()
            if digest != challenge or form.get("redirect_uri") != redirect:
                return self.refuse("invalid_grant")
            refresh = "rt-" + secrets.token_urlsafe(24)
            with state.lock:
                state.refresh[refresh] = user
            return self.answer(200, json.dumps({"access_token": state.issue(user), "token_type": "Bearer",
                                                "expires_in": state.expires_in, "refresh_token": refresh}))
        if grant == "refresh_token":
            with state.lock:
                user = state.refresh.get(form.get("refresh_token", ""))
            if user is None:
                return self.refuse("invalid_grant")
            return self.answer(200, json.dumps({"access_token": state.issue(user), "token_type": "Bearer",
                                                "expires_in": state.expires_in}))
        return self.refuse("unsupported_grant_type")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass


def main():
    cert, key = sys.argv[1], sys.argv[2]
    options = dict(zip(sys.argv[3::2], sys.argv[4::2]))
    server = Server(("127.0.0.1", 0), Handler)
    server.state = State(int(options.get("--expires-in", "3600")), options.get("--token-service"))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
