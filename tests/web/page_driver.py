"""What the browser test's parts share: the verdicts (checks fail the test, speed goals are
only told), the static server of dist/, and driving the page: reading the game's screen
probe, opening the page, waiting for a scene, tapping or clicking its buttons, entering
level 1, reading the run report."""
import asyncio
import json
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVE = os.path.join(HERE, '..', '..', 'tools', 'web', 'serve.py')
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools', 'web'))
from cdp import Browser  # noqa: E402,F401

PHONE = {'width': 412, 'height': 915, 'deviceScaleFactor': 2.6, 'mobile': True,
         'screenOrientation': {'type': 'portraitPrimary', 'angle': 0}}
LANDSCAPE = {'width': 915, 'height': 412, 'deviceScaleFactor': 2.6, 'mobile': True,
             'screenOrientation': {'type': 'landscapePrimary', 'angle': 90}}
DESKTOP = {'width': 1280, 'height': 800, 'deviceScaleFactor': 1, 'mobile': False}
REPORT_ARGS = '?arg=--report&arg=/report.json'

failures = []
goals_missed = []


def check(ok, what):
    print(('ok   ' if ok else 'FAIL ') + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def goal(ok, what):
    """A speed goal: told, never a failure (it measures the machine as much as the game)."""
    print(('met  ' if ok else 'MISS ') + what, flush=True)
    if not ok:
        goals_missed.append(what)


def note(text):
    print('     ' + text, flush=True)


class Server:
    """tools/web/serve.py on `folder`, on a free port or the one given (a page's origin, and
    so its service worker and storage, is tied to its port)."""

    def __init__(self, folder, port=0, log=None, api=None):
        """`log`: a file to keep the server's line per request in (else it keeps none);
        `api`: the address of a keystrike-server that answers the page's /v1/ requests."""
        self.folder, self.log = folder, log
        quiet = [] if log else ['--quiet']
        extra = ['--api', api] if api else []
        self.proc = subprocess.Popen([sys.executable, SERVE, folder, '--port', str(port), *quiet, *extra],
                                     stdout=subprocess.PIPE, text=True,
                                     stderr=open(log, 'w') if log else None)
        line = self.proc.stdout.readline()
        m = re.search(r'http://127\.0\.0\.1:(\d+)/', line)
        if not m:
            self.stop()
            raise RuntimeError('the server did not start: ' + line)
        self.url = m.group(0)
        self.port = int(m.group(1))

    def requests_for(self, name):
        """How many times `name` was asked for (answered in full or as 304), from the log."""
        with open(self.log) as f:
            return sum(1 for line in f if f'"GET /{name} ' in line)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=10)


