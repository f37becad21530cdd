#!/usr/bin/env python3
"""Writes the seeds of fuzz/corpus/. Given the bin folder of a main build (with the sample data of
make_samples and kalvento-generate), also the data files that the program's own writer made.

Targets that take a FuzzedDataProvider read their choices from the end of the input, one byte each,
and their texts from the front: seed() lays a seed out that way."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
PATTERNS = ["d-M-yyyy", "dd/MM/yy", "yyyy-MM-dd", "M.d.yyyy", "dd-MMM-yyyy", "dd.MM.yyyy", "MM/dd/yyyy",
            "d/M/yy", "yyyy/M/d", "d. M. yyyy", "dd MMM yyyy", "MMM-dd-yyyy", "yyyy-MMM-dd", "d-MMM-yy",
            "dd-mmm-yyyy", "d MMMM yyyy", "ddd d MMM yyyy", "dd-MM", "ddMMyyyy", "yyyy. MM. dd.", "d.MM.yyyy \u0433.",
            "dd/MM yyyy", "d\u200f/M\u200f/yyyy", "d MMM yyyy"]
OWN_PATTERN = len(PATTERNS)


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("cp1252"))


def fdp(texts, choices, raw=b""):
    """texts: byte strings for ConsumeRandomLengthString in order, then `raw` for ConsumeBytes;
    choices: the integers in the order they are consumed, each as its bytes, most significant first."""
    front = b""
    for t in texts:
        front += t.replace(b"\\", b"\\\\") + b"\\x"
    back = bytearray()
    for c in choices:
        # The first byte consumed is the last byte of the input, the most significant of its integer.
        back = bytearray(reversed(c)) + back
    return front + raw + bytes(back)


def day_bytes(days):
    """ConsumeIntegralInRange(0, 3652058): three bytes, the first consumed is the most significant."""
    return [(days >> 16) & 0xFF, (days >> 8) & 0xFF, days & 0xFF]


def record(date, code, ahead=0, flag=0, colour=0, message=b"message", reserved=b""):
    r = bytearray(369)
    r[0:8] = struct.pack("<d", date)
    r[8] = len(code)
    r[9:9 + len(code)] = code
    r[12:14] = struct.pack("<H", ahead)
    r[14] = flag
    r[15:19] = struct.pack("<i", colour)
    r[19:19 + len(reserved)] = reserved
    r[113] = len(message)
    r[114:114 + len(message)] = message
    return bytes(r)


def datafile():
    april = 45406.0
    write("datafile", "empty.dat", b"")
    write("datafile", "short.dat", record(april, b"EY")[:200])
    write("datafile", "codes.dat", b"".join(record(april - i * 40, c.encode(), i % 32, 0, 0x0000FF * i,
                                                   b"alert " + c.encode())
                                            for i, c in enumerate(["O", "ED", "EW", "EOW", "EEW", "EFW", "EM",
                                                                   "EOM", "EEM", "EQ", "EHY", "EY"])))
    write("datafile", "odd-dates.dat", b"".join([
        record(0.0, b"EY"), record(739000.0, b"EM"), record(float("nan"), b"O", 5),
        record(float("inf"), b"ED", 1), record(-700000.0, b"EY"), record(april + 0.75, b"O", 3, 1, -1)]))
    write("datafile", "once-dropped.dat", record(april - 10, b"O", 5) + record(april - 10, b"O", 15))
    write("datafile", "custom-colour.dat", record(april, b"EY", 0, 1, 0x123456, b"\xe9t\xe9 caf\xe9")
          + record(april + 2, b"EW", 31, 1, 0xFFFFFF, b"x" * 255) + b"\0" * 100)
    # The reserved bytes choose the date form: month names, Dutch, another "now", days after 10.
    write("datafile", "month-names.dat", record(april, b"EY", 0, 0, 0, b"named", bytes([4, 1, 0, 40, 10, 14]))
          + record(april + 1, b"ED", 2))
    write("datafile", "two-digit-year.dat", record(-1000.0, b"EY", 0, 0, 0, b"old", bytes([1, 0, 1, 0, 3, 30])))
    write("datafile", "long-window.dat", record(april, b"ED", 65535) + record(april, b"EM", 400))


def phrasefile():
    with open(os.path.join(HERE, "..", "resources", "KalventoE.trn"), "rb") as f:
        write("phrasefile", "KalventoE.trn", f.read())
    with open(os.path.join(HERE, "..", "resources", "KalventoN.trn"), "rb") as f:
        write("phrasefile", "KalventoN.trn", f.read())
    write("phrasefile", "empty.trn", b"")
    write("phrasefile", "translation-only.trn", "[Translation]\r\nIn=over\r\nToday=vandaag\r\nText1=<\r\n")
    write("phrasefile", "hand-edited.trn",
          "; comment\n[ order ]\ntext1 = #Message\nTEXT2=\"#Date \"\n\n[translation]\n"
          "the day before yesterday =  eergisteren  \nNo Alerts=\"Geen waarschuwingen\"\n[Other]\nx=y\n")
    write("phrasefile", "dashes.trn", "[Order]\r\n" + "".join("Text%d=- \r\n" % i for i in range(1, 7)))
    write("phrasefile", "placeholders.trn", "[Order]\r\n" + "".join("Text%d=Tekst%d\r\n" % (i, i)
                                                                   for i in range(1, 7)))
    write("phrasefile", "long-value.trn", "[Translation]\rToday=" + "w" * 2100 + "\r[Order]\rText1=#Period\r")
    write("phrasefile", "win1252.trn", b"[Translation]\r\nToday=vandaag \xe9\x80\x81\r\nDays=dagen\r\n")


def datetext():
    # The first byte chooses the pattern, the second the names (0 English, 1 Dutch, 2 French, 3 own);
    # then the language, a date to format and how the text is coded.
    texts = {0: b"24-4-2024", 1: b"24/04/24", 2: b"2024-04-24", 3: b"4.24.2024", 4: b"24-Apr-2024",
             5: b"24.04.2024", 6: b"04/24/2024", 7: b"1/1/69", 8: b"2024/4/24", 9: b"24. 4. 2024",
             10: b"05 mrt 2024", 11: b"Jan-05-2024", 12: b"2024-DEC-31", 13: b"29-feb-00", 14: b"05-jan-20x4",
             15: b"5 April 2024", 16: b"Wed 24 Apr 2024", 17: b"24-04", 18: b"24042024", 19: b"2024.04.24.",
             21: b"24/04 2024", 23: b"24 Apr 2024"}
    for i, t in texts.items():
        names = 1 if i == 10 else 0
        write("datetext", "p%02d.txt" % i, bytes([i, names]) + fdp([t], [[0], day_bytes(738000), [0]]))
    write("datetext", "p20.txt", bytes([20, 0]) + fdp(["24.04.2024 \u0433.".encode("utf-16-le")],
                                                      [[0], day_bytes(738000), [3]]))
    write("datetext", "own-pattern.txt", bytes([OWN_PATTERN, 0]) + fdp([b"yyyy.d.M", b"2024.24.4"],
                                                                        [[0], [0], day_bytes(5), [0]]))
    write("datetext", "utf16.txt", bytes([0, 0]) + fdp(["24-4-2024".encode("utf-16-le")], [[1], day_bytes(0), [3]]))
    write("datetext", "blanks.txt", bytes([0, 0]) + fdp([b"  31-12-9999  "], [[0], day_bytes(3652058), [0]]))
    write("datetext", "no-letter.txt", bytes([4, 1]) + fdp([b"05-01-2024"], [[1], day_bytes(1000), [0]]))
    write("datetext", "own-names.txt", bytes([4, 3]) + fdp([b"x"] * 48 + [b"05-x-2024"], [[0]] * 48 + [[0], day_bytes(9), [0]]))


def csv_and_review():
    rows = [["24-4-2024", "EY", "30", "pay taxes", "", "    FF"],
            ["1-1-2025", "ED", "1", "message; with a semicolon", "", "     0"],
            ["", "O", "3", "no date", "", ""]]
    texts = []
    cells = []
    for row in rows:
        for c in row:
            texts.append(c.encode("cp1252"))
            cells += [[2], [0]]
    # consumeDates(pattern 0, English), language, then the target's own choices, then one step:
    # setRows with three rows of cells from the input.
    head = [[0], [0], [0]]
    write("csvexport", "rows.bin", fdp(texts, head + [[30], [1], [3], [3]] + cells))
    write("reviewtext", "rows.bin", fdp(texts, head + [[3], [1], [3], [3]] + cells))
    write("csvexport", "records.bin", fdp([], head + [[30], [1], [4], [2], [30]],
                                          record(45406.0, b"EY") + record(45407.0, b"O", 40)))
    write("reviewtext", "dutch.bin", fdp(texts, [[4], [1], [1], [10], [1], [3], [3]] + cells))


def settings():
    ini = ("[Defaults]\nTop=120\nLeft=40\nHeight=500\nWidth=800\nPath%20for%20files=/home/user/Kalvento/\n"
           "FileName=KalventoE.dat\nStartup%20On=1\nNumber%20of%20Days=45\nDuration=5\nNumber%20of%20Days%20After=abc\n"
           "Short%20Date=0\nAutoUpdate=0\n")
    write("settings", "ini-text.ini", ini.encode() + bytes([0, 1]))
    write("settings", "ini-variant.ini", b"[Defaults]\nTop=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x7b)\n"
                                         b"Duration=@Variant(\\0\\0\\0\\x4\\0\\0\\0\\0\\0\\0\\0\\x5)\n"
                                         b"Path%20for%20files=\"/tmp/a, b\"\n" + bytes([0, 1]))
    write("settings", "ini-empty.ini", bytes([0, 1]))
    # The memory store (the last bytes: not INI, English), then name, kind (0 integer, 1 text) and value:
    # "Top" an integer switches to the tolerant reader; "Number of Days" the text "45".
    write("settings", "memory.bin", fdp([b"45"], [[0], [0], [0], [0], [0, 0, 0, 0, 0, 0, 0, 120], [19], [1], [2], [0]]))


def versionlist():
    write("versionlist", "versions.dat",
          "Other,other222.exe,a,100,,x,y\r\nKalvento,Kalvento222a.exe,a,2048,"
          "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08,Nieuwe versie,New version\r\n")
    write("versionlist", "same-version.dat", "Kalvento,Kalvento221c.exe,c,1500,,,\r\n" + "#" * 60)
    write("versionlist", "no-cr.dat", "Kalvento,Kalvento230.exe,,10,abc" + " " * 60)
    write("versionlist", "too-small.dat", "2")
    write("versionlist", "bad-name.dat", "Kalvento,../evil.exe,a,1,,d,e\r\n" + "-" * 50)


def written_by_program(bin_dir):
    import shutil
    import subprocess
    for name in ["KalventoE.dat", "KalventoN.dat"]:
        shutil.copy(os.path.join(bin_dir, name), os.path.join(CORPUS, "datafile", "sample-" + name))
    for count, seed_value in [(4, 1), (12, 7)]:
        out = os.path.join(CORPUS, "datafile", "generated-%d.dat" % count)
        subprocess.run([os.path.join(bin_dir, "kalvento-generate"), str(count), out, str(seed_value), "2024-04-24"],
                       check=True)


def findings():
    """Inputs of former findings, so that every run replays them."""
    # A time on 30 December 1899 under a format with month names: loaded, it could not be saved.
    write("datafile", "finding-day-of-zero.dat", record(0.5, b"EY", 0, 0, 0, b"epoch", bytes([4])))
    # A pattern whose first literal is a carriage return, trimmed off the text it wrote.
    write("datetext", "finding-blank-literal.txt", bytes([OWN_PATTERN, 0]) + fdp(
        [b"\ryyy.d\x9cM", b"x"], [[0], [0], day_bytes(738000), [0]]))
    # A pattern whose separator is NUL: it promised to read its dates back, and the parser had no separator.
    write("datetext", "finding-nul-separator.txt", bytes([OWN_PATTERN, 0]) + fdp(
        [b"M\0d\0yyyy", b"x"], [[0], [0], day_bytes(0), [0]]))


def main():
    datafile()
    if len(sys.argv) > 1:
        written_by_program(sys.argv[1])
    phrasefile()
    datetext()
    csv_and_review()
    settings()
    versionlist()
    findings()
    return 0


if __name__ == "__main__":
    sys.exit(main())
