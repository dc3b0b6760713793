"""The one PNG writer: 8-bit RGBA, no filter, zlib level 9, so the same picture gives the same bytes."""
import struct
import zlib

from contentlib.writing import content_path


def _rounded(v):
    return max(0, min(255, int(round(v))))


def _truncated(v):
    return max(0, min(255, int(v)))


def encode_png(w, h, pixel, truncate=False):
    """The PNG bytes of a w x h picture; `pixel(x, y)` gives (r, g, b, a) in 0..255. Channels are
    rounded to the nearest byte, or cut to the whole number below with `truncate` (the street's
    textures have always been made that way; rounding them would change every file)."""
    to_byte = _truncated if truncate else _rounded
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            r, g, b, a = pixel(x, y)
            row += bytes((to_byte(r), to_byte(g), to_byte(b), to_byte(a)))
        rows.append(bytes(row))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    return png + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")


def write_png(rel, w, h, pixel, truncate=False):
    """Writes the picture to content/`rel`."""
    with open(content_path(rel), "wb") as f:
        f.write(encode_png(w, h, pixel, truncate))
