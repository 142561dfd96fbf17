#!/usr/bin/env python3
"""The browser build in headless Chromium at a phone's viewport (412x915, DPR 2.6, touch),
driven through the DevTools protocol:

1. first visit on a slow network: the progress bar moves while loading, the menu
   appears; "Play" and level 1 are tapped; the on-screen keys are tapped, by fingers
   taking turns, with the letters the ships need until the level is won (each tap at the
   machine's pace, so the win is checked at any frame rate); on the way the
   page goes hidden for a moment and game time must stand still; the run report must show
   ships destroyed;
2. the browser killed outright (SIGKILL) and started again on the same profile: the
   coins earned are still there (IndexedDB); so they are after a reload;
3. the server stopped and the network cut, reload: the menu still comes (service worker);
   turned to landscape, the canvas follows at the pixel ratio, and level 1 is played there
   by touch, offline, to its end: won, with its coins banked and kept for the next version;
4. the next version served: after reloads it runs and the old version's cache is gone;
5. in a browser of its own with Chromium's own autoplay policy (tests/web/page_troubles.py):
   a clear message when WebAssembly or WebGL is missing or the game's files do not load;
   storage that cannot be opened is said once and the game plays on; the first tap lets
   the sound play; then, as a desktop browser, battles played with physical keys in both
   languages (tests/web/desktop_keys.py);
6. screenshots of the menu and the battle in both orientations (the game must fill the
   screen, uncovered) and of the no-storage notice are kept, with the report.

The download size (raw and gzipped) is checked against its budget. The frame rate of the
battle (goal: 55 frames/s), the first-frame times (goals: 1.2 s at 5 Mbit/s with
150 ms latency, 0.3 s from the cache), the bytes received before the first frame (goal:
350 KB) and the longest task that blocked the page until then (goal: 50 ms) are printed
beside their goals; a missed goal is
told, not failed, since it measures the machine as much as the game.
Usage: browser_test.py DIST_FOLDER SCREENSHOT_FOLDER"""
import asyncio
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import desktop_keys
import new_version
import page_troubles
import start_figures
from page_driver import (LANDSCAPE, PHONE, REPORT_ARGS, Browser, Server, button, check, check_fills_screen, cpu_share,
                         enter_level1, failures, goal, goals_missed, note, open_page, phone, screen,
                         ships_and_shells, stop_and_read_report, tap_button, tap_until_game_over, wait_scene)

# The files of dist/ that carry the hash of their content in their names.
HASHED = re.compile(r'\.[0-9a-f]{12}\.[a-z]+$')
# The page draws at most this many device pixels per CSS pixel (keystrike-page.js).
MAX_PIXEL_RATIO = 2
BUDGET_GZIP_MB = 2.0
BUDGET_SLOW_S = 1.2     # first frame at 5 Mbit/s with 150 ms latency
BUDGET_FIRST_KB = 350   # compressed bytes received before the first frame
LONGEST_TASK_MS = 50    # no start-up task blocks the page for longer
BUDGET_CACHED_S = 0.3   # first frame from the local cache
MIN_FPS = 55


def download_size(dist):
    raw = gz = 0
    for name in os.listdir(dist):
        if name.endswith(('.gz', '.br', '.txt')) or name == 'sw.js' or name.startswith('screenshot-'):
            continue  # compressed copies, the service worker, the licences and the install
            # dialog's screenshots are not the game's download
        path = os.path.join(dist, name)
        raw += os.path.getsize(path)
        gz += os.path.getsize(path + '.gz') if os.path.exists(path + '.gz') else os.path.getsize(path)
    return raw, gz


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
    await asyncio.sleep(2)  # the title's animations settle
    share = await cpu_share(b, 5)
    goal(share <= 0.06, f'idle menu: {100 * share:.1f} % of a core for all browser processes (goal 6 %)')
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

    async def midway(taps):
        if taps == 12:
            await b.screenshot(os.path.join(shots, 'battle-412x915.png'))
            await check_fills_screen(b, 'portrait battle')
            await hidden_page_pauses(b)
    taps = await tap_until_game_over(b, midway)
    print(f'     {taps} keys tapped', flush=True)
    check(taps >= 20, 'the on-screen keys were tapped')


# The progress bar's width while the loading screen shows (None once it is gone).
PROGRESS = """(function() {
  var l = document.getElementById('loading'), bar = document.querySelector('#bar div');
  if (!l || !bar || getComputedStyle(l).display === 'none') return null;
  return parseFloat(bar.style.width) || 0;
})()"""


