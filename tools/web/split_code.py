#!/usr/bin/env python3
"""Splits the linked game's code in two with binaryen's wasm-split: the functions its
first frame runs (the list src/web/first_frame_functions.txt, which
tools/web/first_frame_functions.py writes) stay in keystrike.wasm, the rest go to
keystrike-late.wasm, which the page fetches once that frame shows.

The list names functions as the linker does, without the numbers it adds to tell apart
local functions of one name (`strtox.11409`): those numbers change with any change of the
program, so every function of a listed name is kept. Listed names the build no longer has
are counted and told, not an error: their code then comes with the later file, and the
browser test tells when the first frame had to wait for it."""
import argparse
import os
import re
import subprocess
import sys
import tempfile


def symbols(path):
    """The function names of a wasm-split symbol map ('index:name' per line)."""
    with open(path, encoding='utf-8') as f:
        return [line.rstrip('\n').split(':', 1)[1] for line in f if ':' in line]


def base_name(name):
    return re.sub(r'\.\d+$', '', name)


def split(wasm_split, whole, chosen_by, first, late, extra=(), quiet=False):
    """`chosen_by`: how wasm-split picks what stays in `first` (--keep-funcs=@FILE, or
    --profile=FILE for the functions a recorded run ran)."""
    subprocess.run([wasm_split, '--split', '--enable-mutable-globals', '--export-prefix=%',
                    chosen_by, whole, '-o1', first, '-o2', late, *extra],
                   check=True, stderr=subprocess.DEVNULL if quiet else None)


def defined_functions(wasm_split, whole, scratch):
    """Every function `whole` defines, by the names wasm-split gives them (it escapes
    spaces and commas of C++ names as \\20 and \\2c)."""
    empty = os.path.join(scratch, 'none.txt')
    open(empty, 'w').close()
    first, late = os.path.join(scratch, 'a.wasm'), os.path.join(scratch, 'b.wasm')
    split(wasm_split, whole, f'--keep-funcs=@{empty}', first, late, extra=['--symbolmap'], quiet=True)
    names = symbols(first + '.symbols') + symbols(late + '.symbols')
    return [n for n in names if not n.startswith('placeholder_')]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--wasm-split', default='wasm-split')
    ap.add_argument('--list', required=True, help='names of the functions the first frame runs')
    ap.add_argument('--whole', required=True, help='the linked program, with names (keystrike.wasm.orig)')
    ap.add_argument('--first', required=True, help='the code to write for the first frame')
    ap.add_argument('--late', required=True, help='the rest of the code')
    a = ap.parse_args()

    with open(a.list, encoding='utf-8') as f:
        wanted = {line.strip() for line in f if line.strip() and not line.startswith('#')}
    with tempfile.TemporaryDirectory() as scratch:
        names = defined_functions(a.wasm_split, a.whole, scratch)
        keep = sorted(n for n in set(names) if base_name(n) in wanted)
        missing = wanted - {base_name(n) for n in names}
        keep_file = os.path.join(scratch, 'keep.txt')
        with open(keep_file, 'w', encoding='utf-8') as f:
            f.write(''.join(n + '\n' for n in keep))
        # The placeholders' map (table index -> name) stays beside the late code: the page's
        # console names a placeholder by its index when one is called early.
        split(a.wasm_split, a.whole, f'--keep-funcs=@{keep_file}', a.first, a.late, extra=['--placeholdermap'])
    print(f'split_code: {len(keep)} of {len(set(names))} functions for the first frame'
          + (f'; {len(missing)} listed names are not in this build' if missing else ''))


if __name__ == '__main__':
    sys.exit(main())
