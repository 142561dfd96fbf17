#!/usr/bin/python3
"""The browser build's cold start: a new Chromium profile (empty HTTP cache, no service
worker) loads the page at 5 Mbit/s with 150 ms of latency (Chromium's network emulation),
at the phone viewport the browser test uses. Tells the time of the first frame from
navigation, the compressed bytes received before it, and the long tasks (over 50 ms) that
blocked the page until then; before that frame, when the page's own title screen (the
game's name and the progress bar) showed and the bytes received before it; after it, when
the rest of the game's code (fetched once the first frame shows) was in place. With
--runs N, each run in a new browser, all runs told and the median of the first frame.

Usage: bench/web_start.py [DIST_FOLDER] [--runs N]   (DIST_FOLDER: build/web/dist)
"""
import argparse
import asyncio
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'web'))
import start_figures  # noqa: E402
from page_driver import Browser, Server, open_page, phone  # noqa: E402


async def cold_start(url):
    b = Browser()
    try:
        await b.start()
        await phone(b)
        await b.send('Network.emulateNetworkConditions', {
            'offline': False, 'latency': 150, 'downloadThroughput': 5e6 / 8, 'uploadThroughput': 1e6 / 8})
        await b.run_before_page(start_figures.WATCH_LONG_TASKS)
        first = await open_page(b, url)
        figures = await start_figures.read(b)
    finally:
        await b.close()
    return first, figures


async def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('dist', nargs='?', default=os.path.join(HERE, '..', 'build', 'web', 'dist'))
    parser.add_argument('--runs', type=int, default=3)
    args = parser.parse_args()
    server = Server(args.dist)
    firsts = []
    try:
        for _ in range(args.runs):
            first, f = await cold_start(server.url)
            firsts.append(first)
            tasks = ', '.join(f'{t[1]:.0f}' for t in f['tasks']) or 'none'
            title = f'{f["titleMs"] / 1000:.2f} s' if f['titleMs'] is not None else 'not told'
            print(f'title screen {title}, {f["titleBytes"] / 1000:.0f} KB before it; '
                  f'first frame {first / 1000:.2f} s, {f["bytes"] / 1000:.0f} KB before it, '
                  f'long tasks (ms): {tasks}; the rest of the code in place at {f["lateMs"] / 1000:.2f} s',
                  flush=True)
    finally:
        server.stop()
    print(f'median first frame: {statistics.median(firsts) / 1000:.2f} s')


if __name__ == '__main__':
    asyncio.run(main())
