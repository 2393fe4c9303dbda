#!/usr/bin/env python3
"""Writes the lists that both builds of lstconv convert, for every code page lstconv takes.

  make-lists.py MAKE_LIST OUT_DIR

OUT_DIR/CP/ gets, for each code page CP, version 4 lists (clean and damaged) and version 3 lists
(scrambled by MAKE_LIST), built from a fixed seed so that a failure can be run again. Their texts
are in CP and sit double-byte characters, lead bytes and user-defined characters right before
commas and quotes, where a scan with the wrong lead bytes would split a field or join two.
"""
import os
import random
import subprocess
import sys

CODE_PAGES = [874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258]

# Words in each code page, as bytes: what a user of that system names folders and tasks with.
WORDS = {
    874: ["ภาษาไทย".encode("cp874"), "สำรอง".encode("cp874")],
    932: ["ソ表能申".encode("cp932"), "午前".encode("cp932"), "ﾊﾞｯｸｱｯﾌﾟ".encode("cp932")],
    936: ["中文表".encode("gbk"), "备份".encode("gbk"), b"\x80"],
    949: ["한국어".encode("cp949"), b"\xc9\xa1", "백업".encode("cp949")],
    950: ["許功蓋".encode("cp950"), b"\xfa\xa1", b"\x8e\xa1"],
    1250: ["Łódź".encode("cp1250"), "Zálohy".encode("cp1250")],
    1251: ["Привет".encode("cp1251"), "Копия".encode("cp1251")],
    1252: ["Grüße".encode("cp1252"), b"Mo\x81\x8dday"],
    1253: ["μ.μ.".encode("cp1253"), "Αντίγραφα".encode("cp1253")],
    1254: ["Ğüşı".encode("cp1254"), "Yedek".encode("cp1254")],
    1255: ["שלום".encode("cp1255"), "גיבוי".encode("cp1255")],
    1256: ["مرحبا".encode("cp1256"), "نسخ".encode("cp1256")],
    1257: ["Ąčę".encode("cp1257"), "Kopija".encode("cp1257")],
    1258: [b"Vi\xea\xf2t", b"Xyz\xec"],
}

SCHEDULES = [b"once", b"daily", b"Weekly", b"MONTHLY", b"timer", b"Mo", b""]
BOOLEANS = [b"TRUE", b"FALSE", b"true", b"yes", b""]


def text(rng, page):
    """A text of the code page's words and ASCII, with a high byte or a lead byte at its end now and then."""
    parts = [rng.choice(WORDS[page]) for _ in range(rng.randint(1, 3))]
    if rng.random() < 0.3:
        parts.append(b"C:\\Data\\")
    if rng.random() < 0.2:
        parts.append(bytes([rng.choice([0x81, 0x83, 0xA1, 0xC9, 0xE0, 0xFA, 0xFE])]))
    return b" ".join(parts)


def v4_field(value, rng):
    """The field as comma text: quoted (quotes doubled) when it must be, and now and then when not."""
    if b"," in value or b'"' in value or b" " in value or rng.random() < 0.2:
        return b'"' + value.replace(b'"', b'""') + b'"'
    return value


def v4_line(rng, page, damaged):
    fields = [text(rng, page), text(rng, page) + (b'"' if rng.random() < 0.3 else b""), text(rng, page),
              rng.choice(SCHEDULES)]
    fields += [rng.choice(BOOLEANS) for _ in range(6)]
    fields += [b"*.doc;*.xls", str(38000 + rng.randint(0, 2000)).encode() + b".5", str(rng.randint(0, 300)).encode(),
               b"$" + str(rng.randint(0, 9)).encode(), str(rng.randint(0, 99999)).encode(), text(rng, page), b""]
    if damaged:
        pick = rng.randint(0, 3)
        if pick == 0:
            fields[11] = b"12x"  # an unreadable number
        elif pick == 1:
            fields = fields[: rng.randint(2, 12)]  # stopped early
        elif pick == 2:
            fields[1] += b"\r"  # a text that holds a line end once read
        else:
            return b""  # an empty line repeats the task before
    return b",".join(v4_field(f, rng) for f in fields)


def v3_plain(rng, page, damaged):
    sep = b"-*-*-"
    date = b"%d/%d/%d" % (rng.randint(1, 12), rng.randint(1, 28), rng.randint(1995, 2024))
    time = b"%d:%02d %s" % (rng.randint(1, 12), rng.randint(0, 59), rng.choice([b"AM", b"PM"]))
    fields = [text(rng, page), text(rng, page), date, str(rng.randint(0, 300)).encode(),
              str(rng.randint(0, 6)).encode(), rng.choice(BOOLEANS), b"FALSE", rng.choice(SCHEDULES),
              str(rng.randint(0, 5000)).encode(), time, b"TRUE", b"FALSE", b"TRUE", b"FALSE", b"TRUE",
              b"*.doc;*.xls", text(rng, page)]
    if damaged:
        pick = rng.randint(0, 2)
        if pick == 0:
            fields[rng.choice([2, 3, 4, 8, 9])] = b""  # carried over from the line before
        elif pick == 1:
            fields[8] = b"many"
        else:
            fields[0] += b"{LF}x"
    return sep.join(fields)


def v3_list(make_list, rng, page, damaged):
    """Twenty version 3 lines, scrambled; a line whose scrambled bytes hold a NUL, a CR or an LF,
    which would end the list or the line early, is made again."""
    lines = []
    while len(lines) < 20:
        plain = [v3_plain(rng, page, damaged) + b"\n" for _ in range(20)]
        scrambled = subprocess.run([make_list, "scramble"], input=b"".join(plain), stdout=subprocess.PIPE,
                                   check=True).stdout
        lines += [line for line in scrambled.split(b"\r\n")[:-1] if not any(c in line for c in b"\0\r\n")]
    return b"".join(line + b"\r\n" for line in lines[:20])


def main():
    make_list, out = sys.argv[1], sys.argv[2]
    rng = random.Random(20261218)
    for page in CODE_PAGES:
        folder = os.path.join(out, str(page))
        os.makedirs(folder, exist_ok=True)
        for damaged in (False, True):
            kind = "damaged" if damaged else "clean"
            lines = [v4_line(rng, page, damaged) for _ in range(20)]
            with open(os.path.join(folder, f"v4-{kind}.lst"), "wb") as f:
                f.write(b"".join(line + b"\r\n" for line in lines))
            with open(os.path.join(folder, f"v3-{kind}.lst"), "wb") as f:
                f.write(v3_list(make_list, rng, page, damaged))


if __name__ == "__main__":
    main()
