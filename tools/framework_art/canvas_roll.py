#!/usr/bin/env python3
"""Makes sure the canvas's "scene" bone rolls: the snapshot of the scene hangs from that bone,
so "open" lowers it over the scene square (640 units) and "close" raises it again. Keys the
skeleton description already gives (framework_skeletons.json eases the roll) are kept; an
animation without keys for the bone gets a straight roll.

Usage: canvas_roll.py CANVAS.json
"""
import json
import sys

SQUARE = 640


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        data = json.load(f)
    if not any(bone["name"] == "scene" for bone in data["bones"]):
        data["bones"].append({"name": "scene", "parent": "root"})
    heights = {"open": (0, SQUARE), "opens": (SQUARE, SQUARE),
               "close": (SQUARE, 0), "closes": (0, 0)}
    for anim in data["animations"]:
        bones = anim.setdefault("bones", {})
        if "scene" in bones:
            continue
        start, end = heights.get(anim["name"], (0, 0))
        bones["scene"] = [{"frame": 0, "y": start}, {"frame": anim["duration"], "y": end}]
    with open(argv[1], "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
