# Writes the plain sprites under data/sprites/ (white shapes on transparency, tinted by the
# images that show them). Usage: python3 scripts/make_sprites.py data/sprites
import math, struct, zlib, sys
def png(path, w, h, rgba):
    raw = b''.join(b'\x00' + bytes(rgba[y*w*4:(y+1)*w*4]) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
def render(w, h, inside, ss=4):
    out = []
    for y in range(h):
        for x in range(w):
            n = sum(inside((x + (i + .5) / ss) / w, (y + (j + .5) / ss) / h) for i in range(ss) for j in range(ss))
            out += [255, 255, 255, round(255 * n / ss / ss)]
    return out
# Five-pointed star, point up (image rows from the top).
pts = []
for k in range(10):
    a = -math.pi / 2 + k * math.pi / 5
    r = 0.48 if k % 2 == 0 else 0.19
    pts.append((0.5 + r * math.cos(a), 0.53 + r * math.sin(a)))
def star(u, v):
    c = False
    for i in range(10):
        (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % 10]
        if (y1 > v) != (y2 > v) and u < x1 + (v - y1) * (x2 - x1) / (y2 - y1): c = not c
    return c
png(sys.argv[1] + '/star.png', 128, 128, render(128, 128, star))
# A bar with rounded ends, 8:1.
def bar(u, v):
    x, y = u * 256, v * 32
    r = 15.5
    cx = min(max(x, r + .5), 256 - r - .5)
    return (x - cx) ** 2 + (y - 16) ** 2 <= r * r
png(sys.argv[1] + '/bar.png', 256, 32, render(256, 32, bar, 3))
