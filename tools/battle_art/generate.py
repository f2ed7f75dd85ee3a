#!/usr/bin/env python3
"""Generates the battle's art: field, lanes, bull skeletons with their attachments and death
frames, card faces, bars, crowns, badges and effects.

Run from the repository root:  python3 tools/battle_art/generate.py
Writes resources/sprites/*.svg and resources/HornRush/Bull_SkeletonData/*.json. The output is
committed; the build never runs this script.

Only SVG features the game's rasteriser draws are used: paths, rects, circles, ellipses, groups
with transforms, fills, strokes, linear/radial gradients with percent coordinates, opacity.
"""
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SPRITES = os.path.join(ROOT, "resources", "sprites")
SKELETONS = os.path.join(ROOT, "resources", "HornRush", "Bull_SkeletonData")

OUTLINE = "#161b33"
BONE = "#f4ecd6"
BONE_DARK = "#c9b88f"
GOLD = "#ffc83d"
GOLD_DARK = "#c98a12"
NAVY = "#1d2747"
MANA = "#b04cff"
TEAMS = {
    "blue": {"base": "#2f6bff", "light": "#7fa6ff", "dark": "#1f45b8", "muzzle": "#a9c2ff"},
    "red": {"base": "#e8383d", "light": "#ff8a8d", "dark": "#a81f2a", "muzzle": "#ffc0c0"},
}
# Cards show the beast in a neutral hide so both sides' hands read the same.
NEUTRAL = {"base": "#7a5232", "light": "#b07c4f", "dark": "#4e321d", "muzzle": "#d9b48e"}

written = []


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def svg_doc(w, h, body, defs="", vb=None):
    if vb is None:
        vb = (0, 0, w, h)
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
        f'viewBox="{" ".join(fmt(v) for v in vb)}">'
        + (f"<defs>{defs}</defs>" if defs else "")
        + body
        + "</svg>\n"
    )


def write_sprite(name, text):
    os.makedirs(SPRITES, exist_ok=True)
    path = os.path.join(SPRITES, name + ".svg")
    with open(path, "w") as f:
        f.write(text)
    written.append(path)


def lin(gid, stops, vertical=True):
    x2, y2 = ("0%", "100%") if vertical else ("100%", "0%")
    s = "".join(
        f'<stop offset="{fmt(o)}" stop-color="{c}"'
        + (f' stop-opacity="{fmt(a)}"' if a is not None else "")
        + "/>"
        for o, c, a in [(t[0], t[1], t[2] if len(t) > 2 else None) for t in stops]
    )
    return f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad(gid, stops, cx="50%", cy="50%", r="50%"):
    s = "".join(
        f'<stop offset="{fmt(o)}" stop-color="{c}"'
        + (f' stop-opacity="{fmt(a)}"' if a is not None else "")
        + "/>"
        for o, c, a in [(t[0], t[1], t[2] if len(t) > 2 else None) for t in stops]
    )
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" fx="{cx}" fy="{cy}">{s}</radialGradient>'


def P(points, close=True):
    """A path through the given points with straight segments."""
    d = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in points)
    return d + (" Z" if close else "")


