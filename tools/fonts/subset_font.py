#!/usr/bin/env python3
"""Cuts a TrueType font down to the characters the game draws, for a small web page.

  subset_font.py SOURCE.ttf OUT.ttf [EXTRA_CHARACTERS]

Keeps printable ASCII and the extra characters (with the glyphs their composites use), their
outlines and advances; drops hinting, kerning and layout tables, which a distance-field bake at
one size never reads. The glyph order is the source's order of the kept glyphs, glyph 0 (the
missing-glyph box) first. Licence: the SIL Open Font Licence allows modified versions; the font
has no reserved name.
"""
import struct
import sys

KEEP_TABLES = ["OS/2", "cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post"]


def tables_of(data):
    count = struct.unpack(">H", data[4:6])[0]
    out = {}
    for i in range(count):
        tag, _, off, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        out[tag.decode("latin-1")] = data[off:off + length]
    return out


def cmap_lookup(cmap):
    """Code point -> glyph from the first Unicode format 4 subtable."""
    count = struct.unpack(">H", cmap[2:4])[0]
    for i in range(count):
        platform, encoding, off = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
        if struct.unpack(">H", cmap[off:off + 2])[0] != 4 or (platform, encoding) not in ((3, 1), (0, 3), (0, 4)):
            continue
        segx2 = struct.unpack(">H", cmap[off + 6:off + 8])[0]
        seg = segx2 // 2
        ends = struct.unpack(f">{seg}H", cmap[off + 14:off + 14 + segx2])
        starts = struct.unpack(f">{seg}H", cmap[off + 16 + segx2:off + 16 + 2 * segx2])
        deltas = struct.unpack(f">{seg}h", cmap[off + 16 + 2 * segx2:off + 16 + 3 * segx2])
        ro_at = off + 16 + 3 * segx2
        ranges = struct.unpack(f">{seg}H", cmap[ro_at:ro_at + segx2])
        mapping = {}
        for s in range(seg):
            for c in range(starts[s], ends[s] + 1):
                if c == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    g = (c + deltas[s]) & 0xFFFF
                else:
                    at = ro_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                    g = struct.unpack(">H", cmap[at:at + 2])[0]
                    if g:
                        g = (g + deltas[s]) & 0xFFFF
                if g:
                    mapping[c] = g
        return mapping
    raise SystemExit("no Unicode format 4 character map")


def glyph_data(glyf, loca, g):
    return glyf[loca[g]:loca[g + 1]]


def composite_parts(data):
    """Component glyph indices of a composite glyph, with the offset of each index field."""
    parts, pos = [], 10
    while True:
        flags, index = struct.unpack(">HH", data[pos:pos + 4])
        parts.append((pos + 2, index))
        pos += 4 + (4 if flags & 1 else 2)
        if flags & 8:
            pos += 2
        elif flags & 0x40:
            pos += 4
        elif flags & 0x80:
            pos += 8
        if not flags & 0x20:
            return parts, pos, flags


def strip(data, remap):
    """The glyph without its hinting instructions, composite indices renumbered."""
    if not data:
        return b""
    contours = struct.unpack(">h", data[:2])[0]
    if contours >= 0:
        ends_end = 10 + 2 * contours
        ilen = struct.unpack(">H", data[ends_end:ends_end + 2])[0]
        body = data[:ends_end] + b"\0\0" + data[ends_end + 2 + ilen:]
    else:
        out = bytearray(data)
        parts, end, _ = composite_parts(data)
        for at, index in parts:
            out[at:at + 2] = struct.pack(">H", remap[index])
        # The last component's flags say whether instructions follow; clear that and drop them.
        pos, last_flags_at = 10, 10
        while True:
            flags = struct.unpack(">H", out[pos:pos + 2])[0]
            last_flags_at = pos
            pos += 4 + (4 if flags & 1 else 2)
            pos += 2 if flags & 8 else 4 if flags & 0x40 else 8 if flags & 0x80 else 0
            if flags & 0x100:
                out[last_flags_at:last_flags_at + 2] = struct.pack(">H", flags & ~0x100)
            if not flags & 0x20:
                break
        body = bytes(out[:end])
    return body + b"\0" * (-len(body) % 4)


