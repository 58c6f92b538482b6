"""Reading Crystal Guard's preference store from outside the game, for the store campaigns
(kill-soak.py, corruption-sweep.py). Python's standard library only.

The store is one SQLite file, table prefs(key, kind, text_value, int_value, crc): kind 0
holds text, kind 1 an integer, and crc is the CRC-32 (zlib's) of the kind digit, the key,
a NUL byte and the value (an integer in decimal). Saved messages are Base64 text of a
protobuf message; the four key-value kinds are lists of {key, data} entries.
"""

import base64
import os
import sqlite3
import struct
import zlib

KIND_KEYS = ("MsgPB.LstStrData", "MsgPB.LstBoolData", "MsgPB.LstInt32Data", "MsgPB.LstInt64Data")
PROBE_KEY = "dev_probe_generation"
PROBE_PARITY_KEY = "dev_probe_odd"


def row_check(key, kind, value):
    text = value if kind == 0 else str(value)
    return zlib.crc32(b"%d" % kind + key.encode(errors="surrogateescape") + b"\0" +
                      text.encode(errors="surrogateescape"))


def read_rows(path):
    """Every row as {key: (kind, value, crc)}. Raises sqlite3.DatabaseError when SQLite
    cannot read the file."""
    uri = "file:%s?mode=ro" % path
    with sqlite3.connect(uri, uri=True, timeout=5) as db:
        db.text_factory = lambda raw: raw.decode(errors="surrogateescape")  # damaged text is still text
        verdict = db.execute("PRAGMA quick_check").fetchone()[0]
        if verdict != "ok":
            raise sqlite3.DatabaseError("quick_check: " + verdict)
        columns = [c[1] for c in db.execute("PRAGMA table_info(prefs)")]
        if not columns:
            return {}  # created, but nothing committed yet: an empty store
        crc = "crc" if "crc" in columns else "NULL"
        rows = {}
        for key, kind, text, number, check in db.execute(
                "SELECT key, kind, text_value, int_value, %s FROM prefs" % crc):
            rows[key] = (kind, text if kind == 0 else number, check)
    return rows


def row_problem(key, row):
    """Why a row is not what the game wrote, or None."""
    kind, value, check = row
    if kind not in (0, 1):
        return "kind %r" % kind
    if value is None:
        return "NULL value"
    if check is None or check != row_check(key, kind, value):
        return "integrity check fails"
    return None


def varint(data, pos):
    result = shift = 0
    while True:
        if pos >= len(data):
            raise ValueError("varint runs past the end")
        b = data[pos]
        pos += 1
        result |= (b & 0x7F) << shift
        shift += 7
        if not b & 0x80:
            return result, pos
        if shift > 63:
            raise ValueError("varint too long")


def fields(data):
    """(number, wire type, value) of each field of a protobuf message."""
    pos = 0
    while pos < len(data):
        tag, pos = varint(data, pos)
        number, wire = tag >> 3, tag & 7
        if wire == 0:
            value, pos = varint(data, pos)
        elif wire == 2:
            size, pos = varint(data, pos)
            if pos + size > len(data):
                raise ValueError("field runs past the end")
            value, pos = data[pos:pos + size], pos + size
        elif wire == 1:
            value, pos = data[pos:pos + 8], pos + 8
        elif wire == 5:
            value, pos = data[pos:pos + 4], pos + 4
        else:
            raise ValueError("wire type %d" % wire)
        yield number, wire, value


def signed64(n):
    return n - (1 << 64) if n >= 1 << 63 else n


def decode_kind(key, text):
    """The entries {key: data} of a stored key-value kind. Raises ValueError when it is not one."""
    raw = base64.b64decode(text.encode(errors="surrogateescape"), validate=True)
    entries = {}
    for number, wire, entry in fields(raw):
        if number != 1 or wire != 2:
            continue  # a field of a newer schema
        name, data = None, "" if key == "MsgPB.LstStrData" else 0
        for n, w, v in fields(entry):
            if n == 1 and w == 2:
                name = v.decode()
            elif n == 2:
                data = v.decode() if w == 2 else signed64(v)
        if name is None:
            raise ValueError("an entry without a key")
        entries[name] = data
    return entries


