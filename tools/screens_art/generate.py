#!/usr/bin/env python3
"""Generates the art of the screens around the battle: menu backdrop and hero, ribbons, panels'
small parts, the versus halves and cards, the result textures, stands and star burst, and the
result line's bulls (built from the battle's own bull sprites, so both read as the same beast).

Run from the repository root:  python3 tools/screens_art/generate.py
Writes resources/sprites/ui_screens_*.svg and Bull_Blue/Bull_Red/Bull_Blue_Push/Bull_Red_Push.svg.
The output is committed; the build never runs this script.

Only SVG features the game's rasteriser draws are used: paths, rects, circles, ellipses, polygons,
groups with transforms, fills, strokes, linear/radial gradients with percent coordinates, opacity.
"""
import math
import os
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SPRITES = os.path.join(ROOT, "resources", "sprites")

OUTLINE = "#161b33"
NAVY = "#1d2747"
NAVY_LIGHT = "#2c3b6e"
GOLD = "#ffc83d"
GOLD_LIGHT = "#fff0a0"
GOLD_DARK = "#c98a12"
GREEN = "#4f8a34"
GREEN_LIGHT = "#69a84a"
DIRT = "#c9a36b"
DIRT_DARK = "#a8824f"
TEAMS = {
    "blue": {"base": "#2f6bff", "light": "#7fa6ff", "dark": "#1f45b8", "deep": "#152f7a"},
    "red": {"base": "#e8383d", "light": "#ff8a8d", "dark": "#a81f2a", "deep": "#6e1119"},
}


def f(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def doc(w, h, body, defs="", slice_=None, vb=None):
    vb = vb or (0, 0, w, h)
    extra = f' data-slice="{slice_}"' if slice_ else ""
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(w)}" height="{f(h)}" '
        f'viewBox="{" ".join(f(v) for v in vb)}"{extra}>'
        + (f"<defs>{defs}</defs>" if defs else "")
        + body
        + "</svg>\n"
    )


def write(name, text):
    with open(os.path.join(SPRITES, name + ".svg"), "w") as out:
        out.write(text)


def lin(gid, stops, x2="0%", y2="100%"):
    s = "".join(
        f'<stop offset="{f(o)}" stop-color="{c}"' + (f' stop-opacity="{f(a)}"' if a is not None else "") + "/>"
        for o, c, a in [(t[0], t[1], t[2] if len(t) > 2 else None) for t in stops]
    )
    return f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad(gid, stops, cx="50%", cy="50%", r="50%"):
    s = "".join(
        f'<stop offset="{f(o)}" stop-color="{c}"' + (f' stop-opacity="{f(a)}"' if a is not None else "") + "/>"
        for o, c, a in [(t[0], t[1], t[2] if len(t) > 2 else None) for t in stops]
    )
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" fx="{cx}" fy="{cy}">{s}</radialGradient>'


def poly(points, fill, stroke=None, width=0, extra=""):
    pts = " ".join(f"{f(float(x))},{f(float(y))}" for x, y in points)
    st = f' stroke="{stroke}" stroke-width="{f(width)}" stroke-linejoin="round"' if stroke else ""
    return f'<polygon points="{pts}" fill="{fill}"{st}{extra}/>'


def rays(cx, cy, r, count, width_deg, fill, opacity, offset_deg=0.0):
    out = []
    for i in range(count):
        a = math.radians(offset_deg + i * 360.0 / count)
        d = math.radians(width_deg / 2)
        p1 = (cx + r * math.cos(a - d), cy + r * math.sin(a - d))
        p2 = (cx + r * math.cos(a + d), cy + r * math.sin(a + d))
        out.append(poly([(cx, cy), p1, p2], fill, extra=f' opacity="{f(opacity)}"'))
    return "".join(out)


