#!/usr/bin/env python3
"""Writes stand-in skeleton files (platform/skeleton/FORMAT.md) and their pictures.

Usage: make_skeleton.py DESCRIPTION.json OUT_DIR

DESCRIPTION is a list of skeletons, each:
  {"file": "menu/sheep_menu.json",        path under OUT_DIR
   "size": [120, 90],                     body size in units (default 100 x 100)
   "slots": ["slot1", "slot_0_1"],        tintable parts, drawn over the body in order
   "bones": ["scene", "skar"],            extra named bones, children of the root
   "animations": {"idle": 60, "tap": 30}, name: length in frames
   "events": {"tap": [[10, "paint"]]}}    per animation: [frame, name]

Each skeleton gets a grey body picture and a white part picture for its slots (white takes the
game's tint unchanged). Every animation bobs the root gently so that movement shows; the
extra bones stand spread along the body and sway with it.
"""
import json
import os
import struct
import sys
import zlib


def png(width, height, pixel):
    """PNG bytes of an RGBA image; pixel(x, y) gives a 4-tuple."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def rounded(w, h, colour):
    r = max(2, min(w, h) // 5)

    def pixel(x, y):
        cx = min(max(x, r), w - 1 - r)
        cy = min(max(y, r), h - 1 - r)
        inside = (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        return colour + (255,) if inside else (0, 0, 0, 0)

    return png(w, h, pixel)


def skeleton(desc, stem):
    w, h = desc.get("size", [100, 100])
    slots = desc.get("slots", [])
    extra = desc.get("bones", [])
    bones = [{"name": "root"}]
    for i, name in enumerate(extra):
        x = (i + 1) * w / (len(extra) + 1) - w / 2
        bones.append({"name": name, "parent": "root", "x": round(x, 3), "y": -h / 4})
    attachments = [{"name": "body", "picture": stem + "_body.png", "width": w, "height": h}]
    slot_list = [{"name": "body", "bone": "root", "attachment": "body"}]
    part_w, part_h = max(4, w // 2), max(4, h // 4)
    for i, name in enumerate(slots):
        attachments.append({"name": "part_" + name, "picture": stem + "_part.png",
                            "y": round(-h / 2 + part_h * (i + 0.5) * 0.9, 3),
                            "width": part_w, "height": part_h})
        slot_list.append({"name": name, "bone": "root", "attachment": "part_" + name})
    anims = []
    events = desc.get("events", {})
    for name, length in desc.get("animations", {}).items():
        length = max(1, int(length))
        keys = {"root": [{"frame": 0, "y": 0, "rotation": 0},
                         {"frame": length / 2, "y": -4, "rotation": 3},
                         {"frame": length, "y": 0, "rotation": 0}]}
        anim = {"name": name, "duration": length, "bones": keys}
        if name in events:
            anim["events"] = [{"frame": f, "name": n} for f, n in events[name]]
        anims.append(anim)
    return {"bones": bones, "attachments": attachments, "slots": slot_list,
            "animations": anims}, (w, h, part_w, part_h)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        descs = json.load(f)
    for desc in descs:
        path = os.path.join(argv[2], desc["file"])
        folder = os.path.dirname(path)
        stem = os.path.splitext(os.path.basename(path))[0]
        data, (w, h, pw, ph) = skeleton(desc, stem)
        os.makedirs(folder, exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1)
        with open(os.path.join(folder, stem + "_body.png"), "wb") as f:
            f.write(rounded(int(w), int(h), (150, 150, 160)))
        with open(os.path.join(folder, stem + "_part.png"), "wb") as f:
            f.write(rounded(int(pw), int(ph), (255, 255, 255)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
