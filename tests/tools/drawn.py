#!/usr/bin/env python3
"""Reads what tools/plot --describe says was drawn, and prints one part of it as
plain lines for a test to compare: numbers as %.10g, an empty value as "empty".

  drawn.py FILE title               the figure's title
  drawn.py FILE texts               "R,C: title | x label | y label" for each shown axes
  drawn.py FILE legend R C          "text<TAB>colour" for each entry of the legend in axes R,C
  drawn.py FILE legend-title R C    that legend's title
  drawn.py FILE artists R C         "label<TAB>colour" for each labelled line and collection
  drawn.py FILE line R C LABEL      "x y" for each point of the line labelled LABEL
  drawn.py FILE style R C LABEL     that line's "linestyle marker coordinates"
  drawn.py FILE marks R C           the x of each dashed line from bottom to top
  drawn.py FILE dots R C LABEL      "x y" for each dot in the colour of the line LABEL
  drawn.py FILE xticks R C          "place label" for each tick shown along x
  drawn.py FILE yticks R C          the same along y
  drawn.py FILE drawstyle R C LABEL that line's drawstyle (steps-post for steps)
  drawn.py FILE band R C NAME       "x low high" along the band labelled "_band: NAME"
  drawn.py FILE levels R C NAME     "from to y" of each level of a band of steps, from the left
  drawn.py FILE cells R C           a heatmap's values, a line for each row from the bottom
  drawn.py FILE cell-texts R C      "x y<TAB>text" for each text in the axes, its newlines as " | "
  drawn.py FILE colorbar            the label of the figure's colorbar
  drawn.py FILE all-ticks           "R,C x|y: labels" for every shown axis of every shown axes
"""

import json
import sys


def number(v):
    return "empty" if v is None else "%.10g" % v


def axes(about, row, column):
    found = [a for a in about["axes"] if a["row"] == int(row) and a["column"] == int(column)]
    if len(found) != 1:
        sys.exit(f"drawn.py: {len(found)} axes at {row},{column}")
    return found[0]


def line(ax, label):
    found = [item for item in ax["lines"] if item["label"] == label]
    if len(found) != 1:
        sys.exit(f"drawn.py: {len(found)} lines labelled {label!r}; labels: {[i['label'] for i in ax['lines']]}")
    return found[0]


def marks(ax):
    for c in ax["collections"]:
        if c["kind"] != "segments":
            continue
        for (x0, y0), (x1, y1) in c["segments"]:
            # Anything but a dashed line straight across the axes is shown as it is.
            if (x0, y0, y1) == (x1, 0, 1) and c["coordinates"] == "x data, y axes" and c["dashed"]:
                yield number(x0)
            else:
                yield f"segment {number(x0)},{number(y0)} to {number(x1)},{number(y1)} in {c['coordinates']}"


def band(ax, name):
    """The lowest and highest edge of a band at each x of its outline."""
    found = [c for c in ax["collections"] if c["label"] == f"_band: {name}" and c["kind"] == "polygons"]
    if len(found) != 1:
        sys.exit(f"drawn.py: {len(found)} bands named {name!r}")
    edges = {}
    for polygon in found[0]["polygons"]:
        for x, y in polygon:
            low, high = edges.get(x, (y, y))
            edges[x] = (min(low, y), max(high, y))
    return [f"{number(x)} {number(low)} {number(high)}" for x, (low, high) in sorted(edges.items())]


def levels(ax, name):
    """The flat stretches of a band's outline: a band of steps has two at each step, its low and its high."""
    found = [c for c in ax["collections"] if c["label"] == f"_band: {name}" and c["kind"] == "polygons"]
    flat = []
    for polygon in (found[0]["polygons"] if found else []):
        for (x0, y0), (x1, y1) in zip(polygon, polygon[1:]):
            if y0 == y1 and x0 != x1:
                flat.append((min(x0, x1), max(x0, x1), y0))
    return [f"{number(a)} {number(b)} {number(y)}" for a, b, y in sorted(flat)]


def query(about, what, *args):
    if what == "title":
        return [about["title"]]
    if what == "colorbar":
        return [a["ylabel"] for a in about["axes"] if a["row"] == -1]
    if what == "all-ticks":
        return [f"{a['row']},{a['column']} {axis}: " + " ".join(label for _, label in a[f"{axis}ticks"])
                for a in about["axes"] if a["shown"] for axis in ("x", "y")]
    if what == "texts":
        return [f"{a['row']},{a['column']}: {a['title']} | {a['xlabel']} | {a['ylabel']}"
                for a in about["axes"] if a["shown"]]
    ax = axes(about, *args[:2])
    if what == "legend":
        legend = ax["legend"] or {"entries": []}
        return [f"{e['text']}\t{e['colour']}" for e in legend["entries"]]
    if what == "legend-title":
        return [(ax["legend"] or {"title": ""})["title"]]
    if what == "artists":
        return [f"{i['label']}\t{i['colour']}" for i in ax["lines"] + ax["collections"]
                if not i["label"].startswith("_")]
    if what == "line":
        item = line(ax, args[2])
        return [f"{number(x)} {number(y)}" for x, y in zip(item["x"], item["y"])]
    if what == "style":
        item = line(ax, args[2])
        return [f"{item['linestyle']} {item['marker']} {item['coordinates']}"]
    if what == "marks":
        return list(marks(ax))
    if what == "dots":
        colour = line(ax, args[2])["colour"]
        return [f"{number(x)} {number(y)}" for c in ax["collections"]
                if c["kind"] == "points" and c["colour"] == colour for x, y in c["points"]]
    if what in ("xticks", "yticks"):
        return [f"{number(place)} {label}" for place, label in ax[what]]
    if what == "drawstyle":
        return [line(ax, args[2])["drawstyle"]]
    if what == "band":
        return band(ax, args[2])
    if what == "levels":
        return levels(ax, args[2])
    if what == "cells":
        return [" ".join(number(v) for v in row) for c in ax["collections"] if c["kind"] == "cells"
                for row in c["values"]]
    if what == "cell-texts":
        return [f"{number(t['x'])} {number(t['y'])}\t{t['text'].replace(chr(10), ' | ')}" for t in ax["texts"]]
    sys.exit(f"drawn.py: unknown query {what}")


def main(path, what, *args):
    with open(path, encoding="utf-8") as f:
        about = json.load(f)
    for text in query(about, what, *args):
        print(text)


if __name__ == "__main__":
    main(*sys.argv[1:])
