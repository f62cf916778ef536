#!/usr/bin/env python3
"""Writes the test fixtures of the importers, byte by byte, from the file formats.

No file written by the other programs is used anywhere: every store, address book and registry
file the tests read is made here from the layouts the readers follow.

    make_fixtures.py OUTDIR              the small fixtures (committed in tests/data/importers)
    make_fixtures.py --large OUTDIR      the large hostile variants (100,000 tiny records), made at
                                         test time into the build folder
    make_fixtures.py --check DIR         makes the small fixtures again in a temporary folder and
                                         fails when they differ from DIR (the committed ones)
    make_fixtures.py --seeds CORPUS      the fuzz targets' seeds (fuzz/corpus): the fixtures each
                                         reader takes, under names that say what they show

What it writes (OUTDIR/...):

  store/            a message store: Folders.dbx (a root without its own file, a folder of folders,
                    two folders with mail), Inbox.dbx (four messages spread over an index tree
                    whose nodes point back to their parents; their data blocks interleaved, not
                    contiguous; the first message spans blocks of 512, 512 and 100 bytes, 1124
                    bytes in all; first blocks given indirectly, attribute 4, or directly, 132),
                    Sent Items.dbx (one message)
  store_hostile/    Folders.dbx naming, beside one sound folder, a cyclic block chain, a block past
                    the file's end with a record past it, a truncated file, a block of more than
                    512 bytes and a missing file; each bad file also holds a sound message
  folders_empty.dbx a folder list whose item count is 0
  wab/contacts.wab  an address book: two persons (UTF-16 and 8-bit strings, a multi-valued
                    property, a time), a distribution list, a container record, a deleted record,
                    the first person again in other letter case
  wab/*.wab         hostile: truncated, an index and a record past the end, a record whose
                    property tags do not repeat, a file without the signature
  prefix/           a Wine prefix: user.reg (three programs' accounts, the store root through the
                    default identity as a hex(2) string with %UserProfile%, the address book
                    file, escapes), system.reg (the profile folder), dosdevices/c:, and in
                    drive_c the store, the address book and the third program's settings file,
                    the folders spelt in other letter cases than the registry spells them
  settings/         a registry export in UTF-16 (Version 5.00), one in REGEDIT4, a settings file
                    of the third program, a registry text with unreadable lines
  mbox/             inbox.mbox (Python's mailbox: mboxo quoting), mboxrd.mbox (written by hand),
                    not_mbox.mbox
  maildir/Maildir/  Python's mailbox, renamed to fixed names: cur/ and new/, a dot file, tmp/

Large (--large): messages_100k.dbx, contacts_100k.wab, tiny_100k.mbox.
"""
import filecmp
import mailbox
import os
import shutil
import struct
import sys
import tempfile
from email.message import EmailMessage

# ---------------------------------------------------------------------------------------------
# The message store files ("dbx").


class Dbx:
    """A dbx file built front to back: a header, then nodes, records and data blocks wherever
    they are allocated. All numbers little-endian; offsets are file positions."""

    HEADER = 0x200  # the header holds far more; the readers use offsets 48 and 196

    def __init__(self, folders=False):
        self.buf = bytearray(self.HEADER)
        # The signature of the two kinds of file (not read by the program, there for realism).
        self.buf[0:8] = bytes.fromhex('CFAD12FEC6FD746F' if folders else 'CFAD12FEC5FD746F')

    def alloc(self, size):
        offset = len(self.buf)
        self.buf += bytes(size)
        return offset

    def u32(self, offset, value):
        struct.pack_into('<I', self.buf, offset, value & 0xFFFFFFFF)

    def set_root(self, node, items):
        self.u32(48, node)
        self.u32(196, items)

    def node(self, entries, first=0, later=0):
        """A node: own offset, unused, the further node at +8 and +12, E << 8, unused, entries
        (record offset, child offset, unused). entries may be filled in later (fill_node)."""
        offset = self.alloc(24 + 12 * len(entries))
        self.fill_node(offset, entries, first, later)
        return offset

    def fill_node(self, offset, entries, first=0, later=0):
        self.u32(offset, offset)
        self.u32(offset + 8, later)
        self.u32(offset + 12, first)
        self.u32(offset + 16, len(entries) << 8)
        for i, (record, child) in enumerate(entries):
            self.u32(offset + 24 + 12 * i, record)
            self.u32(offset + 24 + 12 * i + 4, child)

    def record(self, attributes, data=b''):
        """A record: own offset, body length L, 2 unused bytes, the attribute count A, 1 unused
        byte, A attribute entries (id | value << 8), then the data area."""
        body = b''.join(struct.pack('<I', ident | (value << 8)) for ident, value in attributes) + data
        offset = self.alloc(12 + len(body))
        self.u32(offset, offset)
        self.u32(offset + 4, len(body))
        self.buf[offset + 10] = len(attributes)
        self.buf[offset + 12:offset + 12 + len(body)] = body
        return offset

    def block(self, data, next_block=0, count=None):
        """A data block: own offset, unused, byte count, next block, 512 bytes of room."""
        offset = self.alloc(16 + 512)
        self.fill_block(offset, data, next_block, count)
        return offset

    def fill_block(self, offset, data, next_block=0, count=None):
        self.u32(offset, offset)
        self.u32(offset + 8, len(data) if count is None else count)
        self.u32(offset + 12, next_block)
        self.buf[offset + 16:offset + 16 + len(data)] = data

    def bytes(self):
        return bytes(self.buf)


