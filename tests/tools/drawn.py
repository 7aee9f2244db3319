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


def query(about, what, *args):
    if what == "title":
        return [about["title"]]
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
    if what == "xticks":
        return [f"{number(place)} {label}" for place, label in ax["xticks"]]
    sys.exit(f"drawn.py: unknown query {what}")


def main(path, what, *args):
    with open(path, encoding="utf-8") as f:
        about = json.load(f)
    for text in query(about, what, *args):
        print(text)


if __name__ == "__main__":
    main(*sys.argv[1:])
