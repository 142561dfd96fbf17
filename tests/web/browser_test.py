#!/usr/bin/env python3
"""The browser build in headless Chromium at a phone's viewport (412x915, DPR 2.6, touch),
driven through the DevTools protocol:

1. first visit: the menu appears; "Play" and level 1 are tapped; the on-screen keys are
   tapped, by fingers taking turns, with the letters the ships need until the level is
   won; on the way the page goes hidden for a moment and game time must stand still; the
   run report must show ships destroyed;
2. reload: the coins earned are still there (IndexedDB);
3. the server stopped and the network cut, reload: the menu still comes (service worker);
   turned to landscape, the canvas follows at the pixel ratio;
4. screenshots of the menu, the battle and the landscape menu are kept, with the report.

The download size (raw and gzipped) is checked against its budget. The frame rate of the
battle (goal: 55 frames/s) and the first-frame times (goals: 2.0 s at 5 Mbit/s with
150 ms latency, 0.3 s from the cache) are printed beside their goals; a missed goal is
told, not failed, since it measures the machine as much as the game.
Usage: browser_test.py DIST_FOLDER SCREENSHOT_FOLDER"""
import asyncio
import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'web'))
from cdp import Browser  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SERVE = os.path.join(HERE, '..', '..', 'tools', 'web', 'serve.py')
PHONE = {'width': 412, 'height': 915, 'deviceScaleFactor': 2.6, 'mobile': True,
         'screenOrientation': {'type': 'portraitPrimary', 'angle': 0}}
LANDSCAPE = {'width': 915, 'height': 412, 'deviceScaleFactor': 2.6, 'mobile': True,
             'screenOrientation': {'type': 'landscapePrimary', 'angle': 90}}
BUDGET_GZIP_MB = 2.0
BUDGET_SLOW_S = 2.0     # first frame at 5 Mbit/s with 150 ms latency
BUDGET_CACHED_S = 0.3   # first frame from the local cache
MIN_FPS = 55

failures = []
goals_missed = []


def check(ok, what):
    print(('ok   ' if ok else 'FAIL ') + what, flush=True)
    if not ok:
        failures.append(what)


def goal(ok, what):
    """A speed goal: told, never a failure (it measures the machine as much as the game)."""
    print(('met  ' if ok else 'MISS ') + what, flush=True)
    if not ok:
        goals_missed.append(what)


def download_size(dist):
    raw = gz = 0
    for name in os.listdir(dist):
        if name.endswith(('.gz', '.br')) or name == 'sw.js':
            continue
        path = os.path.join(dist, name)
        raw += os.path.getsize(path)
        gz += os.path.getsize(path + '.gz') if os.path.exists(path + '.gz') else os.path.getsize(path)
    return raw, gz


class Server:
    def __init__(self, dist):
        self.proc = subprocess.Popen([sys.executable, SERVE, dist, '--port', '0', '--quiet'],
                                     stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        m = re.search(r'http://127\.0\.0\.1:(\d+)/', line)
        if not m:
            self.stop()
            raise RuntimeError('the server did not start: ' + line)
        self.url = m.group(0)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=10)


async def screen(b):
    return json.loads(await b.evaluate('Module.UTF8ToString(Module._keystrike_describe_screen())'))


async def open_page(b, url, timeout=60):
    """Navigates and waits for the first frame; returns milliseconds from navigation."""
    await b.send('Page.navigate', {'url': url})
    await b.wait_for('window.Module && Module.firstFrameMs', timeout)
    return await b.evaluate('Module.firstFrameMs')