async def first_visit(b, server, shots):
    """1. First visit on a slow network, then the level by touch; the service worker fills
    its cache without downloading a file a second time. Returns the coins."""
    base = server.url
    await b.send('Network.emulateNetworkConditions', {
        'offline': False, 'latency': 150, 'downloadThroughput': 5e6 / 8, 'uploadThroughput': 1e6 / 8})
    # The browser's profile is new: its HTTP cache is empty, and there is no service worker.
    watch = await b.run_before_page(start_figures.WATCH_LONG_TASKS)
    slow, bar = await open_page(b, base + REPORT_ARGS, sample=PROGRESS)
    start = await start_figures.read(b)
    await b.forget_script(watch)
    await b.send('Network.emulateNetworkConditions', {
        'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
    if start['titleMs'] is not None:
        print(f'title screen (the page\'s own, before the game\'s first frame), first visit at 5 Mbit/s + '
              f'150 ms: {start["titleMs"] / 1000:.2f} s, {start["titleBytes"] / 1000:.0f} KB received before it')
    print(f'first frame, first visit at 5 Mbit/s + 150 ms: {slow / 1000:.2f} s (budget {BUDGET_SLOW_S} s)')
    goal(slow <= BUDGET_SLOW_S * 1000, 'first frame on a slow network within budget')
    kb = start['bytes'] / 1000
    goal(kb <= BUDGET_FIRST_KB, f'{kb:.0f} KB received before the first frame (goal {BUDGET_FIRST_KB} KB)')
    print(f'the rest of the game\'s code (fetched after the first frame) in place, first visit at '
          f'5 Mbit/s + 150 ms: {start["lateMs"] / 1000:.2f} s')
    check(not await b.evaluate('Module.lateCodeCalledEarly'), 'nothing ran code of the later file before it was in place (if something did, '
          'the first frame\'s list of functions is out of date: tools/web/first_frame_functions.py)')
    if start['watched']:
        longest = max((t[1] for t in start['tasks']), default=0)
        goal(longest <= LONGEST_TASK_MS,
             f'longest task before the first frame {longest:.0f} ms (goal {LONGEST_TASK_MS} ms; tasks over 50 ms: ' +
             (', '.join(f'{t[1]:.0f} ms at {t[0] / 1000:.2f} s' for t in start['tasks']) or 'none') + ')')
    between = sorted({round(v) for v in bar if v is not None and 0 < v < 100})
    check(len(between) > 0, 'while loading, the progress bar shows how far it is (' +
          (', '.join(f'{v} %' for v in between[:6]) or 'never between 0 and 100 %') + ')')
    check(await b.evaluate('Module.storageWorks()'), 'the data folder opened in IndexedDB')
    await play_level(b, shots)
    s = await screen(b)
    coins = s['coins']
    report_text = await stop_and_read_report(b)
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
    # The taps keep to the machine's pace (each one seen and answered before the next), so
    # the win is checked at any frame rate.
    check(any(x.get('won') for x in battles), f'level 1 was played to its end and won (at {fps:.1f} frames/s)')
    goal(fps >= MIN_FPS, f'at least {MIN_FPS} frames/s in the battle')
    check(coins > 0, 'coins were earned')
    await verify_natively(b, shots)
    await b.wait_for('!Module.storageBusy()', 10)
    await b.wait_for('navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready.then(() => true)', 20)
    fetched = {name: server.requests_for(name) for name in sorted(os.listdir(server.folder))
               if HASHED.search(name)}
    check(fetched and all(n == 1 for n in fetched.values()),
          'the first visit, service worker included, asks for each of the game\'s files once (' +
          ', '.join(f'{name} {n}' for name, n in fetched.items()) + ')')
    return coins


# The newest replay the game kept in its data folder, base64 (the game numbers them on).
NEWEST_REPLAY = """(function() {
  var dir = '/keystrike/replays', FS = Module.FS;
  var names = FS.readdir(dir).filter(function(n) { return /^[0-9]+\\.ksr$/.test(n); }).sort();
  if (!names.length) return null;
  var bytes = FS.readFile(dir + '/' + names[names.length - 1]), text = '';
  for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
  return btoa(text);
})()"""


async def verify_natively(b, shots):
    """The battle just played in the browser, replayed by the desktop build's --verify: the
    same rules and the same arithmetic give the same outcome (KEYSTRIKE_NATIVE_GAME names the
    desktop game; ./test sets it)."""
    native = os.environ.get('KEYSTRIKE_NATIVE_GAME')
    if not native:
        note('no desktop game named (KEYSTRIKE_NATIVE_GAME): the browser\'s replay is not verified natively')
        return
    encoded = await b.evaluate(NEWEST_REPLAY)
    if not check(encoded is not None, 'the browser build kept the battle\'s replay in its data folder'):
        return
    path = os.path.join(shots, 'browser-battle.ksr')
    with open(path, 'wb') as f:
        f.write(base64.b64decode(encoded))
    done = subprocess.run([native, '--verify', path], capture_output=True, text=True, timeout=120)
    check(done.returncode == 0, f'the replay recorded in the browser verifies in the desktop build '
          f'(exit {done.returncode}: {(done.stdout + done.stderr).strip()[:300]})')


async def killed_and_reloaded(b, base, coins):
    """2. The browser killed right after the save, started again; then a reload."""
    await b.kill_and_restart()
    await phone(b)
    await open_page(b, base)
    s = await wait_scene(b, 'Menu')
    check(s['coins'] == coins, f'after Chromium was killed (SIGKILL) and started again, the coins are '
          f'{s["coins"]}, as saved ({coins})')
    cached = await open_page(b, base)
    print(f'first frame, reload from the cache: {cached / 1000:.2f} s (budget {BUDGET_CACHED_S} s)')
    goal(cached <= BUDGET_CACHED_S * 1000, 'first frame from the cache within budget')
    s = await wait_scene(b, 'Menu')
    check(s['coins'] == coins, f'after a reload the coins are {s["coins"]}, as saved ({coins})')


async def tapped_to_the_end(b, shot, seconds=400):
    """Taps the keys the ships need until the game-over panel shows, each tap at the
    machine's pace; with `shot`, the screen is kept after the sixth tap. Returns the taps
    and whether the panel came."""
    taps, finger = 0, 0
    deadline = time.time() + seconds
    while time.time() < deadline:
        s = await screen(b, after_frames=1)
        if button(s, 'MenuButton') and button(s, 'RestartButton'):
            return taps, True
        letter = s['nextLetter']
        key = next((i for i in s['buttons'] if letter and i['letter'] == letter), None)
        if key:
            finger = (finger + 1) % 3
            await tap_button(b, key, finger)
            taps += 1
            if shot and taps == 6:
                await asyncio.sleep(0.3)
                await b.screenshot(shot)
                await check_fills_screen(b, 'landscape battle')
        else:
            await asyncio.sleep(0.09)
    return taps, False


async def offline(b, base, shots, coins):
    """3. No server, no network: the service worker still starts the game, and level 1 is
    played to its end by touch, turned to landscape; the coins it banks are saved (IndexedDB
    needs no network). Returns the coins."""
    await b.send('Network.emulateNetworkConditions', {
        'offline': True, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
    await open_page(b, base + REPORT_ARGS)
    s = await wait_scene(b, 'Menu')
    check(s['coins'] == coins, 'offline, the menu comes with the saved coins')
    await b.send('Emulation.setDeviceMetricsOverride', LANDSCAPE)
    await asyncio.sleep(1.0)
    await b.screenshot(os.path.join(shots, 'menu-915x412.png'))
    size = await b.evaluate('[document.getElementById("canvas").width, document.getElementById("canvas").height]')
    ratio = min(LANDSCAPE['deviceScaleFactor'], MAX_PIXEL_RATIO)
    check(abs(size[0] - 915 * ratio) <= 2 and abs(size[1] - 412 * ratio) <= 2,
          f'turned to landscape, the canvas follows at the pixel ratio ({size[0]}x{size[1]})')
    if await enter_level1(b):
        taps, ended = await tapped_to_the_end(b, os.path.join(shots, 'battle-915x412.png'))
        s = await screen(b)
        banked = s['coins']
        report = await stop_and_read_report(b)
        await b.wait_for('!Module.storageBusy()', 10)
        destroyed, shells = ships_and_shells(report)
        won = any(x.get('won') for x in json.loads(report).get('battles', []))
        check(ended and won and destroyed > 0,
              f'offline, in landscape, level 1 is played by touch to its end and won: {taps} keys tapped, '
              f'{shells} shells, {destroyed} ships destroyed')
        check(banked > coins, f'offline, the won level banks coins ({coins}, then {banked})')
        coins = banked
    await b.send('Emulation.setDeviceMetricsOverride', PHONE)
    return coins


async def part(name, body):
    """Runs one part of the test; an exception fails it (told) and the next part still runs."""
    t0 = time.time()
    try:
        return await body
    except Exception as e:  # noqa: BLE001 - any error of a part is its failure
        check(False, f'{name}: {type(e).__name__}: {e}')
        return None
    finally:
        note(f'{name}: {time.time() - t0:.0f} s')


async def main():
    dist, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    raw, gz = download_size(dist)
    print(f'download: {raw / 1e6:.2f} MB raw, {gz / 1e6:.2f} MB gzipped (budget {BUDGET_GZIP_MB} MB)')
    check(gz <= BUDGET_GZIP_MB * 1e6, 'download within budget')

    work = tempfile.mkdtemp(prefix='keystrike-web-test-')
    server = Server(dist, log=os.path.join(work, 'requests.log'))
    b = Browser()
    try:
        await b.start()
        await phone(b)
        coins = await part('first visit and level 1', first_visit(b, server, shots))
        if coins is not None:
            await part('killed, then reloaded', killed_and_reloaded(b, server.url, coins))
            server.stop()
            after = await part('offline', offline(b, server.url, shots, coins))
            coins = coins if after is None else after
            await part('the next version', new_version.run(b, dist, os.path.join(work, 'next'), server.port, coins))
    finally:
        await b.close()
        server.stop()
        shutil.rmtree(work, ignore_errors=True)

    server = Server(dist)
    b = Browser(user_gesture_for_audio=True)
    try:
        await b.start()
        await part('missing pieces and storage', page_troubles.run(b, server.url, shots))
        await part('desktop keys', desktop_keys.run(b, server.url))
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
