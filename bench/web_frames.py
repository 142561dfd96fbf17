#!/usr/bin/python3
"""What a battle frame costs the browser: the browser build (dist/) in headless Chromium
without a GPU (ANGLE on SwiftShader, as the browser test runs it), a level-2 battle played
by the built-in player, at three viewports: a phone in portrait (412x915, pixel ratio 2.6),
the same phone in landscape (915x412, 2.6) and a desktop (1920x1080, 1).

For each it tells the frames per second the page drew (counted with requestAnimationFrame,
which Chromium paces by the frames it can show), the CPU of Chromium's GPU process (the one
started with --type=gpu-process: it runs WebGL and composites, on the CPU here) per frame
and as a share of a core, the CPU of all the browser's processes per frame, and the WebGL
draw calls the page makes per frame (drawArrays and drawElements, counted in the page).

Usage: bench/web_frames.py [DIST_FOLDER] [--seconds N] [--runs N]
(DIST_FOLDER defaults to build/web/dist; build it with ./web). With --runs, the medians.
"""
import argparse
import asyncio
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'web'))
from page_driver import LANDSCAPE, PHONE, Browser, Server, open_page, phone, tree_cpu_seconds, wait_scene  # noqa: E402

DESKTOP_HD = {'width': 1920, 'height': 1080, 'deviceScaleFactor': 1, 'mobile': False}
VIEWPORTS = [('412x915 x 2.6', PHONE), ('915x412 x 2.6', LANDSCAPE), ('1920x1080 x 1', DESKTOP_HD)]
BATTLE = '?arg=--autoplay&arg=--level&arg=2'

# Counts the WebGL draw calls of the page (installed before the page's own scripts).
COUNT_DRAWS = '''(function() {
  window.benchDraws = 0;
  [window.WebGLRenderingContext, window.WebGL2RenderingContext].forEach(function(gl) {
    if (!gl) return;
    ['drawArrays', 'drawElements'].forEach(function(name) {
      var real = gl.prototype[name];
      gl.prototype[name] = function() { window.benchDraws++; return real.apply(this, arguments); };
    });
  });
})()'''

# Counts the page's animation frames from now on.
COUNT_FRAMES = '''(function() {
  window.benchFrames = 0;
  window.benchDraws = 0;
  function tick() { window.benchFrames++; requestAnimationFrame(tick); }
  requestAnimationFrame(tick);
  return true;
})()'''


def descendants(root):
    children = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open(f'/proc/{entry}/stat') as f:
                    parent = int(f.read().rsplit(')', 1)[1].split()[1])
            except OSError:
                continue
            children.setdefault(parent, []).append(int(entry))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def gpu_process(root):
    for pid in descendants(root):
        try:
            with open(f'/proc/{pid}/cmdline', 'rb') as f:
                if b'--type=gpu-process' in f.read():
                    return pid
        except OSError:
            continue
    raise RuntimeError('no GPU process under the browser')


def own_cpu_seconds(pid):
    with open(f'/proc/{pid}/stat') as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


async def measure(url, metrics, seconds):
    b = Browser()
    try:
        await b.start()
        await phone(b, metrics)
        await b.run_before_page(COUNT_DRAWS)
        await open_page(b, url + BATTLE)
        await wait_scene(b, 'MainScene', 60)
        await asyncio.sleep(3)  # the battle's first ships are on their way
        await b.evaluate(COUNT_FRAMES)
        gpu = gpu_process(b.proc.pid)
        gpu0, all0, t0 = own_cpu_seconds(gpu), tree_cpu_seconds(b.proc.pid), time.monotonic()
        await asyncio.sleep(seconds)
        frames = await b.evaluate('window.benchFrames')
        draws = await b.evaluate('window.benchDraws')
        gpu1, all1, t1 = own_cpu_seconds(gpu), tree_cpu_seconds(b.proc.pid), time.monotonic()
        scene = (await b.evaluate('Module.UTF8ToString(Module._keystrike_describe_screen())'))
        still_battle = '"MainScene"' in scene
    finally:
        await b.close()
    frames = max(frames, 1)
    return {'fps': frames / (t1 - t0), 'gpu_ms': 1000 * (gpu1 - gpu0) / frames,
            'gpu_share': (gpu1 - gpu0) / (t1 - t0), 'all_ms': 1000 * (all1 - all0) / frames,
            'draws': draws / frames, 'battle': still_battle}


async def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('dist', nargs='?', default=os.path.join(HERE, '..', 'build', 'web', 'dist'))
    parser.add_argument('--seconds', type=float, default=10)
    parser.add_argument('--runs', type=int, default=1)
    args = parser.parse_args()
    server = Server(args.dist)
    try:
        print(f'{"viewport":<15} {"frames/s":>9} {"GPU ms/frame":>13} {"GPU % core":>11} {"all ms/frame":>13} {"draws/frame":>12}')
        for name, metrics in VIEWPORTS:
            runs = [await measure(server.url, metrics, args.seconds) for _ in range(args.runs)]
            if not all(r['battle'] for r in runs):
                print(f'{name}: the battle ended while measured; use fewer --seconds', file=sys.stderr)
            m = {k: statistics.median(r[k] for r in runs) for k in ('fps', 'gpu_ms', 'gpu_share', 'all_ms', 'draws')}
            print(f'{name:<15} {m["fps"]:>9.1f} {m["gpu_ms"]:>13.1f} {100 * m["gpu_share"]:>10.1f}% '
                  f'{m["all_ms"]:>13.1f} {m["draws"]:>12.1f}', flush=True)
    finally:
        server.stop()


if __name__ == '__main__':
    asyncio.run(main())
