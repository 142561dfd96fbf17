"""The page when something is missing, in a browser of its own with Chromium's own
autoplay policy (audio waits for a touch):

- no WebAssembly, no WebGL, the game's files blocked or not found (the code it fetches
  after its first frame too): a message says so, in the browser's language (Russian or
  English), instead of a blank page or a game that never goes on;
- storage that cannot be opened (private mode): said once on screen, and the game plays
  on; there, the first tap lets the sound play (the audio context was suspended);
- code of the file fetched after the first frame called before it came: fetched at once,
  and the game goes on."""
import asyncio
import time

from page_driver import (button, check, enter_level1, open_page, phone, screen,
                         tap_button, wait_scene)

NO_WEBGL = '''(function() {
  var own = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(kind) {
    return /webgl/i.test(kind) ? null : own.apply(this, arguments);
  };
})();'''

ENGLISH, RUSSIAN = 'en-US,en', 'ru-RU,ru'

# (what is wrong, a script run before the page's own, addresses blocked, an address answered
# with 404, the browser's languages, words the message must have, whether the game's first
# frame comes before the message)
MISSING = [
    ('no WebAssembly', 'delete window.WebAssembly;', [], None, ENGLISH, 'cannot run WebAssembly', False),
    ('no WebGL', NO_WEBGL, [], None, ENGLISH, 'WebGL switched off or missing', False),
    ('no WebGL, a Russian browser', NO_WEBGL, [], None, RUSSIAN, 'WebGL выключен', False),
    ('the game (.wasm) blocked', None, ['*keystrike.*.wasm'], None, ENGLISH, 'could not be loaded', False),
    ('its data (.data) not found', None, [], '*keystrike.*.data', ENGLISH, 'could not be loaded', False),
    ('its script (keystrike.js) blocked, a Russian browser', None, ['*keystrike.*.js'], None, RUSSIAN,
     'не загрузился', False),
    ('the code after the first frame (keystrike-late.wasm) not found', None, [], '*keystrike-late.*.wasm',
     ENGLISH, 'keystrike-late.wasm', True),
]

PROBLEM_SHOWN = '''(function() {
  var p = document.getElementById('problem'), l = document.getElementById('loading');
  if (!p || !l) return {shown: false, text: '', loading: false, started: false};  // not yet parsed
  var r = p.getBoundingClientRect(), text = document.getElementById('problem-text').textContent;
  var shown = getComputedStyle(p).display !== 'none' && r.width > 0 && r.height > 0;
  return {shown: shown, text: text, loading: getComputedStyle(l).display !== 'none',
          started: !!(window.Module && Module.firstFrameMs)};
})()'''


async def missing_pieces(b, base):
    # Each case as on a first visit: no service worker answers for the network.
    await b.send('Network.setBypassServiceWorker', {'bypass': True})
    for what, script, blocked, not_found, languages, words, starts in MISSING:
        await b.prefer_languages(languages)
        handle = await b.run_before_page(script) if script else None
        if blocked:
            await b.send('Network.setBlockedURLs', {'urls': blocked})
        if not_found:
            await b.send('Fetch.enable', {'patterns': [{'urlPattern': not_found}]})
        try:
            await b.send('Page.navigate', {'url': base})
            if not_found:
                paused = await b.next_event('Fetch.requestPaused', 20)
                await b.send('Fetch.fulfillRequest', {'requestId': paused['requestId'], 'responseCode': 404,
                                                      'responseHeaders': [], 'body': ''})
            deadline = time.time() + 15
            while True:
                p = await b.evaluate(PROBLEM_SHOWN)
                if p['shown'] or time.time() > deadline:
                    break
                await asyncio.sleep(0.1)
            check(p['shown'] and words in p['text'] and not p['loading'] and p['started'] == starts,
                  f'{what}: the page says so ("{p["text"]}")')
        except TimeoutError as e:
            check(False, f'{what}: {e}')
        finally:
            if handle:
                await b.forget_script(handle)
            if blocked:
                await b.send('Network.setBlockedURLs', {'urls': []})
            if not_found:
                await b.send('Fetch.disable')
    await b.send('Network.setBypassServiceWorker', {'bypass': False})
    await b.prefer_languages(ENGLISH)


# Storage that cannot be opened, as private modes do it: IndexedDB.open throws, or its
# request fails. (how, the script, the browser's languages, words the notice must have)
NO_STORAGE = [
    ('IndexedDB.open throws', ENGLISH, 'coins and settings will not be kept', '''IDBFactory.prototype.open = function() {
  throw new DOMException('The user denied permission to access the database.', 'SecurityError');
};'''),
    ('IndexedDB.open fails, a Russian browser', RUSSIAN, 'монеты и настройки не сохранятся', '''IDBFactory.prototype.open = function() {
  var request = {};
  setTimeout(function() {
    request.error = new DOMException('The database cannot be opened here.', 'UnknownError');
    if (request.onerror) request.onerror.call(request, {target: request, preventDefault: function() {}});
  });
  return request;
};'''),
]

