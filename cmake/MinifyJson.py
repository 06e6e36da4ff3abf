#!/usr/bin/env python3
"""Drops the whitespace between a JSON file's tokens: the page compiles its content in, and the
indentation is only for people reading the content folder. Every token is copied as it stands
(numbers keep their spelling, strings their escapes), and the result must parse to the same
value as the input, or the build stops.

    MinifyJson.py IN OUT
"""
import json
import sys


def minify(text):
    out = []
    in_string = False
    escaped = False
    for c in text:
        if in_string:
            out.append(c)
            if escaped:
                escaped = False
            elif c == '\\':
                escaped = True
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif c not in ' \t\r\n':
            out.append(c)
    return ''.join(out)


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding='utf-8') as f:
        text = f.read()
    small = minify(text)
    # Parsed the same way, numbers compared by their spelling: nothing may change but the spacing.
    keep = dict(parse_float=str, parse_int=str, parse_constant=str)
    try:
        same = json.loads(small, **keep) == json.loads(text, **keep)
    except ValueError as e:
        sys.exit(f'{source}: not valid JSON ({e})')
    if not same:
        sys.exit(f'{source}: the minified text reads differently')
    with open(target, 'w', encoding='utf-8', newline='') as f:
        f.write(small)


if __name__ == '__main__':
    main()