def data_area(*items):
    """Packs strings (zero-terminated cp1252) and numbers into a data area; returns the area and
    the offset of each item."""
    area, offsets = b'', []
    for item in items:
        offsets.append(len(area))
        area += struct.pack('<I', item) if isinstance(item, int) else item.encode('cp1252') + b'\0'
    return area, offsets


def folder_record(dbx, name, number, parent, file_name=None, subfolders=False):
    items = [name] + ([file_name] if file_name is not None else [])
    area, offsets = data_area(*items)
    attributes = [(2, offsets[0])]
    if file_name is not None:
        attributes.append((3, offsets[1]))
    if subfolders:
        attributes.append((6, 0))
    attributes += [(128, number), (129, parent)]
    return dbx.record(attributes, area)


def message_record(dbx, subject, first_block, direct=False):
    """A message record giving its first block directly (attribute 132) or as a number in the
    data area (attribute 4), and its subject (attribute 8)."""
    if direct:
        area, offsets = data_area(subject)
        return dbx.record([(132, first_block), (8, offsets[0])], area)
    area, offsets = data_area(first_block, subject)
    return dbx.record([(4, offsets[0]), (8, offsets[1])], area)


def rfc822(subject, body, sender='alice@exemple.fr', date='Tue, 09 Dec 2025 10:00:00 +0100'):
    head = f'From: {sender}\r\nTo: jean.dupont@exemple.fr\r\nSubject: {subject}\r\nDate: {date}\r\n'
    return (head + 'MIME-Version: 1.0\r\nContent-Type: text/plain; charset=iso-8859-1\r\n'
            'Content-Transfer-Encoding: 8bit\r\n\r\n' + body).encode('cp1252')


def message_of_length(subject, length):
    """A message of exactly length bytes (its body padded with lines of text)."""
    message = rfc822(subject, '')
    line = b'Ligne de texte pour remplir le message sur plusieurs blocs.\r\n'
    while len(message) + len(line) <= length - 3:
        message += line
    return message + b'x' * (length - len(message) - 2) + b'\r\n'


def chunks(data, size=512):
    return [data[i:i + size] for i in range(0, len(data), size)] or [b'']


def inbox_dbx():
    """Four messages in an index tree: the root's +12 node holds the first; the root's first entry
    holds the second and a child (whose +12 points back to the root) holding the third; the root's
    second entry holds the fourth. The blocks of the first two messages alternate in the file."""
    dbx = Dbx()
    m1 = message_of_length('=?iso-8859-1?Q?Premi=E8re_r=E9union?=', 1124)
    m2 = message_of_length('Deuxième message', 700)
    m3 = rfc822('Troisième message', 'Un seul bloc.\r\n')
    m4 = rfc822('Quatrième message', 'Encore un bloc.\r\n', sender='"Bob" <bob@exemple.fr>')
    # Blocks first, interleaved: m1 b1, m2 b1, m1 b2, m2 b2, m1 b3; then m3 and m4.
    p1, p2 = chunks(m1), chunks(m2)
    assert [len(c) for c in p1] == [512, 512, 100]
    b = [dbx.block(b'') for _ in range(5)]
    dbx.fill_block(b[0], p1[0], b[2])
    dbx.fill_block(b[2], p1[1], b[4])
    dbx.fill_block(b[4], p1[2], 0)
    dbx.fill_block(b[1], p2[0], b[3])
    dbx.fill_block(b[3], p2[1], 0)
    b3 = dbx.block(m3)
    b4 = dbx.block(m4)
    r1 = message_record(dbx, 'Première réunion', b[0])
    r2 = message_record(dbx, 'Deuxième message', b[1], direct=True)
    r3 = message_record(dbx, 'Troisième message', b3)
    r4 = message_record(dbx, 'Quatrième message', b4, direct=True)
    root = dbx.alloc(24 + 2 * 12)
    n1 = dbx.node([(r1, 0)], later=root)
    n2 = dbx.node([(r3, 0)], first=root)
    dbx.fill_node(root, [(r2, n2), (r4, 0)], first=n1)
    dbx.set_root(root, 4)
    return dbx.bytes()


def single_message_dbx(subject, body):
    dbx = Dbx()
    block = dbx.block(rfc822(subject, body))
    dbx.set_root(dbx.node([(message_record(dbx, subject, block), 0)]), 1)
    return dbx.bytes()


def folders_dbx(folders):
    """folders: (name, number, parent, file name or None, has sub-folders)."""
    dbx = Dbx(folders=True)
    records = [folder_record(dbx, *folder) for folder in folders]
    dbx.set_root(dbx.node([(r, 0) for r in records]), len(records))
    return dbx.bytes()


def write_store(folder):
    write(os.path.join(folder, 'Folders.dbx'), folders_dbx([
        ('Outlook Express', 0, 0, None, False),           # no attribute 3 or 6: not offered
        ('Dossiers locaux', 1, 0, None, True),            # attribute 6 only: no file of its own
        ('Boîte de réception', 2, 1, 'Inbox.dbx', False),
        ('Éléments envoyés', 3, 1, 'Sent Items.dbx', False),
    ]))
    write(os.path.join(folder, 'Inbox.dbx'), inbox_dbx())
    write(os.path.join(folder, 'Sent Items.dbx'), single_message_dbx('Envoyé', 'Message envoyé.\r\n'))


