#!/usr/bin/python3
"""What takes the space in a WebAssembly file: the size of every section, and of every function
body by name (link with --profiling-funcs to keep the names), grouped by library.
Usage: wasm_sizes.py FILE.wasm [TOP]"""
import collections
import sys


def leb(data, i):
    result = shift = 0
    while True:
        b = data[i]
        i += 1
        result |= (b & 0x7F) << shift
        shift += 7
        if b < 0x80:
            return result, i


SECTIONS = {0: "custom", 1: "type", 2: "import", 3: "function", 4: "table", 5: "memory", 6: "global",
            7: "export", 8: "start", 9: "element", 10: "code", 11: "data", 12: "datacount"}


def parse(data):
    assert data[:4] == b"\0asm", "not a WebAssembly file"
    i, sections, bodies, names, imported = 8, [], [], {}, 0
    while i < len(data):
        sid = data[i]
        size, j = leb(data, i + 1)
        payload = data[j:j + size]
        name = SECTIONS.get(sid, str(sid))
        if sid == 0:
            n, k = leb(payload, 0)
            cname = payload[k:k + n].decode()
            name = f"custom:{cname}"
            if cname == "name":
                p = k + n
                while p < len(payload):
                    sub, p = payload[p], p + 1
                    sublen, p = leb(payload, p)
                    if sub == 1:
                        q = p
                        count, q = leb(payload, q)
                        for _ in range(count):
                            idx, q = leb(payload, q)
                            ln, q = leb(payload, q)
                            names[idx] = payload[q:q + ln].decode(errors="replace")
                            q += ln
                    p += sublen
        elif sid == 2:
            count, k = leb(payload, 0)
            for _ in range(count):
                for _ in range(2):
                    ln, k = leb(payload, k)
                    k += ln
                kind = payload[k]
                k += 1
                if kind == 0:
                    imported += 1
                    _, k = leb(payload, k)
                elif kind == 1:
                    k += 1
                    flags, k = leb(payload, k)
                    _, k = leb(payload, k)
                    if flags & 1:
                        _, k = leb(payload, k)
                elif kind == 2:
                    flags, k = leb(payload, k)
                    _, k = leb(payload, k)
                    if flags & 1:
                        _, k = leb(payload, k)
                elif kind == 3:
                    k += 2
        elif sid == 10:
            count, k = leb(payload, 0)
            for n in range(count):
                body, k2 = leb(payload, k)
                bodies.append((imported + n, body + (k2 - k)))
                k = k2 + body
        sections.append((name, size))
        i = j + size
    return sections, bodies, names


def group(name):
    for prefix, label in (("std::", "C++ standard library"),
                          ("glm::", "GLM"), ("wg::", "game and engine"), ("__cxa", "exceptions runtime"),
                          ("__cxx", "C++ runtime"), ("emscripten", "emscripten runtime")):
        if name.startswith(prefix) or f" {prefix}" in name[:60]:
            return label
    if name.startswith("void std::") or name.startswith("bool std::"):
        return "C++ standard library"
    return "C library and other"


def main():
    data = open(sys.argv[1], "rb").read()
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 25
    sections, bodies, names = parse(data)
    print(f"{sys.argv[1]}: {len(data)} bytes")
    for name, size in sorted(sections, key=lambda s: -s[1]):
        print(f"  {size:9d}  {name}")
    groups = collections.Counter()
    for idx, size in bodies:
        groups[group(names.get(idx, ""))] += size
    print("code by library:")
    for label, size in groups.most_common():
        print(f"  {size:9d}  {label}")
    print(f"largest functions:")
    for idx, size in sorted(bodies, key=lambda b: -b[1])[:top]:
        print(f"  {size:9d}  {names.get(idx, f'#{idx}')[:150]}")


if __name__ == "__main__":
    main()
