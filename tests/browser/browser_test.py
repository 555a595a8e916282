#!/usr/bin/env python3
"""Renders deckprop's drawings and HTML report in headless Chromium and
looks at the pixels.

    browser_test.py DECKPROP CASE

CASE is a drawing case (see CASES), "glyphs" or "print".  Every expected
position is worked out here from the typed dimensions alone (the web's
slope, the bends, the flanges the 50t section counts, the centroids by
exact integration of the drawn strip), never from what the drawing says.
Exits 77 (skipped) when chromium, pdfinfo or pdftotext is missing.
"""

import html.parser
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

SKIPPED = 77
SVG_NS = "http://www.w3.org/2000/svg"

# The drawing's colours.
PLATE = (0x1F, 0x4E, 0x79)
UNCOUNTED = (0x9C, 0xC3, 0xE6)
COATING = (0xE0, 0x8A, 0x1E)
CY0_RED = (0xD0, 0x10, 0x10)
CY0E_GREEN = (0x10, 0xA0, 0x10)
BACKGROUND = (0xFF, 0xFF, 0xFF)

# The grades' allowances (mm) that the tests use.
TEQ = {"ZPK120": 0.066, "ZPK200": 0.111}

WORKED = dict(t=1.2, W=600, H=75, B0=200, B1=118, B2=58, F0=20, D=25)
CASES = {
    "worked": dict(family="steel", kind="DECK", **WORKED),
    "worked-sheet": dict(family="steel", kind="DECK", sheet=True, **WORKED),
    "deep-narrow": dict(family="steel", kind="DECK", t=1.6, W=600, H=150,
                        B0=150, B1=60, B2=40, F0=20, D=25),
    "shallow-wide": dict(family="steel", kind="DECK", t=0.8, W=900, H=25,
                         B0=300, B1=200, B2=150, F0=30, D=30),
    "near-vertical": dict(family="steel", kind="DECK", t=1.2, W=600, H=75,
                          B0=200, B1=100, B2=98, F0=20, D=25),
    "dovetail": dict(family="steel", kind="DECK", t=1.2, W=600, H=50,
                     B0=200, B1=60, B2=110, F0=20, D=25),
    "keys-sheet": dict(family="steel", kind="KEYS", sheet=True, t=1.6,
                       W=600, H=40, B0=80, B1=50, B2=26, F0=20, D=15),
    "coated-zpk200": dict(family="coated", kind="DECK", grade="ZPK200",
                          **WORKED),
    # The coated deck worked by hand whose flanges and web are all cut.
    "coated-long-web": dict(family="coated", kind="DECK", grade="ZPK120",
                            t=0.8, W=600, H=100, B0=200, B1=118, B2=58,
                            F0=20, D=25),
}
# The reports printed to PDF.
PRINTED = ["worked", "coated-zpk200", "deep-narrow", "keys-sheet"]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# --- Tools -----------------------------------------------------------------


def tools():
    found = {name: shutil.which(name)
             for name in ("chromium", "pdfinfo", "pdftotext", "pdftoppm")}
    missing = [name for name, path in found.items() if path is None]
    return found, missing


class Browser:
    """Headless Chromium, a fresh profile for each run."""

    def __init__(self, chromium, scratch):
        self.chromium = chromium
        self.scratch = scratch

    def run(self, url, *options):
        profile = tempfile.mkdtemp(dir=self.scratch, prefix="profile-")
        command = [
            self.chromium, "--headless", "--disable-gpu", "--no-first-run",
            "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--hide-scrollbars",
            "--force-device-scale-factor=1", "--user-data-dir=" + profile,
        ]
        # Chromium's sandbox cannot start for root.
        if os.geteuid() == 0:
            command.append("--no-sandbox")
        command += list(options) + [url]
        result = subprocess.run(command, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, timeout=120)
        check(result.returncode == 0,
              "chromium failed: " + result.stderr.decode(errors="replace"))

    def screenshot(self, page, size):
        png = page + ".png"
        self.run("file://" + page, "--screenshot=" + png,
                 "--window-size=%d,%d" % size)
        return read_png(png)

    def pdf(self, page):
        pdf = page + ".pdf"
        self.run("file://" + page, "--no-pdf-header-footer",
                 "--print-to-pdf=" + pdf)
        return pdf


# --- PNG -------------------------------------------------------------------


class Image:
    def __init__(self, width, height, channels, rows):
        self.width, self.height = width, height
        self.channels, self.rows = channels, rows

    def pixel(self, x, y):
        i = x * self.channels
        return tuple(self.rows[y][i:i + 3])