def build_cmap(mapping):
    codes = sorted(mapping)
    segs, start = [], None
    for i, c in enumerate(codes):
        if start is None:
            start, prev = c, c
        elif c == prev + 1 and mapping[c] == mapping[prev] + 1:
            prev = c
        else:
            segs.append((start, prev))
            start, prev = c, c
    if start is not None:
        segs.append((start, prev))
    segs.append((0xFFFF, 0xFFFF))
    n = len(segs)
    ends = [e for _, e in segs]
    starts = [s for s, _ in segs]
    deltas = [((mapping[s] - s) & 0xFFFF) if s != 0xFFFF else 1 for s, _ in segs]
    search = 2 ** (n.bit_length() - 1) * 2
    sub = struct.pack(">HHHHHHH", 4, 0, 0, n * 2, search, (search // 2).bit_length() - 1, n * 2 - search)
    sub += struct.pack(f">{n}H", *ends) + b"\0\0" + struct.pack(f">{n}H", *starts)
    sub += struct.pack(f">{n}H", *deltas) + struct.pack(f">{n}H", *([0] * n))
    sub = sub[:2] + struct.pack(">H", len(sub)) + sub[4:]
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def checksum(data):
    data = data + b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}I", data)) & 0xFFFFFFFF


def main():
    source, out = sys.argv[1], sys.argv[2]
    extra = sys.argv[3] if len(sys.argv) > 3 else ""
    data = open(source, "rb").read()
    t = tables_of(data)
    head = bytearray(t["head"])
    long_loca = struct.unpack(">h", head[50:52])[0] == 1
    num_glyphs = struct.unpack(">H", t["maxp"][4:6])[0]
    fmt = ">%dI" % (num_glyphs + 1) if long_loca else ">%dH" % (num_glyphs + 1)
    loca = list(struct.unpack(fmt, t["loca"][:(num_glyphs + 1) * (4 if long_loca else 2)]))
    if not long_loca:
        loca = [x * 2 for x in loca]
    glyf = t["glyf"]
    mapping = cmap_lookup(t["cmap"])
    wanted = [c for c in list(range(32, 127)) + [ord(ch) for ch in extra] if c in mapping]
    keep = {0}
    todo = [mapping[c] for c in wanted]
    while todo:
        g = todo.pop()
        if g in keep:
            continue
        keep.add(g)
        d = glyph_data(glyf, loca, g)
        if d and struct.unpack(">h", d[:2])[0] < 0:
            todo += [index for _, index in composite_parts(d)[0]]
    order = sorted(keep)
    remap = {g: i for i, g in enumerate(order)}

    hhea = bytearray(t["hhea"])
    n_hm = struct.unpack(">H", hhea[34:36])[0]
    hmtx = t["hmtx"]

    def metric(g):
        if g < n_hm:
            return struct.unpack(">Hh", hmtx[4 * g:4 * g + 4])
        adv = struct.unpack(">H", hmtx[4 * (n_hm - 1):4 * (n_hm - 1) + 2])[0]
        lsb = struct.unpack(">h", hmtx[4 * n_hm + 2 * (g - n_hm):4 * n_hm + 2 * (g - n_hm) + 2])[0]
        return adv, lsb

    new_glyf, new_loca, new_hmtx = b"", [0], b""
    for g in order:
        new_glyf += strip(glyph_data(glyf, loca, g), remap)
        new_loca.append(len(new_glyf))
        new_hmtx += struct.pack(">Hh", *metric(g))
    head[50:52] = struct.pack(">h", 1)
    head[8:12] = b"\0\0\0\0"
    hhea[34:36] = struct.pack(">H", len(order))
    maxp = bytearray(t["maxp"])
    maxp[4:6] = struct.pack(">H", len(order))
    if len(maxp) >= 32:
        maxp[26:28] = b"\0\0"  # no instructions left
    post = t["post"][:32]
    post = struct.pack(">I", 0x00030000) + post[4:32]
    tables = dict(t)
    tables.update({"glyf": new_glyf, "loca": struct.pack(f">{len(new_loca)}I", *new_loca), "hmtx": new_hmtx,
                   "head": bytes(head), "hhea": bytes(hhea), "maxp": bytes(maxp), "post": post,
                   "cmap": build_cmap({c: remap[mapping[c]] for c in wanted})})
    tags = sorted(k for k in KEEP_TABLES if k in tables)
    n = len(tags)
    search = 2 ** (n.bit_length() - 1) * 16
    header = struct.pack(">IHHHH", 0x00010000, n, search, (search // 16).bit_length() - 1, n * 16 - search)
    offset = 12 + 16 * n
    directory, body = b"", b""
    for tag in tags:
        d = tables[tag]
        directory += struct.pack(">4sIII", tag.encode("latin-1"), checksum(d), offset + len(body), len(d))
        body += d + b"\0" * (-len(d) % 4)
    font = bytearray(header + directory + body)
    head_at = offset + sum(len(tables[k]) + (-len(tables[k]) % 4) for k in tags[:tags.index("head")])
    font[head_at + 8:head_at + 12] = struct.pack(">I", (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF)
    open(out, "wb").write(bytes(font))
    print(f"{out}: {len(order)} glyphs of {num_glyphs}, {len(font)} bytes (from {len(data)})")


if __name__ == "__main__":
    main()
