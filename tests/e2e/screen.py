#!/usr/bin/env python3
"""Reads screenshots of the vantrel window back into what a person sees there,
and closes the window as a person would.

The window enlarges the emulated screen by whole factors and then filters it
linearly to its 4:3 size, so an emulated pixel's edges are blended with its
neighbours'. The shot is sampled at the centre of every emulated pixel, where
its own colour dominates, and each sample is taken as the nearest colour of the
palette given, to recover the world as a grid of colours; the statistics pages
are read back as text with the program's own 8x8 font. Subcommands (one
measurement each, printed on stdout):

  rect SHOT.png X Y W H           non-black bounding box inside the window at
                                  X,Y (W x H): "x y w h" relative to the window
  world SHOT.png X Y W H COLS ROWS OUT.ppm [RRGGBB...]
                                  the picture area X,Y,W,H (screen coordinates)
                                  sampled into a COLS x ROWS grid, each sample
                                  the nearest of the colours given if it lies
                                  within a blend of it (as shot otherwise, or
                                  when none is given), saved as PPM
  coverage IMAGE                  for every blot with green in it (the bugs of
                                  the 16-colour modes): "cx cy rows width",
                                  its height in rows and its width across its
                                  middle row, counted in whole bug pixels, a
                                  blended one by its share of bug green (0xAA)
  colours IMAGE                   "RRGGBB count" for every colour, most first
  count IMAGE RRGGBB              how many pixels have that colour
  bbox IMAGE RRGGBB               "x0 y0 x1 y1" of that colour, or "none"
  squares IMAGE RRGGBB            one line per connected blot of that colour:
                                  "cx cy w h pixels" (centre, size, area)
  text IMAGE X Y FONT.cpp [N]     the text line whose first cell is at X,Y
                                  (at most N characters)
  texts IMAGE FONT.cpp            the same for every "X Y [N]" line on stdin,
                                  one text line out for each
  lines IMAGE X Y W H FONT.cpp    every text line of the area X,Y,W,H whose
                                  first cell (at X) holds a letter or digit:
                                  "y text", read cell by cell across W
  rows IMAGE X Y W H FONT.cpp     the same for lines that start further in,
                                  their leading blanks kept, or with a "/"
  blocks IMAGE X Y W H            "zx zy phases": the greatest whole block size
                                  that every run of one colour inside the
                                  area spans across and down, and on how many
                                  grid offsets the runs' edges lie (the more
                                  of an axis's)
  changed IMAGE1 IMAGE2           how many pixels differ between two grids
  match IMAGE CANDIDATE...        the first candidate equal to IMAGE, counted
                                  from 0, or "none" and each one's difference
  diff IMAGE1 IMAGE2 RRGGBB       "a b": pixels of that colour only in the
                                  first grid, and only in the second
  close-window DISPLAY WINDOW     asks the window to close, as a window
                                  manager's close button does

IMAGE is a PNG or PPM; any non-PPM goes through /usr/bin/convert first.
"""
import re
import subprocess
import sys
from collections import deque


def load(path):
    """(width, height, bytes) of an RGB image."""
    if path.endswith(".ppm"):
        data = open(path, "rb").read()
    else:
        data = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "ppm:-"],
                              check=True, capture_output=True).stdout
    # P6 header: magic, width, height, maxval, one whitespace, then the pixels.
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("screen.py: %s is not an 8-bit RGB image" % path)
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:pos + 1 + w * h * 3]


def pixel(img, x, y):
    w, _, body = img
    i = (y * w + x) * 3
    return body[i:i + 3]


def colour(hexcode):
    return bytes.fromhex(hexcode)


def cmd_rect(shot, x, y, w, h):
    img = load(shot)
    width = img[0]
    top = bottom = left = right = None
    for row in range(y, y + h):
        line = img[2][(row * width + x) * 3:(row * width + x + w) * 3]
        ink = line.lstrip(b"\0")
        if not ink:
            continue
        first = (len(line) - len(ink)) // 3
        last = (len(line.rstrip(b"\0")) - 1) // 3
        top = row if top is None else top
        bottom = row
        left = first if left is None else min(left, first)
        right = last if right is None else max(right, last)
    if top is None:
        print("none")
    else:
        print(left, top - y, right - left + 1, bottom - top + 1)


# At an emulated pixel's centre its own colour weighs at least 0.72 (the
# enlarged page is brought down by less than 1.56 in every mode), so a neighbour
# moves the sample by at most 0.28 of full scale; a sample farther from every
# palette colour than that is a wrong colour, and is kept as shot.
BLEND_LIMIT = (0.3 * 255) ** 2 * 3