def hostile_store(folder):
    good = rfc822('Message sain', 'Ce message se lit.\r\n')

    # A chain that comes back to its first block, then a sound message.
    dbx = Dbx()
    a, b = dbx.block(b''), dbx.block(b'')
    dbx.fill_block(a, good[:40], b)
    dbx.fill_block(b, good[40:], a)
    sound = dbx.block(good)
    dbx.set_root(dbx.node([(message_record(dbx, 'Boucle', a), 0), (message_record(dbx, 'Sain', sound), 0)]), 2)
    cycle = dbx.bytes()

    # A sound message, a record whose length runs past the end, and a last block whose count
    # runs past the end.
    dbx = Dbx()
    sound = dbx.block(good)
    r_sound = message_record(dbx, 'Sain', sound)
    r_long = dbx.record([(132, sound)])
    dbx.u32(r_long + 4, 0x100000)
    r_past = message_record(dbx, 'Bloc hors fichier', 0, direct=True)
    dbx.set_root(dbx.node([(r_sound, 0), (r_long, 0), (r_past, 0)]), 3)
    # The file's last block: 100 bytes follow its head, it counts 300.
    last = dbx.alloc(16 + 100)
    dbx.fill_block(last, good[:100], 0, count=300)
    dbx.u32(r_past + 12, 132 | last << 8)
    past_end = dbx.bytes()

    # Two messages; the file ends inside the second one's second block.
    dbx = Dbx()
    long_message = message_of_length('Coupé', 900)
    r1 = message_record(dbx, 'Sain', 0)
    r2 = message_record(dbx, 'Coupé', 0)
    dbx.set_root(dbx.node([(r1, 0), (r2, 0)]), 2)
    first = dbx.block(good)
    second = dbx.block(long_message[:512], 0)
    third = dbx.block(long_message[512:])
    dbx.fill_block(second, long_message[:512], third)
    dbx.u32(r1 + 12 + 8 + 0, first)   # attribute 4's number, first in the data area
    dbx.u32(r2 + 12 + 8 + 0, second)
    truncated = dbx.bytes()[:third + 16 + 200]

    # A block claiming 600 bytes.
    dbx = Dbx()
    big = dbx.block(good, count=600)
    sound = dbx.block(good)
    dbx.set_root(dbx.node([(message_record(dbx, 'Gros bloc', big), 0), (message_record(dbx, 'Sain', sound), 0)]), 2)
    big_block = dbx.bytes()

    # The folder list: its node also points to a record and a node past its end.
    dbx = Dbx(folders=True)
    names = [('Boucle', 'Cycle.dbx'), ('Hors fichier', 'PastEnd.dbx'), ('Tronqué', 'Truncated.dbx'),
             ('Gros bloc', 'BigBlock.dbx'), ('Manquant', 'Missing.dbx'), ('Sain', 'Good.dbx')]
    records = [folder_record(dbx, name, i + 1, 0, file) for i, (name, file) in enumerate(names)]
    beyond = 0x7FFFFF00
    dbx.set_root(dbx.node([(r, 0) for r in records] + [(beyond, 0)], later=beyond), len(records))
    write(os.path.join(folder, 'Folders.dbx'), dbx.bytes())
    write(os.path.join(folder, 'Cycle.dbx'), cycle)
    write(os.path.join(folder, 'PastEnd.dbx'), past_end)
    write(os.path.join(folder, 'Truncated.dbx'), truncated)
    write(os.path.join(folder, 'BigBlock.dbx'), big_block)
    write(os.path.join(folder, 'Good.dbx'), single_message_dbx('Sain', 'Ce message se lit.\r\n'))


def empty_folders_dbx():
    dbx = Dbx(folders=True)
    record = folder_record(dbx, 'Boîte de réception', 1, 0, 'Inbox.dbx')
    dbx.set_root(dbx.node([(record, 0)]), 0)   # item count 0: nothing is read
    return dbx.bytes()


def large_dbx(count=100000):
    """count tiny message records in one node, each with a block of a few bytes."""
    dbx = Dbx()
    root = dbx.alloc(24 + 12 * count)
    entries = []
    for i in range(count):
        text = b'Subject: %d\r\n\r\nx\r\n' % i
        block = dbx.alloc(16 + len(text))
        dbx.fill_block(block, text)
        entries.append((dbx.record([(132, block)]), 0))
    dbx.fill_node(root, entries)
    dbx.set_root(root, count)
    return dbx.bytes()

# ---------------------------------------------------------------------------------------------
# Address book files (".wab").


WAB_SIGNATURE = bytes.fromhex('9CCBCB8D1375D211915800C04F7956A4')
PT_LONG, PT_SYSTIME, PT_STRING8, PT_UNICODE, PT_BINARY, PT_MV_UNICODE = 0x3, 0x40, 0x1E, 0x1F, 0x102, 0x101F
DISPLAY_NAME, EMAIL, HOME_PHONE, ENTRY_ID, OBJECT_TYPE = 0x3001, 0x3003, 0x3A09, 0x0FFF, 0x0FFE
HOME_CITY, HOME_POSTAL_CODE, HOME_STREET, ALTERNATE_EMAILS, LAST_MODIFIED = 0x3A59, 0x3A5B, 0x3A5D, 0x3A56, 0x3008


