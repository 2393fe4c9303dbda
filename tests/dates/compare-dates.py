#!/usr/bin/env python3
"""Reads one generated corpus of date and time texts with both builds and requires the same outcome.

The Windows build reads under Wine, through the system's date parser, in an en-US and an en-GB user
locale; the native build reads with the same regional settings given (the ones the Windows driver
reports), as lstconv's options would give them. Each text must give the same date-time on both,
or fail on both (the messages may differ). Run inside scripts/wine-session for the win64 build:

    tests/dates/compare-dates.py build/native build/win64
"""
import datetime
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September",
          "October", "November", "December"]


def corpus(year):
    """The texts: every form the parser reads, with their limits, and what it must refuse."""
    texts = []
    add = texts.append
    # Two-digit years: all of them, and those around the window of the own short-date rule, which
    # moves with the current year.
    for yy in range(100):
        add(f"12/31/{yy:02d}")
        add(f"1/2/{yy}")
    for delta in (-51, -50, -49, 0, 49, 50, 51):
        add(f"6/15/{(year + delta) % 100:02d}")
        add(f"6/15/{year + delta}")
    # Whole dates in every order and separator, unambiguous and ambiguous ones.
    for y, m, d in ((2004, 12, 31), (2005, 1, 2), (2004, 2, 29), (1999, 7, 4), (2010, 5, 6)):
        for sep in ("/", "-", ".", " ", ",", ", ", " / "):
            for parts in ((m, d, y), (d, m, y), (y, m, d), (y, d, m), (m, d, y % 100), (d, m, y % 100),
                          (y % 100, m, d), (m, d), (d, m), (m, y)):
                add(sep.join(str(p) for p in parts))
        add(f"{y:04d}-{m:02d}-{d:02d}")
        add(f"{m:02d}/{d:02d}/{y:04d}")
    # The days of each month at its end, in a leap year and another.
    for y in (2004, 2005, 1900, 2000):
        for m in range(1, 13):
            for d in (0, 1, 28, 29, 30, 31, 32):
                add(f"{m}/{d}/{y}")
                add(f"{d}/{m}/{y}")
    # English month names and abbreviations, in each place and letter case. September's
    # abbreviation is left out: the en-GB locale has "Sept" where en-US has "Sep".
    for m, name in enumerate(MONTHS, 1):
        if m == 9:
            continue
        for word in (name, name[:3], name.upper(), name[:3].lower()):
            add(f"{word} 15, 2004")
            add(f"15 {word} 2004")
            add(f"2004 {word} 15")
            add(f"{word} 2004")
            add(f"15 {word}")
            add(f"{word} 15 04")
            add(f"{word}")
    add("Monday, December 31, 2004")
    add("Fri Dec 31 2004")
    add("Decem 5 2004")
    # Times after a date, before it and alone, with their limits and the markers.
    times = ["10:00", "10:00:30", "0:00", "23:59:59", "24:00", "10:60", "10:59:60", "10:00 AM", "10:00 PM",
             "10:00am", "10:00 pm", "12:00 AM", "12:00 PM", "0:00 PM", "13:00 PM", "13:00 AM", "10 PM", "10 AM",
             "10.30", "10:00:00:00", "10:00:00.5", "10:", "1:2:3"]
    for t in times:
        add(t)
        for date in ("12/31/2004", "1/2/2005", "2004-12-31", "Dec 31, 2004", "1/1/100", "12/31/9999"):
            add(f"{date} {t}")
        add(f"{t} 12/31/2004")
    # The calendar's limits.
    for text in ("1/1/100", "12/31/99", "1/1/0099", "1/1/0", "1/1/0000", "12/31/9999", "1/1/10000",
                 "1/2/12345", "12/30/1899", "12/29/1899", "1/1/1900", "2/29/1900", "2/29/2000", "2/29/2100"):
        add(text)
    # Nonsense, and what only the project's own readings take.
    for text in ("", " ", "x", "never ever", "1/2/2005 x", "1/2/2005am", "1/2/2005/", "1//2/2005",
                 "/1/2/2005", "1/2/2005,", "-1/1/2004", "+1/1/2004", "1/2/3/4", "38353.5", "38353",
                 " -1.25e1 ", "1E999", "12/31/2004 10", "2004-12-31T10:00:00", "1/1/2004 a10:00", "12/25/",
                 "25 / 12 /  ", "1/2/2005 10:00:00 x", "Dec", "31 12 2004 10 00", "1 2 3 4 5 6 7",
                 "99999999999999999999/1/1"):
        add(text)
    seen = set()
    return [t for t in texts if not (t in seen or seen.add(t))]


def run(command, env=None):
    result = subprocess.run(command, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"compare-dates: {' '.join(command)} failed ({result.returncode}): {result.stderr}")


def read(path):
    with open(path, encoding="utf-8", newline="\n") as f:
        lines = f.read().split("\n")
    header, rows = lines[0].split("\t"), [line.rsplit("\t", 1) for line in lines[1:] if line]
    return header, rows


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: compare-dates.py NATIVE-BUILD WIN64-BUILD")
    native = os.path.join(sys.argv[1], "tests/dates/date_reading_driver")
    windows = os.path.join(sys.argv[2], "tests/dates/date_reading_driver.exe")
    year = datetime.date.today().year
    texts = corpus(year)
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        corpus_path = os.path.join(tmp, "corpus.txt")
        with open(corpus_path, "w", encoding="ascii", newline="\n") as f:
            f.write("".join(t + "\n" for t in texts))
        for name, messages, order in (("en-US", "en_US.UTF-8", "m"), ("en-GB", "en_GB.UTF-8", "d")):
            win_out, native_out = os.path.join(tmp, name + ".win"), os.path.join(tmp, name + ".native")
            env = dict(os.environ, HALVEX_WINE_LC_MESSAGES=messages)
            run([os.path.join(ROOT, "cmake/wine-run"), windows, corpus_path, win_out], env)
            header, win_rows = read(win_out)
            short_date, date_sep, time_sep, am, pm, decimal, win_year = header
            if short_date[:1].lower() != order:
                sys.exit(f"compare-dates: {name}: Windows read the short date \"{short_date}\"; "
                         f"is {messages} generated (scripts/install-deps)?")
            run([native, corpus_path, native_out, short_date, date_sep, time_sep, am, pm, decimal])
            _, native_rows = read(native_out)
            if len(win_rows) != len(texts) or len(native_rows) != len(texts):
                sys.exit(f"compare-dates: {name}: {len(win_rows)} and {len(native_rows)} outcomes "
                         f"for {len(texts)} texts")
            differ = 0
            for text, (_, on_windows), (_, on_linux) in zip(texts, win_rows, native_rows):
                both_failed = on_windows.startswith("error: ") and on_linux.startswith("error: ")
                if on_windows != on_linux and not both_failed:
                    differ += 1
                    if differ <= 40:
                        print(f"{name}: \"{text}\": Windows {on_windows}, Linux {on_linux}")
            print(f"compare-dates: {name} (short date {short_date}, year {win_year}): {len(texts)} texts, "
                  f"{differ} read differently")
            failures += differ
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