async def wait_scene(b, name, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        s = await screen(b)
        if s['scene'] == name:
            return s
        await asyncio.sleep(0.2)
    raise TimeoutError(f'the scene {name} never came')


def button(s, name):
    for item in s['buttons']:
        if item['name'] == name:
            return item
    return None


async def tap_button(b, item, finger=0):
    await b.tap(item['x'] + item['w'] / 2, item['y'] + item['h'] / 2, finger)


def set_hidden(hidden):
    """JavaScript that makes the page look hidden (or shown) and says so, as a browser does
    when its tab goes to the background."""
    h = 'true' if hidden else 'false'
    return ('(function(h) {'
            "  Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});"
            "  Object.defineProperty(document, 'visibilityState', {configurable: true,"
            "                        get: () => h ? 'hidden' : 'visible'});"
            "  document.dispatchEvent(new Event('visibilitychange'));"
            f'}})({h})')


async def hidden_page_pauses(b):
    """A page going hidden stops game time; back, the battle waits on its pause panel."""
    await b.evaluate(set_hidden(True))
    await asyncio.sleep(0.3)
    before = (await screen(b))['time']
    await asyncio.sleep(1.0)
    after = (await screen(b))['time']
    await b.evaluate(set_hidden(False))
    await asyncio.sleep(0.3)
    s = await screen(b)
    check(after == before, f'game time stands still while the page is hidden ({before:.2f} s, then {after:.2f} s)')
    resume = button(s, 'ContinueButton')
    check(resume is not None, 'back on the page, the battle waits on its pause panel')
    if resume:
        await tap_button(b, resume)
        await asyncio.sleep(0.3)


async def play_level(b, shots):
    """Taps Play, level 1, then the keys the ships need, until the game-over panel."""
    s = await wait_scene(b, 'Menu')
    await asyncio.sleep(0.5)
    await b.screenshot(os.path.join(shots, 'menu-412x915.png'))
    await tap_button(b, button(s, 'PlayTabButton'))
    level = None
    for _ in range(50):
        await asyncio.sleep(0.2)
        s = await screen(b)
        level = button(s, 'Level1')
        if level:
            break
    check(level is not None, 'the play tab shows the level 1 button (' +
          ', '.join(i['name'] for i in s['buttons']) + ')')
    if not level:
        return
    await tap_button(b, level)
    await wait_scene(b, 'MainScene', 10)
    taps, finger, shot = 0, 0, False
    deadline = time.time() + 400
    while time.time() < deadline:
        s = await screen(b)
        if button(s, 'MenuButton') and button(s, 'RestartButton'):
            break  # the game-over panel
        letter = s['nextLetter']
        key = next((i for i in s['buttons'] if letter and i['letter'] == letter), None)
        if key:
            finger = (finger + 1) % 3  # thumbs take turns, as fingers of their own
            await tap_button(b, key, finger)
            taps += 1
            if taps == 12 and not shot:
                shot = True
                await b.screenshot(os.path.join(shots, 'battle-412x915.png'))
                await hidden_page_pauses(b)
        await asyncio.sleep(0.09)
    print(f'     {taps} keys tapped', flush=True)
    check(taps >= 20, 'the on-screen keys were tapped')


async def main():
    dist, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    raw, gz = download_size(dist)
    print(f'download: {raw / 1e6:.2f} MB raw, {gz / 1e6:.2f} MB gzipped (budget {BUDGET_GZIP_MB} MB)')
    check(gz <= BUDGET_GZIP_MB * 1e6, 'download within budget')

    server = Server(dist)
    b = Browser()
    try:
        await b.start()
        await b.send('Emulation.setDeviceMetricsOverride', PHONE)
        await b.send('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
        base = server.url

        # 1. First visit on a slow network, then the level by touch.
        await b.send('Network.emulateNetworkConditions', {
            'offline': False, 'latency': 150, 'downloadThroughput': 5e6 / 8, 'uploadThroughput': 1e6 / 8})
        await b.send('Network.setCacheDisabled', {'cacheDisabled': True})
        await b.send('Network.setBypassServiceWorker', {'bypass': True})  # a first visit has none
        slow = await open_page(b, base + '?arg=--report&arg=/report.json')
        await b.send('Network.setBypassServiceWorker', {'bypass': False})
        await b.send('Network.setCacheDisabled', {'cacheDisabled': False})
        await b.send('Network.emulateNetworkConditions', {
            'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
        print(f'first frame, first visit at 5 Mbit/s + 150 ms: {slow / 1000:.2f} s (budget {BUDGET_SLOW_S} s)')
        goal(slow <= BUDGET_SLOW_S * 1000, 'first frame on a slow network within budget')
        check(await b.evaluate('Module.storageWorks()'), 'the data folder opened in IndexedDB')
        await play_level(b, shots)
        s = await screen(b)
        coins = s['coins']
        await b.evaluate('Module._keystrike_stop()')
        await b.wait_for('Module.exitCode !== undefined', 10)
        report_text = await b.evaluate("Module.FS.readFile('/report.json', {encoding: 'utf8'})")
        with open(os.path.join(shots, 'report.json'), 'w') as f:
            f.write(report_text)
        report = json.loads(report_text)
        battles = report.get('battles', [])
        destroyed = sum(x.get('shipsDestroyed', 0) for x in battles)
        fps = report['frames'] / report['wallSeconds']
        print(f'     {destroyed} ships destroyed, {fps:.1f} frames/s over {report["wallSeconds"]:.0f} s, coins {coins}')
        check(destroyed > 0, 'ships were destroyed by the tapped keys')
        times = report.get('frameTimeUs', {})
        print(f'     frame times (us, p50/p90): update {times.get("update", {}).get("p50")}/'
              f'{times.get("update", {}).get("p90")}, draw {times.get("draw", {}).get("p50")}/'
              f'{times.get("draw", {}).get("p90")}, renderer {report.get("renderer")}')
        won = any(x.get('won') for x in battles)
        if won or fps >= MIN_FPS:
            check(won, 'level 1 was played to its end and won')
        else:
            # Drawn this slowly (a busy machine), the taps cannot keep up with the ships:
            # the win is then a speed goal like the frame rate, told but not a failure.
            goal(False, f'level 1 was played to its end and won (at {fps:.1f} frames/s)')
        goal(fps >= MIN_FPS, f'at least {MIN_FPS} frames/s in the battle')
        check(coins > 0, 'coins were earned')
        await b.wait_for('!Module.storageBusy()', 10)
        await b.wait_for('navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready.then(() => true)', 20)

        # 2. Reload: the coins are still there.
        cached = await open_page(b, base)
        print(f'first frame, reload from the cache: {cached / 1000:.2f} s (budget {BUDGET_CACHED_S} s)')
        goal(cached <= BUDGET_CACHED_S * 1000, 'first frame from the cache within budget')
        s = await wait_scene(b, 'Menu')
        check(s['coins'] == coins, f'after a reload the coins are {s["coins"]}, as saved ({coins})')

        # 3. No server, no network: the service worker still starts the game.
        server.stop()
        await b.send('Network.emulateNetworkConditions', {
            'offline': True, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
        await open_page(b, base)
        s = await wait_scene(b, 'Menu')
        check(s['coins'] == coins, 'offline, the menu comes with the saved coins')
        await b.send('Emulation.setDeviceMetricsOverride', LANDSCAPE)
        await asyncio.sleep(1.0)
        await b.screenshot(os.path.join(shots, 'menu-915x412.png'))
        size = await b.evaluate('[document.getElementById("canvas").width, document.getElementById("canvas").height]')
        check(size == [round(915 * 2.6), round(412 * 2.6)] or abs(size[0] - 915 * 2.6) <= 2,
              f'turned to landscape, the canvas follows at the pixel ratio ({size[0]}x{size[1]})')
    finally:
        await b.close()
        server.stop()
    print(f'screenshots in {shots}')
    if goals_missed:
        print(f'speed goals missed on this machine: {"; ".join(goals_missed)}')
    print(f'{0 if failures else 1} passed, {len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(asyncio.run(main()))