def unicode_value(text):
    return text.encode('utf-16-le') + b'\0\0'


def wab_record(record_id, properties, state=1):
    """A record: the 32-byte head (state, 1, id, property count, 0x20, two numbers, data length),
    the property tags, then each tag again with its value: a length and the bytes, or for a
    multi-valued type a count, a length and the length-prefixed elements."""
    tags, data = b'', b''
    for prop_id, prop_type, value in properties:
        tag = prop_id << 16 | prop_type
        tags += struct.pack('<I', tag)
        if prop_type & 0x1000:
            elements = b''.join(struct.pack('<I', len(e)) + e for e in value)
            data += struct.pack('<III', tag, len(value), len(elements)) + elements
        else:
            data += struct.pack('<II', tag, len(value)) + value
    head = struct.pack('<8I', state, 1, record_id, len(properties), 0x20, 0, 0, len(data))
    return head + tags + data


def person(record_id, name, email, street='', postal='', city='', phone='', unicode=True, extra=()):
    def text(value):
        return (PT_UNICODE, unicode_value(value)) if unicode else (PT_STRING8, value.encode('cp1252') + b'\0')
    props = [(ENTRY_ID, PT_BINARY, struct.pack('<I', 0x1000 + record_id)),
             (OBJECT_TYPE, PT_LONG, struct.pack('<I', 6)),
             (DISPLAY_NAME, *text(name)), (EMAIL, *text(email))]
    for prop_id, value in ((HOME_STREET, street), (HOME_POSTAL_CODE, postal), (HOME_CITY, city), (HOME_PHONE, phone)):
        if value:
            props.append((prop_id, *text(value)))
    return props + list(extra)


def wab_file(records, text_names=(), tables_first=True):
    """records: (id, bytes). The header's first table is the index (type 4000, entries of record
    id and offset), the second the display names (type 34000, 64 bytes of UTF-16 and the id).
    The tables come before the records, as the address book lays them out, or after them."""
    header_size = 16 + 8 + 6 * 16
    index_size, names_size = 8 * len(records), 68 * len(text_names)
    start = header_size + (index_size + names_size if tables_first else 0)
    body, index = bytearray(), []
    for record_id, data in records:
        index.append((record_id, start + len(body)))
        body += data
    index_at = header_size if tables_first else start + len(body)
    names_at = index_at + index_size
    index_bytes = b''.join(struct.pack('<II', rid, off) for rid, off in index)
    names_bytes = b''.join(name.encode('utf-16-le')[:64].ljust(64, b'\0') + struct.pack('<I', rid)
                           for rid, name in text_names)
    tables = struct.pack('<4I', 4000, index_size, index_at, len(index))
    tables += struct.pack('<4I', 34000, names_size, names_at, len(text_names))
    tables += bytes(4 * 16)
    head = WAB_SIGNATURE + struct.pack('<II', len(records), len(text_names)) + tables
    tables_bytes = index_bytes + names_bytes
    return head + (tables_bytes + bytes(body) if tables_first else bytes(body) + tables_bytes)


def contacts_wab_records():
    filetime = (1700000000 + 11644473600) * 10000000
    return [
        (1, wab_record(1, person(1, 'Hélène Durand', 'helene@exemple.fr', '12 rue des Lilas', '75011', 'Paris',
                                 '01 23 45 67 89',
                                 extra=[(ALTERNATE_EMAILS, PT_MV_UNICODE,
                                         [unicode_value('h.durand@exemple.fr'), unicode_value('helene@maison.fr')]),
                                        (LAST_MODIFIED, PT_SYSTIME, struct.pack('<Q', filetime))]))),
        (2, wab_record(2, [(OBJECT_TYPE, PT_LONG, struct.pack('<I', 8)),
                           (DISPLAY_NAME, PT_UNICODE, unicode_value('Famille'))])),
        (3, wab_record(3, [(OBJECT_TYPE, PT_LONG, struct.pack('<I', 3)),
                           (DISPLAY_NAME, PT_UNICODE, unicode_value("Main Identity's Contacts"))])),
        (4, wab_record(4, person(4, 'Supprimé', 'supprime@exemple.fr'), state=0)),
        (5, wab_record(5, person(5, 'André Martin', 'andre@exemple.fr', unicode=False))),
        (6, wab_record(6, person(6, 'HÉLÈNE DURAND', 'Helene@Exemple.fr'))),
    ]