def nearest(rgb, palette):
    best = min(palette, key=lambda p: sum((a - b) ** 2 for a, b in zip(rgb, p)))
    return best if sum((a - b) ** 2 for a, b in zip(rgb, best)) <= BLEND_LIMIT else rgb


def cmd_world(shot, x, y, w, h, cols, rows, out, palette=()):
    img = load(shot)
    grid = bytearray()
    colours = [colour(c) for c in palette]
    snapped = {}
    # The centre of each emulated pixel falls inside the screen pixel that shows it.
    xs = [x + int((c + 0.5) * w / cols) for c in range(cols)]
    for r in range(rows):
        sy = y + int((r + 0.5) * h / rows)
        for sx in xs:
            rgb = pixel(img, sx, sy)
            if colours:
                if rgb not in snapped:
                    snapped[rgb] = nearest(rgb, colours)
                rgb = snapped[rgb]
            grid += rgb
    with open(out, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (cols, rows))
        f.write(grid)


def histogram(img):
    counts = {}
    body = img[2]
    for i in range(0, len(body), 3):
        key = body[i:i + 3]
        counts[key] = counts.get(key, 0) + 1
    return counts


def cmd_colours(path):
    for key, n in sorted(histogram(load(path)).items(), key=lambda kv: -kv[1]):
        print(key.hex().upper(), n)


def cmd_count(path, hexcode):
    print(histogram(load(path)).get(colour(hexcode), 0))


