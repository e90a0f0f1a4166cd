#!/usr/bin/env python3
"""Draws the plug-in's pictures: the three band meter faces, the meter glass,
the maker logo and the product logo.

Everything is computed here from plain geometry, with only the standard
library, and written next to this script. Run it again after changing it and
commit the regenerated files; the build only compiles the files in.

    python3 resources/make_artwork.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------------------
# Meter face geometry.
#
# The face is 188 x 125 pixels. The band panel's meter component is 188 x 126
# at full size; it fits the face into (3, 3, 182, 120), keeping the aspect
# ratio (scale 0.96, left edge 3.76), and lays the needle component over
# (2, 2, 184, 122). The needle tip for a gain reduction v (0 to -20 dB) lies at
#     x = cx + r sin a,   y = cy - 0.8 r cos a
#     a = (v + 20) * 1.2783185 / 20 - 0.62831855
# with cx = 92, cy = 122, r = 109.8 in the needle component, and the needle
# pivots 50 pixels below its bottom edge. Mapped back into face pixels:
SCALE = 0.96
OFFSET_X = 3.0 + (182.0 - 188.0 * SCALE) / 2.0
OFFSET_Y = 3.0
NEEDLE_X = 2.0
NEEDLE_Y = 2.0


def needle_to_face(x, y):
    return ((x + NEEDLE_X - OFFSET_X) / SCALE, (y + NEEDLE_Y - OFFSET_Y) / SCALE)


def needle_angle(db):
    return (db + 20.0) * 1.2783185 / 20.0 - 0.62831855


def needle_tip(db):
    a = needle_angle(db)
    r = 109.8
    return needle_to_face(92.0 + r * math.sin(a), 122.0 - 0.8 * r * math.cos(a))


PIVOT = needle_to_face(92.0, 122.0 + 50.0)


def along_needle(db, distance):
    """The point `distance` pixels beyond the needle tip, along the needle."""
    tx, ty = needle_tip(db)
    dx, dy = tx - PIVOT[0], ty - PIVOT[1]
    n = math.hypot(dx, dy)
    return (tx + dx / n * distance, ty + dy / n * distance)


# ---------------------------------------------------------------------------
# A small stroke alphabet for the scale figures, on a 4 x 6 grid (y down).
GLYPHS = {
    "0": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "1": [[(1.0, 1.2), (2.4, 0), (2.4, 6)]],
    "2": [[(0, 1.2), (1, 0), (3, 0), (4, 1), (4, 2.2), (0, 6), (4, 6)]],
    "5": [[(3.8, 0), (0.4, 0), (0.1, 2.8), (1.2, 2.4), (3, 2.4), (4, 3.4), (4, 5), (3, 6), (1, 6), (0, 5.2)]],
    "-": [[(0.6, 3.3), (3.4, 3.3)]],
    "d": [[(4, 0), (4, 6)], [(4, 3.6), (3, 2.5), (1.2, 2.5), (0, 3.6), (0, 5), (1.2, 6), (3, 6), (4, 5)]],
    "B": [[(0, 3), (2.8, 3), (3.7, 2.2), (3.7, 0.8), (2.8, 0), (0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3)]],
}
GLYPH_ADVANCE = 5.4


def text_paths(text, x_centre, y_centre, size):
    """Polylines for `text` centred on a point; `size` is the glyph height."""
    k = size / 6.0
    width = (len(text) * GLYPH_ADVANCE - (GLYPH_ADVANCE - 4.0)) * k
    x0 = x_centre - width / 2.0
    y0 = y_centre - size / 2.0
    out = []
    for i, ch in enumerate(text):
        for line in GLYPHS[ch]:
            out.append([(x0 + (i * GLYPH_ADVANCE + gx) * k, y0 + gy * k) for gx, gy in line])
    return out


def fmt(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def polyline_d(points, close=False):
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points)
    return d + (" Z" if close else "")


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def meter_face(band_rgb):
    w, h = 188.0, 125.0
    lighter = mix(band_rgb, (255, 255, 255), 0.28)
    darker = mix(band_rgb, (0, 0, 0), 0.55)
    deepest = mix(band_rgb, (0, 0, 0), 0.75)

    parts = []
    parts.append('<svg xmlns="http://www.w3.org/2000/svg" width="188" height="125" viewBox="0 0 141 93.75" preserveAspectRatio="xMidYMid meet">')
    parts.append("<defs>")
    parts.append(
        '<radialGradient id="face" gradientUnits="userSpaceOnUse" cx="94" cy="96" r="118">'
        '<stop offset="0" stop-color="%s"/>'
        '<stop offset="0.55" stop-color="%s"/>'
        '<stop offset="1" stop-color="%s"/>'
        "</radialGradient>" % (hex_colour(lighter), hex_colour(band_rgb), hex_colour(darker))
    )
    parts.append(
        '<linearGradient id="shade" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="125">'
        '<stop offset="0" stop-color="#000000" stop-opacity="0"/>'
        '<stop offset="0.7" stop-color="#000000" stop-opacity="0"/>'
        '<stop offset="1" stop-color="#000000" stop-opacity="0.35"/>'
        "</linearGradient>"
    )
    parts.append("</defs>")
    # Drawn in face pixels; the view box is three quarters of them.
    parts.append('<g transform="scale(0.75)">')
    parts.append('<rect x="0" y="0" width="188" height="125" fill="url(#face)"/>')
    parts.append('<rect x="0" y="0" width="188" height="125" fill="url(#shade)"/>')
    parts.append(
        '<rect x="1" y="1" width="186" height="123" rx="3" ry="3" fill="none" stroke="%s" stroke-width="2"/>'
        % hex_colour(deepest)
    )

    # Scale: a base line under the needle tips, a tick for every dB parallel
    # to the needle at that value, longer ticks and figures every 5 dB. The
    # tip of the needle ends on the outer end of the short ticks.
    base = [along_needle(-20.0 + i * 0.25, -6.0) for i in range(81)]
    parts.append(
        '<path d="%s" fill="none" stroke="#adadad" stroke-width="1.8" stroke-linecap="round"/>' % polyline_d(base)
    )
    deep = [along_needle(-20.0 + i * 0.25, -3.0) for i in range(21)]
    parts.append(
        '<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="4.5"/>' % polyline_d(deep)
    )

    minor, major = [], []
    for step in range(21):
        db = -float(step)
        if step % 5 == 0:
            major.append(polyline_d([along_needle(db, -6.0), along_needle(db, 3.0)]))
        else:
            minor.append(polyline_d([along_needle(db, -6.0), along_needle(db, 0.0)]))
    parts.append('<path d="%s" fill="none" stroke="#f1f1f1" stroke-width="1.2"/>' % " ".join(minor))
    parts.append('<path d="%s" fill="none" stroke="#ffffff" stroke-width="1.8"/>' % " ".join(major))

    figures = []
    for db in (0, -5, -10, -15, -20):
        x, y = along_needle(float(db), 10.0)
        for line in text_paths(str(db), x, y, 8.0):
            figures.append(polyline_d(line))
    parts.append(
        '<path d="%s" fill="none" stroke="#ffffff" stroke-width="1.3" stroke-linecap="round" '
        'stroke-linejoin="round"/>' % " ".join(figures)
    )

    caption = [polyline_d(line) for line in text_paths("dB", 94.0, 70.0, 9.0)]
    parts.append(
        '<path d="%s" fill="none" stroke="#f1f1f1" stroke-width="1.4" stroke-linecap="round" '
        'stroke-linejoin="round"/>' % " ".join(caption)
    )

    # The cover plate over the needle's pivot, cut off by the bottom edge so
    # that nothing reaches outside the face (the meter fits the picture by
    # its drawn bounds).
    px = PIVOT[0]
    ecy, erx, ery = h + 8.0, 62.0, 20.0
    half = math.acos((h - ecy) / -ery)  # angle from the top where the edge cuts the ellipse
    arc = [
        (px + erx * math.sin(t), ecy - ery * math.cos(t))
        for t in (-half + 2.0 * half * i / 48.0 for i in range(49))
    ]
    parts.append('<path d="%s" fill="%s"/>' % (polyline_d(arc, close=True), hex_colour(deepest)))
    parts.append(
        '<path d="%s" fill="none" stroke="#adadad" stroke-opacity="0.6" stroke-width="1"/>' % polyline_d(arc[1:-1])
    )
    parts.append("</g>")
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


# ---------------------------------------------------------------------------
# Glass overlay: an 8-bit RGBA PNG written with zlib.


def write_png(path, width, height, pixels):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixels[y * width + x])

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def smoothstep(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3.0 - 2.0 * t)


def over(top, bottom):
    """Porter-Duff 'over' of two straight-alpha colours given as (r, g, b, a) in 0..1."""
    a = top[3] + bottom[3] * (1.0 - top[3])
    if a <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    rgb = [(top[i] * top[3] + bottom[i] * bottom[3] * (1.0 - top[3])) / a for i in range(3)]
    return (rgb[0], rgb[1], rgb[2], a)


def glass_pixels(width, height):
    pixels = []
    corner = 6.0
    for y in range(height):
        for x in range(width):
            px, py = x + 0.5, y + 0.5
            # Distance inside the rounded outline.
            qx = max(corner - px, px - (width - corner), 0.0)
            qy = max(corner - py, py - (height - corner), 0.0)
            inside = corner - math.hypot(qx, qy) if (qx > 0 and qy > 0) else min(px, py, width - px, height - py)

            colour = (0.0, 0.0, 0.0, 0.0)
            # Shadow cast by the bezel onto the face, darkest at the rim.
            colour = over((0.0, 0.0, 0.0, 0.42 * (1.0 - smoothstep(0.0, 9.0, inside))), colour)
            # Sheen on the upper part, bounded below by a shallow curve.
            edge = 34.0 + 0.0022 * (px - 70.0) ** 2
            sheen = smoothstep(edge + 1.0, edge - 1.0, py) * (0.16 - 0.10 * py / edge)
            colour = over((1.0, 1.0, 1.0, max(0.0, sheen)), colour)
            # A faint diagonal reflection across the glass.
            d = (px - 1.15 * py - 118.0) / 1.52
            streak = 0.07 * (1.0 - smoothstep(3.0, 9.0, abs(d)))
            colour = over((1.0, 1.0, 1.0, streak), colour)
            # Bright bevel line along the top and left edges.
            rim = (1.0 - smoothstep(0.6, 1.8, inside)) * (0.35 if py < height * 0.5 else 0.12)
            colour = over((1.0, 1.0, 1.0, rim), colour)
            # Nothing outside the rounded corners.
            if inside < 0.0:
                colour = (0.0, 0.0, 0.0, 0.0)
            elif inside < 1.0:
                colour = (colour[0], colour[1], colour[2], colour[3] * inside)

            pixels.append(bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in colour))
    return pixels


# ---------------------------------------------------------------------------
# Logos: black filled shapes on transparency (the editor recolours black to
# translucent white, so pieces of one letter must not overlap as separate
# shapes: each letter is one path, its pieces wound the same way so that the
# non-zero rule merges them, its counters wound the other way).


def signed_area(points):
    return 0.5 * sum(
        points[i][0] * points[(i + 1) % len(points)][1] - points[(i + 1) % len(points)][0] * points[i][1]
        for i in range(len(points))
    )


def oriented(points, clockwise):
    return list(points) if (signed_area(points) > 0) == clockwise else list(reversed(points))


def letter(solids, counters=()):
    parts = [polyline_d(oriented(p, True), close=True) for p in solids]
    parts += [polyline_d(oriented(p, False), close=True) for p in counters]
    return '<path d="%s"/>' % " ".join(parts)


def box(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def slanted(x_top, x_bottom, top, bottom, thickness):
    """A stroke between two heights, `thickness` wide measured horizontally."""
    return [(x_top, top), (x_top + thickness, top), (x_bottom + thickness, bottom), (x_bottom, bottom)]


def rounded_right(x, y, w, h, radius, steps=10):
    """A box whose two right-hand corners are quarter circles of `radius`."""
    pts = [(x, y)]
    for i in range(steps + 1):
        t = -math.pi / 2 + (math.pi / 2) * i / steps
        pts.append((x + w - radius + radius * math.cos(t), y + radius + radius * math.sin(t)))
    for i in range(steps + 1):
        t = (math.pi / 2) * i / steps
        pts.append((x + w - radius + radius * math.cos(t), y + h - radius + radius * math.sin(t)))
    pts.append((x, y + h))
    return pts


def circle(cx, cy, r, steps=96):
    return [(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps)) for i in range(steps)]


def logo_svg(width_attr, height_attr, view_w, view_h, shapes, transform=""):
    # An unpainted frame over the whole view box: the editor fits a logo by
    # its drawn bounds, and this keeps those at the logo's full proportions.
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s" '
        'preserveAspectRatio="xMidYMid meet">\n' % (width_attr, height_attr, view_w, view_h)
        + '<rect x="0" y="0" width="%s" height="%s" fill="none"/>\n' % (view_w, view_h)
        + '<g fill="#000000"%s>\n' % (' transform="%s"' % transform if transform else "")
        + "\n".join(shapes)
        + "\n</g>\n</svg>\n"
    )


def maker_logo():
    # 493 x 162: a round badge with three bars of different heights (three
    # bands, three levels) cut out of it, then the letters Z A V.
    bars = [box(bx, 118.0 - bh, 20.0, bh) for bx, bh in ((38.0, 44.0), (71.0, 76.0), (104.0, 58.0))]
    shapes = [letter([circle(81.0, 81.0, 74.0)], bars)]

    top, bottom, t = 34.0, 128.0, 22.0
    shapes.append(
        letter(
            [
                box(182.0, top, 86.0, t),
                box(182.0, bottom - t, 86.0, t),
                [(232.0, top + t - 1.0), (268.0, top + t - 1.0), (218.0, bottom - t + 1.0), (182.0, bottom - t + 1.0)],
            ]
        )
    )
    shapes.append(
        letter(
            [[(316.0, top), (344.0, top), (382.0, bottom), (356.0, bottom), (348.5, 108.0), (311.5, 108.0), (304.0, bottom), (278.0, bottom)]],
            [[(330.0, 62.0), (341.5, 90.0), (318.5, 90.0)]],
        )
    )
    shapes.append(letter([[(388.0, top), (414.0, top), (438.0, 102.0), (462.0, top), (488.0, top), (451.0, bottom), (425.0, bottom)]]))
    return logo_svg("493pt", "162pt", 493, 162, shapes)


def product_logo():
    # 400 x 100 with a 300 x 75 view box: the word WENDREL in square-cut
    # capitals with rounded bowls, over a rule split in three like the bands.
    top, bottom, t = 14.0, 56.0, 7.0
    mid = 31.5
    shapes = []
    x = 10.0

    shapes.append(
        letter(
            [
                slanted(x, x + 9.0, top, bottom, t + 1.0),
                slanted(x + 18.0, x + 9.0, top + 10.0, bottom, t + 1.0),
                slanted(x + 18.0, x + 27.0, top + 10.0, bottom, t + 1.0),
                slanted(x + 36.0, x + 27.0, top, bottom, t + 1.0),
            ]
        )
    )
    x += 51.0

    def e_letter(x):
        return letter([box(x, top, t, bottom - top), box(x, top, 26.0, t), box(x, mid, 21.0, t), box(x, bottom - t, 26.0, t)])

    shapes.append(e_letter(x))
    x += 33.0
    shapes.append(
        letter([box(x, top, t, bottom - top), box(x + 25.0, top, t, bottom - top), slanted(x, x + 24.0, top, bottom, t + 1.5)])
    )
    x += 40.0
    shapes.append(
        letter(
            [rounded_right(x, top, 32.0, bottom - top, 15.0)],
            [rounded_right(x + t, top + t, 32.0 - 2.0 * t, bottom - top - 2.0 * t, 8.5)],
        )
    )
    x += 40.0
    bowl_bottom = 38.5
    shapes.append(
        letter(
            [
                rounded_right(x, top, 30.0, bowl_bottom - top, 11.0),
                box(x, top, t, bottom - top),
                slanted(x + 13.0, x + 23.0, bowl_bottom - 0.5, bottom, t + 1.5),
            ],
            [rounded_right(x + t, top + t, 30.0 - 2.0 * t, bowl_bottom - top - 2.0 * t, 5.0)],
        )
    )
    x += 39.0
    shapes.append(e_letter(x))
    x += 33.0
    shapes.append(letter([box(x, top, t, bottom - top), box(x, bottom - t, 25.0, t)]))
    x += 25.0

    left, right = 10.0, x
    third = (right - left - 8.0) / 3.0
    for i in range(3):
        shapes.append(letter([box(left + i * (third + 4.0), 63.0, third, 2.5)]))

    # Drawn at a convenient scale above; enlarged about the centre to fill
    # the view box with a small margin.
    ink_left, ink_right, ink_top, ink_bottom = 10.0, right, top, 65.5
    k = min((300.0 - 8.0) / (ink_right - ink_left), (75.0 - 8.0) / (ink_bottom - ink_top))
    tx = 150.0 - k * (ink_left + ink_right) / 2.0
    ty = 37.5 - k * (ink_top + ink_bottom) / 2.0
    return logo_svg("400", "100", 300, 75, shapes, "translate(%s %s) scale(%s)" % (fmt(tx), fmt(ty), "%.4f" % k))


def write_text(name, text):
    with open(os.path.join(HERE, name), "w", newline="\n") as f:
        f.write(text)


def main():
    write_text("lowBandBG.svg", meter_face((0x9F, 0x54, 0x5B)))
    write_text("midBandBG.svg", meter_face((0x57, 0x99, 0xEF)))
    write_text("highBandBG.svg", meter_face((0x38, 0xC2, 0x5A)))
    write_png(os.path.join(HERE, "Meter_glass.png"), 188, 125, glass_pixels(188, 125))
    write_text("zavLogoSVG.svg", maker_logo())
    write_text("Quel-lix_svg.svg", product_logo())


if __name__ == "__main__":
    main()
