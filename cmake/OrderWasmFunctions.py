#!/usr/bin/python3
"""Reorders the functions of a WebAssembly file so that gzip compresses it better; the program is
unchanged, only where each function body sits.

The linker leaves functions in an order that scatters alike bodies (the instantiations of one
template, the small accessors) across the file, further apart than gzip's 32 KB window. Sorted by
type signature and then by size, alike bodies sit side by side: about 9 KB less gzip on the page.
Then each function is followed by the one most like it of those not yet placed (the most pairs of
consecutive lines in common), so alike bodies of different signatures meet too: 2.8 KB more.

It goes through binaryen's text form, where calls name their function, so no index is rewritten
by hand; the optimiser then writes the binary (its stack-level passes only run on the way out) with
the flags of the build's last size round, which keeps the order.
Usage: OrderWasmFunctions.py IN.wasm OUT.wasm WASM-OPT-FLAGS..."""
import os
import re
import subprocess
import sys
import tempfile
from collections import Counter

FUNC = re.compile(r" \(func \$(\S+)(.*)$")


def fields_of(text):
    """The module's top-level fields, each a list of lines (binaryen indents them by one space)."""
    lines = text.rstrip("\n").split("\n")
    if not lines or not lines[0].startswith("(module") or lines[-1] != ")":
        raise ValueError("not a module in binaryen's text form")
    fields = []
    for line in lines[1:-1]:
        if line.startswith(" (") or not fields:
            fields.append([line])
        else:
            fields[-1].append(line)
    return lines[0], fields


# Lines in pairs, as gzip finds them; a pair in more bodies than this says little about likeness
# (and would make the search slow); below this share of pairs in common the next is taken by sort.
PAIR = 2
COMMON = 64
LEAST_ALIKE = 0.05


def chain(funcs):
    """Starting from the first, each next function is the unplaced one with the highest share of
    line pairs in common with the last placed (ties and no good match: the first in `funcs`)."""
    pairs = []
    for f in funcs:
        lines = [line.strip() for line in f[1:]]
        pairs.append({"\n".join(lines[i:i + PAIR]) for i in range(max(1, len(lines) - PAIR + 1))})
    holders = {}
    for i, p in enumerate(pairs):
        for pair in p:
            holders.setdefault(pair, []).append(i)
    placed = [False] * len(funcs)
    placed[0] = True
    order = [0]
    first_unplaced = 0
    while len(order) < len(funcs):
        last = order[-1]
        shared = Counter()
        for pair in pairs[last]:
            if len(holders[pair]) <= COMMON:
                shared.update(j for j in holders[pair] if not placed[j])
        best, chosen = LEAST_ALIKE, -1
        for j, n in shared.items():
            alike = n / (len(pairs[last]) + len(pairs[j]) - n)
            if alike > best or (alike == best and 0 <= j < chosen):
                best, chosen = alike, j
        if chosen < 0:
            while placed[first_unplaced]:
                first_unplaced += 1
            chosen = first_unplaced
        placed[chosen] = True
        order.append(chosen)
    return [funcs[i] for i in order]


def reorder(text):
    head, fields = fields_of(text)
    funcs = [f for f in fields if FUNC.match(f[0])]
    others = [f for f in fields if not FUNC.match(f[0])]
    funcs.sort(key=lambda f: (FUNC.match(f[0]).group(2), len(f)))
    funcs = chain(funcs)
    return "\n".join([head] + [line for f in others + funcs for line in f] + [")"]) + "\n"


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    source, target, flags = sys.argv[1], sys.argv[2], sys.argv[3:]
    with tempfile.TemporaryDirectory() as work:
        wat = os.path.join(work, "module.wat")
        subprocess.run(["wasm-dis", source, "-o", wat], check=True)
        with open(wat) as f:
            text = reorder(f.read())
        with open(wat, "w") as f:
            f.write(text)
        subprocess.run(["wasm-opt", *flags, wat, "-o", target], check=True)


if __name__ == "__main__":
    main()