def smooth(points, close=True, tension=0.5):
    """A closed Catmull-Rom curve through the points, written as cubic Beziers."""
    n = len(points)
    d = f"M{fmt(points[0][0])} {fmt(points[0][1])}"
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = points[(i - 1) % n] if (close or i > 0) else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (close or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d += f" C{fmt(c1[0])} {fmt(c1[1])} {fmt(c2[0])} {fmt(c2[1])} {fmt(p2[0])} {fmt(p2[1])}"
    return d + (" Z" if close else "")


def mirror_x(points):
    return [(-x, y) for x, y in points]


# ---------------------------------------------------------------------------------------------
# Bulls, seen from above, facing up (towards the red end for a blue bull).
# Each part is SVG content centred on (0, 0) in its own frame, y down, "forward" = -y.
# Skeleton space is y up with forward = +y; the bull's node origin is the skeleton root.
# ---------------------------------------------------------------------------------------------

# size: the card's length along the lane; c1: collider centre while running free (the art is
# laid out round it so the sprite and the collider agree); bw/bl body, hw/hl head; cycle: gallop
# period. Small and quick to huge and slow.
BULLS = {
    1: dict(size=70, c1=15, bw=30, bl=36, hw=24, hl=26, horns="stub", cycle=0.30, hump=0.0, mark="blaze"),
    2: dict(size=80, c1=10, bw=36, bl=42, hw=27, hl=28, horns="lance", cycle=0.36, hump=0.04, mark="stripe"),
    3: dict(size=92, c1=10, bw=48, bl=50, hw=33, hl=31, horns="curve", cycle=0.44, hump=0.1, mark="spots"),
    4: dict(size=106, c1=5, bw=60, bl=58, hw=39, hl=34, horns="sweep", cycle=0.54, hump=0.2, mark="mane"),
    5: dict(size=120, c1=5, bw=74, bl=66, hw=46, hl=37, horns="giant", cycle=0.66, hump=0.28, mark="armour"),
}
# Collider (length factor, centre) per animation, as the bull sets it; the poses follow it.
COLLIDER = {
    1: {"run1": (0.8, 15), "run2": (0.8, 0), "push1": (0.5, 3), "push2": (0.49, 2)},
    2: {"run1": (0.85, 10), "run2": (0.8, 6), "push1": (0.6, 0), "push2": (0.56, 2)},
    3: {"run1": (0.85, 10), "run2": (0.8, 5), "push1": (0.65, 0), "push2": (0.6, 2)},
    4: {"run1": (0.86, 5), "run2": (0.8, 0), "push1": (0.58, 0), "push2": (0.63, -2)},
    5: {"run1": (0.86, 5), "run2": (0.85, 0), "push1": (0.6, 0), "push2": (0.6, 0)},
}


def grad_ids(prefix, pal):
    ids = {k: f"{prefix}_{k}" for k in ("body", "head", "leg", "horn", "tail", "muzzle")}
    ids["tuft"] = pal["dark"]
    return ids


def part_defs(pal, ids):
    return (
        rad(ids["body"], [(0, pal["light"]), (0.5, pal["base"]), (1, pal["dark"])], cx="50%", cy="42%", r="62%")
        + rad(ids["head"], [(0, pal["light"]), (0.55, pal["base"]), (1, pal["dark"])], cx="50%", cy="55%", r="62%")
        + lin(ids["leg"], [(0, pal["dark"]), (0.5, pal["base"]), (1, pal["dark"])], vertical=False)
        + lin(ids["horn"], [(0, "#fffdf4"), (0.55, BONE), (1, BONE_DARK)])
        + lin(ids["muzzle"], [(0, pal["muzzle"]), (1, pal["light"])])
    )


def profile_outline(length, widths):
    """Closed outline of a shape along y (y down, forward = -y). widths: (u, half width) with
    u = 0 at the back end (+length/2) and 1 at the front (-length/2)."""
    right = [(hw, length / 2 - u * length) for u, hw in widths]
    left = [(-x, y) for x, y in reversed(right)]
    return right + left


def body_part(b, pal, ids, sw):
    w, l, hump = b["bw"], b["bl"], b["hump"]
    h = w / 2
    prof = [(0.0, h * 0.25), (0.06, h * 0.72), (0.22, h * 0.9), (0.45, h * 0.84), (0.66, h * (0.98 + hump * 0.2)),
            (0.84, h * (1.0 + hump * 0.3)), (0.97, h * 0.62), (1.0, h * 0.2)]
    outline = profile_outline(l, prof)
    s = f'<path d="{smooth(outline, tension=0.55)}" fill="url(#{ids["body"]})" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"/>'
    # hip bones and shoulder blades give the back its shape
    for sx in (-1, 1):
        s += f'<path d="M{fmt(sx * h * 0.62)} {fmt(l * 0.24)} Q {fmt(sx * h * 0.42)} {fmt(l * 0.30)} {fmt(sx * h * 0.5)} {fmt(l * 0.40)}" stroke="{pal["dark"]}" stroke-width="{fmt(sw * 0.7)}" fill="none" stroke-linecap="round" opacity="0.7"/>'
        s += f'<path d="M{fmt(sx * h * 0.78)} {fmt(-l * 0.16)} Q {fmt(sx * h * 0.5)} {fmt(-l * 0.26)} {fmt(sx * h * 0.5)} {fmt(-l * 0.38)}" stroke="{pal["dark"]}" stroke-width="{fmt(sw * 0.7)}" fill="none" stroke-linecap="round" opacity="0.7"/>'
    # spine light
    s += f'<path d="{smooth([(0, -l * 0.42), (h * 0.16, -l * 0.1), (h * 0.1, l * 0.34), (0, l * 0.42), (-h * 0.1, l * 0.34), (-h * 0.16, -l * 0.1)])}" fill="{pal["light"]}" opacity="0.5"/>'
    mark = b["mark"]
    if mark == "stripe":
        s += f'<path d="{smooth([(0, -l * 0.47), (h * 0.14, -l * 0.2), (h * 0.1, l * 0.4), (0, l * 0.46), (-h * 0.1, l * 0.4), (-h * 0.14, -l * 0.2)])}" fill="{BONE}" opacity="0.9"/>'
    elif mark == "spots":
        for (x, y, r) in [(-0.5, 0.0, 0.15), (0.45, 0.2, 0.12), (-0.25, 0.32, 0.09), (0.36, -0.22, 0.1)]:
            s += f'<ellipse cx="{fmt(x * h)}" cy="{fmt(y * l)}" rx="{fmt(r * w)}" ry="{fmt(r * w * 0.8)}" fill="{pal["dark"]}" opacity="0.8"/>'
    elif mark == "mane":
        mp = []
        for i in range(11):
            a = math.pi * (i / 10)
            rr = h * (0.92 if i % 2 == 0 else 0.74)
            mp.append((math.cos(a) * rr, -l * 0.16 - math.sin(a) * l * 0.36))
        mp = [(h * 0.9, -l * 0.12)] + mp + [(-h * 0.9, -l * 0.12), (0, -l * 0.02)]
        s += f'<path d="{P(mp)}" fill="{pal["dark"]}" stroke="{OUTLINE}" stroke-width="{fmt(sw * 0.6)}" stroke-linejoin="round"/>'
        s += f'<path d="{smooth([(0, -l * 0.44), (h * 0.3, -l * 0.3), (0, -l * 0.12), (-h * 0.3, -l * 0.3)])}" fill="{pal["base"]}" opacity="0.6"/>'
    elif mark == "armour":
        for i, y in enumerate([-0.28, -0.02, 0.24]):
            yw = h * (0.9 - 0.12 * i)
            s += (
                f'<path d="{smooth([(-yw, y * l - 2), (0, y * l - 8), (yw, y * l - 2), (yw * 0.92, y * l + 6), (0, y * l + 1), (-yw * 0.92, y * l + 6)])}" '
                f'fill="{GOLD}" stroke="{OUTLINE}" stroke-width="{fmt(sw * 0.7)}" stroke-linejoin="round"/>'
            )
            for sx in (-0.55, 0, 0.55):
                s += f'<circle cx="{fmt(sx * yw)}" cy="{fmt(y * l - 2 - (0 if sx else 3))}" r="{fmt(sw * 0.7)}" fill="{GOLD_DARK}"/>'
    return s, w * (1 + hump * 0.3) + sw * 3, l + sw * 3


def head_part(b, pal, ids, sw):
    w, l = b["hw"], b["hl"]
    h = w / 2
    prof = [(0.0, h * 0.62), (0.12, h * 0.92), (0.38, h * 1.0), (0.62, h * 0.86), (0.82, h * 0.74), (0.96, h * 0.6), (1.0, h * 0.3)]
    s = ""
    # ears behind the horn roots
    for sx in (-1, 1):
        ear = [(sx * h * 0.7, l * 0.26), (sx * h * 1.55, l * 0.18), (sx * h * 1.62, l * 0.3), (sx * h * 0.8, l * 0.44)]
        s += f'<path d="{smooth(ear)}" fill="{pal["dark"]}" stroke="{OUTLINE}" stroke-width="{fmt(sw * 0.8)}" stroke-linejoin="round"/>'
        s += f'<path d="{smooth([(sx * h * 0.95, l * 0.29), (sx * h * 1.4, l * 0.25), (sx * h * 0.98, l * 0.36)])}" fill="{pal["muzzle"]}" opacity="0.8"/>'
    s += f'<path d="{smooth(profile_outline(l, prof), tension=0.55)}" fill="url(#{ids["head"]})" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"/>'
    # muzzle at the front
    s += f'<ellipse cx="0" cy="{fmt(-l * 0.3)}" rx="{fmt(h * 0.72)}" ry="{fmt(l * 0.2)}" fill="url(#{ids["muzzle"]})" stroke="{OUTLINE}" stroke-width="{fmt(sw * 0.6)}"/>'
    for sx in (-1, 1):
        s += f'<ellipse cx="{fmt(sx * h * 0.32)}" cy="{fmt(-l * 0.33)}" rx="{fmt(max(1.3, h * 0.12))}" ry="{fmt(max(1.6, l * 0.06))}" fill="{OUTLINE}"/>'
        ex, ey = sx * h * 0.66, l * 0.02
        er = max(2.4, w * 0.1)
        s += f'<circle cx="{fmt(ex)}" cy="{fmt(ey)}" r="{fmt(er)}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="{fmt(sw * 0.5)}"/>'
        s += f'<circle cx="{fmt(ex - sx * er * 0.2)}" cy="{fmt(ey - er * 0.25)}" r="{fmt(er * 0.5)}" fill="{OUTLINE}"/>'
        s += f'<path d="M{fmt(ex - sx * er * 1.5)} {fmt(ey - er * 1.9)} L{fmt(ex + sx * er * 1.3)} {fmt(ey - er * 0.9)}" stroke="{OUTLINE}" stroke-width="{fmt(sw * 0.85)}" stroke-linecap="round" fill="none"/>'
    if b["mark"] == "blaze":
        s += f'<path d="{smooth([(0, -l * 0.08), (h * 0.2, l * 0.14), (0, l * 0.4), (-h * 0.2, l * 0.14)])}" fill="{BONE}"/>'
    elif b["mark"] == "mane":
        s += f'<path d="{smooth([(-h * 0.5, l * 0.42), (0, l * 0.18), (h * 0.5, l * 0.42), (0, l * 0.5)])}" fill="{pal["dark"]}" stroke="{OUTLINE}" stroke-width="{fmt(sw * 0.5)}"/>'
    elif b["mark"] == "armour":
        s += (
            f'<path d="{smooth([(-h * 0.55, l * 0.1), (0, -l * 0.1), (h * 0.55, l * 0.1), (h * 0.45, l * 0.4), (0, l * 0.47), (-h * 0.45, l * 0.4)])}" '
            f'fill="{GOLD}" stroke="{OUTLINE}" stroke-width="{fmt(sw * 0.7)}" stroke-linejoin="round"/>'
        )
        s += f'<circle cx="0" cy="{fmt(l * 0.2)}" r="{fmt(sw * 1.3)}" fill="{GOLD_DARK}" stroke="{OUTLINE}" stroke-width="1"/>'
    return s, w * 1.7 + sw * 3, l + sw * 3


def horn_centerline(style, hw):
    """Right horn centreline from its root, y down (forward = -y), with half thickness."""
    if style == "stub":
        return [(0, 0, 4.2), (hw * 0.25, -2, 3.4), (hw * 0.42, -6, 2.4), (hw * 0.48, -11, 1.0)]
    if style == "lance":
        return [(0, 0, 4.4), (hw * 0.28, -3, 3.6), (hw * 0.42, -10, 2.6), (hw * 0.46, -19, 1.6), (hw * 0.44, -27, 0.7)]
    if style == "curve":
        return [(0, 0, 5.2), (hw * 0.35, 0, 4.4), (hw * 0.65, -5, 3.4), (hw * 0.8, -14, 2.2), (hw * 0.74, -22, 0.9)]
    if style == "sweep":
        return [(0, 0, 6.4), (hw * 0.38, 2, 5.6), (hw * 0.72, 0, 4.4), (hw * 0.92, -8, 3.0), (hw * 0.94, -18, 1.8), (hw * 0.84, -25, 0.8)]
    return [(0, 0, 7.6), (hw * 0.4, 2, 6.8), (hw * 0.8, 0, 5.6), (hw * 1.12, -6, 4.2), (hw * 1.3, -16, 2.8), (hw * 1.32, -27, 1.6), (hw * 1.22, -35, 0.7)]


def stroke_outline(center):
    """Outline of a tapered stroke along the centreline (points with half thickness)."""
    left, right = [], []
    for i, (x, y, t) in enumerate(center):
        x0, y0 = center[max(0, i - 1)][:2]
        x1, y1 = center[min(len(center) - 1, i + 1)][:2]
        dx, dy = x1 - x0, y1 - y0
        d = math.hypot(dx, dy) or 1
        nx, ny = -dy / d, dx / d
        left.append((x + nx * t, y + ny * t))
        right.append((x - nx * t, y - ny * t))
    return left + list(reversed(right))


def horns_part(b, ids, sw):
    hw = b["hw"]
    s = ""
    cl = horn_centerline(b["horns"], hw)
    root = hw * 0.38
    xs, ys = [], []
    # the bony bar across the poll joins the two horns
    r0 = cl[0][2]
    s += f'<rect x="{fmt(-root - r0 * 0.5)}" y="{fmt(-r0 * 0.7)}" width="{fmt(root * 2 + r0)}" height="{fmt(r0 * 1.4)}" rx="{fmt(r0 * 0.7)}" fill="{BONE}" stroke="{OUTLINE}" stroke-width="{fmt(sw * 0.8)}"/>'
    for sx in (1, -1):
        pts = [(sx * (root + x), y, t) for x, y, t in cl]
        out = stroke_outline(pts)
        xs += [p[0] for p in out]
        ys += [p[1] for p in out]
        s += f'<path d="{smooth(out, tension=0.4)}" fill="url(#{ids["horn"]})" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"/>'
        # darker ring near the tip, a light line along the horn
        tx, ty, tt = pts[-2]
        s += f'<circle cx="{fmt(tx)}" cy="{fmt(ty)}" r="{fmt(max(1.0, tt * 0.8))}" fill="{BONE_DARK}"/>'
        hl = [(x, y) for x, y, _ in pts[:-1]]
        s += f'<path d="{smooth(hl, close=False)}" stroke="#ffffff" stroke-width="{fmt(max(0.8, cl[0][2] * 0.3))}" fill="none" stroke-linecap="round" opacity="0.7"/>'
    half_w = max(abs(x) for x in xs) + sw * 2
    half_h = max(max(abs(y) for y in ys) + sw * 2, 1)
    return s, half_w * 2, half_h * 2


def leg_part(b, pal, ids, sw):
    lw = max(8.0, b["bw"] * 0.2)
    ll = max(14.0, b["bw"] * 0.42)
    # thigh at the bottom (the root end), the hoof at the top (the outer end)
    prof = [(0.0, lw * 0.5), (0.35, lw * 0.52), (0.7, lw * 0.36), (1.0, lw * 0.34)]
    s = f'<path d="{smooth(profile_outline(ll, prof), tension=0.5)}" fill="url(#{ids["leg"]})" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"/>'
    s += f'<ellipse cx="0" cy="{fmt(-ll / 2 + lw * 0.32)}" rx="{fmt(lw * 0.46)}" ry="{fmt(lw * 0.38)}" fill="#2b2433" stroke="{OUTLINE}" stroke-width="{fmt(sw * 0.6)}"/>'
    s += f'<path d="M0 {fmt(-ll / 2 - lw * 0.02)} L0 {fmt(-ll / 2 + lw * 0.45)}" stroke="#5a5068" stroke-width="1"/>'
    return s, lw + sw * 2, ll + sw * 2


def tail_part(b, pal, ids, sw):
    tl = max(12.0, b["size"] * 0.2)
    d = f"M0 {fmt(-tl / 2)} Q {fmt(tl * 0.16)} {fmt(-tl * 0.05)} 0 {fmt(tl * 0.22)}"
    s = f'<path d="{d}" stroke="{OUTLINE}" stroke-width="{fmt(sw * 2.0)}" fill="none" stroke-linecap="round"/>'
    s += f'<path d="{d}" stroke="{pal["dark"]}" stroke-width="{fmt(sw * 0.9)}" fill="none" stroke-linecap="round"/>'
    tuft = [(0, tl * 0.12), (sw * 1.7, tl * 0.3), (sw * 0.8, tl * 0.48), (0, tl * 0.42), (-sw * 0.8, tl * 0.48), (-sw * 1.7, tl * 0.3)]
    s += f'<path d="{smooth(tuft)}" fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{fmt(sw * 0.5)}"/>'
    return s, sw * 5 + tl * 0.3, tl + sw * 4


def shadow_part(b):
    w, l = b["bw"] * 1.35, b["bl"] + b["hl"] * 0.9
    s = f'<ellipse cx="0" cy="0" rx="{fmt(w / 2)}" ry="{fmt(l / 2)}" fill="#1d3312" opacity="0.3"/>'
    return s, w + 2, l + 2


def bull_geometry(n):
    """Where the parts sit (skeleton space, y up): the art spans about c1 +/- 0.42 size."""
    b = BULLS[n]
    S, c1 = b["size"], b["c1"]
    front = c1 + 0.43 * S
    back = c1 - 0.42 * S
    head_front = front - (0.03 * S if b["horns"] in ("lance", "giant") else 0)
    head_centre = head_front - b["hl"] / 2
    body_centre = back + b["bl"] / 2
    return dict(S=S, front=front, back=back, head_centre=head_centre, body_centre=body_centre)


def make_bull(n, team):
    b = BULLS[n]
    pal = TEAMS.get(team, NEUTRAL)
    prefix = f"{team}_bull{n}"
    ids = grad_ids(prefix, pal)
    sw = 2.4 if n <= 2 else 2.8
    g = bull_geometry(n)
    parts = {
        "shadow": shadow_part(b),
        "leg": leg_part(b, pal, ids, sw),
        "tail": tail_part(b, pal, ids, sw),
        "body": body_part(b, pal, ids, sw),
        "head": head_part(b, pal, ids, sw),
        "horns": horns_part(b, ids, sw),
    }
    bw, bl, hl = b["bw"], b["bl"], b["hl"]
    neck = g["body_centre"] + bl * 0.5 - 3  # head bone: where the head meets the shoulders
    ll = parts["leg"][2]
    bones = [
        {"name": "root"},
        {"name": "body", "parent": "root", "x": 0, "y": round(g["body_centre"], 2)},
        {"name": "head", "parent": "body", "x": 0, "y": round(neck - g["body_centre"], 2)},
        {"name": "leg_fl", "parent": "body", "x": round(-bw * 0.46, 2), "y": round(bl * 0.26, 2), "rotation": 34},
        {"name": "leg_fr", "parent": "body", "x": round(bw * 0.46, 2), "y": round(bl * 0.26, 2), "rotation": -34},
        {"name": "leg_bl", "parent": "body", "x": round(-bw * 0.36, 2), "y": round(-bl * 0.24, 2), "rotation": 156},
        {"name": "leg_br", "parent": "body", "x": round(bw * 0.36, 2), "y": round(-bl * 0.24, 2), "rotation": -156},
        {"name": "tail", "parent": "body", "x": 0, "y": round(-bl * 0.47, 2), "rotation": 180},
    ]
    head_off = g["head_centre"] - neck
    slots = [
        ("shadow", "root", "shadow", 0, round((g["front"] + g["back"]) / 2, 2), 0),
        ("leg_bl", "leg_bl", "leg", 0, round(ll * 0.3, 2), 0),
        ("leg_br", "leg_br", "leg", 0, round(ll * 0.3, 2), 0),
        ("leg_fl", "leg_fl", "leg", 0, round(ll * 0.3, 2), 0),
        ("leg_fr", "leg_fr", "leg", 0, round(ll * 0.3, 2), 0),
        ("tail", "tail", "tail", 0, round(parts["tail"][2] * 0.4, 2), 0),
        ("body", "body", "body", 0, 0, 0),
        ("head", "head", "head", 0, round(head_off, 2), 0),
        ("horns", "head", "horns", 0, round(head_off - hl * 0.26, 2), 0),
    ]
    return dict(b=b, g=g, bones=bones, parts=parts, defs=part_defs(pal, ids), slots=slots, prefix=prefix, pal=pal, ids=ids, sw=sw)


# -------------------------------- animations ---------------------------------------------------


def keys_rot(times, angles):
    return [{"time": round(t, 3), "angle": round(a, 2)} for t, a in zip(times, angles)]


def keys_tr(times, xy):
    return [{"time": round(t, 3), "x": round(x, 2), "y": round(y, 2)} for t, (x, y) in zip(times, xy)]


def pose_offsets(n, anim):
    """Body and head shifts that keep the art on the collider of that animation."""
    b = BULLS[n]
    S, c1 = b["size"], b["c1"]
    f, c = COLLIDER[n][anim]
    body_dy = 0.6 * (c - c1)
    margin = (0.03 if anim.startswith("run") else 0.07) * S
    head_dy = (c + f * S / 2 + margin) - (c1 + 0.43 * S) - body_dy
    return body_dy, min(0.0, head_dy)


def bull_animations(n):
    b = BULLS[n]
    S = b["size"]
    c = b["cycle"]

    def gait(anim, duration, stride, swing, bob, head_rot, head_tilt=0.0, tail_amp=18, legs_back=0.0, sway=2.5):
        body_dy, head_dy = pose_offsets(n, anim)
        t = [0, duration * 0.25, duration * 0.5, duration * 0.75, duration]
        A = [(0, stride), (0, 0), (0, -stride), (0, 0), (0, stride)]
        B = [(0, -stride), (0, 0), (0, stride), (0, 0), (0, -stride)]
        back = [(x, y - legs_back) for x, y in A], [(x, y - legs_back) for x, y in B]
        bones = {
            "leg_fl": {"translate": keys_tr(t, A), "rotate": keys_rot(t, [swing, 0, -swing, 0, swing])},
            "leg_br": {"translate": keys_tr(t, back[0]), "rotate": keys_rot(t, [swing, 0, -swing, 0, swing])},
            "leg_fr": {"translate": keys_tr(t, B), "rotate": keys_rot(t, [-swing, 0, swing, 0, -swing])},
            "leg_bl": {"translate": keys_tr(t, back[1]), "rotate": keys_rot(t, [-swing, 0, swing, 0, -swing])},
            "body": {
                "translate": keys_tr(t, [(0, body_dy), (bob * 0.3, body_dy + bob), (0, body_dy), (-bob * 0.3, body_dy + bob), (0, body_dy)]),
                "rotate": keys_rot(t, [0, sway, 0, -sway, 0]),
            },
            "head": {
                "translate": keys_tr(t, [(0, head_dy), (0, head_dy + bob), (0, head_dy), (0, head_dy + bob), (0, head_dy)]),
                "rotate": keys_rot(t, [head_tilt, head_tilt + head_rot, head_tilt, head_tilt - head_rot, head_tilt]),
            },
            "tail": {"rotate": keys_rot(t, [tail_amp, 0, -tail_amp, 0, tail_amp])},
        }
        return {"duration": round(duration, 3), "bones": bones}

    anims = {
        # free gallop
        "run1": gait("run1", c, S * 0.07, 12, S * 0.025, 5),
        # shoved from behind: hurried, shorter strides, tail thrashing
        "run2": gait("run2", c * 0.8, S * 0.055, 9, S * 0.02, 3, tail_amp=30),
        # head down into the other bull, horns locked to one side, hooves digging in
        "push1": gait("push1", c * 2.2, S * 0.03, 5, S * 0.012, 4, head_tilt=16, tail_amp=35, legs_back=S * 0.04, sway=1.5),
        # squeezed from both ends: quicker trembling shove
        "push2": gait("push2", c * 1.5, S * 0.022, 4, S * 0.016, 6, head_tilt=20, tail_amp=45, legs_back=S * 0.05, sway=3),
    }
    # impact: the head snaps back and to the side, the body jolts, then it settles into the push
    body_dy, head_dy = pose_offsets(n, "push1")
    it = [0, 0.05, 0.14, 0.26, 0.4]
    anims["impact"] = {
        "duration": 0.4,
        "bones": {
            "head": {
                "translate": keys_tr(it, [(0, 0), (0, head_dy - S * 0.06), (0, head_dy + S * 0.03), (0, head_dy - S * 0.02), (0, head_dy)]),
                "rotate": keys_rot(it, [0, 22, 8, 18, 16]),
            },
            "body": {
                "translate": keys_tr(it, [(0, 0), (0, body_dy - S * 0.05), (0, body_dy + S * 0.01), (0, body_dy - S * 0.01), (0, body_dy)]),
                "rotate": keys_rot(it, [0, -6, 4, -1.5, 0]),
            },
            "leg_fl": {"rotate": keys_rot(it, [0, 22, -8, 4, 0])},
            "leg_fr": {"rotate": keys_rot(it, [0, -22, 8, -4, 0])},
            "leg_bl": {"translate": keys_tr(it, [(0, 0), (0, -S * 0.06), (0, -S * 0.03), (0, -S * 0.04), (0, -S * 0.04)])},
            "leg_br": {"translate": keys_tr(it, [(0, 0), (0, -S * 0.06), (0, -S * 0.03), (0, -S * 0.04), (0, -S * 0.04)])},
            "tail": {"rotate": keys_rot(it, [0, 45, -35, 15, 0])},
        },
    }
    return anims


# ----------------------------- posing and composing -------------------------------------------


def sample(keys, t, field):
    if not keys:
        return None
    if t <= keys[0]["time"]:
        return keys[0][field] if isinstance(field, str) else tuple(keys[0][f] for f in field)
    for a, b in zip(keys, keys[1:]):
        if a["time"] <= t <= b["time"]:
            u = (t - a["time"]) / max(1e-9, b["time"] - a["time"])
            if isinstance(field, str):
                return a[field] + (b[field] - a[field]) * u
            return tuple(a[f] + (b[f] - a[f]) * u for f in field)
    last = keys[-1]
    return last[field] if isinstance(field, str) else tuple(last[f] for f in field)


def pose(bones, anim=None, t=0.0):
    """World transforms (x, y, angle deg) of each bone, y up."""
    world = {}
    for bone in bones:
        x, y, r = bone.get("x", 0), bone.get("y", 0), bone.get("rotation", 0)
        if anim and bone["name"] in anim["bones"]:
            bk = anim["bones"][bone["name"]]
            if "rotate" in bk:
                r += sample(bk["rotate"], t, "angle")
            if "translate" in bk:
                dx, dy = sample(bk["translate"], t, ("x", "y"))
                x += dx
                y += dy
        if "parent" in bone:
            px, py, pr = world[bone["parent"]]
            a = math.radians(pr)
            wx = px + x * math.cos(a) - y * math.sin(a)
            wy = py + x * math.sin(a) + y * math.cos(a)
            world[bone["name"]] = (wx, wy, pr + r)
        else:
            world[bone["name"]] = (x, y, r)
    return world


def compose_group(bull, anim=None, t=0.0, only=None):
    """The whole bull as one SVG group, in SVG coordinates (y down), origin at the bull's root."""
    world = pose(bull["bones"], anim, t)
    out = ""
    for slot, bone, att, sx, sy, sr in bull["slots"]:
        if only and slot not in only:
            continue
        bx, by, br = world[bone]
        a = math.radians(br)
        wx = bx + sx * math.cos(a) - sy * math.sin(a)
        wy = by + sx * math.sin(a) + sy * math.cos(a)
        content = bull["parts"][att][0]
        out += f'<g transform="translate({fmt(wx)} {fmt(-wy)}) rotate({fmt(-(br + sr))})">{content}</g>'
    return out


def bull_width(bull):
    """Nominal across-lane width: the widest of horns, ears and splayed legs."""
    return max(bull["parts"]["horns"][1], bull["parts"]["head"][1], bull["b"]["bw"] * 1.5)


def write_bull_assets(n, team):
    bull = make_bull(n, team)
    prefix = bull["prefix"]
    for att, (content, w, h) in bull["parts"].items():
        write_sprite(f"{prefix}_{att}", svg_doc(w, h, content, bull["defs"], vb=(-w / 2, -h / 2, w, h)))
    b = bull["b"]
    S = b["size"]
    slots = []
    for slot, bone, att, sx, sy, sr in bull["slots"]:
        _, w, h = bull["parts"][att]
        slots.append(
            {
                "name": slot,
                "bone": bone,
                "attachment": f"{prefix}_{att}",
                "x": round(sx, 2),
                "y": round(sy, 2),
                "rotation": sr,
                "width": round(w, 2),
                "height": round(h, 2),
            }
        )
    skel = {
        "width": round(bull_width(bull), 1),
        "height": S,
        "bones": bull["bones"],
        "slots": slots,
        "animations": bull_animations(n),
    }
    os.makedirs(SKELETONS, exist_ok=True)
    path = os.path.join(SKELETONS, f"{prefix}.json")
    with open(path, "w") as f:
        json.dump(skel, f, indent=1)
        f.write("\n")
    written.append(path)
    return bull


def death_frames(n, team, bull):
    """Five frames of the bull toppling into a dust cloud. Square-ish frames whose height is the
    bull's size, so fitting them to the size keeps the bull's extent."""
    b = bull["b"]
    S = b["size"]
    W, H = S * 0.9, S
    stand = compose_group(bull)
    dust = "#e9dcc0"
    for f in range(5):
        g = ""
        if f < 4:
            rot = [0, 35, 80, 95][f]
            sc = [1.0, 0.95, 0.85, 0.7][f]
            op = [1.0, 1.0, 0.8, 0.45][f]
            g += f'<g opacity="{op}" transform="rotate({rot}) scale({sc})">{stand}</g>'
        # puffs grow and fade
        rng = [(0.35, -0.2, 0.16), (-0.32, 0.05, 0.18), (0.1, 0.32, 0.15), (-0.15, -0.34, 0.14), (0.36, 0.25, 0.12)]
        grow = [0.2, 0.6, 1.0, 1.25, 1.4][f]
        fade = [0.7, 0.9, 0.9, 0.7, 0.35][f]
        for (x, y, r) in rng:
            g += f'<circle cx="{fmt(x * S * (0.6 + 0.4 * grow))}" cy="{fmt(y * S * (0.6 + 0.4 * grow))}" r="{fmt(r * S * grow)}" fill="{dust}" stroke="{OUTLINE}" stroke-width="2" opacity="{fade}"/>'
        if 1 <= f <= 3:
            for i in range(3):
                a = math.radians(-90 + 120 * i + f * 25)
                cx, cy = math.cos(a) * S * 0.3, math.sin(a) * S * 0.3
                g += star(cx, cy, S * 0.07, GOLD)
        write_sprite(f"{team}_bull{n}_death_{f}", svg_doc(W, H, g, bull["defs"], vb=(-W / 2, -H / 2, W, H)))


def star(cx, cy, r, col):
    pts = []
    for i in range(10):
        a = math.radians(-90 + 36 * i)
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return f'<path d="{P(pts)}" fill="{col}" stroke="{OUTLINE}" stroke-width="1.5" stroke-linejoin="round"/>'


def write_bull_preview(n, team, bull, name):
    """Whole bull in its set-up pose, used by cards, rules screens and previews."""
    b = bull["b"]
    S = b["size"]
    W = bull_width(bull) + 8
    H = S * 1.08
    mid = (bull["g"]["front"] + bull["g"]["back"]) / 2
    g = compose_group(bull)
    write_sprite(name, svg_doc(W, H, g, bull["defs"], vb=(-W / 2, -mid - H / 2, W, H)))


# ---------------------------------------------------------------------------------------------
# Field, lanes and lane feedback. The virtual screen is 720 x 1280; five lanes of 118 x 660.
# ---------------------------------------------------------------------------------------------

LANE_W, LANE_H = 108, 660
GRASS_A, GRASS_B = "#4f8a34", "#69a84a"
DIRT, DIRT_DARK, DIRT_LIGHT = "#c9a36b", "#a9824f", "#dcbd8a"


def rounded(x, y, w, h, r, fill, stroke=None, sw=0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{fmt(sw)}"' if stroke else ""
    return f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(r)}"{st} fill="{fill}"{extra}/>'


def field_art():
    W, H = 720, 1280
    defs = lin("fg_shade", [(0, "#000000", 0.18), (0.2, "#000000", 0.0), (0.8, "#000000", 0.0), (1, "#000000", 0.18)])
    defs += lin("fg_side", [(0, "#000000", 0.22), (0.08, "#000000", 0), (0.92, "#000000", 0), (1, "#000000", 0.22)], vertical=False)
    s = f'<rect width="{W}" height="{H}" fill="{GRASS_A}"/>'
    # mowed stripes across the field
    for i in range(0, H, 80):
        s += f'<rect x="0" y="{i}" width="{W}" height="40" fill="{GRASS_B}"/>'
    # tufts of grass
    import random
    rnd = random.Random(7)
    for _ in range(140):
        x, y = rnd.uniform(8, W - 8), rnd.uniform(8, H - 8)
        s += f'<path d="M{fmt(x - 4)} {fmt(y + 3)} L{fmt(x - 1)} {fmt(y - 4)} L{fmt(x)} {fmt(y + 2)} L{fmt(x + 2)} {fmt(y - 5)} L{fmt(x + 4)} {fmt(y + 3)} Z" fill="#3f7429" opacity="0.55"/>'
    for _ in range(26):
        x, y = rnd.uniform(10, W - 10), rnd.uniform(10, H - 10)
        col = rnd.choice(["#ffe58a", "#ffffff", "#ffb3c8"])
        s += f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="2.6" fill="{col}" stroke="{OUTLINE}" stroke-width="0.8"/>'
    # wooden fences along both sides
    for x in (14, W - 14):
        s += rounded(x - 4, 0, 8, H, 3, "#8a5a2b", OUTLINE, 2)
        for y in range(20, H, 64):
            s += rounded(x - 8, y, 16, 24, 4, "#a8733d", OUTLINE, 2.5)
    # each team's home ground at its end of the field: trodden earth, a low fence and bunting
    for team, y0, flip in (("red", 148, 1), ("blue", H - 148, -1)):
        pal = TEAMS[team]
        yb = y0 + flip * 168  # the edge of the home ground towards the lanes
        s += f'<path d="M40 {y0} L680 {y0} L680 {yb - flip * 30} Q360 {yb + flip * 16} 40 {yb - flip * 30} Z" fill="#b99462" opacity="0.55"/>'
        for _ in range(30):
            x, y = rnd.uniform(60, 660), rnd.uniform(min(y0, yb), max(y0, yb))
            s += f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(rnd.uniform(3, 7))}" ry="{fmt(rnd.uniform(2, 4))}" fill="#9c7748" opacity="0.5"/>'
        # fence rails and posts
        fy = y0 + flip * 20
        s += rounded(34, fy - 5, W - 68, 10, 5, "#a8733d", OUTLINE, 2.5)
        s += rounded(34, fy + flip * 22 - 5, W - 68, 10, 5, "#a8733d", OUTLINE, 2.5)
        for x in range(40, W - 30, 64):
            s += rounded(x - 7, fy - 16 if flip > 0 else fy - 30, 14, 46, 4, "#8a5a2b", OUTLINE, 2.5)
        # bunting on a rope
        ry = y0 + flip * 92
        s += f'<path d="M40 {ry} Q200 {ry + flip * 26} 360 {ry} Q520 {ry + flip * 26} 680 {ry}" stroke="{OUTLINE}" stroke-width="3" fill="none"/>'
        for i in range(16):
            x = 52 + i * 40
            t = ((x - 40) % 320) / 320
            yy = ry + flip * 26 * 4 * t * (1 - t) * 0.5
            col = pal["base"] if i % 2 == 0 else "#ffffff"
            s += f'<path d="M{fmt(x - 12)} {fmt(yy)} L{fmt(x + 12)} {fmt(yy)} L{fmt(x)} {fmt(yy + flip * 26)} Z" fill="{col}" stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>'
    s += f'<rect width="{W}" height="{H}" fill="url(#fg_side)"/><rect width="{W}" height="{H}" fill="url(#fg_shade)"/>'
    write_sprite("field_bg", svg_doc(W, H, s, defs))


