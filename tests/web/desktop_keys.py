"""Physical keys on a desktop browser (no touch, a wide window, the mouse for the menu): a
battle in each language is played with key events as a keyboard of that layout sends them
(Cyrillic letters from a Russian layout, Latin ones from a US layout), and the run report
must show shells fired and ships destroyed by them."""
import asyncio
import json
import time

from page_driver import (DESKTOP, REPORT_ARGS, button, check, click_button, enter_level1, open_page,
                         screen, ships_and_shells, stop_and_read_report, wait_scene)

US = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`"
RU = 'йцукенгшщзхъфывапролджэячсмитьбюё'
POSITION = dict(zip(RU, US))
# The keys that type no Latin letter on a US layout: their code and legacy keyCode.
PUNCTUATION = {'[': ('BracketLeft', 219), ']': ('BracketRight', 221), ';': ('Semicolon', 186),
               "'": ('Quote', 222), ',': ('Comma', 188), '.': ('Period', 190), '`': ('Backquote', 192)}


def key_of(letter):
    """The code and keyCode of the key that types `letter` (Russian letters on their
    ЙЦУКЕН positions)."""
    at = POSITION.get(letter, letter)
    if at in PUNCTUATION:
        return PUNCTUATION[at]
    return 'Key' + at.upper(), ord(at.upper())


def script_of(s):
    letters = ''.join(i['letter'] for i in s['buttons'] if i['letter'])
    if any(ch in RU for ch in letters):
        return 'Cyrillic'
    return 'Latin' if letters else 'none'


async def battle_by_keys(b, letters=30):
    """Types `letters` of the letters the ships need on the physical keyboard; returns the
    keyboard's script, the letters typed and the report. The longest built-in words have 13
    letters, so 30 always finish the first ship's word (12 did not, when it was
    "constellation")."""
    s = await screen(b)
    script = script_of(s)
    typed = []
    deadline = time.time() + 40
    while len(typed) < letters and time.time() < deadline:
        letter = (await screen(b))['nextLetter']
        if letter:
            code, key_code = key_of(letter)
            await b.press_key(letter, code, key_code)
            typed.append(letter)
        await asyncio.sleep(0.1)
    await asyncio.sleep(1.5)  # the last shells reach their ship
    return script, typed, await stop_and_read_report(b)


async def run(b, base):
    """Two battles in `b`, the second after the language button was clicked."""
    await b.send('Emulation.setTouchEmulationEnabled', {'enabled': False})
    await b.send('Emulation.setDeviceMetricsOverride', DESKTOP)
    scripts = []
    for switch in (False, True):
        await open_page(b, base + REPORT_ARGS)
        if switch:
            s = await wait_scene(b, 'Menu')
            await click_button(b, button(s, 'LanguageButton'))
            await asyncio.sleep(0.5)
        if not await enter_level1(b, press=click_button):
            return
        script, typed, report = await battle_by_keys(b)
        destroyed, shells = ships_and_shells(report)
        per_letter = json.loads(report)['battles'][0]['typing']['perLetter'] if destroyed else {}
        check(shells > 0 and destroyed > 0 and all(ch in per_letter for ch in set(typed)),
              f'desktop, {script} keyboard: physical keys "{"".join(typed)}" fired {shells} shells, '
              f'{destroyed} ships destroyed')
        scripts.append(script)
    check(sorted(scripts) == ['Cyrillic', 'Latin'], f'the keys were played in both languages ({", ".join(scripts)})')
