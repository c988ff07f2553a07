#!/usr/bin/env python3
"""Packs the icon font for the web build with only the icons the game can ask for: every name
of the font's table (its stylesheet) that the game's sources or content spell out in quotes.
Names reach the icon font from literals in the code and values in the content, never built
up from pieces, so that set holds every icon drawn; a stray word that happens to name an icon
only keeps one glyph more. Writes the cut font and a stylesheet of the kept names beside it, in
the stylesheet's own format, so a name the page lacks is unknown rather than blank.

  pack_icons.py PYFTSUBSET FONT STYLESHEET OUT_FONT OUT_STYLESHEET SOURCE_DIR...
"""
import os
import re
import subprocess
import sys

ENTRY = re.compile(r'^\s*"([a-z0-9_]+)"\s*:\s*([0-9a-fA-F]{4,5})\s*,?\s*$')
QUOTED = re.compile(r'"([a-z0-9_]+)"')
SPELLED = ('.cpp', '.h', '.json')


def table(stylesheet):
    names = {}
    with open(stylesheet, encoding='utf-8') as f:
        for line in f:
            m = ENTRY.match(line)
            if m:
                names.setdefault(m.group(1), int(m.group(2), 16))
    return names


def spelled(dirs):
    words = set()
    for top in dirs:
        for root, _, files in os.walk(top):
            for name in files:
                if name.endswith(SPELLED):
                    with open(os.path.join(root, name), encoding='utf-8', errors='replace') as f:
                        words.update(QUOTED.findall(f.read()))
    return words


def main(argv):
    if len(argv) < 7:
        sys.exit('usage: ' + __doc__.strip().splitlines()[-1].strip())
    pyftsubset, font, stylesheet, out_font, out_stylesheet = argv[1:6]
    names = table(stylesheet)
    # The built-in table of the code's own names is among the sources read.
    words = spelled(argv[6:])
    kept = {n: c for n, c in names.items() if n in words}
    if not kept:
        sys.exit(f'pack_icons: no icon of {stylesheet} is named in {" ".join(argv[6:])}')
    os.makedirs(os.path.dirname(out_font), exist_ok=True)
    os.makedirs(os.path.dirname(out_stylesheet), exist_ok=True)
    unicodes = ','.join(f'U+{c:04X}' for c in sorted(set(kept.values())))
    # The game draws by code point, never by ligature: no layout features are kept.
    subprocess.run([pyftsubset, font, '--unicodes=' + unicodes, '--layout-features=',
                    '--notdef-outline', '--output-file=' + out_font], check=True)
    with open(out_stylesheet, 'w', encoding='utf-8') as f:
        f.write('$material-icons-codepoints: () !default;\n')
        f.write('$material-icons-codepoints: map-merge((\n')
        for n in sorted(kept):
            f.write(f'\t"{n}": {kept[n]:x},\n')
        f.write('), $material-icons-codepoints);\n')
    print(f'pack_icons: {len(kept)} of {len(names)} icons kept')


if __name__ == '__main__':
    main(sys.argv)