def write_wabs(folder):
    records = contacts_wab_records()
    names = [(1, 'Hélène Durand'), (2, 'Famille'), (5, 'André Martin'), (6, 'HÉLÈNE DURAND')]
    contacts = wab_file(records, text_names=names)
    write(os.path.join(folder, 'contacts.wab'), contacts)
    # Cut inside the fifth record.
    cut = contacts.find(records[4][1]) + 40
    write(os.path.join(folder, 'truncated.wab'), contacts[:cut])
    # The index, last in the file, claims more entries than it holds; a record's data length runs
    # past the end.
    long_record = bytearray(wab_record(7, person(7, 'Trop long', 'long@exemple.fr')))
    struct.pack_into('<I', long_record, 28, 0x7FFFFF)
    past = wab_file([records[0], (7, bytes(long_record))], tables_first=False)
    past = bytearray(past)
    struct.pack_into('<I', past, 24 + 12, 1000)   # the index table's count
    write(os.path.join(folder, 'past_end.wab'), bytes(past))
    # A record whose data area does not repeat its first tag, between two sound ones.
    bad = bytearray(wab_record(8, person(8, 'Mauvaise fiche', 'mauvaise@exemple.fr')))
    struct.pack_into('<I', bad, 32 + 4 * 4, 0x12345678)   # four tags, then the first one again
    write(os.path.join(folder, 'bad_tag.wab'), wab_file([records[0], (8, bytes(bad)), records[4]]))
    write(os.path.join(folder, 'not_wab.wab'), b'Ceci n\'est pas un carnet d\'adresses.\r\n' * 8)


def large_wab(count=100000):
    records = [(i, wab_record(i, [(OBJECT_TYPE, PT_LONG, struct.pack('<I', 6)),
                                  (DISPLAY_NAME, PT_STRING8, b'c%d\0' % i)])) for i in range(1, count + 1)]
    return wab_file(records)

# ---------------------------------------------------------------------------------------------
# Registry text.


def wine_string(text):
    """A string as Wine writes it in its registry files: backslash and double quote escaped,
    characters above 127 as \\x escapes (four digits when a hex digit follows)."""
    out = ''
    for i, c in enumerate(text):
        code = ord(c)
        if code > 127:
            following = text[i + 1] if i + 1 < len(text) else ''
            out += '\\x%04x' % code if following and following in '0123456789abcdefABCDEF' else '\\x%x' % code
        elif c in '\\"':
            out += '\\' + c
        else:
            out += c
    return out


def wine_key(path):
    return path.replace('\\', '\\\\').replace('[', '\\[').replace(']', '\\]')


def hex_list(data, indent_after=20):
    """hex bytes as Wine and the registry editor write them, long lists over several lines."""
    items = ['%02x' % b for b in data]
    lines, line = [], []
    for i, item in enumerate(items):
        line.append(item)
        if len(line) == indent_after and i + 1 < len(items):
            lines.append(','.join(line) + ',\\')
            line = []
    lines.append(','.join(line))
    return '\n  '.join(lines)


def wine_hive(relative_to, keys):
    """keys: (path, [(name or None for the default, kind, value)])."""
    lines = ['WINE REGISTRY Version 2', ';; All keys relative to ' + relative_to, '', '#arch=win32', '']
    for path, values in keys:
        lines.append('[%s] 1700000000' % wine_key(path))
        lines.append('#time=1da00000000000')
        for name, kind, value in values:
            left = '@' if name is None else '"%s"' % wine_string(name)
            if kind == 'sz':
                right = '"%s"' % wine_string(value)
            elif kind == 'expand':
                right = 'str(2):"%s"' % wine_string(value)
            elif kind == 'hex2':
                right = 'hex(2):' + hex_list((value + '\0').encode('utf-16-le'))
            else:
                right = 'dword:%08x' % value
            lines.append('%s=%s' % (left, right))
        lines.append('')
    return '\n'.join(lines) + '\n'


OE_ACCOUNTS = 'Software\\Microsoft\\Internet Account Manager\\Accounts'
IDENTITY = '{11111111-2222-3333-4444-555555555555}'
IM_IDENTITY = '{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}'


