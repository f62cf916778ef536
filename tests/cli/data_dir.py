"""The pieces of a data directory built by hand from the file formats, for the CLI tests: INI
files with their scrambling, containers, database.OVT lines. DIR (environment) is the folder."""
import os
import zlib

d = os.environ["DIR"] + "/"

ACCOUNTS_KEY = b"Trawbelunqexa"
FOLDERS_KEY = b"Gwarpilutzemo"


def scramble(text, key):
    return bytes((b + key[i % len(key)]) % 256 for i, b in enumerate(text))


def write(name, data):
    path = d + name
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, "wb").write(data)


def ini(sections):
    out = b""
    for name, pairs in sections:
        out += b"[" + name + b"]\r\n" + b"".join(k + b"=" + v + b"\r\n" for k, v in pairs)
    return out


def account(server, user, name, kind):
    fields = [(b"serveur", server), (b"Port", b"110"), (b"User", user), (b"Pass", b"secret"), (b"SC", b"Non"),
              (b"NOM", name), (b"TYPE", kind), (b"SSL", b"Non"), (b"check", b"Oui")]
    return [(k, scramble(v, ACCOUNTS_KEY)) for k, v in fields]


def user_folder(tab, directory):
    return [(b"nom", scramble(tab, FOLDERS_KEY)), (b"nom2", scramble(directory, FOLDERS_KEY))]


def container(identifier, read, sender, subject, date, priority=None, attached=False, text=b"texte"):
    info = identifier + b"\r\n" + read + b"\r\n00\r\n"
    pack = (b"   1" + b"note.txt".ljust(100) + b"2".rjust(20) + b"ok") if attached else b"   0"
    body = b"<html><body>" + text + b"</body></html>"
    header = b"From: " + sender + b"\r\nSubject: " + subject + b"\r\nTo: bob@example.org\r\nDate: " + date + b"\r\n"
    if priority:
        header += b"X-Priority: " + priority + b"\r\n"
    header += b"\r\n"
    parts = [info, pack, body, header]
    image = b"".join(str(len(p)).rjust(10).encode() for p in parts) + b"".join(parts)
    return str(len(image)).ljust(10).encode() + zlib.compress(image)


def counted(v):
    return str(len(v)).rjust(4).encode() + v


def database_line(identifier, date, sender, subject, path, origin):
    """Read flag, date (19), then seven counted fields, priority, notification."""
    return (b"1" + date + counted(identifier) + counted(sender) + counted(b"bob@example.org") + counted(subject) +
            counted(path.encode()) + counted(origin) + counted(b"0") + b"2" + b"00")