def lane_art():
    W, H = LANE_W, LANE_H
    defs = lin("ln_dirt", [(0, DIRT_DARK), (0.12, DIRT), (0.5, DIRT_LIGHT), (0.88, DIRT), (1, DIRT_DARK)], vertical=False)
    defs += lin("ln_ends", [(0, "#000000", 0.25), (0.06, "#000000", 0), (0.94, "#000000", 0), (1, "#000000", 0.25)])
    s = rounded(2, 2, W - 4, H - 4, 26, "url(#ln_dirt)", OUTLINE, 4)
    # two darker ruts worn by the hooves
    for x in (W * 0.33, W * 0.67):
        s += f'<rect x="{fmt(x - 7)}" y="16" width="14" height="{H - 32}" rx="7" fill="{DIRT_DARK}" opacity="0.55"/>'
    import random
    rnd = random.Random(3)
    for _ in range(48):
        x, y = rnd.uniform(14, W - 14), rnd.uniform(18, H - 18)
        r = rnd.uniform(1.4, 3.6)
        s += f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(r * 1.3)}" ry="{fmt(r)}" fill="{rnd.choice([DIRT_DARK, "#8f6d43", DIRT_LIGHT])}" opacity="0.8"/>'
    # hoof prints
    for _ in range(14):
        x, y = rnd.uniform(24, W - 24), rnd.uniform(40, H - 40)
        s += f'<path d="M{fmt(x - 4)} {fmt(y)} q 2 -6 4 0 M{fmt(x + 1)} {fmt(y)} q 2 -6 4 0" stroke="#8f6d43" stroke-width="2" fill="none" opacity="0.7"/>'
    s += rounded(2, 2, W - 4, H - 4, 26, "url(#ln_ends)")
    s += rounded(2, 2, W - 4, H - 4, 26, "none", OUTLINE, 4)
    write_sprite("lane_dirt", svg_doc(W, H, s, defs))
    # drag highlight: a bright rim and a soft wash
    defs = lin("ln_hl", [(0, "#ffffff", 0.05), (0.5, "#ffffff", 0.35), (1, "#ffffff", 0.05)])
    s = rounded(3, 3, W - 6, H - 6, 26, "url(#ln_hl)", "#ffffff", 6)
    s += rounded(10, 10, W - 20, H - 20, 20, "none", "#fff3b0", 2.5, ' opacity="0.9"')
    write_sprite("lane_highlight", svg_doc(W, H, s, defs))