def user_reg():
    return wine_hive('\\\\User\\\\S-1-5-21-0-0-0-1000', [
        ('Environment', [('TEMP', 'expand', '%USERPROFILE%\\Temp')]),
        ('Identities', [('Default User ID', 'sz', IDENTITY)]),
        ('Identities\\%s\\Software\\Microsoft\\Outlook Express\\5.0' % IDENTITY, [
            ('Store Root', 'hex2',
             '%UserProfile%\\Local Settings\\Application Data\\Identities\\' + IDENTITY +
             '\\Microsoft\\Outlook Express')]),
        (OE_ACCOUNTS + '\\00000001', [
            ('Account Name', 'sz', 'Courrier Exemple'), ('POP3 Server', 'sz', 'pop.exemple.fr'),
            ('POP3 User Name', 'sz', 'jean.dupont'), ('POP3 Port', 'dword', 110),
            ('SMTP Server', 'sz', 'smtp.exemple.fr'), ('SMTP User Name', 'sz', 'jean.dupont'),
            ('SMTP Display Name', 'sz', 'Jérôme Dupont'), ('SMTP Email Address', 'sz', 'jean.dupont@exemple.fr')]),
        (OE_ACCOUNTS + '\\00000002', [
            ('Account Name', 'sz', 'IMAP Exemple'), ('IMAP Server', 'sz', 'imap.exemple.fr'),
            ('IMAP User Name', 'sz', 'jdupont'), ('SMTP Server', 'sz', 'smtp.exemple.fr'),
            ('SMTP Display Name', 'sz', 'Jean D.'), ('SMTP Email Address', 'sz', 'Jean.Dupont@Exemple.FR')]),
        (OE_ACCOUNTS + '\\00000003', [   # no sending server: ignored entirely
            ('Account Name', 'sz', 'Ignoré'), ('POP3 Server', 'sz', 'pop.ignore.fr'), ('POP3 User Name', 'sz', 'x')]),
        (OE_ACCOUNTS + '\\00000004', [   # the first account again, in capitals
            ('Account Name', 'sz', 'Doublon'), ('POP3 Server', 'sz', 'POP.EXEMPLE.FR'),
            ('POP3 User Name', 'sz', 'JEAN.DUPONT'), ('SMTP Server', 'sz', 'smtp2.exemple.fr'),
            ('SMTP Display Name', 'sz', 'Ré1 Caf\xe9'), ('SMTP Email Address', 'sz', 're1@exemple.fr')]),
        ('Software\\Microsoft\\Outlook Express', [('Start Page', 'sz', 'about:blank')]),
        ('Software\\Microsoft\\WAB\\WAB4\\Wab File Name', [
            (None, 'sz', 'C:\\users\\jean\\Application Data\\Microsoft\\Address Book\\jean.wab')]),
        ('Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders', [
            ('AppData', 'sz', 'C:\\users\\jean\\Application Data'), ('Desktop', 'sz', 'C:\\users\\jean\\Desktop')]),
        ('Software\\Qualcomm\\Eudora\\CommandLine', [
            ('Current', 'sz', 'C:\\Program Files\\Qualcomm\\Eudora\\Eudora.exe C:\\Eudora C:\\Eudora\\EUDORA.INI')]),
        ('Software\\IncrediMail\\Identities', [(None, 'sz', IM_IDENTITY)]),
        ('Software\\IncrediMail\\Identities\\%s\\Accounts\\1' % IM_IDENTITY, [
            ('AccountName', 'sz', 'Maison'), ('SmtpServer', 'sz', 'smtp.maison.fr'), ('DisplayName', 'sz', 'Marie'),
            ('EmailAddress', 'sz', 'marie@maison.fr'), ('PopServer', 'sz', 'imap.maison.fr'),
            ('PopAccount', 'sz', 'marie'), ('Technology', 'sz', 'IMAP')]),
        ('Software\\IncrediMail\\Identities\\%s\\Accounts\\2' % IM_IDENTITY, [   # no sending server: skipped
            ('AccountName', 'sz', 'Vide'), ('PopServer', 'sz', 'pop.vide.fr'), ('PopAccount', 'sz', 'v')]),
        ('Software\\IncrediMail\\Identities\\%s\\Accounts\\3' % IM_IDENTITY, [
            ('AccountName', 'sz', 'Bureau'), ('SmtpServer', 'sz', 'smtp.bureau.fr'), ('DisplayName', 'sz', 'Marie B'),
            ('EmailAddress', 'sz', 'marie@bureau.fr'), ('PopServer', 'sz', 'pop.bureau.fr'),
            ('PopAccount', 'sz', 'marie.b'), ('Technology', 'sz', 'POP3')]),
    ])


def system_reg():
    return wine_hive('\\\\Machine', [
        ('Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-21-0-0-0-1000', [
            ('ProfileImagePath', 'expand', '%SystemDrive%\\users\\jean')]),
        ('System\\ControlSet001\\Control\\Session Manager\\Environment', [
            ('windir', 'expand', '%SystemRoot%'), ('ProgramData', 'sz', 'C:\\ProgramData')]),
        ('Software\\Wine\\Unrelated', [('Kept', 'sz', 'no')]),
    ])


EUDORA_INI = ('[Settings]\r\nPopServer=pop.eudora.fr\r\nLoginName=paul\r\nPOPAccount=paul@pop.eudora.fr\r\n'
              'ReturnAddress=paul@eudora.fr\r\nRealName=Paul Martin\r\n')


def regedit_export():
    """A registry editor export (Version 5.00, UTF-16 with its byte order mark): full key names,
    only \\\\ and \\" escaped in strings."""
    lines = ['Windows Registry Editor Version 5.00', '',
             '[HKEY_CURRENT_USER\\%s\\00000001]' % OE_ACCOUNTS,
             '"Account Name"="Bureau"', '"POP3 Server"="pop.bureau.fr"', '"POP3 User Name"="h.leroy"',
             '"SMTP Server"="smtp.bureau.fr"', '"SMTP Display Name"="Hélène \\"Léa\\" Leroy"',
             '"SMTP Email Address"="helene.leroy@bureau.fr"', '"POP3 Port"=dword:0000006e',
             '"Signature"=hex(2):' + hex_list('C:\\Signatures\0'.encode('utf-16-le')), '',
             '[-HKEY_CURRENT_USER\\Software\\Supprimé]', '']
    return b'\xff\xfe' + '\n'.join(lines).replace('\n', '\r\n').encode('utf-16-le')


def regedit4_export():
    lines = ['REGEDIT4', '', '[HKEY_CURRENT_USER\\%s\\00000009]' % OE_ACCOUNTS,
             '"Account Name"="Ancien"', '"IMAP Server"="imap.ancien.fr"', '"IMAP User Name"="andré"',
             '"SMTP Server"="smtp.ancien.fr"', '"SMTP Display Name"="André"',
             '"SMTP Email Address"="andre@ancien.fr"', '']
    return '\r\n'.join(lines).encode('cp1252')


