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


# One value of each kind the field editor tells apart by its content.
FORMAT_SAMPLES = [
    ("text", "Shopping list\r\n\t- bread\r\n\t- milk\u00a0(2 l)\r\n\t- coffee\r\n"),
    (
        "rtf",
        r"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\fmodern Courier New;}}"
        r"{\colortbl ;\red192\green0\blue0;\red0\green96\blue160;}"
        r"\pard\qc\f0\fs32\b Quarterly report\b0\par"
        r"\pard\fs22 Sales rose by \cf1\b 12 %\b0\cf0  in the \i third\i0  quarter.\par"
        r"\pard\li360 \bullet  Exports: \cf2 up\cf0\par"
        r"\pard\li360 \bullet  Imports: \ul steady\ulnone\par"
        r"\pard\f1\fs20 code: x = 42;\par}",
    ),
    (
        "xml",
        '<?xml version="1.0" encoding="UTF-8"?>\r\n<order id="1042">\r\n  <customer>Ann Berg</customer>\r\n'
        '  <item sku="A-17" qty="2">Lamp</item>\r\n  <item sku="B-03" qty="1">Shade</item>\r\n</order>\r\n',
    ),
    (
        "json",
        '{\n  "id": 1042,\n  "customer": "Ann Berg",\n  "items": [\n    {"sku": "A-17", "qty": 2},\n'
        '    {"sku": "B-03", "qty": 1}\n  ],\n  "paid": true\n}\n',
    ),
    (
        "html",
        "<html><head><title>Notice</title></head><body><h2>Opening hours</h2>"
        "<p>From <b>Monday</b> to <i>Friday</i>, 9:00 to 17:00.</p>"
        "<ul><li>Closed on public holidays</li><li>Call <a href='https://example.invalid/'>us</a></li></ul>"
        "<img src='https://example.invalid/logo.png' alt='logo (not loaded)'></body></html>",
    ),
]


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
        create table FORMATS (
            ID        NUMBER(10) primary key,
            KIND      VARCHAR2(10),
            BODY      CLOB);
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
    for i, (kind, body) in enumerate(FORMAT_SAMPLES, start=1):
        db.execute("insert into FORMATS values (?, ?, ?)", (i, kind, body))
    rng = random.Random(7)
    for i in range(1, 6):
        data = bytes(rng.getrandbits(8) for _ in range(1024 * i))
        db.execute("insert into BINARIES values (?, ?, ?)", (i, f"blob_{i}", data))
    db.commit()
    db.close()


if __name__ == "__main__":
    main(sys.argv[1])