def gate_art(team):
    """End marker of a lane: a painted chalk line with two posts, in the team colour."""
    pal = TEAMS[team]
    W, H = LANE_W + 10, 34
    defs = lin(f"gate_{team}", [(0, pal["light"]), (1, pal["base"])])
    s = rounded(6, 12, W - 12, 12, 6, f"url(#gate_{team})", OUTLINE, 3)
    for i in range(6):
        x = 14 + i * (W - 28) / 5
        s += f'<rect x="{fmt(x - 5)}" y="13.5" width="10" height="9" fill="#ffffff" opacity="0.55"/>'
    for x in (8, W - 8):
        s += f'<circle cx="{fmt(x)}" cy="18" r="7.5" fill="{pal["base"]}" stroke="{OUTLINE}" stroke-width="3"/>'
        s += f'<circle cx="{fmt(x - 2)}" cy="15.5" r="2.5" fill="#ffffff" opacity="0.7"/>'
    write_sprite(f"lane_end_{team}", svg_doc(W, H, s, defs))


def lane_feedback_art():
    # spawn arrow: three chevrons, white so the sprite tint gives it the team colour
    W, H = 70, 110
    s = ""
    for i, y in enumerate((18, 50, 82)):
        op = [1.0, 0.8, 0.6][i]
        pts = [(6, y + 18), (35, y - 8), (64, y + 18), (64, y + 30), (35, y + 6), (6, y + 30)]
        s += f'<path d="{P(pts)}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round" opacity="{op}"/>'
    write_sprite("lane_arrow", svg_doc(W, H, s))
    # weight badge: a shield split red over blue, where the two chains meet
    W, H = 74, 86
    defs = lin("bd_red", [(0, TEAMS["red"]["light"]), (1, TEAMS["red"]["base"])]) + lin("bd_blue", [(0, TEAMS["blue"]["light"]), (1, TEAMS["blue"]["base"])])
    shield = [(37, 4), (70, 14), (68, 50), (37, 82), (6, 50), (4, 14)]
    s = f'<path d="{smooth(shield, tension=0.25)}" fill="{NAVY}" stroke="{OUTLINE}" stroke-width="4"/>'
    s += f'<path d="M9 17 L37 9 L65 17 L64 42 L10 42 Z" fill="url(#bd_red)"/>'
    s += f'<path d="M10 45 L64 45 L63 51 L37 77 L11 51 Z" fill="url(#bd_blue)"/>'
    s += f'<path d="{smooth(shield, tension=0.25)}" fill="none" stroke="{GOLD}" stroke-width="3"/>'
    s += f'<path d="M8 43.5 L66 43.5" stroke="{GOLD}" stroke-width="3"/>'
    write_sprite("lane_badge", svg_doc(W, H, s, defs))
    # "no more space": a red plate with a no-entry sign; the text is a label on top
    W, H = 190, 52
    defs = lin("ns_bg", [(0, "#ff6a6e"), (1, "#c4222b")])
    s = rounded(3, 3, W - 6, H - 6, 22, "url(#ns_bg)", OUTLINE, 4)
    s += f'<circle cx="28" cy="26" r="15" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/><rect x="18" y="22" width="20" height="8" rx="2" fill="#c4222b"/>'
    write_sprite("lane_nospace", svg_doc(W, H, s, defs))
    # base highlight while a damage number rises there
    W, H = 130, 90
    defs = rad("dmg_glow", [(0, "#ffffff", 0.9), (0.35, "#ff5a5f", 0.7), (1, "#ff2a30", 0)], cy="50%", r="50%")
    s = f'<ellipse cx="65" cy="45" rx="64" ry="44" fill="url(#dmg_glow)"/>'
    write_sprite("lane_damage_glow", svg_doc(W, H, s, defs))
    # lane lock shade over two lanes: dark navy with hatching and a padlock
    W, H = 246, LANE_H
    s = rounded(0, 0, W, H, 26, "#0d1430")
    for y in range(40, H - 30, 36):
        s += f'<rect x="14" y="{y}" width="{W - 28}" height="12" rx="6" fill="#1c2548"/>'
    s += rounded(0, 0, W, H, 26, "none", "#000000", 3)
    cx, cy = W / 2, H / 2
    s += f'<path d="M{fmt(cx - 18)} {fmt(cy - 6)} v-12 a18 18 0 0 1 36 0 v12" stroke="#c7cde6" stroke-width="8" fill="none"/>'
    s += rounded(cx - 28, cy - 8, 56, 44, 8, "#c7cde6", OUTLINE, 3)
    s += f'<circle cx="{fmt(cx)}" cy="{fmt(cy + 10)}" r="6" fill="{OUTLINE}"/><rect x="{fmt(cx - 2.5)}" y="{fmt(cy + 12)}" width="5" height="12" fill="{OUTLINE}"/>'
    write_sprite("lane_lock_shade", svg_doc(W, H, s))