def broken_registry():
    """Wine registry text with lines that do not read between sound ones."""
    return ('WINE REGISTRY Version 2\n\n'
            '[Software\\\\Microsoft\\\\Internet Account Manager\\\\Accounts\\\\00000001] 1\n'
            '"Account Name"="Sain"\n'
            '"SMTP Server"="smtp.sain.fr"\n'
            '"Unterminated"="no end\n'
            'garbage line\n'
            '"Bad"=dword:xyz\n'
            '"BadHex"=hex(2):4,zz\n'
            '[Unclosed\\\\key\n'
            '"SMTP Email Address"="sain@exemple.fr"\n'
            '"POP3 Server"="pop.sain.fr"\n'
            '"POP3 User Name"="sain"\n').encode('ascii')


def write_prefix(folder):
    write(os.path.join(folder, 'user.reg'), user_reg().encode('ascii'))
    write(os.path.join(folder, 'system.reg'), system_reg().encode('ascii'))
    os.makedirs(os.path.join(folder, 'dosdevices'), exist_ok=True)
    os.symlink('../drive_c', os.path.join(folder, 'dosdevices', 'c:'))
    # The registry says "Local Settings", "Microsoft\Address Book", "EUDORA.INI": the disk spells
    # them otherwise.
    store = os.path.join(folder, 'drive_c', 'users', 'jean', 'local settings', 'Application Data', 'Identities',
                         IDENTITY, 'Microsoft', 'Outlook Express')
    write_store(store)
    write(os.path.join(folder, 'drive_c', 'users', 'jean', 'Application Data', 'microsoft', 'address book',
                       'jean.wab'), wab_file(contacts_wab_records()[:2]))
    write(os.path.join(folder, 'drive_c', 'Eudora', 'eudora.ini'), EUDORA_INI.encode('cp1252'))
    write(os.path.join(folder, 'drive_c', 'users', 'Public', 'desktop.ini'), b'')


def write_settings(folder):
    write(os.path.join(folder, 'outlook_export.reg'), regedit_export())
    write(os.path.join(folder, 'regedit4.reg'), regedit4_export())
    write(os.path.join(folder, 'eudora.ini'), ('[Settings]\r\nPopServer=pop.libre.fr\r\nLoginName=luc\r\n'
                                               'POPAccount=luc@libre.fr\r\nReturnAddress=luc@libre.fr\r\n'
                                               'RealName=Luc\r\n').encode('cp1252'))
    write(os.path.join(folder, 'broken.reg'), broken_registry())

# ---------------------------------------------------------------------------------------------
# mbox and Maildir (Python's mailbox module).


def email_message(subject, body, sender='alice@exemple.fr', attachment=None):
    msg = EmailMessage()
    msg['From'] = sender
    msg['To'] = 'jean.dupont@exemple.fr'
    msg['Subject'] = subject
    msg['Date'] = 'Tue, 09 Dec 2025 10:00:00 +0100'
    msg['Message-ID'] = '<%s@exemple.fr>' % ''.join(c for c in subject.lower() if c.isascii() and c.isalnum())
    msg.set_content(body)
    if attachment:
        msg.add_attachment(attachment[1], maintype='application', subtype='octet-stream', filename=attachment[0])
        msg.set_boundary('==fixture-boundary==')   # the module draws one at random otherwise
    return msg


def write_mbox(folder):
    path = os.path.join(folder, 'inbox.mbox')
    os.makedirs(folder, exist_ok=True)
    box = mailbox.mbox(path, create=True)
    messages = [
        email_message('Premier', 'From the start, this line needs quoting.\n>From here it was quoted already.\nFin.\n'),
        email_message('Pièce jointe', 'Voir la pièce jointe.\n', attachment=('note.bin', b'\x00\x01\x02\x03' * 64)),
        email_message('Dernier', 'Le dernier message.\n', sender='"Bob" <bob@exemple.fr>'),
    ]
    for msg in messages:
        m = mailbox.mboxMessage(msg)
        m.set_from('alice@exemple.fr', (2025, 12, 9, 10, 0, 0, 1, 343, 0))
        box.add(m)
    box.close()
    # mboxrd: every ">*From " got one more '>' when written.
    write(os.path.join(folder, 'mboxrd.mbox'), (
        'From alice@exemple.fr Tue Dec  9 10:00:00 2025\n'
        'From: alice@exemple.fr\nSubject: Citations\n\n'
        '>From the start.\n>>From quoted once.\n>>>From quoted twice.\n\n'
        'From bob@exemple.fr Tue Dec  9 11:00:00 2025\n'
        'From: bob@exemple.fr\nSubject: Second\n\nCorps.\n\n').encode('ascii'))
    write(os.path.join(folder, 'not_mbox.mbox'), b'Subject: pas un mbox\n\nFrom nowhere.\n')


def write_maildir(folder):
    path = os.path.join(folder, 'Maildir')
    os.makedirs(folder, exist_ok=True)
    box = mailbox.Maildir(path, create=True)
    for i, (subject, subdir) in enumerate([('Ancien', 'cur'), ('Lu', 'cur'), ('Nouveau', 'new')]):
        m = mailbox.MaildirMessage(email_message(subject, 'Message %s.\n' % subject))
        m.set_subdir(subdir)
        if subdir == 'cur':
            m.set_flags('S')
        key = box.add(m)
        # Fixed names instead of the unique ones mailbox makes, so that the files stay the same.
        old = os.path.join(path, subdir, key + (':2,S' if subdir == 'cur' else ''))
        os.rename(old, os.path.join(path, subdir, '17000000%02d.M%dP1.fixture%s' % (i, i, ':2,S' if subdir == 'cur' else '')))
    write(os.path.join(path, 'cur', '.mh_sequences'), b'unseen: 1\n')
    write(os.path.join(path, 'tmp', '1700000099.M9P1.fixture'), b'From: en@cours\n\nPas fini')

