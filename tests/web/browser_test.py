#!/usr/bin/env python3
"""The browser build in headless Chromium at a phone's viewport (412x915, DPR 2.6, touch),
driven through the DevTools protocol:

1. first visit: the menu appears; "Play" and level 1 are tapped; the on-screen keys are
   tapped with the letters the ships need until the level is over; the run report must
   show ships destroyed at 55 frames per second or more;
2. reload: the coins earned are still there (IndexedDB);
3. the server stopped and the network cut, reload: the menu still comes (service worker);
4. screenshots of the menu, the battle and the landscape menu are kept.

Prints the download size (raw and gzipped) and the first-frame times, and checks them
against the budgets. Usage: browser_test.py DIST_FOLDER SCREENSHOT_FOLDER"""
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


def check(ok, what):
    print(('ok   ' if ok else 'FAIL ') + what, flush=True)
    if not ok:
        failures.append(what)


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
        slow = await open_page(b, base + '?arg=--report&arg=/report.json')
        await b.send('Network.setCacheDisabled', {'cacheDisabled': False})
        await b.send('Network.emulateNetworkConditions', {
            'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
        print(f'first frame, first visit at 5 Mbit/s + 150 ms: {slow / 1000:.2f} s (budget {BUDGET_SLOW_S} s)')
        check(slow <= BUDGET_SLOW_S * 1000, 'first frame on a slow network within budget')
        check(await b.evaluate('Module.storageWorks()'), 'the data folder opened in IndexedDB')
        await play_level(b, shots)
        s = await screen(b)
        coins = s['coins']
        await b.evaluate('Module._keystrike_stop()')
        await b.wait_for('Module.exitCode !== undefined', 10)
        report = json.loads(await b.evaluate("Module.FS.readFile('/report.json', {encoding: 'utf8'})"))
        battles = report.get('battles', [])
        destroyed = sum(x.get('shipsDestroyed', 0) for x in battles)
        fps = report['frames'] / report['wallSeconds']
        print(f'     {destroyed} ships destroyed, {fps:.1f} frames/s over {report["wallSeconds"]:.0f} s, coins {coins}')
        check(destroyed > 0, 'ships were destroyed by the tapped keys')
        check(any(x.get('gameOver') and x.get('livesLost', 3) < 3 for x in battles), 'the level was played to its end')
        check(fps >= MIN_FPS, f'at least {MIN_FPS} frames/s')
        check(coins > 0, 'coins were earned')
        await b.wait_for('!Module.storageBusy()', 10)
        await b.wait_for('navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready.then(() => true)', 20)

        # 2. Reload: the coins are still there.
        cached = await open_page(b, base)
        print(f'first frame, reload from the cache: {cached / 1000:.2f} s (budget {BUDGET_CACHED_S} s)')
        check(cached <= BUDGET_CACHED_S * 1000, 'first frame from the cache within budget')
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
    print(f'{0 if failures else 1} passed, {len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(asyncio.run(main()))
