"""A new version replacing the old: the page's origin served a changed build (dist/ with a
new version stamp) where the service worker of the old one runs; after reloads the new
version must run, and the old version's cache must be gone."""
import json
import os
import re
import shutil

from page_driver import Server, check, open_page, wait_scene


def next_version(dist, into):
    """Copies `dist` to `into` as the next build would be: a new version stamp in the
    page's script and the service worker (their compressed copies dropped, so the server
    sends the changed files). Returns the old version and the new one."""
    shutil.copytree(dist, into)
    old = re.search(r'var VERSION = "([^"]+)"', open(os.path.join(into, 'sw.js')).read()).group(1)
    new = old[:6] + 'next'
    for name in ('sw.js', 'keystrike-page.js'):
        path = os.path.join(into, name)
        text = open(path).read()
        assert old in text, f'{name} has no version stamp'
        open(path, 'w').write(text.replace(old, new))
        for suffix in ('.gz', '.br'):
            if os.path.exists(path + suffix):
                os.remove(path + suffix)
    return old, new


CACHES = 'caches.keys().then(k => k.filter(n => n.indexOf("keystrike-") === 0).sort())'
# The new worker has installed: its cache is there and nothing is still installing.
INSTALLED = ('navigator.serviceWorker.getRegistration().then(r => !!r && !r.installing && '
             'caches.has({cache}))')


async def run(b, dist, folder, port, coins):
    """`b` has the old version's service worker for http://127.0.0.1:`port`/, whose server
    is stopped; the next version is served there now."""
    old, new = next_version(dist, folder)
    server = Server(folder, port)
    try:
        await b.send('Network.emulateNetworkConditions', {
            'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
        await open_page(b, server.url)
        first = await b.evaluate('Module.version')
        try:
            await b.wait_for(INSTALLED.format(cache=json.dumps('keystrike-' + new)), 30)
        except TimeoutError:
            pass  # told below by what runs after the reload
        await open_page(b, server.url)
        running = await b.evaluate('Module.version')
        caches = await b.evaluate(CACHES)
        check(running == new and caches == ['keystrike-' + new],
              f'a new version replaces the old: the visit that found {new} ran {first}, the reload '
              f'runs {running}; caches left: {", ".join(caches) or "none"} (old: {old})')
        s = await wait_scene(b, 'Menu')
        check(s['coins'] == coins, f'the new version has the saved coins ({s["coins"]})')
    finally:
        server.stop()
