#!/usr/bin/env python3
"""A second, independent implementation of the enciphered file format of secured texts (.mds)
and secured attachments (.mdf), in plain Python, to check the program's own against.

Twofish is written here from its published description (B. Schneier, J. Kelsey, D. Whiting,
D. Wagner, C. Hall, N. Ferguson, "Twofish: A 128-Bit Block Cipher", 1998: the q permutations
from their 4-bit tables, the MDS and RS matrices, the h function, the key schedule, the rounds)
and checked against the published known-answer values (`selftest`).

The format: 8 salt bytes, 16 IV bytes, then the content enciphered with Twofish-CBC under the
128-bit key MD5(salt + pass phrase bytes). Whole 16-byte blocks are chained in the usual CBC
way; a last partial block of n bytes is XORed with the first n bytes of the encipherment of the
chaining value (the last cipher block, or the IV for content shorter than a block), in both
directions. No padding: the enciphered content is exactly as long as the plain one.

  twofish_format.py selftest
  twofish_format.py encrypt PASS_HEX IN OUT       pass phrase given as hex bytes (cp1252)
  twofish_format.py decrypt PASS_HEX IN OUT
  twofish_format.py vectors                       the committed vectors, on stdout
  twofish_format.py seed PASS_HEX SALT_HEX IV_HEX IN OUT   a file with a chosen salt and IV
"""
import hashlib
import os
import struct
import sys

M32 = 0xFFFFFFFF


def rol(x, n):
    return ((x << n) | (x >> (32 - n))) & M32


def ror(x, n):
    return ((x >> n) | (x << (32 - n))) & M32


# The q permutations, each from four 4-bit tables t0..t3.
_Q_TABLES = (
    ((0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4),
     (0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD),
     (0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1),
     (0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA)),
    ((0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5),
     (0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8),
     (0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF),
     (0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA)),
)


def _ror4(x, n):
    return ((x >> n) | (x << (4 - n))) & 0xF


def _q(t, x):
    a0, b0 = x >> 4, x & 0xF
    a1, b1 = a0 ^ b0, a0 ^ _ror4(b0, 1) ^ ((8 * a0) & 0xF)
    a2, b2 = t[0][a1], t[1][b1]
    a3, b3 = a2 ^ b2, a2 ^ _ror4(b2, 1) ^ ((8 * a2) & 0xF)
    a4, b4 = t[2][a3], t[3][b3]
    return (b4 << 4) | a4


Q0 = bytes(_q(_Q_TABLES[0], x) for x in range(256))
Q1 = bytes(_q(_Q_TABLES[1], x) for x in range(256))


def _gf_mul(a, b, poly):
    r = 0
    while b:
        if b & 1:
            r ^= a
        a <<= 1
        if a & 0x100:
            a ^= poly
        b >>= 1
    return r


MDS = ((0x01, 0xEF, 0x5B, 0x5B), (0x5B, 0xEF, 0xEF, 0x01), (0xEF, 0x5B, 0x01, 0xEF), (0xEF, 0x01, 0xEF, 0x5B))
MDS_POLY = 0x169  # x^8 + x^6 + x^5 + x^3 + 1
RS = ((0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E),
      (0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5),
      (0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19),
      (0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03))
RS_POLY = 0x14D  # x^8 + x^6 + x^3 + x^2 + 1


def _byte(word, i):
    return (word >> (8 * i)) & 0xFF


def _sbox_bytes(y, words):
    """The q stages of h: four bytes through the permutations, XORed with the list's words."""
    k = len(words)
    if k == 4:
        w = words[3]
        y = [Q1[y[0]] ^ _byte(w, 0), Q0[y[1]] ^ _byte(w, 1), Q0[y[2]] ^ _byte(w, 2), Q1[y[3]] ^ _byte(w, 3)]
    if k >= 3:
        w = words[2]
        y = [Q1[y[0]] ^ _byte(w, 0), Q1[y[1]] ^ _byte(w, 1), Q0[y[2]] ^ _byte(w, 2), Q0[y[3]] ^ _byte(w, 3)]
    l0, l1 = words[0], words[1]
    return [Q1[Q0[Q0[y[0]] ^ _byte(l1, 0)] ^ _byte(l0, 0)],
            Q0[Q0[Q1[y[1]] ^ _byte(l1, 1)] ^ _byte(l0, 1)],
            Q1[Q1[Q0[y[2]] ^ _byte(l1, 2)] ^ _byte(l0, 2)],
            Q0[Q1[Q1[y[3]] ^ _byte(l1, 3)] ^ _byte(l0, 3)]]


def _mds_column(j, value):
    """Column j of the MDS matrix times one byte, as a little-endian word."""
    return sum(_gf_mul(MDS[i][j], value, MDS_POLY) << (8 * i) for i in range(4))


def _h(x, words):
    y = _sbox_bytes([_byte(x, i) for i in range(4)], words)
    z = 0
    for j in range(4):
        z ^= _mds_column(j, y[j])
    return z