def read_png(path):
    """An 8-bit RGB or RGBA PNG, its filters undone (zlib inflates)."""
    data = open(path, "rb").read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG")
    at, idat, header = 8, [], None
    while at < len(data):
        (size,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        at += 12 + size
    width, height, depth, colour, _, _, interlace = header
    check(depth == 8 and colour in (2, 6) and interlace == 0,
          path + ": not 8-bit RGB(A)")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = previous[i]
                c = previous[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(line)
        previous = line
    return Image(width, height, bpp, rows)


def near(colour, expected, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


# --- The deck's geometry, from the typed dimensions --------------------------


class Deck:
    """One pitch of the plate, the groove centred at x = 0, y up from the
    underside: the web's slope, the bends of inner radius t and outer 2t,
    the widths the 50t section counts."""

    def __init__(self, case):
        self.case = case
        t, H = case["t"], case["H"]
        self.t, self.H = t, H
        self.B0, self.B1, self.B2 = case["B0"], case["B1"], case["B2"]
        self.teq = TEQ.get(case.get("grade", ""), 0.0)
        C = (self.B1 - self.B2) / 2
        # The line between B2's and B1's mould points crosses the plate.
        self.th2 = (math.pi / 2 - math.atan(C / H)
                    - math.asin(t / math.hypot(H, C)))
        self.sin, self.cos = math.sin(self.th2), math.cos(self.th2)
        self.RO = 2 * t
        self.k = self.RO * math.tan(self.th2 / 2)  # outer tangent length
        self.FT = (self.B0 - self.B1) / 2
        self.FB = self.B2 / 2
        # The 50t section: 25 T1 of each flat half flange, 71 T1 of the web.
        t1 = t - self.teq
        be = 25 * t1
        self.FTE = self.FT if self.FT - self.k < be else be + self.k
        self.FBE = self.FB if self.FB - self.k < be else be + self.k
        self.LW = (H - t) / self.sin - 3 * t * math.tan(self.th2 / 2)
        self.DW = max(self.LW - 71 * t1, 0.0) if self.LW >= 71 * t1 else 0.0

    # Points of the right-hand web of the groove at x0 (side +1) or of the
    # left-hand one (side -1).
    def web_up(self, side):
        return (side * self.cos, self.sin)

    def towards_groove(self, side):
        return (-side * self.sin, self.cos)

    def web_middle(self, x0, side):
        t, H = self.t, self.H
        ux, uy = self.web_up(side)
        nx, ny = self.towards_groove(side)
        lam = (H / 2 - t / 2 * ny) / uy
        return (x0 + side * self.B2 / 2 + t / 2 * nx + lam * ux,
                t / 2 * ny + lam * uy)

    def upper_bend_middle(self, x0, side):
        cx, cy = self.B1 / 2 + self.k, self.H - self.RO
        a = math.pi / 2 + self.th2 / 2
        return (x0 + side * (cx + 1.5 * self.t * math.cos(a)),
                cy + 1.5 * self.t * math.sin(a))

    def lower_bend_middle(self, x0, side):
        cx, cy = self.B2 / 2 - self.k, self.RO
        a = -math.pi / 2 + self.th2 / 2
        return (x0 + side * (cx + 1.5 * self.t * math.cos(a)),
                cy + 1.5 * self.t * math.sin(a))

    # The strip as a polygon, its arcs in short chords: the top face from
    # left to right, then the underside back.
    def outline(self, half=None, chords=400):
        t, H = self.t, self.H
        half = t / 2 if half is None else half
        rm = 1.5 * t
        # Bend centres, left to right: upper left, lower left, lower right,
        # upper right; a left turn at the lower bends.
        centres = [(-(self.B1 / 2 + self.k), H - self.RO, -1),
                   (-(self.B2 / 2 - self.k), self.RO, +1),
                   (self.B2 / 2 - self.k, self.RO, +1),
                   (self.B1 / 2 + self.k, H - self.RO, -1)]
        # Each bend from the tangent point it is entered at to the one it
        # is left at, as angles about its centre.
        angles = [(math.pi / 2, math.pi / 2 - self.th2),
                  (-math.pi / 2 - self.th2, -math.pi / 2),
                  (-math.pi / 2, -math.pi / 2 + self.th2),
                  (math.pi / 2 + self.th2, math.pi / 2)]
        faces = []
        for sign in (+1, -1):
            d = sign * half
            pts = [(-self.B0 / 2, H - t / 2 + d)]
            for (cx, cy, turn), (a0, a1) in zip(centres, angles):
                # Left of the line is towards the centre on a left turn.
                r = rm - d if turn > 0 else rm + d
                for i in range(chords + 1):
                    a = a0 + (a1 - a0) * i / chords
                    pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
            pts.append((self.B0 / 2, H - t / 2 + d))
            faces.append(pts)
        return faces[0] + faces[1][::-1]

    def uncounted(self, half=None):
        """The parts the 50t section leaves out, as polygons."""
        t, H = self.t, self.H
        half = t / 2 - self.teq / 2 if half is None else half
        parts = []
        x0, x1 = self.B1 / 2 + self.FTE, self.B0 / 2
        if x1 > x0:
            for s in (1, -1):
                parts.append(rect(s * x0, s * x1, H - t / 2, half))
        if self.B2 / 2 - self.FBE > 0:
            w = self.B2 / 2 - self.FBE
            parts.append(rect(-w, w, t / 2, half))
        if self.DW > 0:
            for side in (1, -1):
                mx, my = self.web_middle(0, side)
                ux, uy = self.web_up(side)
                nx, ny = self.towards_groove(side)
                a = (mx - self.DW / 2 * ux, my - self.DW / 2 * uy)
                b = (mx + self.DW / 2 * ux, my + self.DW / 2 * uy)
                parts.append([(a[0] - half * nx, a[1] - half * ny),
                              (b[0] - half * nx, b[1] - half * ny),
                              (b[0] + half * nx, b[1] + half * ny),
                              (a[0] + half * nx, a[1] + half * ny)])
        return parts

    def centroids(self):
        """The heights of the full and the 50t section's centroids above
        the nominal underside, by exact integration of the drawn strip (its
        arcs to a fine chord): the full section is the strip, the 50t one
        the strip less what it leaves out."""
        core = self.t / 2 - self.teq / 2
        a, y = area_centroid(self.outline(core))
        parts = [area_centroid(p) for p in self.uncounted(core)]
        left = a - sum(pa for pa, _ in parts)
        ye = (a * y - sum(pa * py for pa, py in parts)) / left
        return y, ye


def rect(x0, x1, level, half):
    lo, hi = sorted((x0, x1))
    return [(lo, level - half), (hi, level - half), (hi, level + half),
            (lo, level + half)]


def area_centroid(polygon):
    a = cy = 0.0
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        c = x0 * y1 - x1 * y0
        a += c
        cy += (y0 + y1) * c
    return abs(a) / 2, cy / (3 * a)


# --- deckprop --------------------------------------------------------------


def options(case):
    out = [case["family"]]
    for name in ("t", "W", "H", "B0", "B1", "B2", "F0", "D"):
        out += ["--" + name.lower(), repr(float(case[name]))]
    out += ["--kind", case["kind"], "--name", "テスト " + case["kind"]]
    if "grade" in case:
        out += ["--grade", case["grade"]]
    return out


def report_page(deckprop, case):
    """The HTML report of the case, as `deckprop calc --format html` writes
    it (the top fibre's moduli beside the report's), its title block's
    project and date given."""
    return run([deckprop, "calc"] + options(case) + [
        "--format", "html", "--project", "試験", "--date", "2026-12-21"])


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, timeout=60)
    check(result.returncode == 0, " ".join(command) + ": status %d: %s" % (
        result.returncode, result.stderr.decode(errors="replace")))
    return result.stdout


def figure(page, name):
    """A figure's text in the report page, as a number."""
    m = re.search(r'data-figure="%s">([^<]*)<' % re.escape(name), page)
    check(m is not None, "no figure " + name)
    return float(m.group(1))


# --- Drawing cases -----------------------------------------------------------


class Probe:
    """A point of the drawing and the colour expected there."""

    def __init__(self, what, x, y, colour, r):
        self.what, self.x, self.y, self.colour, self.r = what, x, y, colour, r


TILE = 20  # px a side: the probe's window onto the drawing


def probes(deck, case, x_max):
    """Inside the plate at each flange, web and bend; in the groove, above
    and below the deck; coating and core apart."""
    t, H = deck.t, deck.H
    r = t / 8  # window half-width: a quarter of the thickness across
    out = []
    sheet = case.get("sheet", False)
    webs = int(5 if case["kind"] == "DECK" else 14) + 1 if sheet else 2
    grooves = []
    for i in range(webs):
        x0 = (i // 2) * deck.B0
        side = -1 if i % 2 == 0 else 1
        # The sheet's last web rises one thickness less: its far corner
        # and flange are not those of a pitch.
        grooves.append((x0, side, sheet and i == webs - 1))
    y_cy, y_cye = deck.centroids()

    def colour_at(uncounted_here):
        return UNCOUNTED if uncounted_here else PLATE

    margin = 3 * r
    for x0, side, last in grooves:
        if last:
            continue
        tag = "groove %g %s" % (x0, "right" if side > 0 else "left")
        # Upper flange by the bend: always counted; its middle beyond FTE.
        e = deck.k + 0.35 * (min(deck.FTE, deck.FT) - deck.k)
        out.append(Probe(tag + " upper flange by the bend",
                         x0 + side * (deck.B1 / 2 + e), H - t / 2, PLATE, r))
        if deck.FT - deck.FTE > 2 * margin:
            e = (deck.FTE + deck.FT) / 2
            out.append(Probe(tag + " upper flange beyond 25t",
                             x0 + side * (deck.B1 / 2 + e), H - t / 2,
                             UNCOUNTED, r))
        out.append(Probe(tag + " upper bend",
                         *deck.upper_bend_middle(x0, side), PLATE, r))
        out.append(Probe(tag + " above the flange",
                         x0 + side * (deck.B1 / 2 + deck.FT / 2), H + 3,
                         BACKGROUND, 0.4))
        out.append(Probe(tag + " lower bend",
                         *deck.lower_bend_middle(x0, side), PLATE, r))
        e = deck.k + 0.35 * (min(deck.FBE, deck.FB) - deck.k)
        out.append(Probe(tag + " lower flange by the bend",
                         x0 + side * (deck.B2 / 2 - e), t / 2, PLATE, r))
        mx, my = deck.web_middle(x0, side)
        if deck.DW > 2 * margin:
            out.append(Probe(tag + " web middle, beyond 71t", mx, my,
                             UNCOUNTED, r))
        elif deck.DW == 0:
            out.append(Probe(tag + " web middle", mx, my, PLATE, r))
        ux, uy = deck.web_up(side)
        q = deck.LW / 4
        if q > deck.DW / 2 + margin:
            out.append(Probe(tag + " web quarter", mx + q * ux, my + q * uy,
                             PLATE, r))
        if side > 0:
            # The groove's middle, clear of both centroid lines, and below
            # the lower flange.
            for f in (0.5, 0.3, 0.7, 0.85):
                y = f * H
                if min(abs(y - y_cy), abs(y - y_cye)) > 2.5:
                    out.append(Probe(tag + " groove", x0, y, BACKGROUND,
                                     0.4))
                    break
            out.append(Probe(tag + " below the lower flange", x0, -3,
                             BACKGROUND, 0.4))
            width = deck.B2 / 2 - deck.FBE
            if width > 2 * margin:
                out.append(Probe(tag + " lower flange beyond 25t", x0, t / 2,
                                 UNCOUNTED, r))
    if deck.teq > 0:
        # Half the allowance on each face: the top face's outer quarter of
        # it, and the core just inside.
        e = deck.k + 0.35 * (min(deck.FTE, deck.FT) - deck.k)
        x = deck.B1 / 2 + e
        c = deck.teq / 2
        out.append(Probe("coating on the top face", x, H - c / 2, COATING,
                         c / 4))
        out.append(Probe("core under the top coating", x, H - 2 * c, PLATE,
                         c / 4))
        x = deck.B2 / 2 - deck.k - 0.35 * (min(deck.FBE, deck.FB) - deck.k)
        out.append(Probe("coating on the underside", x, c / 2, COATING,
                         c / 4))
    if sheet:
        F0, D = case["F0"], case["D"]
        out.append(Probe("end width F", -deck.B0 / 2 - F0 / 2, H - t / 2,
                         PLATE, r))
        # The far end: past the last web, half a flange and D.
        # The last web rises one thickness less: the far end's flange is
        # one thickness nearer the other.
        level = H - 1.5 * t if webs % 2 == 0 else 1.5 * t
        out.append(Probe("end width D", x_max - D / 2, level, PLATE, r))
    return out


def page_of_windows(svg_text, windows):
    """A page showing the drawing through small windows: each its own copy
    of the SVG whose viewBox is the window (the drawing's y is down)."""
    root = ET.fromstring(svg_text)
    cells = []
    for i, (x, y, wx, wy, wpx, hpx, left, top) in enumerate(windows):
        root.set("viewBox", "%r %r %r %r" % (x - wx, -y - wy, 2 * wx, 2 * wy))
        root.set("width", "%dpx" % wpx)
        root.set("height", "%dpx" % hpx)
        root.set("preserveAspectRatio", "none")
        cells.append('<div style="position:absolute;left:%dpx;top:%dpx">%s'
                     "</div>" % (left, top, ET.tostring(root, "unicode")))
    return ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
            "<body style=\"margin:0;background:#fff\">%s</body></html>"
            % "".join(cells))


def drawing_case(name, case, deckprop, browser, scratch):
    ET.register_namespace("", SVG_NS)
    deck = Deck(case)
    args = [deckprop, "draw"] + options(case)
    if case.get("sheet"):
        args.append("--sheet")
    svg_text = run(args).decode()
    root = ET.fromstring(svg_text)  # well-formed XML
    check(root.tag == "{%s}svg" % SVG_NS, "not an SVG root")
    check("href" not in svg_text and "<image" not in svg_text,
          "the drawing refers to something outside it")
    vb = [float(v) for v in root.get("viewBox").split()]
    report = report_page(deckprop, case).decode()

    # The centroids: the figures agree with the drawn strip's.
    y_cy, y_cye = deck.centroids()
    cy0, cy0e = figure(report, "CY0"), figure(report, "CY0E")
    check(abs(10 * cy0 - y_cy) < 0.01,
          "CY0 %.4f cm, the strip's centroid %.4f mm" % (cy0, y_cy))
    check(abs(10 * cy0e + deck.teq / 2 - y_cye) < 0.01,
          "CY0E %.4f cm, the counted strip's %.4f mm" % (cy0e, y_cye))

    # The plate's right end, where the centroid lines run on to their
    # labels: the scale's denominator from the title block.
    m = re.search(r">1:([0-9]+) ", svg_text)
    check(m is not None, "no scale in the title block")
    n = float(m.group(1))
    if case.get("sheet"):
        webs = (5 if case["kind"] == "DECK" else 14) + 1
        x_last_mould = ((webs - 1) // 2) * deck.B0 + (
            deck.B1 / 2 - deck.t * deck.cos / deck.sin if webs % 2 == 0
            else -deck.B2 / 2 - deck.t * deck.cos / deck.sin)
        x_max = x_last_mould + (deck.FT if webs % 2 == 0 else deck.FB) \
            + case["D"]
    else:
        x_max = deck.B0 / 2

    probe_list = probes(deck, case, x_max)
    windows = []
    columns = 16
    for i, p in enumerate(probe_list):
        windows.append((p.x, p.y, p.r, p.r, TILE, TILE,
                        10 + (i % columns) * (TILE + 6),
                        10 + (i // columns) * (TILE + 6)))
    # The centroid lines, 12 mm of each around the expected height, seen
    # past the plate's end: the full section's runs on 2 mm (on paper)
    # further than the 50t section's.
    rows_top = 10 + (len(probe_list) // columns + 1) * (TILE + 6)
    span = 6.0
    tall = 240
    for j, (x, y) in enumerate(((x_max + 5 * n, y_cy),
                                (x_max + 2 * n, y_cye))):
        windows.append((x, y, span * TILE / tall, span, TILE, tall,
                        10 + j * (TILE + 6), rows_top))
    page = os.path.join(scratch, name + ".html")
    with open(page, "w", encoding="utf-8") as f:
        f.write(page_of_windows(svg_text, windows))
    image = browser.screenshot(page, (16 * (TILE + 6) + 20, rows_top + tall
                                      + 40))
    failures = []
    for p, (_, _, _, _, _, _, left, top) in zip(probe_list, windows):
        centre = [image.pixel(left + TILE // 2 + dx, top + TILE // 2 + dy)
                  for dx in (-2, 0, 1) for dy in (-2, 0, 1)]
        if not all(near(c, p.colour) for c in centre):
            failures.append("%s at (%.3f, %.3f): %s, expected %s"
                            % (p.what, p.x, p.y, centre[4], p.colour))
    # Each line's run of rows in the window's middle column: its middle is
    # the centroid's height, to a tenth of a millimetre.
    px_per_mm = tall / (2 * span)
    for j, (y, colour, label) in enumerate(
            ((y_cy, CY0_RED, "CY0"), (y_cye, CY0E_GREEN, "CY0E"))):
        left, top = windows[len(probe_list) + j][6:8]
        rows = [r for r in range(tall)
                if near(image.pixel(left + TILE // 2, top + r), colour, 40)]
        if not rows:
            failures.append("%s line not found near %.3f mm" % (label, y))
            continue
        measured = y + span - (min(rows) + max(rows) + 1) / 2 / px_per_mm
        if abs(measured - y) > 0.1:
            failures.append("%s line at %.3f mm, expected %.3f mm"
                            % (label, measured, y))

    # The drawing as a document on its own, at its size (96 px an inch):
    # the plate's colour spans the plate's width at the stated scale.
    doc = os.path.join(scratch, name + ".svg")
    with open(doc, "w", encoding="utf-8") as f:
        f.write(svg_text)
    w_mm = float(root.get("width").rstrip("m"))
    h_mm = float(root.get("height").rstrip("m"))
    size = (int(w_mm * 96 / 25.4) + 40, int(h_mm * 96 / 25.4) + 40)
    whole = browser.screenshot(doc, (max(size[0], 500), max(size[1], 400)))
    # The full section's centroid line runs from 4 mm before the plate to
    # 6 mm past it, on paper; the legend's swatch below the underside is
    # left out.  At this size the line is a pixel or two wide, its colour
    # blended with the white: red with green and blue alike.
    px_per_unit = w_mm * 96 / 25.4 / vb[2]
    underside = int((0 - vb[1]) * px_per_unit)

    def reddish(c):
        return c[0] - c[1] > 60 and abs(c[1] - c[2]) < 30

    xs = [x for y in range(min(underside, whole.height))
          for x in range(whole.width) if reddish(whole.pixel(x, y))]
    check(xs, "no centroid line in the drawing at its size")
    x_min = -deck.B0 / 2 - (case["F0"] if case.get("sheet") else 0)
    expected = ((x_max - x_min) / n + 10) * 96 / 25.4
    measured = max(xs) - min(xs) + 1
    if abs(measured - expected) > 3:
        failures.append("centroid line %d px long at the drawing's size, "
                        "expected %.1f" % (measured, expected))
    check(not failures, "\n".join(failures))
    return len(probe_list) + 3


# --- Glyphs ----------------------------------------------------------------


class HeadingText(html.parser.HTMLParser):
    """The text of the elements of class "jp", and the body's fonts."""

    def __init__(self):
        super().__init__()
        self.depth = 0
        self.text = []
        self.fonts = None
        self.in_style = False

    def handle_starttag(self, tag, attrs):
        if tag == "style":
            self.in_style = True
        classes = dict(attrs).get("class", "") or ""
        if self.depth or "jp" in classes.split():
            self.depth += 1

    def handle_endtag(self, tag):
        if tag == "style":
            self.in_style = False
        if self.depth:
            self.depth -= 1

    def handle_data(self, data):
        if self.in_style:
            m = re.search(r"body\s*\{[^}]*font-family:([^;]*);", data)
            if m:
                self.fonts = " ".join(m.group(1).split())
        elif self.depth:
            self.text.append(data)


def cell_bitmaps(image, count, size, columns):
    """Each cell's ink, as a tuple of dark-pixel positions."""
    cells = []
    for i in range(count):
        left = 10 + (i % columns) * (size + 8)
        top = 10 + (i // columns) * (size + 8)
        cells.append(tuple(
            (x, y) for y in range(size) for x in range(size)
            if sum(image.pixel(left + x, top + y)) < 3 * 128))
    return cells


def glyph_page(characters, fonts, size, columns):
    cells = "".join(
        '<div style="position:absolute;left:%dpx;top:%dpx;width:%dpx;'
        'height:%dpx;font:%dpx/%dpx %s;text-align:center">&#%d;</div>'
        % (10 + (i % columns) * (size + 8), 10 + (i // columns) * (size + 8),
           size, size, size * 5 // 6, size, fonts, ord(c))
        for i, c in enumerate(characters))
    return ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
            "<body style=\"margin:0\">%s</body></html>" % cells)


def glyphs_case(deckprop, browser, scratch):
    characters, fonts = set(), None
    for name in ("worked", "coated-zpk200"):
        parser = HeadingText()
        parser.feed(report_page(deckprop, CASES[name]).decode())
        fonts = parser.fonts
        characters |= {c for c in "".join(parser.text) if ord(c) > 0x2000}
    check(fonts and "Noto Sans CJK JP" in fonts, "no font list: %r" % fonts)
    characters = sorted(characters)
    check(len(characters) >= 20, "too few heading characters: %r"
          % characters)
    size, columns = 40, 12
    height = 20 + ((len(characters) + columns - 1) // columns) * (size + 8)
    window = (columns * (size + 8) + 20, max(height, 300))
    pages = {}
    # The headings' characters in the report's fonts, and as many
    # characters that no font has, which show the missing glyph's box.
    for kind, chars in (("headings", characters),
                        ("missing", [chr(0xE000 + i)
                                     for i in range(len(characters))])):
        path = os.path.join(scratch, kind + ".html")
        with open(path, "w", encoding="utf-8") as f:
            f.write(glyph_page(chars, fonts, size, columns))
        pages[kind] = cell_bitmaps(browser.screenshot(path, window),
                                   len(chars), size, columns)
    boxes = set(pages["missing"])
    check(len(boxes) == 1 and len(next(iter(boxes))) > 0,
          "the missing glyph is not one box")
    box = next(iter(boxes))
    shown = pages["headings"]
    blank = [c for c, ink in zip(characters, shown) if not ink]
    boxed = [c for c, ink in zip(characters, shown) if ink == box]
    check(not blank, "no ink: " + "".join(blank))
    check(not boxed, "drawn as boxes: " + "".join(boxed))
    # Different characters look different.
    check(len(set(shown)) >= 0.9 * len(characters),
          "%d distinct glyphs for %d characters"
          % (len(set(shown)), len(characters)))
    return len(characters)


# --- Printing ----------------------------------------------------------------


class TagBalance(html.parser.HTMLParser):
    """Every element of the page closed in order."""

    VOID = {"meta", "br", "img", "hr", "input", "link", "col"}

    def __init__(self):
        super().__init__()
        self.open = []
        self.problems = []

    def handle_starttag(self, tag, attrs):
        if tag not in self.VOID:
            self.open.append(tag)

    def handle_endtag(self, tag):
        if not self.open or self.open[-1] != tag:
            self.problems.append("</%s> closes %s" % (tag, self.open[-1:]))
        else:
            self.open.pop()


def check_balanced(name, page):
    parser = TagBalance()
    parser.feed(page)
    parser.close()
    check(not parser.problems and not parser.open,
          "%s: %s, left open %s" % (name, parser.problems[:3], parser.open))


def print_case(deckprop, browser, scratch, tools_found):
    count = 0
    for name in PRINTED:
        case = CASES[name]
        page = os.path.join(scratch, name + "-report.html")
        text_of_page = report_page(deckprop, case)
        check_balanced(name, text_of_page.decode())
        with open(page, "wb") as f:
            f.write(text_of_page)
        pdf = browser.pdf(page)
        info = run([tools_found["pdfinfo"], pdf]).decode()
        pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
        m = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)
        width, height = float(m.group(1)), float(m.group(2))
        check(pages == 3, "%s: %d pages, expected the sheet's 3"
              % (name, pages))
        # A4: 210 x 297 mm.
        check(abs(width - 595.3) < 2 and abs(height - 841.9) < 2,
              "%s: page %.1f x %.1f pt, not A4" % (name, width, height))

        def text(number):
            return run([tools_found["pdftotext"], "-f", str(number), "-l",
                        str(number), "-enc", "UTF-8", pdf, "-"]).decode()

        first, second, third = text(1), text(2), text(3)
        # The title block and the drawing on the first page; every section
        # property table and the symbols on the second, whole; the
        # technical data on the third.
        for what in ["B2 %.2f" % case["B2"], "尺度", "PROJECT", "CHECKER",
                     "2026-12-21"]:
            check(what in first, "%s: %r not on page 1" % (name, what))
        for what in ["AL1P", "断面性能（１ｍ当り）", "ZX", "ZXME_top",
                     "SYMBOLS", "second moment of area"]:
            check(what in second, "%s: %r not on page 2" % (name, what))
        for what in ("技術計算", "ALPHA", "COS(THETA", "みぞ断面の計算", "X2"):
            check(what in third, "%s: %r not on page 3" % (name, what))
        check("技術計算" not in first + second,
              name + ": technical data before page 3")
        # Every page names the deck and says which page of how many.
        for number, page_text in enumerate((first, second, third), 1):
            check("テスト " + case["kind"] in page_text,
                  "%s: page %d does not name the deck" % (name, number))
            # (pdftotext joins "1 / 3" as "1/3").
            check(re.search(r"\b%d ?/ ?3\b" % number, page_text),
                  "%s: page %d has no '%d / 3'" % (name, number, number))
        count += 1
    return count


def dark_run(image, y, x0, x1):
    """The longest run of dark pixels of row y between x0 and x1."""
    best = run_length = 0
    for x in range(max(x0, 0), min(x1, image.width)):
        if sum(image.pixel(x, y)) < 3 * 128:
            run_length += 1
            best = max(best, run_length)
        else:
            run_length = 0
    return best


def scale_case(deckprop, browser, scratch, tools_found):
    """The sheet's drawing printed at the scale its title block states: the
    B0 dimension line's length on the PDF page, measured on the page
    rendered at 600 dpi under the B0 text that pdftotext places, is B0 over
    the scale to 1 %; and a faulting deck's sheet is one page saying so in
    Japanese."""
    count = 0
    for name in ("worked", "deep-narrow", "shallow-wide"):
        case = CASES[name]
        page = os.path.join(scratch, name + "-scale.html")
        html_text = report_page(deckprop, case).decode()
        with open(page, "w", encoding="utf-8") as f:
            f.write(html_text)
        pdf = browser.pdf(page)
        m = re.search(r">1:([0-9]+) ", html_text)
        check(m is not None, name + ": no scale in the drawing")
        n = float(m.group(1))
        bbox = run([tools_found["pdftotext"], "-f", "1", "-l", "1", "-bbox",
                    pdf, "-"]).decode()
        words = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" '
                           r'xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                           bbox)
        b0 = [w for i, w in enumerate(words[:-1]) if w[4] == "B0"
              and words[i + 1][4] == "%.2f" % case["B0"]]
        check(len(b0) == 1, name + ": no one 'B0 %.2f' on page 1" % case["B0"])
        x_min, y_min, x_max, y_max = (float(v) for v in b0[0][:4])
        dpi = 300
        px = dpi / 72.0  # pixels a point
        mm = dpi / 25.4  # pixels a millimetre
        expected = case["B0"] / n  # mm on paper
        # The line lies under its text, within the text's box (which holds
        # the font's whole ascent and descent) or at most 3 mm below it; it
        # is the longest dark run of those rows within the dimension's reach
        # either side of the text's middle (B1's line above it is shorter).
        # Only those rows and columns are rendered.
        middle = (x_min + x_max) / 2 * px
        left = max(int(middle - expected * mm) - 20, 0)
        top = int(y_min * px)
        width = int(2 * expected * mm) + 40
        height = int((y_max - y_min) * px + 3 * mm)
        prefix = os.path.join(scratch, name + "-crop")
        run([tools_found["pdftoppm"], "-f", "1", "-l", "1", "-r", str(dpi),
             "-x", str(left), "-y", str(top), "-W", str(width), "-H",
             str(height), "-singlefile", "-png", pdf, prefix])
        image = read_png(prefix + ".png")
        measured = max(dark_run(image, y, 0, image.width)
                       for y in range(image.height)) / mm
        check(abs(measured - expected) <= 0.01 * expected,
              "%s: B0 is %.2f mm on paper, expected %.2f mm at 1:%g"
              % (name, measured, expected, n))
        count += 1
    fault = dict(CASES["worked"], H=1e30)
    page = os.path.join(scratch, "fault.html")
    result = subprocess.run([deckprop, "calc"] + options(fault)
                            + ["--format", "html"], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, timeout=60)
    check(result.returncode == 1, "a faulting deck's calc: status %d"
          % result.returncode)
    with open(page, "wb") as f:
        f.write(result.stdout)
    pdf = browser.pdf(page)
    info = run([tools_found["pdfinfo"], pdf]).decode()
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    check(pages == 1, "a faulting deck's sheet: %d pages, expected 1" % pages)
    text = run([tools_found["pdftotext"], "-enc", "UTF-8", pdf, "-"]).decode()
    check("浮動小数点の例外" in text and "M6104" in text,
          "a faulting deck's sheet does not say the fault in Japanese")
    return count + 1


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    deckprop, name = argv[1:]
    found, missing = tools()
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return SKIPPED
    scratch = tempfile.mkdtemp(prefix="deckprop-browser-")
    try:
        browser = Browser(found["chromium"], scratch)
        if name == "glyphs":
            n = glyphs_case(deckprop, browser, scratch)
            what = "heading characters drawn as glyphs"
        elif name == "print":
            n = print_case(deckprop, browser, scratch, found)
            what = "sheets printed on three A4 pages"
        elif name == "scale":
            n = scale_case(deckprop, browser, scratch, found)
            what = "sheets printed at their drawing's scale, or faulting"
        else:
            n = drawing_case(name, CASES[name], deckprop,
                             browser, scratch)
            what = "points of the drawing as expected"
        print("%s: %d %s" % (name, n, what))
        return 0
    except Failure as e:
        print("%s: FAILED\n%s" % (name, e), file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
