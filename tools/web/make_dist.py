#!/usr/bin/env python3
"""Assembles dist/, the folder any static web server can serve: the page, the game
(keystrike.js, .wasm, .data, and keystrike-late.wasm, the code it runs after its
first picture), the packs of its sounds that the game fetches after its
first picture, the manifest with icons drawn from the game's art, and a service worker
that knows this version's files, and the licences of what it carries (the game's own,
the copyright file that names what it ships from others, such as the DejaVu font
subset, and the texts that file points to). The game's files and sound packs carry the
hash of their content in their names (keystrike.<hash>.wasm), so that a server may let
browsers keep them for ever and a rebuild of the same source gives the same names; the
page, its script, the manifest, the icons and the licences keep their names and are
revalidated. Every file that compression shrinks by at least 5 % also gets pre-compressed
copies (.gz, and .br where Python has brotli) for servers that serve them. Prints the
download size, raw and gzipped."""
import argparse
import base64
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

THEME = '#0b1026'
GAME_FILES = ['keystrike.js', 'keystrike.wasm', 'keystrike.data']  # preloaded by the page
# The game's code that its first frame does not run, fetched once that frame shows.
LATE_CODE = 'keystrike-late.wasm'
# The sound packs and the folders of the build's GameSounds/ they hold, as
# src/app/browser_runner.cpp fetches them. The format is src/audio/sound_pack.hpp's.
SOUND_PACKS = [('keystrike-effects.data', 'Sounds'), ('keystrike-music.data', 'Music')]
# The licence files dist/ carries beside the game; the page never fetches them.
LICENCE_FILES = ['LICENSE.txt', 'COPYRIGHT.txt', 'Apache-2.0.txt']
# Pictures of the game for an install prompt (the manifest's screenshots): fetched only by
# the browser's install dialog, neither by the game nor by its service worker.
SCREENSHOTS = ['screenshot-narrow.png', 'screenshot-wide.png']
NOT_THE_GAME = LICENCE_FILES + SCREENSHOTS
ICONS = [('icon-192.png', 192, 0.78), ('icon-512.png', 512, 0.78), ('icon-maskable-512.png', 512, 0.56)]


def icon_svg(picture, share):
    """The player's ship on the game's night sky, `share` of the side wide. The ship's SVG is
    nested as vector art (not as an image, which would be rasterised at its own small size
    and then enlarged), so every icon size is drawn sharp."""
    art = re.sub(r'^\s*<\?xml[^>]*\?>', '', open(picture, encoding='utf-8').read())
    side = 100 * share
    at = (100 - side) / 2
    root = re.match(r'\s*<svg\b([^>]*)>', art)
    attrs = re.sub(r'\s(x|y|width|height)="[^"]*"', '', root.group(1))
    art = f'<svg x="{at}" y="{at}" width="{side}" height="{side}"{attrs}>' + art[root.end():]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">'
            f'<rect width="100" height="100" fill="{THEME}"/>' + art + '</svg>')


def content_name(folder, name):
    """Renames `name` in `folder` to carry the hash of its content: a.b -> a.<hash>.b."""
    data = open(os.path.join(folder, name), 'rb').read()
    stem, ext = os.path.splitext(name)
    hashed = f'{stem}.{hashlib.sha256(data).hexdigest()[:12]}{ext}'
    os.rename(os.path.join(folder, name), os.path.join(folder, hashed))
    return hashed


def steady_package_id(folder, script, data_name):
    """Emscripten's file packager writes a random package_uuid into the game's script, so two
    builds of one source would differ; the hash of the data file serves the same purpose."""
    path = os.path.join(folder, script)
    text = open(path, encoding='utf-8').read()
    digest = hashlib.sha256(open(os.path.join(folder, data_name), 'rb').read()).hexdigest()
    uuid = f'{digest[0:8]}-{digest[8:12]}-{digest[12:16]}-{digest[16:20]}-{digest[20:32]}'
    text, count = re.subn(r'"package_uuid":\s*"[^"]*"', f'"package_uuid":"{uuid}"', text)
    if count != 1:
        sys.exit(f'make_dist: {script} has {count} package ids, expected one')
    open(path, 'w', encoding='utf-8').write(text)


def write_sound_pack(out, sounds, folder):
    """A header of lines "<size> GameSounds/<folder>/<file>", an empty line, the bytes."""
    names = sorted(n for n in os.listdir(os.path.join(sounds, folder)) if not n.startswith('.'))
    blobs = [open(os.path.join(sounds, folder, n), 'rb').read() for n in names]
    header = ''.join(f'{len(b)} GameSounds/{folder}/{n}\n' for n, b in zip(names, blobs)) + '\n'
    with open(out, 'wb') as f:
        f.write(header.encode('utf-8'))
        for b in blobs:
            f.write(b)


def fill(template, marker, value):
    """Replaces /*MARKER*/ ... /*END*/ in `template` with `value`."""
    start = template.index(f'/*{marker}*/')
    end = template.index('/*END*/', start) + len('/*END*/')
    return template[:start] + value + template[end:]