def tree_cpu_seconds(root):
    """CPU seconds (user and system) used so far by process `root` and all its descendants."""
    ticks = os.sysconf('SC_CLK_TCK')
    children, used = {}, {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
        except OSError:
            continue  # gone meanwhile
        children.setdefault(int(fields[1]), []).append(int(entry))
        used[int(entry)] = (int(fields[11]) + int(fields[12])) / ticks
    total, todo = 0.0, [root]
    while todo:
        pid = todo.pop()
        total += used.get(pid, 0.0)
        todo.extend(children.get(pid, []))
    return total


async def cpu_share(b, seconds):
    """The share of one core that the browser's processes together use over `seconds`."""
    start, t0 = tree_cpu_seconds(b.proc.pid), time.monotonic()
    await asyncio.sleep(seconds)
    return (tree_cpu_seconds(b.proc.pid) - start) / (time.monotonic() - t0)


async def phone(b, metrics=PHONE):
    await b.send('Emulation.setDeviceMetricsOverride', metrics)
    await b.send('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})


DESCRIBE_SCREEN = 'Module.UTF8ToString(Module._keystrike_describe_screen())'


async def screen(b, after_frames=0):
    """What the game shows; with `after_frames`, once the page has drawn that many more
    frames (so that what was just done to the page has been answered, however slowly the
    machine draws)."""
    expression = b.after_frames(after_frames, DESCRIBE_SCREEN) if after_frames else DESCRIBE_SCREEN
    return json.loads(await b.evaluate(expression))


async def open_page(b, url, timeout=60, sample=None, whole_code=True):
    """Navigates and waits for the first frame, and (with `whole_code`) for the rest of the
    game's code, which the page fetches once that frame shows; returns milliseconds from
    navigation to the first frame. With `sample` (a JavaScript expression), also returns
    its values, read while waiting for the first frame."""
    await b.send('Page.navigate', {'url': url})
    seen = []
    deadline = time.time() + timeout
    while True:
        if sample:
            seen.append(await b.evaluate(sample))
        if await b.evaluate('!!(window.Module && Module.firstFrameMs)'):
            break
        if time.time() > deadline:
            raise TimeoutError(f'no first frame of {url} in {timeout} s')
        await asyncio.sleep(0.05 if sample else 0.1)
    first = await b.evaluate('Module.firstFrameMs')
    if whole_code:
        await b.wait_for('Module.lateCodeReady', max(5, deadline - time.time()))
    return (first, seen) if sample else first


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


async def click_button(b, item):
    await b.click(item['x'] + item['w'] / 2, item['y'] + item['h'] / 2)


async def wait_button(b, name, timeout=10):
    deadline = time.time() + timeout
    while True:
        s = await screen(b)
        if button(s, name):
            return s
        if time.time() > deadline:
            return None
        await asyncio.sleep(0.2)


async def enter_level1(b, press=tap_button, menu_shot=None):
    """From the menu: "Play", then level 1, until the battle runs. False (and told) when the
    level's button never showed."""
    s = await wait_scene(b, 'Menu')
    if menu_shot:
        await asyncio.sleep(0.5)
        await b.screenshot(menu_shot)
    await press(b, button(s, 'PlayTabButton'))
    s = await wait_button(b, 'Level1')
    if not check(s is not None, 'the play tab shows the level 1 button'):
        return False
    await press(b, button(s, 'Level1'))
    await wait_scene(b, 'MainScene', 10)
    return True


async def tap_until_game_over(b, on_tap=None, seconds=400):
    """Taps the keys of the letters the ships need until the game-over panel shows; each
    tap at the machine's pace (held for a frame at least, the next letter read once the game
    has drawn what the last tap did), fingers taking turns. `on_tap(taps)` runs after each
    tap. Returns the taps."""
    taps, finger = 0, 0
    deadline = time.time() + seconds
    while time.time() < deadline:
        s = await screen(b, after_frames=1)
        if button(s, 'MenuButton') and button(s, 'RestartButton'):
            break  # the game-over panel
        letter = s['nextLetter']
        key = next((i for i in s['buttons'] if letter and i['letter'] == letter), None)
        if key:
            finger = (finger + 1) % 3  # thumbs take turns, as fingers of their own
            await tap_button(b, key, finger)
            taps += 1
            if on_tap:
                await on_tap(taps)
        else:
            await asyncio.sleep(0.09)
    return taps


async def stop_and_read_report(b):
    """Ends the run (the report is written as on the desktop at SIGTERM) and returns it."""
    await b.evaluate('Module._keystrike_stop()')
    await b.wait_for('Module.exitCode !== undefined', 10)
    return await b.evaluate("Module.FS.readFile('/report.json', {encoding: 'utf8'})")


def ships_and_shells(report):
    battles = json.loads(report).get('battles', [])
    return (sum(x.get('shipsDestroyed', 0) for x in battles), sum(x.get('shellsFired', 0) for x in battles))


# Whether the game's canvas alone covers the viewport: its box is the viewport's, and the
# topmost element at a grid of points (edges and corners too) is the canvas.
FILLS_VIEWPORT = '''(function() {
  var c = document.getElementById('canvas'), r = c.getBoundingClientRect();
  var w = innerWidth, h = innerHeight, covered = [];
  for (var i = 0; i <= 4; i++)
    for (var j = 0; j <= 4; j++) {
      var x = Math.min(w - 1, w * i / 4), y = Math.min(h - 1, h * j / 4);
      var e = document.elementFromPoint(x, y);
      if (e !== c) covered.push((e ? (e.id || e.tagName) : 'nothing') + '@' + x.toFixed(0) + ',' + y.toFixed(0));
    }
  return {box: [r.left, r.top, r.width, r.height], view: [w, h], pixels: [c.width, c.height],
          ratio: devicePixelRatio, covered: covered};
})()'''


async def check_fills_screen(b, what):
    f = await b.evaluate(FILLS_VIEWPORT)
    w, h = f['view']
    box_ok = f['box'] == [0, 0, w, h]
    pixels_ok = abs(f['pixels'][0] - w * f['ratio']) <= 2 and abs(f['pixels'][1] - h * f['ratio']) <= 2
    check(box_ok and pixels_ok and not f['covered'],
          f'{what}: the game fills the {w}x{h} screen at {f["pixels"][0]}x{f["pixels"][1]} pixels, uncovered'
          + (f' (covered at {", ".join(f["covered"])})' if f['covered'] else '')
          + ('' if box_ok else f' (canvas box {f["box"]})'))