class Twofish:
    def __init__(self, key):
        if len(key) not in (16, 24, 32):
            raise ValueError('a Twofish key has 16, 24 or 32 bytes')
        k = len(key) // 8
        m = struct.unpack('<%dI' % (2 * k), key)
        even, odd = m[0::2], m[1::2]
        s = []
        for i in range(k):
            chunk = key[8 * i:8 * i + 8]
            word = 0
            for row in range(4):
                v = 0
                for col in range(8):
                    v ^= _gf_mul(RS[row][col], chunk[col], RS_POLY)
                word |= v << (8 * row)
            s.append(word)
        s.reverse()  # S = (S[k-1], ..., S[0])
        rho = 0x01010101
        self.k = []
        for i in range(20):
            a = _h((2 * i * rho) & M32, even)
            b = rol(_h(((2 * i + 1) * rho) & M32, odd), 8)
            self.k.append((a + b) & M32)
            self.k.append(rol((a + 2 * b) & M32, 9))
        # g as four tables: each input byte through its key-dependent S-box, times its MDS column.
        self.t = []
        for j in range(4):
            table = []
            for x in range(256):
                y = [0, 0, 0, 0]
                y[j] = x
                table.append(_mds_column(j, _sbox_bytes(y, s)[j]))
            self.t.append(table)

    def _g(self, x):
        t = self.t
        return t[0][x & 0xFF] ^ t[1][(x >> 8) & 0xFF] ^ t[2][(x >> 16) & 0xFF] ^ t[3][x >> 24]

    def _f(self, r0, r1, r):
        t0 = self._g(r0)
        t1 = self._g(rol(r1, 8))
        return (t0 + t1 + self.k[2 * r + 8]) & M32, (t0 + 2 * t1 + self.k[2 * r + 9]) & M32

    def encrypt(self, block):
        k = self.k
        r = [w ^ k[i] for i, w in enumerate(struct.unpack('<4I', block))]
        for rnd in range(16):
            f0, f1 = self._f(r[0], r[1], rnd)
            r = [ror(r[2] ^ f0, 1), rol(r[3], 1) ^ f1, r[0], r[1]]
        return struct.pack('<4I', r[2] ^ k[4], r[3] ^ k[5], r[0] ^ k[6], r[1] ^ k[7])

    def decrypt(self, block):
        k = self.k
        c = struct.unpack('<4I', block)
        r = [c[2] ^ k[6], c[3] ^ k[7], c[0] ^ k[4], c[1] ^ k[5]]
        for rnd in range(15, -1, -1):
            f0, f1 = self._f(r[2], r[3], rnd)
            r = [r[2], r[3], rol(r[0], 1) ^ f0, ror(r[1] ^ f1, 1)]
        return struct.pack('<4I', *(w ^ k[i] for i, w in enumerate(r)))


def _xor(a, b):
    return bytes(x ^ y for x, y in zip(a, b))


SALT_SIZE, IV_SIZE = 8, 16


def file_key(salt, passphrase):
    return hashlib.md5(salt + passphrase).digest()


def encipher(passphrase, plain, salt=None, iv=None):
    salt = os.urandom(SALT_SIZE) if salt is None else salt
    iv = os.urandom(IV_SIZE) if iv is None else iv
    cipher = Twofish(file_key(salt, passphrase))
    out = bytearray(salt + iv)
    chain = iv
    whole = len(plain) - len(plain) % 16
    for at in range(0, whole, 16):
        chain = cipher.encrypt(_xor(plain[at:at + 16], chain))
        out += chain
    tail = plain[whole:]
    if tail:
        out += _xor(tail, cipher.encrypt(chain))
    return bytes(out)


def decipher(passphrase, data):
    if len(data) < SALT_SIZE + IV_SIZE:
        raise ValueError('shorter than the salt and the IV')
    salt, chain, body = data[:SALT_SIZE], data[SALT_SIZE:SALT_SIZE + IV_SIZE], data[SALT_SIZE + IV_SIZE:]
    cipher = Twofish(file_key(salt, passphrase))
    out = bytearray()
    whole = len(body) - len(body) % 16
    for at in range(0, whole, 16):
        block = body[at:at + 16]
        out += _xor(cipher.decrypt(block), chain)
        chain = block
    tail = body[whole:]
    if tail:
        out += _xor(tail, cipher.encrypt(chain))
    return bytes(out)