def decode_message_text(text):
    """The fields of a message stored as Base64 text, as a list. Raises ValueError."""
    return list(fields(base64.b64decode(text.encode(errors="surrogateescape"), validate=True)))


def decode_inventory(text):
    """The inventory's entries (stored under "HandlerItem" in the text kind) as a list of
    {uuid, item, count} dicts. Raises ValueError when the text is not an inventory."""
    entries = []
    for number, wire, entry in decode_message_text(text):
        if number != 1 or wire != 2:
            continue  # a field of a newer schema
        item = {"uuid": 0, "item": 0, "count": 0}
        for n, w, v in fields(entry):
            if w == 0 and n in (1, 2, 4):
                item[{1: "uuid", 2: "item", 4: "count"}[n]] = signed64(v)
        entries.append(item)
    return entries


def decode_run(text):
    """The suspended run's level, gun, gun level and revival as a dict. Raises ValueError
    when the text is not a suspended run."""
    run = {"level": 0, "gun": 0, "gun_level": 0, "revived": 0}
    for number, wire, part in decode_message_text(text):
        if wire != 2:
            continue
        for n, w, v in fields(part):
            if w != 0:
                continue
            if number == 1 and n == 1:
                run["level"] = signed64(v)
            elif number == 2 and n in (1, 2):
                run["gun" if n == 1 else "gun_level"] = signed64(v)
            elif number == 4 and n == 2:
                run["revived"] = v
    return run


def store_files(folder):
    """The store file and every copy of a damaged one moved aside, in a data folder."""
    return [f for f in sorted(os.listdir(folder)) if f.startswith("prefs.db")] if os.path.isdir(folder) else []


def moved_aside(folder):
    return [f for f in store_files(folder) if ".damaged-" in f and not f.endswith(("-wal", "-shm"))]


def encode_varint(n):
    n &= (1 << 64) - 1
    out = bytearray()
    while True:
        b = n & 0x7F
        n >>= 7
        out.append(b | (0x80 if n else 0))
        if not n:
            return bytes(out)


def encode_field(number, value):
    """One protobuf field: an int as a varint, bytes or str as length-delimited, a
    ('f32', x) pair as a fixed 32-bit float."""
    if isinstance(value, tuple) and value[0] == "f32":
        return encode_varint(number << 3 | 5) + struct.pack("<f", value[1])
    if isinstance(value, (bytes, str)):
        raw = value.encode() if isinstance(value, str) else value
        return encode_varint(number << 3 | 2) + encode_varint(len(raw)) + raw
    return encode_varint(number << 3) + encode_varint(int(value))


def encode_message(*pairs):
    return b"".join(encode_field(n, v) for n, v in pairs)


def encode_kind(entries):
    """The stored text of a key-value kind holding `entries` ({key: data}, in order)."""
    raw = b"".join(encode_field(1, encode_message((1, k), (2, v))) for k, v in entries.items())
    return base64.b64encode(raw).decode()


def write_rows(path, rows):
    """Stores {key: value} (str or int) with their checks, as the game would."""
    with sqlite3.connect(path, timeout=5) as db:
        for key, value in rows.items():
            kind = 0 if isinstance(value, str) else 1
            db.execute("INSERT INTO prefs (key, kind, text_value, int_value, crc) VALUES (?, ?, ?, ?, ?) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, text_value = excluded.text_value, "
                       "int_value = excluded.int_value, crc = excluded.crc",
                       (key, kind, value if kind == 0 else None, value if kind == 1 else None,
                        row_check(key, kind, value)))


def describe_error(error):
    return "%s: %s" % (type(error).__name__, error)


__all__ = ["KIND_KEYS", "PROBE_KEY", "PROBE_PARITY_KEY", "row_check", "read_rows", "row_problem", "decode_kind",
           "decode_message_text", "decode_inventory", "decode_run",
           "store_files", "moved_aside", "describe_error", "encode_message", "encode_kind", "write_rows"]
