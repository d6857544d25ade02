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
# An arrow pointing right (the edge pointer; turned by its image's rotation).
def arrow(u, v):
    if 0.08 <= u <= 0.55 and abs(v - 0.5) <= 0.12: return True
    return 0.5 <= u <= 0.95 and abs(v - 0.5) <= (0.95 - u) * 0.85
png(sys.argv[1] + '/arrow.png', 128, 128, render(128, 128, arrow))
# A filled circle (badges, icons).
png(sys.argv[1] + '/circle.png', 128, 128, render(128, 128, lambda u, v: (u - .5) ** 2 + (v - .5) ** 2 <= .23))
# A rounded square and its outline (inventory cells, not selected and selected).
def rounded(u, v, r=0.16):
    cx, cy = min(max(u, r), 1 - r), min(max(v, r), 1 - r)
    return (u - cx) ** 2 + (v - cy) ** 2 <= r * r
png(sys.argv[1] + '/cell.png', 128, 128, render(128, 128, rounded))
png(sys.argv[1] + '/cell_selected.png', 128, 128, render(128, 128, lambda u, v: rounded(u, v) and not rounded((u - .5) / .84 + .5, (v - .5) / .84 + .5, .12)))
# The shop badge: a red disc with a white exclamation mark (shown in its own colours).
def badge_px(u, v):
    d = (u - .5) ** 2 + (v - .5) ** 2
    if d > .23: return None
    if abs(u - .5) <= .07 and (.2 <= v <= .58 or .68 <= v <= .8): return (255, 255, 255)
    return (224, 65, 47)
def render_rgb(w, h, px, ss=4):
    out = []
    for y in range(h):
        for x in range(w):
            acc = [0, 0, 0]; n = 0
            for i in range(ss):
                for j in range(ss):
                    c = px((x + (i + .5) / ss) / w, (y + (j + .5) / ss) / h)
                    if c: acc = [a + b for a, b in zip(acc, c)]; n += 1
            out += [round(a / n) if n else 0 for a in acc] + [round(255 * n / ss / ss)]
    return out
png(sys.argv[1] + '/badge.png', 96, 96, render_rgb(96, 96, badge_px))
# Item icons, one shape per kind.
def cross(u, v): return (abs(u - .5) <= .14 and .12 <= v <= .88) or (abs(v - .5) <= .14 and .12 <= u <= .88)
def bottle(u, v): return (abs(u - .5) <= .2 and .4 <= v <= .92) or (abs(u - .5) <= .08 and .1 <= v <= .42)
def diamond(u, v): return abs(u - .5) + abs(v - .5) <= .42
def lamp(u, v): return (u - .5) ** 2 + (v - .4) ** 2 <= .09 or (abs(u - .5) <= .12 and .6 <= v <= .9)
def cup(u, v): return .2 <= v <= .85 and abs(u - .45) <= .28 - (v - .2) * .12 or (.68 <= u <= .86 and .35 <= v <= .62 and not (.72 <= u <= .82 and .42 <= v <= .55))
png(sys.argv[1] + '/item_bandages.png', 128, 128, render(128, 128, cross))
png(sys.argv[1] + '/item_bottle.png', 128, 128, render(128, 128, bottle))
png(sys.argv[1] + '/item_gold.png', 128, 128, render(128, 128, diamond))
png(sys.argv[1] + '/item_lamp.png', 128, 128, render(128, 128, lamp))
png(sys.argv[1] + '/item_cup.png', 128, 128, render(128, 128, cup))
png(sys.argv[1] + '/item_silver.png', 128, 128, render(128, 128, lambda u, v: (u - .5) ** 2 + (v - .5) ** 2 <= .16))
