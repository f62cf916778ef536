#!/usr/bin/python3
"""The web console in a real browser (Debian's chromium and chromium-driver through selenium),
against `plumeroc-cli webconsole` over HTTPS and the test servers: log in, walk every page, add a
contact and an agenda note, start a check and watch its progress page, download, read a stored
message, write and send a mail that arrives in the test Dovecot, and close the program.
With PLUMEROC_SHOTS_DIR set, screenshots of the main pages go there.
Usage: browser_test.py PLUMEROC_CLI SERVERS_ENV"""
import base64
import glob
import os
import shutil
import subprocess
import sys
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from console_process import Console, private_home  # noqa: E402

CLI = SERVERS = None


def servers_env(path):
    env = {}
    with open(path) as f:
        for line in f:
            if "=" in line:
                key, value = line.strip().split("=", 1)
                env[key] = value
    return env


class Browser(unittest.TestCase):
    def setUp(self):
        self.env = servers_env(SERVERS)
        self.home = private_home()
        self.shots = os.environ.get("PLUMEROC_SHOTS_DIR", "")
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
        stamp = "%dx%d" % (os.getpid(), int(time.time() * 1000) % 100000)
        self.user, self.sender, self.rcpt = "wcpop" + stamp, "wcsnd" + stamp, "wcrcv" + stamp
        self.cli_env = dict(os.environ, PLUMEROC_HOME=self.home, SSL_CERT_FILE=self.env["CERT_FILE"])
        # Two messages waiting on the POP3 server.
        box = os.path.join(self.env["MAIL_DIR"], self.user, "Maildir")
        for sub in ("new", "cur", "tmp"):
            os.makedirs(os.path.join(box, sub), exist_ok=True)
        for day in (1, 2):
            with open(os.path.join(box, "new", "%d.M%dP%d.web" % (time.time(), day, os.getpid())), "wb") as f:
                f.write(("From: Expediteur <e%d@example.org>\nTo: vous@plumeroc.test\n"
                         "Subject: Message <b>%d</b>\nDate: Mon, %d May 2025 10:00:00 +0200\n\n"
                         "Bonjour %d\n" % (day, day, day, day)).encode())
        subprocess.run(["chown", "-R", "8:8", os.path.join(self.env["MAIL_DIR"], self.user)], check=True)
        port = self.env["POP3_PORT"]
        self.cli("accounts", "add", "--server", "localhost", "--port", port, "--user", self.user,
                 "--password", "pw-" + self.user)
        self.cli("probe", "--server", "localhost", "--port", port, "--user", self.user, "--password",
                 "pw-" + self.user, "--trust")
        for section, key, value in (("SMTP", "Serveur", "localhost"), ("SMTP", "Port", self.env["SUBMISSION_PORT"]),
                                    ("SMTP", "Type", "1"), ("SMTP", "Username", self.sender),
                                    ("SMTP", "Password", "pw-" + self.sender), ("PLUS", "ssl", "1"),
                                    ("SMTP", "Email", "%s@%s" % (self.sender, self.env["MAIL_DOMAIN"]))):
            self.cli("config", "set", section, key, value)

        self.console = Console(CLI, self.home, http=False, env={"SSL_CERT_FILE": self.env["CERT_FILE"]})
        self.assertTrue(self.console.running(), self.console.log)
        options = webdriver.ChromeOptions()
        for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--window-size=1200,900",
                         "--disable-gpu"):
            options.add_argument(argument)
        # The console's own certificate: self-signed, checked by its fingerprint in the protocol test.
        options.set_capability("acceptInsecureCerts", True)
        self.driver = webdriver.Chrome(service=ChromeService("/usr/bin/chromedriver"), options=options)
        self.driver.set_page_load_timeout(30)
        self.base = "https://127.0.0.1:%d/" % self.console.port

    def tearDown(self):
        self.driver.quit()
        self.console.stop()
        shutil.rmtree(self.home, ignore_errors=True)
        shutil.rmtree(os.path.join(self.env["MAIL_DIR"], self.user), ignore_errors=True)

    def cli(self, *args):
        out = subprocess.run([CLI, *args], capture_output=True, env=self.cli_env)
        self.assertEqual(out.returncode, 0, out.stderr.decode())
        return out.stdout.decode()

    def shot(self, name):
        if self.shots:
            self.driver.save_screenshot(os.path.join(self.shots, name + ".png"))

    def go(self, document):
        self.driver.get(self.base + document)

    def text(self):
        # A refresh line may replace the page while it is read: read the new one then.
        for _ in range(5):
            try:
                return self.driver.find_element(By.TAG_NAME, "body").text
            except StaleElementReferenceException:
                time.sleep(0.2)
        return self.driver.find_element(By.TAG_NAME, "body").text

    def leaving(self, click):
        """Clicks, and waits until the next page has replaced this one."""
        page = self.driver.find_element(By.TAG_NAME, "html")
        click()
        WebDriverWait(self.driver, 30).until(expected_conditions.staleness_of(page))

    def click_link(self, text):
        self.leaving(self.driver.find_element(By.PARTIAL_LINK_TEXT, text).click)

    def submit(self):
        self.leaving(self.driver.find_element(By.NAME, "Submit").click)

    def wait_for(self, condition, timeout=60):
        WebDriverWait(self.driver, timeout, poll_frequency=0.5).until(lambda _: condition())

    def test_every_page_in_a_browser(self):
        d = self.driver
        # The browser's credentials, sent with every request as after the login prompt (the
        # refusal without them is the protocol test's).
        d.execute_cdp_cmd("Network.enable", {})
        pair = base64.b64encode(b"admin:s3cret").decode()
        d.execute_cdp_cmd("Network.setExtraHTTPHeaders", {"headers": {"Authorization": "Basic " + pair}})
        self.go("index.ovt")
        self.assertEqual(d.title, "Bienvenue dans la gestion de Plumeroc")
        self.shot("index")

        self.click_link("Log et informations sur la machine")
        self.assertEqual(d.title, "Bienvenue dans les informations de Plumeroc")
        self.assertIn("Commande GET /index.ovt", self.text())
        self.assertIn("Adresse ip (0)", self.text())
        self.assertIn("Mémoire libre", self.text())
        self.shot("log")
        self.click_link("Retour à l'index")

        # A contact, with a name that would be markup.
        self.click_link("Gestion du carnet d'adresses")
        self.assertIn("Aucune adresse !", self.text())
        self.click_link("Ajouter un contact !")
        for field, value in (("nom", "Zoé <b>Gras</b>"), ("mail", "zoe@example.org"), ("grp", "Amis"),
                             ("telephone", "01 02 03")):
            d.find_element(By.ID, field).send_keys(value)
        self.submit()
        self.assertIn("Zoé <b>Gras</b>", d.find_element(By.CSS_SELECTOR, "h3.Style9").text)
        self.assertIn("Adresse Mail : zoe@example.org", self.text())
        self.shot("address_book")
        self.assertIn("Zoé <b>Gras</b>\tzoe@example.org\tAmis", self.cli("contacts", "list"))

        # Agenda: a note added, then one deleted.
        self.go("agenda.ovt")
        for date, title in (("24/12/2026", "Réveillon"), ("25/12/2026", "Noël")):
            self.click_link("Ajouter ou modifier une note")
            d.find_element(By.ID, "Date").send_keys(date)
            d.find_element(By.ID, "Titre").send_keys(title)
            d.find_element(By.ID, "texte").send_keys("ligne 1\nligne 2")
            self.submit()
        self.assertIn("Titre : Noël", self.text())
        self.shot("agenda")
        self.click_link("Supprimer une note")
        d.find_element(By.ID, "Date").send_keys("24/12/2026")
        self.submit()
        self.assertNotIn("Réveillon", self.text())
        self.assertIn("25/12/2026\tNoël", self.cli("agenda", "list"))

        # The check, followed on its progress page until it has listed the server.
        self.go("index.ovt")
        self.click_link("rification des mails online")
        self.assertIn("Comptes disponibles", self.text())
        d.find_element(By.ID, "Verifier").click()
        self.submit()
        self.assertIn("Démarrage de la procédure de vérification des mails", self.text())
        self.wait_for(lambda: d.current_url.endswith("verifgone2.ovt"), 20)
        self.assertIn("Procédure en cours de vérification des mails", self.text())
        self.shot("check_progress")
        self.wait_for(lambda: d.current_url.endswith("verif.ovt") and "Message <b>2</b>" in self.text())
        self.assertIn("Compte : localhost : " + self.user, self.text())
        self.shot("check")

        # The download, and the new messages it stored.
        self.go("tele.ovt")
        d.find_element(By.ID, "Telecharger").click()
        self.submit()
        self.wait_for(lambda: d.current_url.endswith("telegone2.ovt"), 20)
        self.wait_for(lambda: d.current_url.endswith("tele.ovt") and "Message <b>1</b>" in self.text())
        self.shot("download")
        self.click_link("Cliquez ici pour lire le mail")
        self.assertIn("Sujet du message : Message <b>", self.text())

        # The stored mail, from the folder list.
        self.go("lectu.ovt")
        self.shot("folders")
        self.leaving(d.find_elements(By.CSS_SELECTOR, "a[href^='opendir.ovt']")[0].click)
        self.assertIn("Sujet : Message <b>", self.text())
        self.shot("folder")
        self.click_link("Cliquez ici pour lire le mail")
        self.assertIn("De : Expediteur <e", self.text())
        self.shot("mail")
        text_link = d.find_element(By.PARTIAL_LINK_TEXT, "lire le texte du mail").get_attribute("href")
        self.driver.get(text_link)
        self.assertIn("Bonjour", self.text())
        self.driver.back()
        self.click_link("pondre au message")
        self.assertIn("<e", d.find_element(By.ID, "a").get_attribute("value"))

        # A mail written and sent, into the test Dovecot.
        self.go("ecr.ovt")
        recipient = "%s@%s" % (self.rcpt, self.env["MAIL_DOMAIN"])
        d.find_element(By.ID, "a").send_keys(recipient)
        d.find_element(By.ID, "titre").send_keys("Depuis la console été")
        d.find_element(By.ID, "texte").send_keys("Bonjour,\nenvoyé du navigateur.")
        self.shot("compose")
        self.submit()
        self.assertIn("Message en cours d'envoi", self.text())
        self.shot("sent")
        delivered = []
        self.wait_for(lambda: delivered.extend(glob.glob(os.path.join(self.env["MAIL_DIR"], self.rcpt,
                                                                      "Maildir", "*", "*"))) or delivered)
        with open(delivered[0], "rb") as f:
            message = f.read().decode("utf-8", "replace")
        self.assertIn("Subject: =?", message)  # encoded for its "é"
        self.assertIn("From:", message)
        self.assertIn(self.sender, message)
        self.assertIn("envoy", message)

        # The closing command: the program ends, its data saved.
        self.go("exit.ovt")
        self.shot("shut_down")
        d.find_element(By.ID, "fermer").click()
        self.submit()
        self.assertEqual(self.console.process.wait(timeout=30), 0)
        self.assertIn("Zoé <b>Gras</b>", self.cli("contacts", "list"))


if __name__ == "__main__":
    CLI, SERVERS = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main(verbosity=2)