# ---------------------------------------------------------------------------------------------
# Cards, hand slots, mana, health, crowns and the match HUD.
# ---------------------------------------------------------------------------------------------

CARD_W, CARD_H = 120, 150


def card_face(name, portrait, glow, bg_top, bg_bottom, rim=GOLD, rim_dark=GOLD_DARK):
    W, H = CARD_W, CARD_H
    gid = name
    defs = lin(f"{gid}_bg", [(0, bg_top), (1, bg_bottom)])
    defs += lin(f"{gid}_rim", [(0, "#fff1b8"), (0.45, rim), (1, rim_dark)])
    defs += rad(f"{gid}_spot", [(0, "#ffffff", 0.45), (1, "#ffffff", 0)], cy="40%", r="55%")
    defs += portrait[1]
    s = ""
    if glow:
        s += rounded(1, 1, W - 2, H - 2, 16, "#fff4c2", None, 0, ' opacity="0.55"')
    s += rounded(4, 4, W - 8, H - 8, 14, f"url(#{gid}_rim)", OUTLINE, 4)
    s += rounded(11, 11, W - 22, H - 22, 9, f"url(#{gid}_bg)", OUTLINE, 2.5)
    s += f'<ellipse cx="{W / 2}" cy="{H * 0.44}" rx="{W * 0.42}" ry="{H * 0.36}" fill="url(#{gid}_spot)"/>'
    s += portrait[0]
    # bottom name plate (the label sits over it where a screen shows names)
    s += rounded(14, H - 36, W - 28, 20, 7, "#000000", None, 0, ' opacity="0.25"')
    if glow:
        s += rounded(8, 8, W - 16, H - 16, 12, "none", "#fffbe0", 2.5, ' opacity="0.9"')
    write_sprite(name, svg_doc(W, H, s, defs))


