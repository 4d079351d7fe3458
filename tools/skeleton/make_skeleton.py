#!/usr/bin/env python3
"""Writes skeleton files (platform/skeleton/FORMAT.md) from skeleton descriptions.

Usage:
  make_skeleton.py DESCRIPTION.json OUT_DIR [--art ART_DIR]
  make_skeleton.py --pictures ART_DIR DESCRIPTION.json...

The first form writes every skeleton of DESCRIPTION under OUT_DIR. A skeleton whose picture
folder ART_DIR/<file without .json>/ holds a body.svg shows SVG pictures: its attachments
name <stem>/body.png and <stem>/<picture>.png beside the skeleton file, which the build
rasterises from those SVGs, and every SVG it names must exist; with --art, a skeleton without
a body.svg fails. Without --art (tools and tests that need no pictures) every skeleton gets a
grey stand-in body and a white stand-in part, written here.

The second form prints one line per SVG picture that the skeletons with a body.svg name:
"SVG<TAB>WIDTH<TAB>HEIGHT<TAB>DESCRIPTION", the SVG relative to ART_DIR and the pixel size
to rasterise it at, so that the build makes one command a picture.

The description format is in datafiles/skeletons/README.md.
"""
import json
import math
import os
import struct
import sys
import zlib


class DescriptionError(Exception):
    pass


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


def number(value, what):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise DescriptionError(f"{what} must be a number, not {json.dumps(value)}")
    return value


def positive_size(value, what):
    if (not isinstance(value, list) or len(value) != 2 or
            any(number(v, what) <= 0 for v in value)):
        raise DescriptionError(f"{what} must be two positive numbers, not {json.dumps(value)}")
    return value


def make_bones(desc, w, h):
    """The root, then the described bones with every parent before its children."""
    extra = desc.get("bones", [])
    if not isinstance(extra, list):
        raise DescriptionError('"bones" must be a list')
    spread = [b for b in extra if isinstance(b, str)]
    declared = {}
    order = []
    for b in extra:
        if isinstance(b, str):
            # A bare name stands spread along the body, a quarter up, as it always has.
            i = spread.index(b)
            bone = {"name": b, "parent": "root",
                    "x": round((i + 1) * w / (len(spread) + 1) - w / 2, 3), "y": -h / 4}
        elif isinstance(b, dict) and isinstance(b.get("name"), str):
            bone = {"name": b["name"], "parent": b.get("parent", "root")}
            for key in ("x", "y", "rotation", "scale_x", "scale_y"):
                if key in b:
                    bone[key] = number(b[key], f'bone "{b["name"]}" field "{key}"')
            unknown = set(b) - {"name", "parent", "x", "y", "rotation", "scale_x", "scale_y"}
            if unknown:
                raise DescriptionError(f'bone "{b["name"]}" has unknown fields {sorted(unknown)}')
        else:
            raise DescriptionError(f"a bone is a name or an object with a name: {json.dumps(b)}")
        if bone["name"] == "root" or bone["name"] in declared:
            raise DescriptionError(f'bone "{bone["name"]}" is declared twice')
        declared[bone["name"]] = bone
        order.append(bone["name"])
    placed = {"root"}
    bones = [{"name": "root"}]
    while len(placed) < len(declared) + 1:
        ready = [n for n in order if n not in placed and declared[n]["parent"] in placed]
        if not ready:
            stuck = [n for n in order if n not in placed]
            raise DescriptionError(f"bones {stuck} have an unknown parent or a parent cycle")
        for n in ready:
            bones.append(declared[n])
            placed.add(n)
    return bones, placed