# Every text the notice line is given, kept by the page in window.noticesSeen.
COUNT_NOTICES = '''window.noticesSeen = [];
document.addEventListener('DOMContentLoaded', function() {
  var n = document.getElementById('notice');
  new MutationObserver(function() { window.noticesSeen.push(n.textContent); })
      .observe(n, {childList: true, characterData: true, subtree: true});
});'''

# Whether the notice is on screen and nothing covers it (a grid of points inside it).
NOTICE_SHOWN = '''(function() {
  var n = document.getElementById('notice'), covered = [];
  if (!n) return {shown: false, covered: []};
  var r = n.getBoundingClientRect(), style = getComputedStyle(n);
  if (style.display === 'none' || style.opacity === '0' || r.width === 0) return {shown: false, covered: []};
  for (var i = 0; i <= 2; i++)
    for (var j = 0; j <= 2; j++) {
      var x = r.left + 3 + (r.width - 6) * i / 2, y = r.top + 3 + (r.height - 6) * j / 2;
      n.style.pointerEvents = 'auto';
      var e = document.elementFromPoint(x, y);
      n.style.pointerEvents = '';
      if (!e || !n.contains(e)) covered.push((e ? (e.id || e.tagName) : 'nothing') + '@' + x.toFixed(0) + ',' + y.toFixed(0));
    }
  return {shown: r.top >= 0 && r.bottom <= innerHeight, covered: covered, text: n.textContent};
})()'''

AUDIO_STATE = 'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "no audio context"'


async def first_tap_resumes_audio(b):
    before = await b.evaluate(AUDIO_STATE)
    await b.tap(206, 850)  # an empty place of the menu
    deadline = time.time() + 3
    after = await b.evaluate(AUDIO_STATE)
    while after != 'running' and time.time() < deadline:
        await asyncio.sleep(0.1)
        after = await b.evaluate(AUDIO_STATE)
    check(before == 'suspended' and after == 'running',
          f'the first tap lets the sound play (audio {before}, then {after})')


async def storage_refused(b, base, shots):
    counter = await b.run_before_page(COUNT_NOTICES)
    try:
        for i, (how, languages, words, script) in enumerate(NO_STORAGE):
            await b.prefer_languages(languages)
            handle = await b.run_before_page(script)
            try:
                await open_page(b, base)
                s = await wait_scene(b, 'Menu')
                shown = await b.evaluate(NOTICE_SHOWN)
                check(shown['shown'] and not shown['covered'] and words in shown.get('text', ''),
                      f'{how}: the page says the game cannot save here, on screen and uncovered '
                      f'("{shown.get("text", "")}")'
                      + (f' (covered at {", ".join(shown["covered"])})' if shown['covered'] else ''))
                check(not await b.evaluate('Module.storageWorks()'), f'{how}: the page knows it cannot save')
                if i == 0:
                    await b.screenshot(f'{shots}/no-storage-412x915.png')
                    await first_tap_resumes_audio(b)
                    # A durable write (the language), then a battle: the game plays on and
                    # the notice is not said again.
                    await tap_button(b, button(s, 'LanguageButton'))
                    await asyncio.sleep(0.5)
                    if await enter_level1(b):
                        t0 = (await screen(b))['time']
                        await asyncio.sleep(1.0)
                        t1 = (await screen(b))['time']
                        check(t1 > t0, f'{how}: the game plays on without saving (battle time {t0:.2f} s, '
                              f'then {t1:.2f} s)')
                seen = await b.evaluate('window.noticesSeen')
                check(len(seen) == 1, f'{how}: the notice is said once ({len(seen)} times)')
            finally:
                await b.forget_script(handle)
    finally:
        await b.forget_script(counter)
        await b.prefer_languages(ENGLISH)


async def late_code_called_early(b, base):
    """A start the first frame's list of functions leaves out (it records a player's start
    and the one the browser test makes): the built-in player straight into level 2 runs
    code of the later file before the page has fetched it. The page fetches it at once,
    and the battle goes on."""
    await open_page(b, base + '?arg=--autoplay&arg=--level&arg=2')
    early = await b.evaluate('Module.lateCodeCalledEarly || 0')
    t0 = (await wait_scene(b, 'MainScene'))['time']
    await asyncio.sleep(1.0)
    t1 = (await screen(b, after_frames=2))['time']
    check(early > 0 and t1 > t0, f'code of the later file called before it came ({early} times; none means '
          f'the list covers this start now, and this check needs another): the battle goes on '
          f'(battle time {t0:.2f} s, then {t1:.2f} s)')


async def run(b, base, shots):
    """In `b`, a browser with Chromium's own autoplay policy, before any page of `base`
    started there."""
    await phone(b)
    await missing_pieces(b, base)
    await storage_refused(b, base, shots)
    await late_code_called_early(b, base)