def star_points(cx, cy, outer, inner, n, rot=-90.0):
    pts = []
    for i in range(n * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# --- borrowing the battle's bulls --------------------------------------------------------------


def read_sprite(name):
    with open(os.path.join(SPRITES, name + ".svg")) as src:
        text = src.read()
    m = re.match(r'<svg[^>]*viewBox="([^"]+)"[^>]*>(.*)</svg>\s*$', text, re.S)
    vb = [float(v) for v in m.group(1).split()]
    inner = m.group(2)
    defs = ""
    dm = re.search(r"<defs>(.*?)</defs>", inner, re.S)
    if dm:
        defs = dm.group(1)
        inner = inner[: dm.start()] + inner[dm.end():]
    return vb, defs, inner


def prefixed(text, prefix):
    text = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', text)
    return re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", text)


def embed(name, transform, prefix):
    """The sprite's drawing centred on its view box, inside a group with the transform."""
    vb, defs, inner = read_sprite(name)
    cx, cy = vb[0] + vb[2] / 2, vb[1] + vb[3] / 2
    body = f'<g transform="{transform}"><g transform="translate({f(-cx)} {f(-cy)})">{prefixed(inner, prefix)}</g></g>'
    return prefixed(defs, prefix), body


def dust(cx, cy, scale=1.0, opacity=0.85):
    puffs = [(-18, 6, 14), (0, -4, 18), (20, 5, 13), (6, 14, 11)]
    return "".join(
        f'<circle cx="{f(cx + dx * scale)}" cy="{f(cy + dy * scale)}" r="{f(r * scale)}" fill="#efe2c4" '
        f'stroke="{OUTLINE}" stroke-width="3" opacity="{f(opacity)}"/>'
        for dx, dy, r in puffs
    )


# --- the sprites -------------------------------------------------------------------------------


def white():
    write("ui_screens_white", doc(8, 8, '<rect width="8" height="8" fill="#ffffff"/>'))


def ribbon():
    w, h = 600, 150
    defs = lin("rb", [(0, GOLD_LIGHT), (0.45, GOLD), (1, GOLD_DARK)]) + lin("rbe", [(0, "#e5a21a"), (1, "#9c6a0c")])
    body = (
        poly([(6, 44), (110, 44), (110, 132), (6, 132), (40, 88)], "url(#rbe)", OUTLINE, 5)
        + poly([(594, 44), (490, 44), (490, 132), (594, 132), (560, 88)], "url(#rbe)", OUTLINE, 5)
        + poly([(80, 112), (110, 132), (110, 112)], "#7a520a", OUTLINE, 4)
        + poly([(520, 112), (490, 132), (490, 112)], "#7a520a", OUTLINE, 4)
        + f'<rect x="74" y="16" width="452" height="98" rx="16" fill="url(#rb)" stroke="{OUTLINE}" stroke-width="6"/>'
        + '<rect x="94" y="26" width="412" height="18" rx="9" fill="#ffffff" opacity="0.45"/>'
    )
    write("ui_screens_ribbon", doc(w, h, body, defs, slice_="130 0 130 0"))


def menu_bg():
    w, h = 720, 1280
    defs = (
        lin("sky", [(0, "#4aa3e8"), (0.35, "#8fd0f5"), (0.58, "#ffe7a8")])
        + rad("sun", [(0, "#ffffff", 0.95), (0.35, "#fff3c4", 0.55), (1, "#fff3c4", 0)], cy="50%")
        + lin("field", [(0, GREEN_LIGHT), (1, "#3b6e2a")])
        + rad("arena", [(0, "#dcbb86"), (0.75, DIRT), (1, DIRT_DARK)])
        + lin("shade", [(0, "#0b0f1e", 0), (240 / 250, "#0b0f1e", 0.55), (1, "#0b0f1e", 0.55)])
        + lin("sky_top", [(0, "#4aa3e8", 1), (1, "#4aa3e8", 0)])
    )
    # Every shape at an edge runs a little past it: an edge drawn exactly on the picture's border
    # shows as a line (an outline) or a half-covered pixel column beside what the window has there.
    body = [f'<rect x="-10" width="{w + 20}" height="{h}" fill="url(#sky)"/>']
    body.append(rays(360, 470, 900, 18, 9, "#ffffff", 0.16))
    # The rays fade out before the top edge, where the plain sky above a tall window goes on.
    body.append(f'<rect x="-10" y="-10" width="{w + 20}" height="250" fill="url(#sky_top)"/>')
    body.append('<circle cx="360" cy="470" r="300" fill="url(#sun)"/>')
    # Clouds: flat rounded puffs.
    for cx, cy, s in [(110, 230, 1.0), (600, 170, 0.8), (560, 560, 0.6), (150, 610, 0.55)]:
        body.append(
            f'<g transform="translate({cx} {cy}) scale({f(s)})"><path d="M-80 20 C-90 -10 -50 -30 -30 -14 '
            f'C-20 -50 40 -50 46 -12 C70 -26 100 -4 88 20 Z" fill="#ffffff" opacity="0.9" stroke="#9fc9e8" '
            f'stroke-width="4"/></g>'
        )
    # Far hills and the field.
    body.append(
        f'<path d="M-10 695 C120 630 220 650 330 680 C450 712 560 640 730 670 L730 1290 L-10 1290 Z" '
        f'fill="#7fba58" stroke="{OUTLINE}" stroke-width="4"/>'
    )
    body.append(
        f'<path d="M-10 743 C150 700 260 720 360 735 C480 752 600 705 730 725 L730 1290 L-10 1290 Z" '
        f'fill="url(#field)" stroke="{OUTLINE}" stroke-width="5"/>'
    )
    for i in range(9):
        y0 = 790 + i * 56
        body.append(f'<rect x="-10" y="{y0}" width="{w + 20}" height="26" fill="#ffffff" opacity="0.05"/>')
    # A fence along the far edge of the field.
    body.append(f'<path d="M-10 745 C150 702 260 722 360 737 C480 754 600 707 730 727" fill="none" '
                f'stroke="#f4ecd6" stroke-width="6"/>')
    for x in range(20, 720, 60):
        y = 742 - 40 * math.sin(x / 720 * math.pi) * 0.6
        body.append(f'<rect x="{x - 5}" y="{f(y - 30)}" width="10" height="34" rx="4" fill="#f4ecd6" '
                    f'stroke="{OUTLINE}" stroke-width="3"/>')
    # The arena the hero bulls clash in, and the lanes' dirt running to it.
    body.append(f'<ellipse cx="360" cy="905" rx="330" ry="120" fill="url(#arena)" stroke="{OUTLINE}" stroke-width="5"/>')
    body.append(f'<ellipse cx="360" cy="905" rx="270" ry="88" fill="none" stroke="{DIRT_DARK}" stroke-width="6" '
                f'opacity="0.7"/>')
    body.append(f'<ellipse cx="360" cy="905" rx="180" ry="55" fill="none" stroke="{DIRT_DARK}" stroke-width="5" '
                f'opacity="0.5"/>')
    body.append(f'<rect x="-10" y="1040" width="{w + 20}" height="250" fill="url(#shade)"/>')
    write("ui_screens_menu_bg", doc(w, h, "".join(body), defs))


def menu_hero():
    w, h = 560, 400
    defs_b, blue = embed("blue_bull5", "translate(190 250) rotate(58) scale(1.55)", "hb_")
    defs_r, red = embed("red_bull4", "translate(372 150) rotate(-122) scale(1.6)", "hr_")
    defs_i, impact = embed("fx_impact", "translate(282 200) scale(1.5)", "hi_")
    defs = defs_b + defs_r + defs_i + rad("hs", [(0, "#1d3312", 0.35), (1, "#1d3312", 0)])
    body = (
        '<ellipse cx="280" cy="300" rx="250" ry="70" fill="url(#hs)"/>'
        + dust(120, 320, 1.3)
        + dust(450, 95, 1.1, 0.7)
        + red
        + blue
        + impact
    )
    write("ui_screens_menu_hero", doc(w, h, body, defs))


def training():
    w, h = 300, 78
    defs = lin("pl", [(0, "#b07c4f"), (1, "#7a5232")])
    body = (
        f'<rect x="4" y="6" width="292" height="66" rx="16" fill="url(#pl)" stroke="{OUTLINE}" stroke-width="5"/>'
        '<path d="M20 30 L280 26 M20 50 L280 54" stroke="#5e3d22" stroke-width="3" opacity="0.6"/>'
        f'<circle cx="22" cy="39" r="5" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="2.5"/>'
        f'<circle cx="278" cy="39" r="5" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="2.5"/>'
    )
    write("ui_screens_training", doc(w, h, body, defs, slice_="40 0 40 0"))


def card_shadow():
    defs = rad("cs", [(0, "#0b0f1e", 0.55), (1, "#0b0f1e", 0)])
    write("ui_screens_card_shadow", doc(128, 40, '<ellipse cx="64" cy="20" rx="64" ry="20" fill="url(#cs)"/>', defs))


def icon_weight():
    defs = lin("iw", [(0, "#9aa6c4"), (1, "#4a5576")])
    body = (
        f'<path d="M20 26 C20 8 44 8 44 26" fill="none" stroke="{OUTLINE}" stroke-width="11" stroke-linecap="round"/>'
        '<path d="M20 26 C20 8 44 8 44 26" fill="none" stroke="#9aa6c4" stroke-width="5" stroke-linecap="round"/>'
        f'<path d="M12 26 L52 26 L59 56 Q60 60 56 60 L8 60 Q4 60 5 56 Z" fill="url(#iw)" stroke="{OUTLINE}" '
        'stroke-width="4" stroke-linejoin="round"/>'
        '<rect x="16" y="31" width="22" height="6" rx="3" fill="#ffffff" opacity="0.45"/>'
    )
    write("ui_screens_icon_weight", doc(64, 64, body, defs))


def icon_speed():
    defs = lin("is", [(0, "#bfeaff"), (1, "#39a6e8")])
    body = (
        f'<path d="M4 20 L22 20 M2 32 L18 32 M6 44 L22 44" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>'
        '<path d="M4 20 L22 20 M2 32 L18 32 M6 44 L22 44" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>'
        f'<path d="M26 10 L60 32 L26 54 L32 32 Z" fill="url(#is)" stroke="{OUTLINE}" stroke-width="4" '
        'stroke-linejoin="round"/>'
    )
    write("ui_screens_icon_speed", doc(64, 64, body, defs))


def icon_refresh():
    body = (
        f'<path d="M48 22 A19 19 0 1 0 51 38" fill="none" stroke="{OUTLINE}" stroke-width="13" stroke-linecap="round"/>'
        '<path d="M48 22 A19 19 0 1 0 51 38" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>'
        f'<path d="M38 8 L56 10 L52 28 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
    )
    write("ui_screens_icon_refresh", doc(64, 64, body))


def icon_disc():
    defs = rad("dc", [(0, "#3d5296"), (1, NAVY)], cy="40%")
    body = f'<circle cx="62" cy="62" r="57" fill="url(#dc)" stroke="{OUTLINE}" stroke-width="5"/>' \
           '<circle cx="62" cy="62" r="50" fill="none" stroke="#7fa6ff" stroke-width="3" opacity="0.5"/>'
    write("ui_screens_icon_disc", doc(124, 124, body, defs))


def tab_arrow():
    write("ui_screens_tab_arrow", doc(44, 26, poly([(22, 3), (41, 23), (3, 23)], GOLD, OUTLINE, 4)))


def card_stage():
    defs = rad("st", [(0, "#ffffff", 0.55), (0.5, "#7fa6ff", 0.25), (1, "#7fa6ff", 0)]) + lin(
        "gr", [(0, GREEN_LIGHT), (1, GREEN)])
    body = (
        '<ellipse cx="220" cy="150" rx="220" ry="150" fill="url(#st)"/>'
        f'<ellipse cx="220" cy="270" rx="170" ry="44" fill="url(#gr)" stroke="{OUTLINE}" stroke-width="4"/>'
        f'<ellipse cx="220" cy="266" rx="120" ry="26" fill="{DIRT}" opacity="0.85"/>'
    )
    write("ui_screens_card_stage", doc(440, 330, body, defs))


def stat_plate():
    defs = lin("sp", [(0, "#131a33"), (1, "#243262")])
    body = f'<rect x="3" y="3" width="204" height="94" rx="22" fill="url(#sp)" stroke="{OUTLINE}" stroke-width="4"/>' \
           '<rect x="8" y="8" width="194" height="84" rx="18" fill="none" stroke="#7fa6ff" stroke-width="2" opacity="0.45"/>'
    write("ui_screens_stat_plate", doc(210, 100, body, defs, slice_="30"))


def input_field():
    defs = lin("in", [(0, "#dfe6f7"), (0.25, "#ffffff")])
    body = f'<rect x="3" y="3" width="494" height="90" rx="26" fill="url(#in)" stroke="{OUTLINE}" stroke-width="5"/>'
    write("ui_screens_input", doc(500, 96, body, defs, slice_="34"))


def tiles():
    defs = lin("tl", [(0, "#3d5296"), (1, NAVY)])
    body = f'<rect x="4" y="4" width="206" height="206" rx="40" fill="url(#tl)" stroke="{OUTLINE}" stroke-width="6"/>' \
           '<rect x="14" y="14" width="186" height="186" rx="32" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.3"/>'
    write("ui_screens_tile", doc(214, 214, body, defs))
    defs = rad("sg", [(0.6, GOLD, 0), (0.8, GOLD, 0.55), (1, GOLD, 0)])
    body = '<rect x="0" y="0" width="244" height="244" rx="56" fill="url(#sg)"/>' \
           f'<rect x="8" y="8" width="228" height="228" rx="48" fill="none" stroke="{OUTLINE}" stroke-width="12"/>' \
           f'<rect x="8" y="8" width="228" height="228" rx="48" fill="none" stroke="{GOLD}" stroke-width="7"/>'
    write("ui_screens_tile_select", doc(244, 244, body, defs))


def vs_halves():
    w, h = 720, 820
    for team, top in (("red", True), ("blue", False)):
        t = TEAMS[team]
        defs = rad("vh", [(0, t["light"]), (0.55, t["base"]), (1, t["dark"])], cy="70%" if top else "30%", r="80%")
        # The seam runs through the screen's centre (95 units in from the half's inner edge),
        # rising to the right. The top half fills its whole picture: the bottom half is drawn over
        # it and cuts the seam, so no gap opens whatever the halves' stretch.
        cy = 725 if top else 95
        if top:
            edge = [(-10, -10), (w + 10, -10), (w + 10, h + 10), (-10, h + 10)]
        else:
            edge = [(-10, cy + 62), (w + 10, cy - 62), (w + 10, h + 10), (-10, h + 10)]
        body = poly(edge, "url(#vh)", OUTLINE, 8)
        # Rays fanning away from the seam, kept inside the half.
        fan = []
        for i in range(9):
            a = math.radians((-160 + i * 17.5) if top else (20 + i * 17.5))
            d = math.radians(3.5)
            r = 1100
            fan.append(poly([(360, cy), (360 + r * math.cos(a - d), cy + r * math.sin(a - d)),
                             (360 + r * math.cos(a + d), cy + r * math.sin(a + d))], "#ffffff",
                            extra=' opacity="0.09"'))
        body += "".join(fan)
        # A light edge along the seam, on the lower half's side.
        if not top:
            body += (f'<path d="M-10 {f(cy + 76)} L{w + 10} {f(cy - 48)}" stroke="{t["light"]}" '
                     f'stroke-width="6" opacity="0.8"/>')
        write(f"ui_screens_vs_{team}", doc(w, h, body, defs))


def vs_line():
    w, h = 360, 28
    defs = lin("vl", [(0, "#ffffff"), (1, GOLD)])
    body = poly([(10, 20), (350, 4), (350, 12), (10, 26)], "url(#vl)", OUTLINE, 4)
    write("ui_screens_vs_line", doc(w, h, body, defs))


def vs_badge():
    defs = rad("vb", [(0, GOLD_LIGHT), (0.6, GOLD), (1, GOLD_DARK)]) + rad("vn", [(0, NAVY_LIGHT), (1, NAVY)])
    body = (
        poly(star_points(115, 115, 112, 86, 14), "url(#vb)", OUTLINE, 6)
        + f'<circle cx="115" cy="115" r="74" fill="url(#vn)" stroke="{OUTLINE}" stroke-width="6"/>'
        + '<circle cx="115" cy="115" r="66" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.35"/>'
    )
    write("ui_screens_vs_badge", doc(230, 230, body, defs))


def vs_cards():
    w, h = 360, 440
    for team in ("blue", "red"):
        t = TEAMS[team]
        defs = lin("vc", [(0, t["light"]), (1, t["dark"])]) + rad("vi", [(0, "#ffffff", 0.5), (1, "#ffffff", 0)])
        body = (
            f'<rect x="4" y="4" width="352" height="432" rx="40" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<rect x="16" y="16" width="328" height="408" rx="30" fill="url(#vc)" stroke="{OUTLINE}" stroke-width="3"/>'
            '<ellipse cx="180" cy="170" rx="150" ry="150" fill="url(#vi)"/>'
            f'<rect x="28" y="358" width="304" height="56" rx="22" fill="{NAVY}" stroke="{OUTLINE}" stroke-width="4" '
            'opacity="0.85"/>'
        )
        write(f"ui_screens_vs_card_{team}", doc(w, h, body, defs))


def result_textures():
    w, h = 720, 800
    defs = rad("rw", [(0, "#fff6cf"), (0.4, GOLD), (1, "#e07a12")], cy="50%", r="70%")
    body = f'<rect width="{w}" height="{h}" fill="url(#rw)"/>' + rays(360, 400, 1000, 20, 8, "#ffffff", 0.22)
    write("ui_screens_result_win", doc(w, h, body, defs))
    defs = lin("rl", [(0, "#39456e"), (0.5, "#283356"), (1, "#39456e")])
    stripes = "".join(
        poly([(i * 80, 0), (i * 80 + 30, 0), (i * 80 - 200, h), (i * 80 - 230, h)], "#ffffff", extra=' opacity="0.04"')
        for i in range(0, 13)
    )
    body = f'<rect width="{w}" height="{h}" fill="url(#rl)"/>' + stripes
    write("ui_screens_result_lost", doc(w, h, body, defs))


def result_band():
    w, h = 900, 150
    defs = lin("bd", [(0, NAVY_LIGHT), (1, "#141b35")])
    body = (
        f'<rect x="-10" y="14" width="920" height="122" fill="url(#bd)"/>'
        f'<rect x="-10" y="6" width="920" height="14" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="4"/>'
        f'<rect x="-10" y="130" width="920" height="14" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="4"/>'
    )
    write("ui_screens_result_band", doc(w, h, body, defs))


def stands():
    w, h = 300, 110
    for team in ("blue", "red"):
        t = TEAMS[team]
        defs = lin("sf", [(0, t["base"]), (1, t["deep"])]) + lin("st", [(0, t["light"]), (1, t["base"])])
        body = (
            f'<path d="M30 40 L270 40 L292 100 Q294 106 286 106 L14 106 Q6 106 8 100 Z" fill="url(#sf)" '
            f'stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
            f'<ellipse cx="150" cy="40" rx="122" ry="32" fill="url(#st)" stroke="{OUTLINE}" stroke-width="5"/>'
            '<ellipse cx="150" cy="34" rx="90" ry="14" fill="#ffffff" opacity="0.3"/>'
        )
        write(f"ui_screens_stand_{team}", doc(w, h, body, defs))


def star_burst():
    defs = rad("sgl", [(0, "#ffffff", 0.9), (0.3, GOLD_LIGHT, 0.6), (1, GOLD, 0)])
    write("ui_screens_star_glow", doc(620, 620, '<circle cx="310" cy="310" r="310" fill="url(#sgl)"/>', defs))
    for suffix, offset in (("a", 0.0), ("b", 15.0)):
        body = rays(380, 380, 380, 12, 10, GOLD_LIGHT, 0.55, offset)
        body += "".join(
            poly(star_points(380 + 300 * math.cos(math.radians(offset + 30 * i + 15)),
                             380 + 300 * math.sin(math.radians(offset + 30 * i + 15)), 16, 7, 4),
                 "#ffffff", OUTLINE, 2.5)
            for i in range(0, 12, 3)
        )
        write(f"ui_screens_star_rays_{suffix}", doc(760, 760, body))


def focus_ring():
    # The keyboard's and gamepad's focus: a gold rim with the house's dark outline, nine-sliced so
    # that it rings a button of any size with the same corners and line.
    rim = lambda inset, r, colour, width: (
        f'<rect x="{inset}" y="{inset}" width="{120 - 2 * inset}" height="{120 - 2 * inset}" rx="{r}" '
        f'fill="none" stroke="{colour}" stroke-width="{width}"/>'
    )
    body = rim(8, 30, OUTLINE, 14) + rim(8, 30, GOLD, 8) + rim(8, 30, GOLD_LIGHT, 2)
    write("ui_screens_focus_ring", doc(120, 120, body, slice_="40 40 40 40"))


def result_bulls():
    # The winner faces the middle of the line, head up; the loser is pushed back, tilted, raising dust.
    for team in ("blue", "red"):
        name = f"{team}_bull4"
        defs, body = embed(name, "translate(110 80) rotate(90)", "w_")
        write(f"Bull_{team.capitalize()}",
              doc(220, 160, dust(40, 130, 0.9, 0.75) + body, defs))
        defs, body = embed(name, "translate(116 78) rotate(-72)", "l_")
        drops = (
            f'<path d="M40 30 Q46 18 52 30 Q52 38 46 38 Q40 38 40 30 Z" fill="#bfeaff" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<path d="M22 52 Q27 42 32 52 Q32 58 27 58 Q22 58 22 52 Z" fill="#bfeaff" stroke="{OUTLINE}" stroke-width="3"/>'
        )
        write(f"Bull_{team.capitalize()}_Push",
              doc(220, 160, dust(185, 128, 1.0, 0.85) + body + drops, defs))


def main():
    white()
    ribbon()
    menu_bg()
    menu_hero()
    training()
    card_shadow()
    icon_weight()
    icon_speed()
    icon_refresh()
    icon_disc()
    tab_arrow()
    card_stage()
    stat_plate()
    input_field()
    tiles()
    vs_halves()
    vs_line()
    vs_badge()
    vs_cards()
    result_textures()
    result_band()
    stands()
    star_burst()
    result_bulls()
    focus_ring()


if __name__ == "__main__":
    main()
