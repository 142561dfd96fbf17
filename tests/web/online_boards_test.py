#!/usr/bin/env python3
"""The online boards end to end, as `./web --serve` runs them: keystrike-server on SQLite
behind the page's server (one origin). The browser build in headless Chromium signs in and
plays level 1 by touch; its run is verified and shows on the board that a second browser,
with a profile of its own, reads through the page's origin; the desktop game with --server
sends its run to the same board, and the board ranks the two by their verified waves; the
second browser's leaderboard screen, opened from its menu, shows both players. The board
screen the game-over panel opens shows the online board (screenshots are kept).
Usage: online_boards_test.py DIST_FOLDER KEYSTRIKE_SERVER KEYSTRIKE [SCREENSHOT_FOLDER]"""
import asyncio
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

from page_driver import (SERVE, Browser, button, check, enter_level1, failures, note, open_page, phone,
                         screen, tap_button, tap_until_game_over, wait_scene)

BOARDS = [f'level1-{language}-{words}' for language in ('rus', 'eng') for words in range(4)]


def start(argv, marker):
    """Starts a server and returns it with the address its first line names."""
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    m = re.search(marker, line)
    if not m:
        proc.kill()
        raise RuntimeError(f'{argv[0]} did not start: {line!r}')
    return proc, m.group(1)


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def board_entries(api, board):
    with urllib.request.urlopen(f'{api}/v1/boards/{board}/daily?limit=10', timeout=10) as r:
        return json.load(r)['entries']


def wait_for_entries(api, n, seconds):
    """The first board with at least `n` entries, and its entries; (None, []) at the end."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        for board in BOARDS:
            entries = board_entries(api, board)
            if len(entries) >= n:
                return board, entries
        time.sleep(0.5)
    return None, []


# What the board screen says while it has no online board to show, in both languages.
NOT_ONLINE = ("Offline — this device's board", 'Нет связи — таблица этого устройства',
              'Loading the board…', 'Загружаем таблицу…')


async def board_screen_shows(b, name, seconds=20):
    """Taps the game-over panel's board button and waits until the screen shows the online
    board with a row of `name`; the texts it last showed."""
    s = await screen(b)
    await tap_button(b, button(s, 'LeaderboardButton'))
    deadline = time.time() + seconds
    while time.time() < deadline:
        texts = (await screen(b, after_frames=1))['texts']
        if name in texts and not any(t in texts for t in NOT_ONLINE):
            return True, texts
        await asyncio.sleep(0.3)
    return False, texts


async def menu_board_shows(b, names, seconds=40):
    """Opens the leaderboard from the menu and steps through the modes' boards until one
    shows a row of each of `names`; whether it did, and the texts it last showed."""
    s = await wait_scene(b, 'Menu')
    await tap_button(b, button(s, 'LeaderboardButton'))
    deadline = time.time() + seconds
    texts, turned = [], time.time()
    while time.time() < deadline:
        s = await screen(b, after_frames=1)
        texts = s['texts']
        if all(n in texts for n in names) and not any(t in texts for t in NOT_ONLINE):
            return True, texts
        if time.time() - turned > 3 and button(s, 'NextMode'):  # this board has them not
            await tap_button(b, button(s, 'NextMode'))
            turned = time.time()
        await asyncio.sleep(0.3)
    return False, texts


async def main():
    dist, server_bin, game_bin = sys.argv[1:4]
    shots = sys.argv[4] if len(sys.argv) > 4 else None
    work = tempfile.mkdtemp(prefix='keystrike-online-test-')
    service = page = native = None
    first = second = None
    try:
        service, api = start([server_bin, '--db', f'sqlite:{work}/boards.db', '--listen', '127.0.0.1:0',
                              '--verifier', game_bin, '--behind-proxy'], r'listening on (http://\S+)')
        page, origin = start([sys.executable, SERVE, dist, '--port', '0', '--quiet', '--api', api],
                             r'(http://127\.0\.0\.1:\d+)/')
        first = Browser()
        await first.start()
        await phone(first)
        await open_page(first, origin + '/')
        if not await enter_level1(first):
            return 1
        taps = await tap_until_game_over(first)
        check(taps >= 20, f'the browser played level 1 by touch ({taps} keys)')
        board, entries = wait_for_entries(api, 1, 90)
        check(len(entries) == 1, f'the browser\'s run was verified and is on board {board}')
        if not board:
            return 1
        browser_wave = entries[0]['wave']
        shown, texts = await board_screen_shows(first, entries[0]['name'])
        check(shown, f'the game-over panel\'s board shows the online board with the player\'s row ({texts})')
        if shots:
            await first.screenshot(os.path.join(shots, 'online-board-412x915.png'))

        second = Browser()
        await second.start()
        await phone(second)
        await open_page(second, origin + '/')
        seen = await second.evaluate(
            f"fetch('/v1/boards/{board}/daily?limit=10').then(function(r) {{ return r.json(); }})")
        check([e['wave'] for e in seen['entries']] == [browser_wave],
              f'a second browser sees that run on the board through the page\'s origin ({seen["entries"]})')

        native = subprocess.Popen([game_bin, '--headless', '--autoplay', '--level', '1', '--seed', '11',
                                   '--cps', '6', '--after-game-over', 'menu', '--seconds', '1000000',
                                   '--data-dir', os.path.join(work, 'native'), '--log-file',
                                   os.path.join(work, 'native.log'), '--server', origin],
                                  stdout=subprocess.DEVNULL)
        _, entries = wait_for_entries(api, 2, 120)
        stop(native)
        waves = [e['wave'] for e in entries]
        check(len(entries) == 2, f'the desktop game\'s run is on the same board ({entries})')
        check(waves == sorted(waves, reverse=True) and entries[0]['rank'] == 1,
              f'the board ranks them by verified wave ({waves})')
        seen = await second.evaluate(
            f"fetch('/v1/boards/{board}/daily?limit=10').then(function(r) {{ return r.json(); }})")
        check(len(seen['entries']) == 2, 'the second browser sees both runs')
        names = [e['name'] for e in entries]
        check(len(set(names)) == 2, f'the two players have names of their own ({names})')
        shown, texts = await menu_board_shows(second, names)
        check(shown, f'the second browser\'s leaderboard screen, turned to that board, shows both players ({texts})')
        if shots:
            await second.screenshot(os.path.join(shots, 'online-board-second-412x915.png'))
    finally:
        for b in (first, second):
            if b:
                await b.close()
        for proc in (native, page, service):
            if proc:
                stop(proc)
        shutil.rmtree(work, ignore_errors=True)
    note(f'{len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(asyncio.run(main()))
