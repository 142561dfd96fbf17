#!/usr/bin/env python3
"""Writes src/web/first_frame_functions.txt, the functions the browser build keeps in the
code it loads before its first frame (tools/web/split_code.py splits by it). Run it after
a change to what the game does up to its first frame (its start, the start-up screen,
the page's events while the rest of the code is on its way), with ./web built:

    ./web && tools/web/first_frame_functions.py

It serves a copy of build/web/dist/ whose code is the whole program built to record which
functions run (keystrike-profiling.wasm, made beside keystrike.wasm), in headless
Chromium. The page is told that the rest of the code never comes, so the game stands at
its first frame as it does while that file downloads. Each visit (portrait, landscape,
desktop; English and Russian; a first visit, then one with saves and the run report the
browser test asks for) then gets a touch, a
click, a key, a wheel turn, a resize, a change of focus and of visibility and the game's
own timer while it waits, and the functions that ran are read out of the page. The list
is their union, by name (without the linker's numbers for local functions)."""
import argparse
import asyncio
import base64
import json
import os
import re
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')
sys.path.insert(0, os.path.join(ROOT, 'tests', 'web'))
import page_driver as pd  # noqa: E402
import split_code  # noqa: E402

HEADER = ('# The functions the browser build runs up to its first frame and while it waits there\n'
          '# for the rest of its code, one name per line: written by\n'
          '# tools/web/first_frame_functions.py, read by tools/web/split_code.py.\n')

# Reads the profile the recording build keeps (one mark per function that ran) out of
# the page, base64-encoded.
READ_PROFILE = '''(function() {
    var write = Module.asm.__write_profile, size = write(0, 0), at = Module._malloc(size);
    write(at, size);
    var bytes = Module.HEAPU8.subarray(at, at + size), text = '';
    for (var i = 0; i < size; ++i) text += String.fromCharCode(bytes[i]);
    Module._free(at);
    return btoa(text);
})()'''


def recording_dist(build, out):
    """A copy of build/dist/ that runs the recording build and never loads the late code."""
    shutil.copytree(os.path.join(build, 'dist'), out)
    page_path = os.path.join(out, 'keystrike-page.js')
    page = open(page_path, encoding='utf-8').read()
    m = re.search(r'var BUILD = (\{.*\});\n', page)
    if not m:
        sys.exit('first_frame_functions: no build description in keystrike-page.js')
    described = json.loads(m.group(1))
    described['files'].pop('keystrike-late.wasm', None)
    described['holdLateCode'] = True
    page = page[:m.start(1)] + json.dumps(described) + page[m.end(1):]
    open(page_path, 'w', encoding='utf-8').write(page)
    served_wasm = os.path.join(out, described['files']['keystrike.wasm'])
    shutil.copyfile(os.path.join(build, 'keystrike-profiling.wasm'), served_wasm)
    for path in (page_path, served_wasm):
        for suffix in ('.br', '.gz'):
            if os.path.exists(path + suffix):
                os.remove(path + suffix)


async def stir(b, metrics):
    """What a player may do while the rest of the code downloads, and the game's own wake-up."""
    w, h = metrics['width'], metrics['height']
    await b.tap(w / 2, h / 2)
    await b.click(w / 3, h / 3)
    await b.send('Input.dispatchMouseEvent', {'type': 'mouseWheel', 'x': w / 2, 'y': h / 2,
                                              'deltaX': 0, 'deltaY': 120})
    await b.press_key('a', 'KeyA', 65)
    await b.send('Emulation.setDeviceMetricsOverride', dict(metrics, width=h, height=w))
    await b.frames(2)
    await b.send('Emulation.setDeviceMetricsOverride', metrics)
    await b.evaluate("window.dispatchEvent(new Event('blur')); window.dispatchEvent(new Event('focus'));"
                     "document.dispatchEvent(new Event('visibilitychange')); true")
    await asyncio.sleep(1.5)  # past the waiting game's own timer
    await b.frames(2)


async def record(url, metrics, languages, visits, scratch, tag):
    """The profiles of loads of the page with the addresses' endings `visits`, in one browser
    (so later visits have saves)."""
    b = pd.Browser()
    await b.start()
    profiles = []
    try:
        if metrics.get('mobile'):
            await pd.phone(b, metrics)  # with touch
        else:
            await b.send('Emulation.setDeviceMetricsOverride', metrics)
        await b.prefer_languages(languages)
        for visit, ending in enumerate(visits):
            await pd.open_page(b, url + ending, whole_code=False)
            await stir(b, metrics)
            path = os.path.join(scratch, f'{tag}-{visit}.profile')
            with open(path, 'wb') as f:
                f.write(base64.b64decode(await b.evaluate(READ_PROFILE)))
            profiles.append(path)
    finally:
        await b.close()
    return profiles


def functions_run(wasm_split, whole, profile, scratch):
    first, late = os.path.join(scratch, 'first.wasm'), os.path.join(scratch, 'late.wasm')
    split_code.split(wasm_split, whole, f'--profile={profile}', first, late, extra=['--symbolmap'], quiet=True)
    return set(split_code.symbols(first + '.symbols'))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--build', default=os.path.join(ROOT, 'build', 'web'), help='the browser build folder')
    ap.add_argument('--out', default=os.path.join(ROOT, 'src', 'web', 'first_frame_functions.txt'))
    ap.add_argument('--wasm-split', default='wasm-split')
    a = ap.parse_args()

    scratch = tempfile.mkdtemp(prefix='keystrike-first-frame-')
    try:
        dist = os.path.join(scratch, 'dist')
        recording_dist(a.build, dist)
        server = pd.Server(dist)
        try:
            profiles = []
            for tag, metrics, languages in [('phone', pd.PHONE, 'en-US,en'), ('landscape', pd.LANDSCAPE, 'ru-RU,ru'),
                                            ('desktop', pd.DESKTOP, 'en-US,en')]:
                # A player's visit, then one with saves and the run report the browser
                # test asks for.
                profiles += asyncio.run(record(server.url, metrics, languages, ['', pd.REPORT_ARGS],
                                               scratch, tag))
        finally:
            server.stop()
        whole = os.path.join(a.build, 'keystrike.wasm.orig')
        defined = set(split_code.defined_functions(a.wasm_split, whole, scratch))
        ran = set()
        for profile in profiles:
            ran |= functions_run(a.wasm_split, whole, profile, scratch) & defined
        names = sorted({split_code.base_name(n) for n in ran})
        with open(a.out, 'w', encoding='utf-8') as f:
            f.write(HEADER + ''.join(n + '\n' for n in names))
        print(f'first_frame_functions: {len(names)} names of {len(ran)} functions '
              f'(of {len(defined)}) from {len(profiles)} visits, in {os.path.relpath(a.out)}')
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