def compress(path):
    data = open(path, 'rb').read()
    with open(path + '.gz', 'wb') as out:
        with gzip.GzipFile(filename='', mode='wb', fileobj=out, compresslevel=9, mtime=0) as z:
            z.write(data)
    try:
        import brotli
        with open(path + '.br', 'wb') as out:
            out.write(brotli.compress(data, quality=11))
    except ImportError:
        pass
    for suffix in ('.gz', '.br'):
        if os.path.exists(path + suffix) and os.path.getsize(path + suffix) > 0.95 * len(data):
            os.remove(path + suffix)  # not worth it: the server sends the file as it is


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--page', required=True, help='folder of index.html, keystrike-page.js, sw.js, the manifest')
    ap.add_argument('--game', required=True, help='path of the linked game without extension')
    ap.add_argument('--pictures', required=True, help="folder of the game's SVG pictures")
    ap.add_argument('--sounds', required=True, help="the build's GameSounds folder")
    ap.add_argument('--licence', required=True, help="the project's LICENSE")
    ap.add_argument('--copyright', required=True, help='the copyright file (packaging/copyright)')
    ap.add_argument('--common-licences', default='/usr/share/common-licenses',
                    help='where the licence texts the copyright file points to are')
    ap.add_argument('--out', required=True)
    a = ap.parse_args()

    tmp = a.out + '.tmp'
    shutil.rmtree(tmp, ignore_errors=True)
    os.makedirs(tmp)
    game_dir = os.path.dirname(a.game)
    for name in GAME_FILES + [LATE_CODE]:
        shutil.copyfile(os.path.join(game_dir, name), os.path.join(tmp, name))
    for name, folder in SOUND_PACKS:
        write_sound_pack(os.path.join(tmp, name), a.sounds, folder)
    shutil.copyfile(os.path.join(a.page, 'index.html'), os.path.join(tmp, 'index.html'))
    shutil.copyfile(os.path.join(a.page, 'manifest.webmanifest'), os.path.join(tmp, 'manifest.webmanifest'))
    for name, size, share in ICONS:
        svg = icon_svg(os.path.join(a.pictures, 'player_ship_0.svg'), share)
        subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), '-o', os.path.join(tmp, name)],
                       input=svg.encode(), check=True)

    for name in SCREENSHOTS:
        shutil.copyfile(os.path.join(a.page, name), os.path.join(tmp, name))
    for name, source in zip(LICENCE_FILES, [a.licence, a.copyright,
                                            os.path.join(a.common_licences, 'Apache-2.0')]):
        shutil.copyfile(source, os.path.join(tmp, name))
    steady_package_id(tmp, 'keystrike.js', 'keystrike.data')
    names = {n: content_name(tmp, n) for n in GAME_FILES + [LATE_CODE] + [p for p, _ in SOUND_PACKS]}
    html = open(os.path.join(tmp, 'index.html'), encoding='utf-8').read()
    for plain, hashed in names.items():
        html, count = re.subn(f'href="{re.escape(plain)}"', f'href="{hashed}"', html)
        if plain in GAME_FILES and count != 1:
            sys.exit(f'make_dist: index.html preloads {plain} {count} times, expected once')
    open(os.path.join(tmp, 'index.html'), 'w', encoding='utf-8').write(html)

    page = open(os.path.join(a.page, 'keystrike-page.js')).read()
    sw = open(os.path.join(a.page, 'sw.js')).read()
    digest = hashlib.sha256(page.encode() + sw.encode())
    for name in sorted(os.listdir(tmp)):
        digest.update(name.encode() + open(os.path.join(tmp, name), 'rb').read())
    version = digest.hexdigest()[:12]
    sizes = {n: os.path.getsize(os.path.join(tmp, names[n])) for n in ('keystrike.wasm', 'keystrike.data')}
    page = fill(page, 'BUILD', json.dumps({'version': version, 'sizes': sizes, 'files': names}))
    open(os.path.join(tmp, 'keystrike-page.js'), 'w').write(page)
    files = ['./'] + sorted(n for n in os.listdir(tmp) if n not in NOT_THE_GAME) + ['sw.js']
    sw = fill(sw, 'VERSION', json.dumps(version))
    sw = fill(sw, 'FILES', json.dumps([f for f in files if f != 'sw.js']))
    open(os.path.join(tmp, 'sw.js'), 'w').write(sw)

    raw = gz = 0
    for name in sorted(os.listdir(tmp)):
        path = os.path.join(tmp, name)
        if not name.endswith('.png') and name not in LICENCE_FILES:
            compress(path)
        if name == 'sw.js' or name in NOT_THE_GAME:
            continue  # fetched by the browser on its own, not part of the game's download
        size = os.path.getsize(path)
        raw += size
        gz += os.path.getsize(path + '.gz') if os.path.exists(path + '.gz') else size

    shutil.rmtree(a.out, ignore_errors=True)
    os.rename(tmp, a.out)
    print(f'dist/ version {version}: download {raw / 1e6:.2f} MB raw, {gz / 1e6:.2f} MB gzipped')


if __name__ == '__main__':
    sys.exit(main())
