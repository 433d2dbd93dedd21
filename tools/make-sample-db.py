#!/usr/bin/env python3
"""Creates the sample database of the embedded engine: a few tables holding pictures, texts
and binary values, with names and keys that show the export's naming and sub-folder rules."""
import random
import sqlite3
import struct
import sys
import zlib


def png(width, height, colour):
    """A small PNG picture of one colour with a darker diagonal stripe."""
    r, g, b = colour
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            if abs(x - y) < 4:
                row += bytes([r // 2, g // 2, b // 2])
            else:
                row += bytes([r, g, b])
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", raw) + chunk(b"IEND", b"")


def main(path):
    db = sqlite3.connect(path)
    db.executescript(
        """
        create table PHOTOS (
            ID        NUMBER(10) primary key,
            FILE_NAME VARCHAR2(100) not null,
            EXT       VARCHAR2(10),
            ALBUM     VARCHAR2(40),
            TAKEN     DATE,
            PIC       BLOB);
        create table DOCUMENTS (
            DOC_ID    NUMBER(10) primary key,
            TITLE     VARCHAR2(200),
            CREATED   DATE,
            BODY      CLOB);
        create table BINARIES (
            ID        NUMBER(10) primary key,
            NAME      VARCHAR2(50),
            DATA      BLOB);
        create table IMPORTED_FILES (
            NAME      VARCHAR2(200) primary key,
            EXT       VARCHAR2(20),
            FOLDER    VARCHAR2(400),
            CONTENT   BLOB);
        """
    )
    colours = [(200, 40, 40), (40, 160, 60), (40, 80, 200), (220, 180, 30), (150, 60, 170), (30, 170, 170)]
    albums = ["2024\\summer", "2024\\winter", "2025/spring", "family", "family", None]
    names = ["beach", "snow", "blossom", "grandma:80", "cake?", "untitled"]
    for i, (colour, album, name) in enumerate(zip(colours, albums, names), start=1):
        db.execute(
            "insert into PHOTOS values (?, ?, ?, ?, ?, ?)",
            (i, name, ".png", album, f"2024-0{i}-1{i} 10:2{i}:00", png(48 + 8 * i, 48, colour)),
        )
    texts = [
        ("Release notes", "Version 5.2\nExports and imports of LOB columns.\n"),
        ("Meeting minutes", "Attendees: Ann, Bo, Chen\nDecision: ship on Friday.\n"),
        ("Unicode sample", "Grüße aus Köln — 你好 — Ωμέγα\n"),
    ]
    for i, (title, body) in enumerate(texts, start=1):
        db.execute("insert into DOCUMENTS values (?, ?, ?, ?)", (100 + i, title, f"2023-1{i}-0{i} 09:00:00", body * 20))
    rng = random.Random(7)
    for i in range(1, 6):
        data = bytes(rng.getrandbits(8) for _ in range(1024 * i))
        db.execute("insert into BINARIES values (?, ?, ?)", (i, f"blob_{i}", data))
    db.commit()
    db.close()


if __name__ == "__main__":
    main(sys.argv[1])