def make_parts(desc, w, h, bones):
    """Placement of every slot and layer: (name, bone, x, y, w, h, rotation, picture)."""
    slots = desc.get("slots", [])
    layers = desc.get("layers", [])
    parts = desc.get("parts", {})
    if not isinstance(slots, list) or not isinstance(layers, list) or not isinstance(parts, dict):
        raise DescriptionError('"slots" and "layers" must be lists, "parts" an object')
    names = slots + layers
    if any(not isinstance(n, str) for n in names) or len(set(names)) != len(names):
        raise DescriptionError("slot and layer names must be distinct names")
    if "body" in names:
        raise DescriptionError('"body" is the body\'s slot; no slot or layer may take its name')
    stray = set(parts) - set(names)
    if stray:
        raise DescriptionError(f"parts {sorted(stray)} place no slot or layer")
    part_w, part_h = max(4, w // 2), max(4, h // 4)
    out = []
    for i, name in enumerate(names):
        p = parts.get(name, {})
        if not isinstance(p, dict):
            raise DescriptionError(f'part "{name}" must be an object')
        unknown = set(p) - {"x", "y", "w", "h", "bone", "rotation", "picture"}
        if unknown:
            raise DescriptionError(f'part "{name}" has unknown fields {sorted(unknown)}')
        bone = p.get("bone", "root")
        if bone not in bones:
            raise DescriptionError(f'part "{name}" hangs from the unknown bone "{bone}"')
        picture = p.get("picture", name)
        if not isinstance(picture, str) or not picture or "/" in picture or picture.startswith("."):
            raise DescriptionError(f'part "{name}" names a bad picture {json.dumps(picture)}')
        # Without a placement a part sits where the stand-ins always put it: stacked down
        # the body, half its width and a quarter of its height.
        pw = number(p.get("w", part_w), f'part "{name}" width')
        ph = number(p.get("h", part_h), f'part "{name}" height')
        if pw <= 0 or ph <= 0:
            raise DescriptionError(f'part "{name}" needs a positive size')
        out.append({"name": name, "bone": bone,
                    "x": number(p.get("x", 0), f'part "{name}" x'),
                    "y": number(p.get("y", round(-h / 2 + part_h * (i + 0.5) * 0.9, 3)),
                                f'part "{name}" y'),
                    "w": pw, "h": ph,
                    "rotation": number(p.get("rotation", 0), f'part "{name}" rotation'),
                    "picture": picture})
    return out


def bob(length):
    return {"root": [{"frame": 0, "y": 0, "rotation": 0},
                     {"frame": length / 2, "y": -4, "rotation": 3},
                     {"frame": length, "y": 0, "rotation": 0}]}


BONE_KEY_FIELDS = {"frame", "x", "y", "rotation", "scale_x", "scale_y", "step"}
SLOT_KEY_FIELDS = {"frame", "colour", "alpha", "attachment", "step"}


def check_keys(keys, duration, fields, what):
    if not isinstance(keys, list) or not keys:
        raise DescriptionError(f"{what} must be a list of keys")
    for k in keys:
        if not isinstance(k, dict) or not 0 <= number(k.get("frame"), f"{what} frame") <= duration:
            raise DescriptionError(f"{what} has a key outside 0 to {duration}: {json.dumps(k)}")
        if set(k) - fields:
            raise DescriptionError(f"{what} has a key with unknown fields: {json.dumps(k)}")


def make_animations(desc, bone_names, part_names):
    events = desc.get("events", {})
    if not isinstance(events, dict):
        raise DescriptionError('"events" must be an object')
    anims = []
    described = desc.get("animations", {})
    if not isinstance(described, dict):
        raise DescriptionError('"animations" must be an object')
    for name, spec in described.items():
        if isinstance(spec, dict):
            duration = spec.get("duration")
            if isinstance(duration, bool) or not isinstance(duration, int) or duration < 1:
                raise DescriptionError(f'animation "{name}" needs a whole "duration" of 1 or more')
            anim = {"name": name, "duration": duration}
            if set(spec) - {"duration", "bones", "slots", "events"}:
                raise DescriptionError(f'animation "{name}" has unknown fields '
                                       f'{sorted(set(spec) - {"duration", "bones", "slots", "events"})}')
            bone_keys = spec.get("bones", {})
            if not isinstance(bone_keys, dict) or not isinstance(spec.get("slots", {}), dict):
                raise DescriptionError(f'animation "{name}": "bones" and "slots" must be objects')
            for bone, keys in bone_keys.items():
                if bone not in bone_names:
                    raise DescriptionError(f'animation "{name}" keys the unknown bone "{bone}"')
                check_keys(keys, duration, BONE_KEY_FIELDS, f'animation "{name}" bone "{bone}"')
            if bone_keys:
                anim["bones"] = bone_keys
            slot_keys = {}
            for slot, keys in spec.get("slots", {}).items():
                if slot != "body" and slot not in part_names:
                    raise DescriptionError(f'animation "{name}" keys the unknown slot "{slot}"')
                check_keys(keys, duration, SLOT_KEY_FIELDS, f'animation "{name}" slot "{slot}"')
                slot_keys[slot] = [attachment_key(k, part_names, name) for k in keys]
            if slot_keys:
                anim["slots"] = slot_keys
            own_events = [[e["frame"], e["name"]] if isinstance(e, dict) else e
                          for e in spec.get("events", [])]
            anim_events = own_events + list(events.get(name, []))
        else:
            length = max(1, int(number(spec, f'animation "{name}" length')))
            anim = {"name": name, "duration": length, "bones": bob(length)}
            anim_events = list(events.get(name, []))
        if anim_events:
            anim["events"] = [{"frame": f, "name": n} for f, n in anim_events]
        anims.append(anim)
    return anims


def attachment_key(key, part_names, anim):
    """A slot key may show a part by its slot or layer name, or the body, or nothing."""
    if "attachment" not in key or key["attachment"] is None:
        return key
    shown = key["attachment"]
    if shown in part_names:
        return dict(key, attachment="part_" + shown)
    if shown == "body" or (shown.startswith("part_") and shown[5:] in part_names):
        return key
    raise DescriptionError(f'animation "{anim}" shows the unknown picture "{shown}"')


def skeleton_file(desc):
    """A description checked and laid out: (data, body size, parts)."""
    if not isinstance(desc, dict) or not isinstance(desc.get("file"), str):
        raise DescriptionError('every skeleton needs a "file"')
    path = desc["file"]
    if (not path.endswith(".json") or path.startswith("/") or
            any(part in ("", ".", "..") for part in path.split("/"))):
        raise DescriptionError(f'"file" must be a relative path to a .json file: "{path}"')
    known = {"file", "size", "bones", "slots", "layers", "parts", "animations", "events"}
    unknown = set(desc) - known
    if unknown:
        raise DescriptionError(f"unknown fields {sorted(unknown)}")
    w, h = positive_size(desc.get("size", [100, 100]), '"size"')
    bones, bone_names = make_bones(desc, w, h)
    parts = make_parts(desc, w, h, bone_names)
    part_names = {p["name"] for p in parts}
    anims = make_animations(desc, bone_names, part_names)
    return {"bones": bones, "animations": anims}, (w, h), parts


def pixels(units):
    return max(1, math.ceil(units))


def art_folder(art_dir, desc):
    """The skeleton's picture folder when it holds a body.svg, else None."""
    if not art_dir:
        return None
    folder = os.path.join(art_dir, os.path.splitext(desc["file"])[0])
    return folder if os.path.isfile(os.path.join(folder, "body.svg")) else None


def svg_pictures(desc, parts, size):
    """Each SVG picture the skeleton names, with the size it is drawn at (the largest use)."""
    pictures = {"body": size}
    for p in parts:
        w, h = pictures.get(p["picture"], (0, 0))
        if p["w"] * p["h"] > w * h:
            pictures[p["picture"]] = (p["w"], p["h"])
    return pictures


def write(desc, out_dir, art_dir):
    data, (w, h), parts = skeleton_file(desc)
    path = os.path.join(out_dir, desc["file"])
    folder = os.path.dirname(path)
    stem = os.path.splitext(os.path.basename(path))[0]
    art = art_folder(art_dir, desc)
    if art_dir and not art:
        # Every skeleton of the game is drawn; a lost picture folder must not ship grey blocks.
        raise DescriptionError(f"{os.path.splitext(desc['file'])[0]}/ lacks body.svg")
    if art:
        missing = [name + ".svg" for name in svg_pictures(desc, parts, (w, h))
                   if not os.path.isfile(os.path.join(art, name + ".svg"))]
        if missing:
            raise DescriptionError(f"{os.path.relpath(art, art_dir)}/ lacks {', '.join(missing)}")
        body_picture = stem + "/body.png"
        part_picture = {p["name"]: stem + "/" + p["picture"] + ".png" for p in parts}
    else:
        body_picture = stem + "_body.png"
        part_picture = {p["name"]: stem + "_part.png" for p in parts}
    attachments = [{"name": "body", "picture": body_picture, "width": w, "height": h}]
    slots = [{"name": "body", "bone": "root", "attachment": "body"}]
    for p in parts:
        attachment = {"name": "part_" + p["name"], "picture": part_picture[p["name"]],
                      "x": p["x"], "y": p["y"], "width": p["w"], "height": p["h"]}
        if p["rotation"]:
            attachment["rotation"] = p["rotation"]
        attachments.append(attachment)
        slots.append({"name": p["name"], "bone": p["bone"], "attachment": "part_" + p["name"]})
    data = {"bones": data["bones"], "attachments": attachments, "slots": slots,
            "animations": data["animations"]}
    os.makedirs(folder, exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
    if not art:
        with open(os.path.join(folder, stem + "_body.png"), "wb") as f:
            f.write(rounded(pixels(w), pixels(h), (150, 150, 160)))
        part_w, part_h = max(4, int(w) // 2), max(4, int(h) // 4)
        if parts:
            with open(os.path.join(folder, stem + "_part.png"), "wb") as f:
                f.write(rounded(part_w, part_h, (255, 255, 255)))


def load(path):
    with open(path, encoding="utf-8") as f:
        descs = json.load(f)
    if not isinstance(descs, list):
        raise DescriptionError("a description file is a list of skeletons")
    return descs


def list_pictures(art_dir, paths):
    for path in paths:
        try:
            descs = load(path)
        except (DescriptionError, OSError, json.JSONDecodeError):
            continue  # as below: the build's writer says what is wrong
        for desc in descs:
            try:
                _, size, parts = skeleton_file(desc)
            except DescriptionError:
                continue  # the writer reports it, with its file, when the build runs
            art = art_folder(art_dir, desc)
            if not art:
                continue
            rel = os.path.relpath(art, art_dir)
            for name, (w, h) in svg_pictures(desc, parts, size).items():
                if os.path.isfile(os.path.join(art, name + ".svg")):
                    print(f"{rel}/{name}.svg\t{pixels(w)}\t{pixels(h)}\t{path}")


def main(argv):
    args = argv[1:]
    try:
        if len(args) >= 2 and args[0] == "--pictures":
            list_pictures(args[1], args[2:])
            return 0
        art_dir = None
        if len(args) == 4 and args[2] == "--art":
            art_dir = args[3]
            args = args[:2]
        if len(args) != 2:
            print(__doc__, file=sys.stderr)
            return 2
        for desc in load(args[0]):
            try:
                write(desc, args[1], art_dir)
            except DescriptionError as e:
                where = desc.get("file", "?") if isinstance(desc, dict) else "?"
                raise DescriptionError(f"{where}: {e}") from None
    except (DescriptionError, OSError, json.JSONDecodeError) as e:
        print(f"make_skeleton: {args[0] if args else ''}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
