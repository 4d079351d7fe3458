#!/usr/bin/env python3
"""Keeps the layer rule: every include points down.

    check_layers.py [ROOT]

The layers are the folders of TC_FOLDERS in ROOT/CMakeLists.txt, lowest first; a file may
include headers of its own layer and of the layers before it. The build-time programs of
tools/ are never linked into the game, so they may read any layer's headers. A short's folder holds only that
short: a file of shorts/short_N/ (or of its tests) includes no other short's header, and the
shared bases in shorts/common/ include none at all. A kind of another part of the game is
linked as a symbol, so game code never looks a kind up by its name string.
Prints one line per fault and exits 1 when there is any.
"""
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SHORT_DIR = re.compile(r'^(?:tests/)?shorts/(short_\d+|common)/')
KIND_BY_NAME = re.compile(r'\bfind_kind\s*\(')
SOURCES = ('.h', '.hpp', '.cpp', '.cc')
# Build-time generators: they read the game's sources and data and are linked by nothing.
OUTSIDE_THE_STACK = ('tools',)


def layer_order(root):
    with open(os.path.join(root, 'CMakeLists.txt'), encoding='utf-8') as f:
        text = f.read()
    m = re.search(r'set\(TC_FOLDERS\s+([^)]*)\)', text)
    if not m:
        sys.exit('check_layers: no TC_FOLDERS list in CMakeLists.txt')
    return m.group(1).split()


def layer_of(path, folders):
    """Index of the longest folder of the list that holds `path`, or None."""
    best = None
    for i, folder in enumerate(folders):
        if path == folder or path.startswith(folder + '/'):
            if best is None or len(folder) > len(folders[best]):
                best = i
    return best


def source_files(root):
    try:
        out = subprocess.run(['git', 'ls-files', '--cached', '--others', '--exclude-standard'],
                             cwd=root, capture_output=True, text=True, check=True).stdout
        files = out.split()
    except (OSError, subprocess.CalledProcessError):
        files = []
        for d, dirs, names in os.walk(root):
            dirs[:] = [x for x in dirs if not x.startswith(('.', 'build'))]
            files += [os.path.relpath(os.path.join(d, n), root) for n in names]
    return sorted(f for f in files if f.endswith(SOURCES))


def check(root):
    folders = layer_order(root)
    tops = {f.split('/')[0] for f in folders}
    faults = []
    for path in source_files(root):
        own = layer_of(path, folders)
        if own is None:
            continue
        own_short = SHORT_DIR.match(path)
        try:
            with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
                lines = f.readlines()
        except OSError:
            continue
        for number, line in enumerate(lines, 1):
            where = f'{path}:{number}'
            if (KIND_BY_NAME.search(line) and not path.startswith(('platform/', 'tests/'))
                    and not line.lstrip().startswith('//')):
                faults.append(f'{where}: looks a kind up by its name; link it as a symbol')
            m = INCLUDE.match(line)
            if not m:
                continue
            header = m.group(1)
            if header.split('/')[0] not in tops:
                continue  # a library's header, or one beside the file
            theirs = layer_of(header, folders)
            if theirs is not None and theirs > own and folders[own] not in OUTSIDE_THE_STACK:
                faults.append(f'{where}: {folders[own]} includes "{header}" of the higher '
                              f'layer {folders[theirs]}')
            their_short = SHORT_DIR.match(header)
            if own_short and their_short:
                mine, other = own_short.group(1), their_short.group(1)
                if other != 'common' and other != mine:
                    who = 'a shared base' if mine == 'common' else mine
                    faults.append(f'{where}: {who} includes "{header}" of {other}; shared '
                                  f'parts belong in shorts/common/')
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    faults = check(os.path.abspath(root))
    for fault in faults:
        print(fault)
    if faults:
        print(f'check_layers: {len(faults)} fault(s) against the layer rule', file=sys.stderr)
        return 1
    print('check_layers: every include points down')
    return 0


if __name__ == '__main__':
    sys.exit(main())