def bull_portrait(n, box_w, box_h, cx, cy, team="neutral"):
    bull = make_bull(n, team)
    g = bull["g"]
    S = g["S"]
    w = bull_width(bull)
    h = g["front"] - g["back"] + S * 0.12
    sc = min(box_w / w, box_h / h)
    mid = (g["front"] + g["back"]) / 2 - S * 0.04
    grp = f'<g transform="translate({fmt(cx)} {fmt(cy)}) scale({fmt(sc)}) translate(0 {fmt(mid)})">{compose_group(bull)}</g>'
    return grp, bull["defs"]


def power_portrait(cx, cy, r):
    """The power card: a purple horn wrapped in a lightning bolt."""
    defs = rad("pw_glow", [(0, "#ffffff", 0.9), (0.4, "#e3b3ff", 0.8), (1, MANA, 0)], r="50%")
    defs += lin("pw_horn", [(0, "#fffdf4"), (0.6, BONE), (1, BONE_DARK)])
    defs += lin("pw_bolt", [(0, "#fff3a0"), (1, GOLD)])
    s = f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="url(#pw_glow)"/>'
    # two crossed horns
    for sx in (-1, 1):
        cl = [(cx + sx * r * 0.65, cy + r * 0.55, r * 0.2), (cx + sx * r * 0.45, cy + r * 0.05, r * 0.16),
              (cx + sx * r * 0.42, cy - r * 0.4, r * 0.1), (cx + sx * r * 0.6, cy - r * 0.75, r * 0.03)]
        s += f'<path d="{smooth(stroke_outline(cl), tension=0.4)}" fill="url(#pw_horn)" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
    bolt = [(cx + r * 0.12, cy - r * 0.82), (cx - r * 0.34, cy + r * 0.08), (cx - r * 0.02, cy + r * 0.08),
            (cx - r * 0.16, cy + r * 0.82), (cx + r * 0.36, cy - r * 0.14), (cx + r * 0.04, cy - r * 0.14)]
    s += f'<path d="{P(bolt)}" fill="url(#pw_bolt)" stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round"/>'
    for (x, y, rr) in [(-0.7, -0.5, 0.08), (0.75, 0.25, 0.07), (-0.55, 0.6, 0.06), (0.5, -0.7, 0.06)]:
        s += star(cx + x * r, cy + y * r, rr * r * 1.6, "#ffffff")
    return s, defs


def cards_art():
    for n in range(1, 6):
        por = bull_portrait(n, CARD_W * 0.74, CARD_H * 0.66, CARD_W / 2, CARD_H * 0.44)
        bg = [("#3c7a4a", "#1f4a2c"), ("#3a6f8a", "#1d3f57"), ("#6a5a9a", "#372b5e"), ("#9a5a3a", "#5a2f1c"), ("#8a3a4a", "#4a1a26")][n - 1]
        card_face(f"card_bull{n}_glow", por, True, *bg)
        card_face(f"card_bull{n}", por, False, *bg)
        # whole beast for the rules and card-information screens
        bull = make_bull(n, "neutral")
        g = bull["g"]
        S = g["S"]
        W = bull_width(bull) + 8
        H = S * 1.08
        mid = (g["front"] + g["back"]) / 2
        write_sprite(f"full_bull{n}", svg_doc(W, H, compose_group(bull), bull["defs"], vb=(-W / 2, -mid - H / 2, W, H)))
    por = power_portrait(CARD_W / 2, CARD_H * 0.44, 40)
    card_face("card_power_glow", por, True, "#8a3ad0", "#3c1470")
    card_face("card_power", por, False, "#8a3ad0", "#3c1470")
    s, d = power_portrait(60, 60, 56)
    write_sprite("full_power", svg_doc(120, 120, s, d))
    # the team-coloured spell seen on a lane
    for team in ("blue", "red"):
        pal = TEAMS[team]
        s, d = power_portrait(40, 40, 36)
        s = f'<circle cx="40" cy="40" r="38" fill="{pal["base"]}" opacity="0.5"/>' + s
        write_sprite(f"{team}_power", svg_doc(80, 80, s, d))


def slot_art():
    W, H = CARD_W, CARD_H
    # an empty hand slot: a dark inset with a faint horn emblem
    s = rounded(4, 4, W - 8, H - 8, 14, "#141b36", "#0a0f22", 4)
    s += rounded(10, 10, W - 20, H - 20, 10, "none", "#2c375f", 2.5)
    s += f'<path d="M40 70 q 20 -30 40 0" stroke="#2c375f" stroke-width="6" fill="none" stroke-linecap="round"/>'
    write_sprite("card_slot_empty", svg_doc(W, H, s))
    # missing mana: a dark veil over the card (its fill amount shows what is missing)
    s = rounded(4, 4, W - 8, H - 8, 14, "#0b0f24", None, 0, ' opacity="0.62"')
    write_sprite("card_filler", svg_doc(W, H, s))
    # mana cost "leaf": a purple drop holding the cost label
    defs = lin("leaf_g", [(0, "#e3a8ff"), (0.5, MANA), (1, "#6a1fb0")])
    drop = [(21, 2), (36, 22), (38, 34), (30, 45), (21, 48), (12, 45), (4, 34), (6, 22)]
    s = f'<path d="{smooth(drop, tension=0.45)}" fill="url(#leaf_g)" stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round"/>'
    s += f'<ellipse cx="15" cy="22" rx="4" ry="7" fill="#ffffff" opacity="0.6" transform="rotate(25 15 22)"/>'
    write_sprite("card_mana_leaf", svg_doc(42, 50, s, defs))
    # damage icon: a broken heart-shield
    defs = lin("dmg_g", [(0, "#ff8a8d"), (1, "#c4222b")])
    s = f'<path d="{smooth([(14, 26), (3, 14), (3, 7), (8, 3), (14, 6), (20, 3), (25, 7), (25, 14)], tension=0.4)}" fill="url(#dmg_g)" stroke="{OUTLINE}" stroke-width="2.6" stroke-linejoin="round"/>'
    s += f'<path d="M14 6 L11 12 L16 15 L12 22" stroke="{OUTLINE}" stroke-width="2" fill="none" stroke-linejoin="round"/>'
    write_sprite("card_damage_icon", svg_doc(28, 28, s, defs))
    # card information plate shown while a card is selected (holds the damage icon and number)
    s = rounded(2, 2, 72, 28, 13, NAVY, GOLD, 2.5)
    write_sprite("card_info", svg_doc(76, 32, s))
    # arrow hint over a lifted card
    s = f'<path d="{P([(4, 22), (20, 4), (36, 22), (28, 22), (28, 34), (12, 34), (12, 22)])}" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
    write_sprite("card_arrow", svg_doc(40, 38, s))
    # the "next" tag over the next-card slot
    s = rounded(2, 2, 70, 24, 11, GOLD, OUTLINE, 3)
    write_sprite("card_next_tag", svg_doc(74, 28, s))


