"""A small Chrome DevTools Protocol client over python3-websockets: starts headless
Chromium with a fresh profile, opens one page and sends it commands. Enough for the
browser test: navigation, evaluating JavaScript, touches, mouse clicks, keys, scripts run
before the page's own, screenshots, network conditions, and a browser killed outright
and started again on the same profile."""
import asyncio
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websockets


class Browser:
    def __init__(self, chromium='chromium', user_gesture_for_audio=False):
        """`user_gesture_for_audio`: Chromium's own autoplay policy (audio waits for the
        first touch or key) instead of letting pages play at once."""
        self.chromium = shutil.which(chromium) or chromium
        self.autoplay = [] if user_gesture_for_audio else ['--autoplay-policy=no-user-gesture-required']
        self.profile = tempfile.mkdtemp(prefix='keystrike-chromium-')
        self.proc = None
        self.ws = None
        self.next_id = 0
        self.pending = {}
        self.events = []
        self.session = None

    async def start(self):
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        if os.path.exists(port_file):
            os.remove(port_file)  # left by a browser that was killed
        self.proc = subprocess.Popen(
            [self.chromium, '--headless=new', '--remote-debugging-port=0', f'--user-data-dir={self.profile}',
             '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--mute-audio',
             *self.autoplay, '--no-sandbox', '--disable-dev-shm-usage',
             '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
             # Without a GPU: ANGLE on SwiftShader for WebGL and the compositor alike (about
             # a third more frames per second at a phone's pixel ratio than the default).
             '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
             '--enable-gpu-rasterization', 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.proc.poll() is not None:
                raise RuntimeError('Chromium did not start')
            await asyncio.sleep(0.1)
        port = open(port_file).read().split()[0]
        info = json.load(urllib.request.urlopen(f'http://127.0.0.1:{port}/json/version'))
        self.ws = await websockets.connect(info['webSocketDebuggerUrl'], max_size=64 * 1024 * 1024)
        self.reader = asyncio.ensure_future(self._read())
        target = await self.send('Target.createTarget', {'url': 'about:blank'}, browser=True)
        attached = await self.send('Target.attachToTarget', {'targetId': target['targetId'], 'flatten': True},
                                   browser=True)
        self.session = attached['sessionId']
        for domain in ('Page', 'Runtime', 'Network'):
            await self.send(domain + '.enable')

    async def _read(self):
        try:
            async for message in self.ws:
                m = json.loads(message)
                if 'id' in m and m['id'] in self.pending:
                    self.pending.pop(m['id']).set_result(m)
                elif 'method' in m:
                    self.events.append(m)
        except websockets.ConnectionClosed:
            pass  # the browser went away (closed, or killed on purpose)

    async def send(self, method, params=None, browser=False, timeout=60):
        self.next_id += 1
        msg = {'id': self.next_id, 'method': method, 'params': params or {}}
        if not browser and self.session:
            msg['sessionId'] = self.session
        future = asyncio.get_event_loop().create_future()
        self.pending[self.next_id] = future
        await self.ws.send(json.dumps(msg))
        reply = await asyncio.wait_for(future, timeout)
        if 'error' in reply:
            raise RuntimeError(f'{method}: {reply["error"]}')
        return reply.get('result', {})

    async def evaluate(self, expression, timeout=60):
        r = await self.send('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                 'awaitPromise': True}, timeout=timeout)
        if 'exceptionDetails' in r:
            raise RuntimeError(f'{expression[:60]}: {r["exceptionDetails"].get("text")} '
                               f'{r["exceptionDetails"].get("exception", {}).get("description", "")}')
        return r['result'].get('value')

    async def wait_for(self, expression, timeout, every=0.1):
        """Polls `expression` until it is truthy; returns its value."""
        deadline = time.time() + timeout
        while True:
            value = await self.evaluate(expression)
            if value:
                return value
            if time.time() > deadline:
                raise TimeoutError(f'waited {timeout} s for {expression}')
            await asyncio.sleep(every)

    @staticmethod
    def after_frames(n, expression):
        """JavaScript that waits until the page has drawn `n` more animation frames (the
        game steps once in each), then gives the value of `expression`."""
        return ('new Promise(function(done) {'
                f'  var left = {int(n)};'
                f'  function next() {{ if (--left <= 0) done({expression}); else requestAnimationFrame(next); }}'
                '  requestAnimationFrame(next);'
                '})')

    async def frames(self, n=1, timeout=30):
        """Waits until the page has drawn `n` more animation frames."""
        await self.evaluate(self.after_frames(n, 'true'), timeout=timeout)

    async def tap(self, x, y, finger=0, hold=0.05):
        """A tap at the machine's pace: the finger stays down for `hold` seconds and for at
        least one whole frame, so that a page drawn slowly sees every touch (a finger down
        and up between two frames would be no tap at all to the game). Read the screen
        after a frame (`after_frames`) to see what the tap did."""
        point = [{'x': x, 'y': y, 'id': finger, 'radiusX': 6, 'radiusY': 6, 'force': 1}]
        await self.send('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': point})
        await asyncio.gather(asyncio.sleep(hold), self.frames(1))
        await self.send('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})

    async def click(self, x, y):
        """A left click of the mouse, the pointer moved there first (as a hand would)."""
        await self.send('Input.dispatchMouseEvent', {'type': 'mouseMoved', 'x': x, 'y': y})
        await asyncio.sleep(0.05)
        for kind in ('mousePressed', 'mouseReleased'):
            await self.send('Input.dispatchMouseEvent',
                            {'type': kind, 'x': x, 'y': y, 'button': 'left', 'clickCount': 1})
            await asyncio.sleep(0.05)

    async def press_key(self, text, code, key_code):
        """A physical key typing `text`: `code` names its position ("KeyA"), `key_code` is
        the legacy keyCode of that position."""
        key = {'key': text, 'code': code, 'windowsVirtualKeyCode': key_code, 'nativeVirtualKeyCode': key_code}
        await self.send('Input.dispatchKeyEvent', dict(key, type='keyDown', text=text, unmodifiedText=text))
        await self.send('Input.dispatchKeyEvent', dict(key, type='keyUp'))

    async def prefer_languages(self, languages):
        """The languages pages are told the browser prefers ("ru-RU,ru"), from the next load."""
        if not getattr(self, 'user_agent', None):
            self.user_agent = (await self.send('Browser.getVersion', browser=True))['userAgent']
        await self.send('Network.setUserAgentOverride', {'userAgent': self.user_agent, 'acceptLanguage': languages})

    async def run_before_page(self, source):
        """Runs `source` in every page loaded from now on, before the page's own scripts;
        returns the handle for forget_script."""
        return (await self.send('Page.addScriptToEvaluateOnNewDocument', {'source': source}))['identifier']

    async def forget_script(self, handle):
        await self.send('Page.removeScriptToEvaluateOnNewDocument', {'identifier': handle})

    async def next_event(self, method, timeout=30):
        """Waits for the next event named `method` (earlier ones of that name are dropped)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            for i, event in enumerate(self.events):
                if event['method'] == method:
                    del self.events[:i + 1]
                    return event['params']
            await asyncio.sleep(0.05)
        raise TimeoutError(f'no {method} in {timeout} s')

    async def kill_and_restart(self):
        """Kills Chromium outright (SIGKILL: nothing is flushed or closed cleanly), then starts
        it again on the same profile with a new page."""
        self.proc.kill()
        self.proc.wait()
        self.reader.cancel()
        try:
            await self.ws.close()
        except Exception:
            pass
        self.pending.clear()
        self.events.clear()
        self.session = None
        await self.start()

    async def screenshot(self, path):
        r = await self.send('Page.captureScreenshot', {'format': 'png'})
        with open(path, 'wb') as f:
            f.write(base64.b64decode(r['data']))

    async def close(self):
        try:
            if self.ws:
                await self.send('Browser.close', browser=True, timeout=5)
        except Exception:
            pass
        if self.proc:
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