# Published known answers: the table test of the submission (ecb_tbl.txt, 128-bit key, its first
# six lines: each key and plain text are the two previous cipher texts), and the three keys of
# the paper's appendix with a zero plain text.
KNOWN_ANSWERS = [
    ('00000000000000000000000000000000', '00000000000000000000000000000000', '9F589F5CF6122C32B6BFEC2F2AE8C35A'),
    ('00000000000000000000000000000000', '9F589F5CF6122C32B6BFEC2F2AE8C35A', 'D491DB16E7B1C39E86CB086B789F5419'),
    ('9F589F5CF6122C32B6BFEC2F2AE8C35A', 'D491DB16E7B1C39E86CB086B789F5419', '019F9809DE1711858FAAC3A3BA20FBC3'),
    ('D491DB16E7B1C39E86CB086B789F5419', '019F9809DE1711858FAAC3A3BA20FBC3', '6363977DE839486297E661C6C9D668EB'),
    ('019F9809DE1711858FAAC3A3BA20FBC3', '6363977DE839486297E661C6C9D668EB', '816D5BD0FAE35342BF2A7412C246F752'),
    ('6363977DE839486297E661C6C9D668EB', '816D5BD0FAE35342BF2A7412C246F752', '5449ECA008FF5921155F598AF4CED4D0'),
    ('0123456789ABCDEFFEDCBA98765432100011223344556677', '00000000000000000000000000000000',
     'CFD1D2E5A9BE9CDF501F13B892BD2248'),
    ('0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF', '00000000000000000000000000000000',
     '37527BE0052334B89F0CFCCAE87CFA20'),
    ('88B2B2706B105E36B446BB6D731A1E88EFA71F788965BD44', '39DA69D6BA4997D585B6DC073CA341B2',
     '182B02D81497EA45F9DAACDC29193A65'),
    ('D43BB7556EA32E46F2A282B7D45B4E0D57FF739D4DC92C1BD7FC01700CC8216F', '90AFE91BB288544F2C32DC239B2635E6',
     '6CB4561C40BF0A9705931CB6D408E7FA'),
]


def selftest():
    for key, plain, expected in KNOWN_ANSWERS:
        cipher = Twofish(bytes.fromhex(key))
        got = cipher.encrypt(bytes.fromhex(plain))
        if got != bytes.fromhex(expected):
            raise SystemExit('Twofish known answer failed for key %s: %s' % (key, got.hex().upper()))
        if cipher.decrypt(got) != bytes.fromhex(plain):
            raise SystemExit('Twofish decryption failed for key %s' % key)
    # The format over every tail length, both ways.
    for size in range(0, 50):
        plain = bytes(range(size))
        data = encipher(b'selftest', plain)
        if len(data) != 24 + size or decipher(b'selftest', data) != plain:
            raise SystemExit('format round trip failed for %d bytes' % size)
    print('%d known answers and 50 round trips: ok' % len(KNOWN_ANSWERS))


def _fixed(label, size):
    """Salt and IV of a committed vector: fixed bytes, so that the vectors can be made again."""
    return hashlib.sha256(label.encode()).digest()[:size]


# Pass phrases as the program hashes them (cp1252 bytes): empty, plain, accented, long.
VECTOR_PASSPHRASES = [b'', b'secret', b'cl\xe9 \xe0 l\'\xe9t\xe9', b'Une phrase longue est plus s\xfbre']
VECTOR_SIZES = [0, 1, 15, 16, 17, 40, 100]


def vectors():
    print('# Vectors of the enciphered file format (secured texts and attachments), made by the')
    print('# independent Python implementation: python3 tests/secure/twofish_format.py vectors')
    print('# Salt and IV: the first bytes of SHA-256("salt N") and SHA-256("iv N"); plain: bytes')
    print('# 0, 1, 2, ... (mod 256) plus N. One vector per line, fields in hex: pass phrase (cp1252),')
    print('# salt, IV, plain content, the whole file (salt + IV + enciphered content); "-" for none.')
    print('# The last line is a secured text (its two first lines and one typed line).')
    n = 0
    for passphrase in VECTOR_PASSPHRASES:
        for size in VECTOR_SIZES:
            salt, iv = _fixed('salt %d' % n, SALT_SIZE), _fixed('iv %d' % n, IV_SIZE)
            plain = bytes((i + n) & 0xFF for i in range(size))
            data = encipher(passphrase, plain, salt, iv)
            print(' '.join(x.hex() if x else '-' for x in (passphrase, salt, iv, plain, data)))
            n += 1
    # A secured text: its two header lines (cp1252, CR LF) and one typed line.
    text = b'Ultra s\xe9curis\xe9 par Plumeroc :\r\n' + b'-' * 40 + b'\r\nRendez-vous \xe0 midi.\r\n'
    salt, iv = _fixed('salt %d' % n, SALT_SIZE), _fixed('iv %d' % n, IV_SIZE)
    print(' '.join(x.hex() for x in (b'secret', salt, iv, text, encipher(b'secret', text, salt, iv))))


def main(argv):
    if argv[1:2] == ['selftest']:
        selftest()
    elif argv[1:2] == ['vectors']:
        vectors()
    elif len(argv) == 5 and argv[1] in ('encrypt', 'decrypt'):
        passphrase = bytes.fromhex(argv[2])
        with open(argv[3], 'rb') as f:
            data = f.read()
        out = encipher(passphrase, data) if argv[1] == 'encrypt' else decipher(passphrase, data)
        with open(argv[4], 'wb') as f:
            f.write(out)
    elif len(argv) == 7 and argv[1] == 'seed':
        with open(argv[5], 'rb') as f:
            data = f.read()
        out = encipher(bytes.fromhex(argv[2]), data, bytes.fromhex(argv[3]), bytes.fromhex(argv[4]))
        with open(argv[6], 'wb') as f:
            f.write(out)
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv)