def bar_art():
    # mana bar
    W, H = 500, 30
    defs = lin("mb_bg", [(0, "#0a0f22"), (1, "#222b52")])
    s = rounded(2, 2, W - 4, H - 4, 13, "url(#mb_bg)", OUTLINE, 4)
    write_sprite("mana_bar_bg", svg_doc(W, H, s, defs))
    defs = lin("mb_fill", [(0, "#e0a4ff"), (0.45, MANA), (1, "#6d1db8")])
    s = rounded(4, 4, W - 8, H - 8, 11, "url(#mb_fill)")
    s += rounded(10, 6, W - 20, 6, 3, "#ffffff", None, 0, ' opacity="0.35"')
    write_sprite("mana_bar_fill", svg_doc(W, H, s, defs))
    s = ""
    for i in range(1, 10):
        x = 4 + i * (W - 8) / 10
        s += f'<rect x="{fmt(x - 1.5)}" y="5" width="3" height="{H - 10}" rx="1.5" fill="{OUTLINE}" opacity="0.55"/>'
    write_sprite("mana_bar_ticks", svg_doc(W, H, s))
    s = rounded(0, 0, 100, H, 8, "#ffffff", None, 0, ' opacity="0.55"') + rounded(1.5, 1.5, 97, H - 3, 7, "none", "#ffffff", 3)
    write_sprite("mana_cost_marker", svg_doc(100, H, s))
    defs = lin("md_g", [(0, "#eac0ff"), (0.5, MANA), (1, "#5a1596")])
    drop = [(26, 2), (45, 27), (48, 42), (38, 55), (26, 59), (14, 55), (4, 42), (7, 27)]
    s = f'<path d="{smooth(drop, tension=0.45)}" fill="url(#md_g)" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
    s += f'<ellipse cx="18" cy="26" rx="5" ry="9" fill="#ffffff" opacity="0.6" transform="rotate(25 18 26)"/>'
    write_sprite("mana_drop", svg_doc(52, 62, s, defs))
    # health bar, drawn as three segments
    W, H = 300, 28
    defs = lin("hb_bg", [(0, "#0a0f22"), (1, "#2a1d2e")])
    s = rounded(2, 2, W - 4, H - 4, 12, "url(#hb_bg)", OUTLINE, 4)
    write_sprite("hp_bar_bg", svg_doc(W, H, s, defs))
    for team in ("blue", "red"):
        pal = TEAMS[team]
        defs = lin(f"hb_{team}", [(0, pal["light"]), (0.5, pal["base"]), (1, pal["dark"])])
        s = rounded(4, 4, W - 8, H - 8, 10, f"url(#hb_{team})")
        write_sprite(f"hp_bar_fill_{team}", svg_doc(W, H, s, defs))
    s = rounded(8, 6, W - 16, 6, 3, "#ffffff", None, 0, ' opacity="0.45"')
    write_sprite("hp_bar_shine", svg_doc(W, H, s))
    s = rounded(4, 4, W - 8, H - 8, 10, "#ffffff")
    write_sprite("hp_bar_white", svg_doc(W, H, s))
    s = ""
    for k in (1, 2):
        x = 4 + k * (W - 8) / 3
        s += f'<rect x="{fmt(x - 2.5)}" y="2" width="5" height="{H - 4}" fill="{OUTLINE}"/>'
    s += rounded(2, 2, W - 4, H - 4, 12, "none", OUTLINE, 4)
    s += rounded(5, 5, W - 10, H - 10, 9, "none", "#ffffff", 1.2, ' opacity="0.35"')
    write_sprite("hp_bar_frame", svg_doc(W, H, s))
    # break effect of one segment: white shards flying off
    W, H = 110, 60
    s = ""
    import random
    rnd = random.Random(11)
    for i in range(9):
        a = math.radians(rnd.uniform(0, 360))
        d = rnd.uniform(10, 24)
        cx, cy = 55 + math.cos(a) * d * 1.6, 30 + math.sin(a) * d
        r = rnd.uniform(4, 8)
        pts = [(cx + math.cos(a + k * 2.1) * r, cy + math.sin(a + k * 2.1) * r) for k in range(3)]
        s += f'<path d="{P(pts)}" fill="{rnd.choice(["#ffffff", "#ffe27a", "#ff8a8d"])}" stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>'
    s += star(55, 30, 14, "#ffffff")
    write_sprite("hp_break_fx", svg_doc(W, H, s))
    # tutorial highlight round the health bar
    W, H = 336, 64
    s = rounded(3, 3, W - 6, H - 6, 26, "none", GOLD, 6) + rounded(9, 9, W - 18, H - 18, 20, "none", "#fff6c8", 2.5, ' opacity="0.9"')
    write_sprite("hp_outer_glow", svg_doc(W, H, s))


def crown_shape(x, y, w, h, fill, sw=3):
    pts = [(x, y + h), (x, y + h * 0.3), (x + w * 0.25, y + h * 0.55), (x + w * 0.5, y), (x + w * 0.75, y + h * 0.55), (x + w, y + h * 0.3), (x + w, y + h)]
    s = f'<path d="{P(pts)}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"/>'
    s += f'<rect x="{fmt(x - 1)}" y="{fmt(y + h * 0.78)}" width="{fmt(w + 2)}" height="{fmt(h * 0.26)}" rx="2" fill="{GOLD_DARK}" stroke="{OUTLINE}" stroke-width="{sw * 0.8}"/>'
    for px in (x, x + w * 0.5, x + w):
        py = y + (h * 0.3 if px != x + w * 0.5 else 0)
        s += f'<circle cx="{fmt(px)}" cy="{fmt(py)}" r="{fmt(w * 0.09)}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="{sw * 0.6}"/>'
    return s


def crowns_art():
    defs = lin("cr_g", [(0, "#fff0a0"), (0.5, GOLD), (1, GOLD_DARK)])
    s = crown_shape(4, 5, 36, 28, "url(#cr_g)") + f'<circle cx="22" cy="27" r="3.5" fill="{TEAMS["red"]["base"]}" stroke="{OUTLINE}" stroke-width="1.5"/>'
    write_sprite("hud_crown", svg_doc(44, 40, s, defs))
    s = crown_shape(4, 5, 36, 28, "#3a4266") + f'<circle cx="22" cy="27" r="3.5" fill="#262c48"/>'
    write_sprite("hud_crown_empty", svg_doc(44, 40, s))
    # the plaque the three crowns of a side stand on
    for team in ("blue", "red"):
        pal = TEAMS[team]
        W, H = 156, 30
        defs = lin(f"cb_{team}", [(0, pal["light"]), (1, pal["dark"])])
        s = rounded(2, 2, W - 4, H - 4, 12, f"url(#cb_{team})", OUTLINE, 3.5) + rounded(8, 5, W - 16, 6, 3, "#ffffff", None, 0, ' opacity="0.35"')
        write_sprite(f"hud_crown_base_{team}", svg_doc(W, H, s, defs))
        # the same plaque standing upright, for the column beside the field
        W, H = 54, 176
        defs = lin(f"cbv_{team}", [(0, pal["light"]), (1, pal["dark"])], vertical=False)
        s = rounded(3, 3, W - 6, H - 6, 16, f"url(#cbv_{team})", OUTLINE, 3.5) + rounded(9, 10, 7, H - 20, 3, "#ffffff", None, 0, ' opacity="0.35"')
        for i in range(3):
            s += f'<ellipse cx="{W / 2}" cy="{30 + i * 58}" rx="17" ry="8" fill="#000000" opacity="0.25"/>'
        write_sprite(f"hud_crown_column_{team}", svg_doc(W, H, s, defs))
        # the side's pennant
        W, H = 46, 64
        defs = lin(f"fl_{team}", [(0, pal["light"]), (1, pal["base"])])
        s = rounded(4, 2, 6, 60, 3, "#8a5a2b", OUTLINE, 2.5)
        s += f'<path d="M10 6 L42 14 L10 34 Z" fill="url(#fl_{team})" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
        s += f'<circle cx="7" cy="4" r="4" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="2"/>'
        write_sprite(f"hud_flag_{team}", svg_doc(W, H, s, defs))
        # avatar ring (the avatar pictures are round)
        W = H = 84
        defs = lin(f"af_{team}", [(0, pal["light"]), (1, pal["dark"])])
        s = f'<circle cx="42" cy="42" r="39" fill="url(#af_{team})" stroke="{OUTLINE}" stroke-width="4"/>'
        s += f'<circle cx="42" cy="42" r="32" fill="#0c1230" stroke="#ffffff" stroke-width="2.5"/>'
        write_sprite(f"hud_avatar_frame_{team}", svg_doc(W, H, s, defs))


def hud_art():
    # the band behind a side's hand, mana and name
    W, H = 720, 312
    defs = lin("band_g", [(0, "#2b3766"), (0.25, NAVY), (1, "#121a35")])
    s = f'<path d="M0 30 Q0 0 30 0 L690 0 Q720 0 720 30 L720 {H} L0 {H} Z" fill="url(#band_g)"/>'
    s += f'<path d="M0 30 Q0 0 30 0 L690 0 Q720 0 720 30" stroke="{GOLD}" stroke-width="5" fill="none"/>'
    s += f'<path d="M6 34 Q6 8 32 8 L688 8 Q714 8 714 34" stroke="#ffffff" stroke-width="1.5" fill="none" opacity="0.25"/>'
    write_sprite("hud_band", svg_doc(W, H, s, defs))
    # the strip behind the opponent's name and health when its hand is hidden
    W, H = 720, 110
    defs = lin("strip_g", [(0, "#121a35"), (0.75, NAVY), (1, "#2b3766")])
    s = f'<path d="M0 0 L720 0 L720 {H - 30} Q720 {H} 690 {H} L30 {H} Q0 {H} 0 {H - 30} Z" fill="url(#strip_g)"/>'
    s += f'<path d="M0 {H - 30} Q0 {H} 30 {H} L690 {H} Q720 {H} 720 {H - 30}" stroke="{GOLD}" stroke-width="5" fill="none"/>'
    write_sprite("hud_strip", svg_doc(W, H, s, defs))
    # match clock
    W, H = 170, 58
    defs = lin("tm_g", [(0, "#34407a"), (1, "#141b3a")])
    s = rounded(3, 3, W - 6, H - 6, 24, "url(#tm_g)", GOLD, 4) + rounded(3, 3, W - 6, H - 6, 24, "none", OUTLINE, 1.5)
    s += f'<circle cx="30" cy="29" r="15" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/><path d="M30 20 L30 29 L37 33" stroke="{OUTLINE}" stroke-width="3" fill="none" stroke-linecap="round"/>'
    write_sprite("hud_timer_bg", svg_doc(W, H, s, defs))
    # pause button
    W = H = 64
    defs = lin("pz_g", [(0, "#7fa6ff"), (1, "#2f4fb8")])
    s = rounded(3, 3, W - 6, H - 6, 18, "url(#pz_g)", OUTLINE, 4) + rounded(21, 18, 8, 28, 3, "#ffffff") + rounded(35, 18, 8, 28, 3, "#ffffff")
    write_sprite("hud_pause", svg_doc(W, H, s, defs))
    # banner behind the count-down and result texts
    W, H = 600, 150
    defs = lin("bn_g", [(0, "#0b1026", 0), (0.18, "#0b1026", 0.75), (0.82, "#0b1026", 0.75), (1, "#0b1026", 0)], vertical=False)
    defs += lin("bn_rim", [(0, GOLD, 0), (0.2, GOLD, 1), (0.8, GOLD, 1), (1, GOLD, 0)], vertical=False)
    s = f'<rect x="0" y="20" width="{W}" height="{H - 40}" fill="url(#bn_g)"/>'
    s += f'<rect x="0" y="18" width="{W}" height="5" fill="url(#bn_rim)"/><rect x="0" y="{H - 23}" width="{W}" height="5" fill="url(#bn_rim)"/>'
    write_sprite("hud_banner", svg_doc(W, H, s, defs))
    # a plain dark veil over the whole view (pause)
    write_sprite("hud_dim", svg_doc(16, 16, '<rect width="16" height="16" fill="#070b1c" opacity="0.72"/>'))
    # the bands' outer colour, carried past the design edge on windows taller than 9:16
    write_sprite("hud_edge_fill", svg_doc(16, 16, '<rect width="16" height="16" fill="#121a35"/>'))