# ---------------------------------------------------------------------------------------------


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def write_small(out):
    write_store(os.path.join(out, 'store'))
    hostile_store(os.path.join(out, 'store_hostile'))
    write(os.path.join(out, 'folders_empty.dbx'), empty_folders_dbx())
    write_wabs(os.path.join(out, 'wab'))
    write_prefix(os.path.join(out, 'prefix'))
    write_settings(os.path.join(out, 'settings'))
    write_mbox(os.path.join(out, 'mbox'))
    write_maildir(os.path.join(out, 'maildir'))


def write_large(out):
    write(os.path.join(out, 'messages_100k.dbx'), large_dbx())
    write(os.path.join(out, 'contacts_100k.wab'), large_wab())
    write(os.path.join(out, 'tiny_100k.mbox'),
          b''.join(b'From x@y Tue Dec  9 10:00:00 2025\nSubject: %d\n\nx\n\n' % i for i in range(100000)))


SEEDS = {
    'dbx_store': [('store/Folders.dbx', 'folder_list'), ('store/Inbox.dbx', 'interleaved_chains_back_pointers'),
                  ('store_hostile/Folders.dbx', 'records_past_end'), ('store_hostile/Cycle.dbx', 'cyclic_chain'),
                  ('store_hostile/PastEnd.dbx', 'block_past_end'), ('store_hostile/Truncated.dbx', 'truncated'),
                  ('store_hostile/BigBlock.dbx', 'block_over_512'), ('folders_empty.dbx', 'item_count_0')],
    'wab_file': [('wab/contacts.wab', 'contacts'), ('wab/truncated.wab', 'truncated'),
                 ('wab/past_end.wab', 'index_past_end'), ('wab/bad_tag.wab', 'tag_not_repeated'),
                 ('wab/not_wab.wab', 'no_signature')],
    'settings_import': [('prefix/user.reg', 'wine_user_hive'), ('prefix/system.reg', 'wine_machine_hive'),
                        ('settings/outlook_export.reg', 'export_utf16'), ('settings/regedit4.reg', 'export_8bit'),
                        ('settings/broken.reg', 'unreadable_lines'), ('settings/eudora.ini', 'settings_file')],
    'mbox': [('mbox/inbox.mbox', 'mboxo'), ('mbox/mboxrd.mbox', 'mboxrd'), ('mbox/not_mbox.mbox', 'not_mbox')],
}


def write_seeds(corpus):
    with tempfile.TemporaryDirectory() as made:
        write_small(made)
        for target, files in SEEDS.items():
            for source, name in files:
                with open(os.path.join(made, source), 'rb') as f:
                    write(os.path.join(corpus, target, name), f.read())
        # The Maildir target takes "NAME\nCONTENT" entries cut at NUL bytes; the first byte of a
        # name picks cur (0), new (1) or tmp (2) by its value modulo 3.
        entries = []
        for sub, first in (('cur', '0'), ('new', '1'), ('tmp', '2')):
            folder = os.path.join(made, 'maildir', 'Maildir', sub)
            for name in sorted(os.listdir(folder)):
                with open(os.path.join(folder, name), 'rb') as f:
                    entries.append(first.encode() + name.encode() + b'\n' + f.read())
        entries.append(b'.cache\nnot a message')   # '.' picks new; a dot file is no message
        write(os.path.join(corpus, 'maildir', 'cur_new_tmp_dot_file'), b'\0'.join(entries))


def differences(left, right):
    """Paths (relative) that differ between two trees, links compared by their targets."""
    found = []
    for root, dirs, files in os.walk(left):
        for name in dirs + files:
            a = os.path.join(root, name)
            b = os.path.join(right, os.path.relpath(a, left))
            if os.path.islink(a) or os.path.islink(b):
                if not (os.path.islink(b) and os.path.islink(a) and os.readlink(a) == os.readlink(b)):
                    found.append(os.path.relpath(a, left))
            elif os.path.isdir(a):
                if not os.path.isdir(b):
                    found.append(os.path.relpath(a, left))
            elif not os.path.isfile(b) or not filecmp.cmp(a, b, shallow=False):
                found.append(os.path.relpath(a, left))
    return found


def main(argv):
    if len(argv) == 3 and argv[1] == '--large':
        write_large(argv[2])
    elif len(argv) == 3 and argv[1] == '--seeds':
        write_seeds(argv[2])
    elif len(argv) == 3 and argv[1] == '--check':
        with tempfile.TemporaryDirectory() as made:
            write_small(made)
            diff = differences(made, argv[2]) + differences(argv[2], made)
        if diff:
            print('fixtures differ from what the generator writes: ' + ', '.join(sorted(set(diff))))
            return 1
    elif len(argv) == 2:
        if os.path.exists(argv[1]):
            shutil.rmtree(argv[1])
        write_small(argv[1])
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
