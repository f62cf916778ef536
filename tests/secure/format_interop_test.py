#!/usr/bin/env python3
"""The enciphered file format between plumeroc-cli and the independent Python implementation
(twofish_format.py, checked first against the published Twofish answers): files made in Python
decipher in the program, files made by the program decipher in Python, at the sizes around the
cipher's block and the program's buffers. Usage: format_interop_test.py PLUMEROC-CLI"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import twofish_format as tf  # noqa: E402

SIZES = [0, 1, 15, 16, 17, 40, 8192 + 5, 65536 + 3, 100 * 1024]
# As typed (UTF-8 on standard input) and as hashed (cp1252).
PASS_TYPED, PASS_BYTES = 'clé à molette', 'clé à molette'.encode('cp1252')


def cli(*args, passphrase=PASS_TYPED):
    return subprocess.run([sys.argv[1], 'secure', *args], input=(passphrase + '\n').encode(),
                          capture_output=True)


def main():
    tf.selftest()
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        os.environ['PLUMEROC_HOME'] = work
        path = lambda name: os.path.join(work, name)  # noqa: E731
        for size in SIZES:
            plain = os.urandom(size)
            with open(path('plain'), 'wb') as f:
                f.write(plain)
            # Made here, deciphered in Python.
            run = cli('encrypt', '--in', path('plain'), '--out', path('here.mdf'))
            with open(path('here.mdf'), 'rb') as f:
                here = f.read()
            ok_out = run.returncode == 0 and len(here) == 24 + size and tf.decipher(PASS_BYTES, here) == plain
            # Made in Python, deciphered here.
            with open(path('python.mdf'), 'wb') as f:
                f.write(tf.encipher(PASS_BYTES, plain))
            run = cli('decrypt', '--in', path('python.mdf'), '--out', path('back'))
            with open(path('back'), 'rb') as f:
                ok_in = run.returncode == 0 and f.read() == plain
            for direction, ok in (('program -> Python', ok_out), ('Python -> program', ok_in)):
                if not ok:
                    print('FAIL %d bytes, %s' % (size, direction))
                    failures += 1
        # A secured text made in Python reads here; a wrong pass phrase is told.
        text = b'Ultra s\xe9curis\xe9 par Plumeroc :\r\n' + b'-' * 40 + b'\r\nCode : 4321\r\n'
        with open(path('texte.mds'), 'wb') as f:
            f.write(tf.encipher(PASS_BYTES, text))
        run = cli('decrypt', '--text', '--in', path('texte.mds'), '--out', path('texte.txt'))
        with open(path('texte.txt'), 'rb') as f:
            if run.returncode != 0 or f.read() != text.decode('cp1252').encode():
                print('FAIL secured text Python -> program')
                failures += 1
        run = cli('decrypt', '--text', '--in', path('texte.mds'), '--out', path('wrong.txt'), passphrase='clef')
        if run.returncode != 1 or run.stderr.decode() != 'Mot de passe invalide !\n' or os.path.exists(path('wrong.txt')):
            print('FAIL wrong pass phrase: %r' % run.stderr)
            failures += 1
        # A secured text made here reads in Python.
        with open(path('typed.txt'), 'w', encoding='utf-8') as f:
            f.write('Rendez-vous à midi\n')
        run = cli('encrypt', '--text', '--in', path('typed.txt'), '--out', path('ici.mds'))
        with open(path('ici.mds'), 'rb') as f:
            expected = text[:text.index(b'Code')] + 'Rendez-vous à midi\r\n'.encode('cp1252')
            if run.returncode != 0 or tf.decipher(PASS_BYTES, f.read()) != expected:
                print('FAIL secured text program -> Python')
                failures += 1
    print('%d sizes both ways and secured texts: %s' % (len(SIZES), 'ok' if not failures else '%d failed' % failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