# ---------------------------------------------------------------------------------------------
# Effects, tutorial pieces and the splash picture.
# ---------------------------------------------------------------------------------------------


def fx_art():
    # power-card aura round a boosted bull
    defs = rad("aura_g", [(0, MANA, 0), (0.55, MANA, 0.15), (0.8, "#e3b3ff", 0.7), (1, "#e3b3ff", 0)])
    s = f'<circle cx="60" cy="60" r="58" fill="url(#aura_g)"/>'
    for i in range(8):
        a = math.radians(i * 45)
        s += star(60 + math.cos(a) * 46, 60 + math.sin(a) * 46, 5 if i % 2 else 7, "#f4dcff")
    write_sprite("fx_power_aura", svg_doc(120, 120, s, defs))
    # particles
    defs = rad("spark_g", [(0, "#ffffff"), (0.4, "#f0c8ff"), (1, MANA, 0)])
    write_sprite("fx_spark", svg_doc(24, 24, f'<circle cx="12" cy="12" r="12" fill="url(#spark_g)"/>', defs))
    defs = rad("ember_g", [(0, "#fff7c0"), (0.5, GOLD), (1, "#ff8a2a", 0)])
    write_sprite("fx_ember", svg_doc(20, 20, f'<circle cx="10" cy="10" r="10" fill="url(#ember_g)"/>', defs))
    s = f'<circle cx="16" cy="16" r="13" fill="#eadcc0" stroke="{OUTLINE}" stroke-width="2"/><circle cx="12" cy="12" r="5" fill="#ffffff" opacity="0.6"/>'
    write_sprite("fx_dust", svg_doc(32, 32, s))
    # impact burst
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        rr = 34 if i % 2 == 0 else 16
        pts.append((40 + math.cos(a) * rr, 40 + math.sin(a) * rr))
    s = f'<path d="{P(pts)}" fill="#fff2a8" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>' + star(40, 40, 12, "#ffffff")
    write_sprite("fx_impact", svg_doc(80, 80, s))
    # tap ripple under the finger hint
    s = f'<circle cx="40" cy="40" r="34" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.9"/><circle cx="40" cy="40" r="20" fill="#ffffff" opacity="0.35"/>'
    write_sprite("fx_tap_ring", svg_doc(80, 80, s))


def hand_art(pressed):
    """The tutorial's pointing hand (open, or pressing a card)."""
    defs = lin("hand_g", [(0, "#ffe3c8"), (1, "#f0b48a")])
    dy = 6 if pressed else 0
    s = ""
    # index finger pointing up-left, the other fingers curled
    finger = [(30, 8 + dy), (38, 6 + dy), (44, 12 + dy), (44, 52), (30, 52)]
    s += f'<path d="{smooth(finger, tension=0.4)}" fill="url(#hand_g)" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
    palm = [(24, 46), (46, 40), (64, 44), (70, 62), (64, 92), (40, 100), (22, 86), (18, 62)]
    s += f'<path d="{smooth(palm, tension=0.45)}" fill="url(#hand_g)" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
    for x in (50, 60):
        s += f'<path d="M{x} 46 q 6 8 0 16" stroke="{OUTLINE}" stroke-width="3" fill="none" stroke-linecap="round"/>'
    s += f'<path d="M22 64 q -10 -6 -6 -16 q 6 -4 12 6" fill="url(#hand_g)" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
    s += rounded(34, 90, 32, 18, 5, "#2f6bff", OUTLINE, 3.5)
    if pressed:
        s += f'<circle cx="36" cy="8" r="9" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.9"/>'
    write_sprite("Tutorial_Hand_b" if pressed else "Tutorial_Hand_a", svg_doc(80, 112, s, defs))


def tutorial_art():
    hand_art(False)
    hand_art(True)
    for pressed in (False, True):
        col = "#ffffff" if not pressed else GOLD
        s = rounded(3, 3, CARD_W + 4, CARD_H + 4, 16, "none", col, 6) + rounded(3, 3, CARD_W + 4, CARD_H + 4, 16, "none", OUTLINE, 1.5)
        write_sprite("Tutorial_card_stroke_b" if pressed else "Tutorial_card_stroke_a", svg_doc(CARD_W + 10, CARD_H + 10, s))
    # header banner of the first tutorial match
    W, H = 720, 96
    defs = lin("th_g", [(0, "#3a4a8a"), (1, NAVY)])
    s = f'<path d="M0 0 L720 0 L720 70 L380 70 L360 92 L340 70 L0 70 Z" fill="url(#th_g)" stroke="{GOLD}" stroke-width="4" stroke-linejoin="round"/>'
    write_sprite("tut_header_bg", svg_doc(W, H, s, defs))
    # the power-card lesson: a glowing frame and a bubble above the hand
    W, H = 420, 120
    defs = lin("tp_g", [(0, "#8a3ad0"), (1, "#3c1470")])
    s = rounded(4, 4, W - 8, H - 32, 22, "url(#tp_g)", GOLD, 5)
    s += f'<path d="M{W / 2 - 18} {H - 30} L{W / 2} {H - 6} L{W / 2 + 18} {H - 30} Z" fill="#3c1470" stroke="{GOLD}" stroke-width="5" stroke-linejoin="round"/>'
    s += f'<rect x="{W / 2 - 16}" y="{H - 36}" width="32" height="8" fill="#3c1470"/>'
    write_sprite("tut_power_hint", svg_doc(W, H, s, defs))
    # arrow pointing at a side's health
    s = f'<path d="{P([(16, 4), (40, 4), (40, 34), (54, 34), (28, 62), (2, 34), (16, 34)])}" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
    write_sprite("tut_arrow", svg_doc(56, 66, s))


def splash_art():
    W, H = 720, 1280
    defs = lin("sp_sky", [(0, "#ff9a3c"), (0.45, "#ffc83d"), (0.7, "#7fc04f"), (1, "#3f7a2a")])
    defs += rad("sp_sun", [(0, "#fffbe0"), (0.5, "#ffe27a", 0.8), (1, "#ffc83d", 0)])
    s = f'<rect width="{W}" height="{H}" fill="url(#sp_sky)"/>'
    s += f'<circle cx="360" cy="520" r="420" fill="url(#sp_sun)"/>'
    # rays
    for i in range(16):
        a0 = math.radians(i * 22.5)
        a1 = math.radians(i * 22.5 + 9)
        s += f'<path d="M360 520 L{fmt(360 + math.cos(a0) * 900)} {fmt(520 + math.sin(a0) * 900)} L{fmt(360 + math.cos(a1) * 900)} {fmt(520 + math.sin(a1) * 900)} Z" fill="#ffffff" opacity="0.12"/>'
    # hills
    s += f'<path d="M0 900 Q 180 800 360 880 T 720 860 L720 1280 L0 1280 Z" fill="{GRASS_B}" stroke="{OUTLINE}" stroke-width="5"/>'
    s += f'<path d="M0 1000 Q 240 930 420 1000 T 720 990 L720 1280 L0 1280 Z" fill="{GRASS_A}" stroke="{OUTLINE}" stroke-width="5"/>'
    # two bulls head to head, big
    blue = make_bull(4, "blue")
    red = make_bull(5, "red")
    s += f'<g transform="translate(236 1030) rotate(90) scale(2.5)">{compose_group(blue, bull_animations(4)["push1"], 0.1)}</g>'
    s += f'<g transform="translate(484 1030) rotate(-90) scale(2.5)">{compose_group(red, bull_animations(5)["push1"], 0.2)}</g>'
    # title plate (the title text itself is a label)
    s += rounded(90, 250, 540, 170, 40, NAVY, GOLD, 8)
    s += rounded(104, 264, 512, 142, 30, "none", "#ffffff", 2, ' opacity="0.3"')
    write_sprite("splash_bg", svg_doc(W, H, s, blue["defs"] + red["defs"] + defs))


def main():
    for team in ("blue", "red"):
        for n in range(1, 6):
            bull = write_bull_assets(n, team)
            death_frames(n, team, bull)
            write_bull_preview(n, team, bull, f"{team}_bull{n}")
    field_art()
    lane_art()
    gate_art("blue")
    gate_art("red")
    lane_feedback_art()
    cards_art()
    slot_art()
    bar_art()
    crowns_art()
    hud_art()
    fx_art()
    tutorial_art()
    splash_art()
    print(f"wrote {len(written)} files")


if __name__ == "__main__":
    main()