def cells(img, hexcode):
    """The set of (x, y) whose colour is hexcode."""
    w, h, body = img
    want = colour(hexcode)
    found = set()
    for i in range(0, len(body), 3):
        if body[i:i + 3] == want:
            found.add(((i // 3) % w, (i // 3) // w))
    return found


def cmd_bbox(path, hexcode):
    found = cells(load(path), hexcode)
    if not found:
        print("none")
        return
    xs = [p[0] for p in found]
    ys = [p[1] for p in found]
    print(min(xs), min(ys), max(xs), max(ys))


def blots(found):
    """The connected blots (8-neighbour) of a set of cells, taking them out of it."""
    while found:
        start = found.pop()
        blot = [start]
        queue = deque([start])
        while queue:
            px, py = queue.popleft()
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    n = (px + dx, py + dy)
                    if n in found:
                        found.remove(n)
                        blot.append(n)
                        queue.append(n)
        yield blot


def cmd_squares(path, hexcode):
    for blot in blots(cells(load(path), hexcode)):
        xs = [p[0] for p in blot]
        ys = [p[1] for p in blot]
        print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2,
              max(xs) - min(xs) + 1, max(ys) - min(ys) + 1, len(blot))


def cmd_coverage(path):
    w, _, body = load(path)
    green = {((i // 3) % w, (i // 3) // w): body[i] for i in range(1, len(body), 3) if body[i] > 0}
    for blot in blots(set(green)):
        ys = sorted({p[1] for p in blot})
        xs = [p[0] for p in blot]
        middle = ys[len(ys) // 2]
        width = sum(green[p] for p in blot if p[1] == middle) / 0xAA
        print((min(xs) + max(xs)) // 2, (ys[0] + ys[-1]) // 2, len(ys), "%.3f" % width)


def load_font(path):
    """Glyph bitmaps (8 rows of 8-bit masks) to characters, from the font's source."""
    rows = re.findall(r'"([X.]{8})"', open(path).read())
    if len(rows) != 95 * 8:
        sys.exit("screen.py: expected 95 glyphs in %s, found %d rows" % (path, len(rows)))
    font = {}
    for g in range(95):
        masks = tuple(int(r.replace("X", "1").replace(".", "0"), 2) for r in rows[g * 8:g * 8 + 8])
        font.setdefault(masks, chr(32 + g))
    return font


def read_text(img, font, x, y, limit=None):
    w, h, _ = img
    text = ""
    blanks = 0
    # Read cell by cell until three blank cells in a row or the screen's edge.
    while x + 8 <= w and y + 8 <= h and blanks < 3 and (limit is None or len(text) < limit):
        masks = []
        for r in range(8):
            m = 0
            for c in range(8):
                if pixel(img, x + c, y + r) != b"\0\0\0":
                    m |= 0x80 >> c
            masks.append(m)
        ch = font.get(tuple(masks), "\ufffd")
        blanks = blanks + 1 if ch == " " else 0
        text += ch
        x += 8
    return text.rstrip()


def cmd_text(path, x, y, font_path, limit=None):
    print(read_text(load(path), load_font(font_path), x, y, limit))


def cmd_texts(path, font_path):
    img, font = load(path), load_font(font_path)
    for line in sys.stdin:
        if line.strip():
            print(read_text(img, font, *[int(v) for v in line.split()]))


def cmd_lines(path, x, y, w, h, font_path, indented=False):
    img, font = load(path), load_font(font_path)
    for row in range(y, y + h - 7):
        text = ""
        for cell in range(w // 8):
            text += (read_text(img, font, x + 8 * cell, row, 1) or " ").replace("\ufffd", "?")
        text = text.rstrip()
        start = text.lstrip() if indented else text
        if start and (start[0].isalnum() or (indented and start[0] == "/")):
            print(row - y, text)


def runs(line):
    """(start, length) of each run of one colour that lies inside the line."""
    found, start = [], 0
    for i in range(1, len(line) + 1):
        if i == len(line) or line[i] != line[start]:
            if start > 0 and i < len(line):
                found.append((start, i - start))
            start = i
    return found


def cmd_blocks(path, x, y, w, h):
    from math import gcd
    img = load(path)
    rows = [[pixel(img, x + c, y + r) for c in range(w)] for r in range(h)]
    cols = [[rows[r][c] for r in range(h)] for c in range(w)]
    across = [run for line in rows for run in runs(line)]
    down = [run for line in cols for run in runs(line)]
    zx = zy = 0
    for _, n in across:
        zx = gcd(zx, n)
    for _, n in down:
        zy = gcd(zy, n)
    phases_x = {s % zx for s, _ in across} if zx else set()
    phases_y = {s % zy for s, _ in down} if zy else set()
    print(zx, zy, max(len(phases_x), len(phases_y)))


def cmd_changed(path1, path2):
    a, b = load(path1), load(path2)
    if a[:2] != b[:2]:
        sys.exit("screen.py: the two grids differ in size")
    print(sum(1 for i in range(0, len(a[2]), 3) if a[2][i:i + 3] != b[2][i:i + 3]))


def cmd_match(path, candidates):
    image = load(path)
    differences = []
    for i, candidate in enumerate(candidates):
        other = load(candidate)
        if other == image:
            print(i)
            return
        differences.append(sum(1 for k in range(0, len(image[2]), 3)
                               if image[2][k:k + 3] != other[2][k:k + 3]) if other[:2] == image[:2] else -1)
    print("none", *differences)


def cmd_diff(path1, path2, hexcode):
    a, b = load(path1), load(path2)
    if a[:2] != b[:2]:
        sys.exit("screen.py: the two grids differ in size")
    ca, cb = cells(a, hexcode), cells(b, hexcode)
    print(len(ca - cb), len(cb - ca))


def cmd_close_window(display, window):
    """Sends WM_DELETE_WINDOW: there is no window manager under Xvfb to do it."""
    import ctypes
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                    ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                    ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    dpy = xlib.XOpenDisplay(display.encode())
    if not dpy:
        sys.exit("screen.py: cannot open display %s" % display)
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = xlib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = xlib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    xlib.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
    xlib.XFlush(dpy)
    xlib.XCloseDisplay(dpy)


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    name, args = argv[1], argv[2:]
    ints = lambda items: [int(v) for v in items]
    if name == "rect" and len(args) == 5:
        cmd_rect(args[0], *ints(args[1:]))
    elif name == "world" and len(args) >= 8:
        cmd_world(args[0], *ints(args[1:7]), args[7], args[8:])
    elif name == "coverage" and len(args) == 1:
        cmd_coverage(args[0])
    elif name == "colours" and len(args) == 1:
        cmd_colours(args[0])
    elif name == "count" and len(args) == 2:
        cmd_count(*args)
    elif name == "bbox" and len(args) == 2:
        cmd_bbox(*args)
    elif name == "squares" and len(args) == 2:
        cmd_squares(*args)
    elif name == "text" and len(args) in (4, 5):
        cmd_text(args[0], int(args[1]), int(args[2]), args[3], *ints(args[4:]))
    elif name == "texts" and len(args) == 2:
        cmd_texts(*args)
    elif name == "lines" and len(args) == 6:
        cmd_lines(args[0], *ints(args[1:5]), args[5])
    elif name == "rows" and len(args) == 6:
        cmd_lines(args[0], *ints(args[1:5]), args[5], indented=True)
    elif name == "blocks" and len(args) == 5:
        cmd_blocks(args[0], *ints(args[1:5]))
    elif name == "changed" and len(args) == 2:
        cmd_changed(*args)
    elif name == "match" and len(args) >= 2:
        cmd_match(args[0], args[1:])
    elif name == "diff" and len(args) == 3:
        cmd_diff(*args)
    elif name == "close-window" and len(args) == 2:
        cmd_close_window(args[0], int(args[1]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
