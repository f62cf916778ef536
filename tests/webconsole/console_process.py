"""The web console served by `plumeroc-cli webconsole`, for the tests and the benchmark that drive
it from outside: started in a private program directory, reached with a plain HTTP client."""
import base64
import http.client
import os
import re
import socket
import ssl
import subprocess
import tempfile
import threading
import time


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Console:
    """One `plumeroc-cli webconsole` process; its request log (stderr) is collected as it comes."""

    def __init__(self, cli, home, port=None, login="admin", password="s3cret", http=True,
                 functions="all", env=None):
        self.cli, self.home = cli, home
        self.port = port or free_port()
        self.login, self.password, self.http = login, password, http
        args = [cli, "webconsole", "--port", str(self.port), "--login", login, "--password-stdin",
                "--functions", functions]
        if http:
            args.append("--http")
        full_env = dict(os.environ, PLUMEROC_HOME=home, **(env or {}))
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=full_env)
        self.process.stdin.write((password + "\n").encode())
        self.process.stdin.close()
        self.log = []
        self._reader = threading.Thread(target=self._read_log, daemon=True)
        self._reader.start()
        self.address = self.process.stdout.readline().decode().strip()
        self.fingerprint = "" if http else self.process.stdout.readline().decode().strip()

    def _read_log(self):
        for line in self.process.stderr:
            self.log.append(line.decode("utf-8", "replace").rstrip("\n"))

    def running(self):
        return self.address != "" and self.process.poll() is None

    def stop(self, sig=15):
        if self.process.stdout.closed:
            return self.process.returncode
        if self.process.poll() is None:
            self.process.send_signal(sig)
        try:
            code = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            code = self.process.wait()
        self._reader.join(timeout=5)
        self.process.stdout.close()
        self.process.stderr.close()
        return code

    def wait_log(self, pattern, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            if any(re.search(pattern, line) for line in self.log):
                return True
            time.sleep(0.05)
        return False

    def connection(self, timeout=30):
        if self.http:
            return http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        context = ssl.create_default_context()
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
        return http.client.HTTPSConnection("127.0.0.1", self.port, timeout=timeout, context=context)


class Browser:
    """A plain HTTP client that keeps its cookie and sends Basic credentials, as a browser does."""

    def __init__(self, console, login=None, password=None):
        self.console = console
        self.credentials = (console.login if login is None else login,
                            console.password if password is None else password)
        self.cookie = ""

    def request(self, method, target, body=None, auth=True, headers=None):
        connection = self.console.connection()
        sent = dict(headers or {})
        if auth:
            pair = ("%s:%s" % self.credentials).encode("cp1252")
            sent["Authorization"] = "Basic " + base64.b64encode(pair).decode()
        if self.cookie:
            sent["Cookie"] = self.cookie
        if body is not None:
            sent["Content-Type"] = "application/x-www-form-urlencoded"
        connection.request(method, target, body=body, headers=sent)
        response = connection.getresponse()
        data = response.read()
        cookie = response.getheader("Set-Cookie")
        if cookie:
            self.cookie = cookie.split(";")[0]
        connection.close()
        return response.status, dict(response.getheaders()), data.decode("cp1252")

    def get(self, target, **kw):
        return self.request("GET", target, **kw)

    def post(self, target, body, **kw):
        return self.request("POST", target, body=body, **kw)

    def token(self, page_target):
        """The session's token, from the action of the form on that page."""
        _, _, page = self.get(page_target)
        found = re.search(r'action="[a-z0-9]+\.ovt\?jeton=([0-9a-f]+)"', page)
        return found.group(1) if found else ""


def private_home():
    return tempfile.mkdtemp(prefix="plumeroc-webconsole-")
