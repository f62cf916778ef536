#!/usr/bin/env python3
"""The web console's protocol, from outside, with a plain HTTP client against
`plumeroc-cli webconsole`: the login and its throttle, the session token of the changing requests,
escaping of hostile values, bounded and malformed requests, traversal attempts, HEAD, several
clients, the refusals at start, and HTTPS with the data folder's certificate.
Usage: protocol_test.py PLUMEROC_CLI"""
import base64
import glob
import hashlib
import os
import re
import shutil
import socket
import ssl
import subprocess
import sys
import threading
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from console_process import Browser, Console, free_port, private_home  # noqa: E402

CLI = None


def raw_exchange(port, data, timeout=10):
    """Bytes sent as they are; what the server answers before it closes (or stops talking)."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        s.sendall(data)
        answer = b""
        try:
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                answer += chunk
                if b"\r\n\r\n" in answer and (b"Content-Length: 0" in answer or answer.endswith(b"</html>")):
                    break
        except (socket.timeout, ConnectionResetError):
            pass
    return answer


class Protocol(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.home = private_home()
        hostile = os.path.join(cls.home, "hostile.eml")
        with open(hostile, "wb") as f:
            f.write(b"From: <img src=x onerror=alert(1)> <eve@example.org>\r\nTo: bob@example.org\r\n"
                    b"Subject: <script>alert('sujet')</script>\r\nDate: Mon, 1 Dec 2025 10:00:00 +0100\r\n\r\n"
                    b"<script>alert('corps')</script>\r\n")
        out = subprocess.run([CLI, "import-eml", "--folder", "Hostile", hostile], capture_output=True,
                             env=dict(os.environ, PLUMEROC_HOME=cls.home), check=True)
        cls.container = out.stdout.decode().strip().splitlines()[0]
        cls.console = Console(CLI, cls.home)
        assert cls.console.running(), cls.console.log

    @classmethod
    def tearDownClass(cls):
        cls.console.stop()
        shutil.rmtree(cls.home, ignore_errors=True)

    def test_login_is_required(self):
        browser = Browser(self.console)
        status, headers, body = browser.get("/", auth=False)
        self.assertEqual(status, 401)
        self.assertEqual(headers["WWW-Authenticate"], 'Basic realm="Plumeroc Online"')
        self.assertIn("<title>Mauvais LOGIN</title>", body)
        self.assertIn("<h1>Mauvaise Authentification</h1>", body)
        for login, password in (("admin", "faux"), ("Admin", "s3cret"), ("admin", ""), ("", "")):
            status, _, _ = Browser(self.console, login, password).get("/")
            self.assertEqual(status, 401, (login, password))
        self.assertTrue(self.console.wait_log(r"Mauvais login de 127\.0\.0\.1:\d+"))
        status, _, body = browser.get("/")
        self.assertEqual(status, 200)
        self.assertIn("<title>Bienvenue dans la gestion de Plumeroc</title>", body)
        self.assertTrue(self.console.wait_log(r"Commande GET / reçu de 127\.0\.0\.1:\d+"))

    def test_changes_need_the_session_token(self):
        browser = Browser(self.console)
        token = browser.token("/addcc.ovt")
        self.assertEqual(len(token), 32)
        form = "nom=Tok&mail=t%40x.y&grp=&adrrep=&adresse=&telephone=&other=&Submit=Ajouter+%21"
        # Another site's form: no token, a wrong one, or the token without the session's cookie.
        self.assertEqual(browser.post("/adr.ovt", form)[0], 403)
        self.assertEqual(browser.post("/adr.ovt?jeton=" + "0" * 32, form)[0], 403)
        self.assertEqual(Browser(self.console).post("/adr.ovt?jeton=" + token, form)[0], 403)
        self.assertNotIn("Tok", browser.get("/adr.ovt")[2])
        self.assertTrue(self.console.wait_log(r"Commande refusée \(jeton de session absent ou faux\)"))
        status, _, page = browser.post("/adr.ovt?jeton=" + token, form)
        self.assertEqual(status, 200)
        self.assertIn('<h3 class="Style9"> Tok </h3>', page)

    def test_hostile_values_show_as_text(self):
        browser = Browser(self.console)
        token = browser.token("/addcc.ovt")
        browser.post("/adr.ovt?jeton=" + token,
                     "nom=%3Cscript%3Ealert(1)%3C%2Fscript%3E&mail=%22%3E%3Cb%3E&grp=&adrrep=&adresse=&"
                     "telephone=&other=&Submit=Ajouter+%21")
        page = browser.get("/adr.ovt")[2]
        self.assertIn("&lt;script&gt;alert(1)&lt;/script&gt;", page)
        self.assertIn("<li> Adresse Mail : &quot;&gt;&lt;b&gt;</li>", page)
        self.assertNotIn("<script>", page)

        folders = browser.get("/lectu.ovt")[2]
        folder = re.search(r'href="opendir\.ovt\?dir=([^"]*Hostile/)"', folders).group(1)
        listing = browser.get("/opendir.ovt?dir=" + folder)[2]
        self.assertIn("Sujet : &lt;script&gt;alert(&#39;sujet&#39;)&lt;/script&gt;", listing)
        self.assertNotIn("<script>", listing)
        self.assertNotIn("<img", listing)
        link = re.search(r'href="(liremail\.ovt\?dir=[^"]*)"', listing).group(1)
        mail = browser.get("/" + link)[2]
        self.assertIn("Sujet du message : &lt;script&gt;", mail)
        self.assertNotIn("<img", mail)
        text_link = re.search(r'href="(read\.ovt\?dir=[^"]*)"', mail).group(1)
        status, headers, text = browser.get("/" + text_link)
        # The message's own HTML is served as it is, but sandboxed: its script cannot run here.
        self.assertEqual(status, 200)
        self.assertIn("alert('corps')", text)
        self.assertIn("sandbox", headers["Content-Security-Policy"])
        self.assertIn("script-src 'none'" if "script-src" in headers["Content-Security-Policy"]
                      else "default-src 'none'", headers["Content-Security-Policy"])

    def test_traversal_reads_nothing_outside_the_catalogue(self):
        browser = Browser(self.console)
        for target in ("/liremail.ovt?dir=../../../../etc/passwd", "/liremail.ovt?dir=%2Fetc%2Fpasswd",
                       "/liremail.ovt?dir=" + urllib.parse.quote(self.container, encoding="cp1252"), "/read.ovt?dir=../../../../etc/passwd",
                       "/read.ovt?dir=/etc/passwd", "/opendir.ovt?dir=../../../etc/",
                       "/../../../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/webconsole.key"):
            status, _, body = browser.get(target)
            self.assertIn(status, (200, 400), target)
            self.assertNotIn("root:", body, target)
            self.assertNotIn("PRIVATE KEY", body, target)
        self.assertIn("Impossible de lire le mail", browser.get("/liremail.ovt?dir=../../../../etc/passwd")[2])
        self.assertIn("Impossible de lire le texte", browser.get("/read.ovt?dir=/etc/passwd")[2])

    def test_head_answers_the_length_without_a_body(self):
        browser = Browser(self.console)
        status, headers, body = browser.request("HEAD", "/index.ovt")
        self.assertEqual(status, 200)
        self.assertEqual(body, "")
        self.assertEqual(int(headers["Content-Length"]), len(browser.get("/index.ovt")[2].encode("cp1252")))

    def test_oversize_and_malformed_requests_are_refused(self):
        browser = Browser(self.console)
        status, _, _ = browser.post("/adr.ovt", "nom=" + "A" * 200000)
        self.assertEqual(status, 413)
        status, _, _ = browser.get("/index.ovt", headers={"X-Long": "b" * 20000})
        self.assertGreaterEqual(status, 400)
        self.assertTrue(raw_exchange(self.console.port, b"GET /" + b"c" * 20000 + b" HTTP/1.1\r\n\r\n")
                        .startswith(b"HTTP/1.1 414"))
        for garbage in (b"GARBAGE\r\n\r\n", b"\x00\xff\xfe\r\n\r\n",
                        b"POST /adr.ovt HTTP/1.1\r\nHost: x\r\nContent-Length: abc\r\n\r\n",
                        b"POST /adr.ovt HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999\r\n\r\n"):
            answer = raw_exchange(self.console.port, garbage)
            self.assertFalse(answer.startswith(b"HTTP/1.1 200"), garbage)
        # A body announced but never sent: the connection is dropped after the idle time.
        start = time.time()
        raw_exchange(self.console.port, b"POST /adr.ovt HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nab",
                     timeout=20)
        self.assertLess(time.time() - start, 15)
        self.assertEqual(browser.get("/")[0], 200)  # still serving

    def test_a_burst_of_clients_is_served_together(self):
        results = []
        threads = [threading.Thread(target=lambda: results.append(Browser(self.console).get("/index.ovt")[0]))
                   for _ in range(30)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(results, [200] * 30)
        # The queue of connections waiting for accept() holds such a burst (the library's own is 5).
        listing = subprocess.run(["ss", "-ltnH", "sport = :%d" % self.console.port], capture_output=True,
                                 text=True).stdout.split()
        self.assertGreaterEqual(int(listing[2]), 128, listing)

    def test_several_clients_at_once_and_idle_ones_are_dropped(self):
        idle = [socket.create_connection(("127.0.0.1", self.console.port)) for _ in range(10)]
        try:
            start = time.time()
            self.assertEqual(Browser(self.console).get("/agenda.ovt")[0], 200)
            self.assertLess(time.time() - start, 3)
            idle[0].settimeout(20)
            start = time.time()
            self.assertEqual(idle[0].recv(10), b"")  # closed by the server
            self.assertLess(time.time() - start, 15)
        finally:
            for s in idle:
                s.close()


class Starting(unittest.TestCase):
    def setUp(self):
        self.home = private_home()

    def tearDown(self):
        shutil.rmtree(self.home, ignore_errors=True)

    def test_an_empty_login_or_password_is_refused(self):
        for login, password in (("", "x"), ("x", "")):
            console = Console(CLI, self.home, login=login, password=password)
            self.assertEqual(console.stop(), 1)
            self.assertFalse(console.address)
            self.assertTrue(any("Activation refusée : le login et le mot de passe doivent être remplis." in line
                                for line in console.log), console.log)

    def test_a_port_in_use_is_reported_with_its_reason(self):
        first = Console(CLI, self.home)
        try:
            self.assertTrue(first.running())
            second = Console(CLI, self.home, port=first.port)
            self.assertEqual(second.stop(), 1)
            self.assertTrue(any("dans l'activation. Error is:\"Address already in use\"." in line
                                for line in second.log), second.log)
        finally:
            self.assertEqual(first.stop(), 0)

    def test_https_by_default_with_the_data_folders_certificate(self):
        console = Console(CLI, self.home, http=False)
        try:
            self.assertTrue(console.address.startswith("https://"), console.address)
            self.assertRegex(console.fingerprint, r"^([0-9A-F]{2}:){31}[0-9A-F]{2}$")
            context = ssl.create_default_context()
            context.check_hostname = False
            context.verify_mode = ssl.CERT_NONE
            with socket.create_connection(("127.0.0.1", console.port)) as raw:
                with context.wrap_socket(raw) as tls:
                    served = hashlib.sha256(tls.getpeercert(binary_form=True)).hexdigest().upper()
            self.assertEqual(":".join(served[i:i + 2] for i in range(0, 64, 2)), console.fingerprint)
            self.assertEqual(Browser(console).get("/")[0], 200)
            # Nothing is served in clear on that port.
            self.assertFalse(raw_exchange(console.port, b"GET / HTTP/1.1\r\nHost: x\r\n\r\n", timeout=5)
                             .startswith(b"HTTP/1.1 200"))
        finally:
            self.assertEqual(console.stop(), 0)
        for name in ("webconsole.crt", "webconsole.key"):
            found = glob.glob(os.path.join(self.home, "*", name))
            self.assertEqual(len(found), 1, name)
            self.assertEqual(os.stat(found[0]).st_mode & 0o777, 0o600)
        again = Console(CLI, self.home, http=False)
        self.assertEqual(again.fingerprint, console.fingerprint)  # made once per data folder
        self.assertEqual(again.stop(2), 0)  # SIGINT ends it as SIGTERM does

    def test_a_connection_is_logged_when_it_opens_and_when_it_closes(self):
        console = Console(CLI, self.home)
        try:
            connection = console.connection()
            credentials = base64.b64encode(b"admin:s3cret").decode()
            for target in ("/", "/agenda.ovt"):  # two requests on one kept-alive connection
                connection.request("GET", target, headers={"Authorization": "Basic " + credentials})
                response = connection.getresponse()
                response.read()
                self.assertEqual(response.status, 200)
            self.assertTrue(console.wait_log(r"Commande GET /agenda\.ovt"), console.log)
            self.assertFalse(any(line.endswith("User déconnecté") for line in console.log))  # still open
            connection.close()
            self.assertTrue(console.wait_log(r"User déconnecté$"), console.log)
            events = [line.split(" : ", 1)[1] for line in console.log
                      if line.endswith(("User connecté", "User déconnecté")) or "Commande GET" in line]
            self.assertEqual(events[0], "User connecté")
            self.assertEqual(events[-1], "User déconnecté")
            self.assertEqual((events.count("User connecté"), events.count("User déconnecté")), (1, 1), events)
            peers = {line.rsplit(" ", 1)[1] for line in events if line.startswith("Commande")}
            self.assertEqual(len(peers), 1, events)  # the same connection for both
        finally:
            console.stop()

    def test_failed_logins_are_throttled_per_peer(self):
        console = Console(CLI, self.home)
        try:
            wrong = Browser(console, "admin", "faux")
            for _ in range(5):
                self.assertEqual(wrong.get("/")[0], 401)
            status, headers, _ = wrong.get("/")
            self.assertEqual(status, 429)
            self.assertGreaterEqual(int(headers["Retry-After"]), 1)
            # While the peer waits even the right password is not tried.
            self.assertEqual(Browser(console).get("/")[0], 429)
            self.assertTrue(console.wait_log(r"Trop d'échecs de 127\.0\.0\.1 : attente de \d+ s"))
            time.sleep(int(headers["Retry-After"]) + 0.2)
            self.assertEqual(wrong.get("/")[0], 401)
            status, headers, _ = wrong.get("/")
            self.assertEqual(status, 429)
            self.assertGreaterEqual(int(headers["Retry-After"]), 2)  # the wait grows
            time.sleep(int(headers["Retry-After"]) + 0.2)
            self.assertEqual(Browser(console).get("/")[0], 200)
            self.assertEqual(wrong.get("/")[0], 401)  # a success forgets the failures
            self.assertEqual(wrong.get("/")[0], 401)
        finally:
            console.stop()


if __name__ == "__main__":
    CLI = sys.argv.pop(1)
    unittest.main(verbosity=2)
