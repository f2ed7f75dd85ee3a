#!/usr/bin/env python3
"""Writes the application icon (dist/icons/horn-rush.svg) from the game's own art: the blue bull
on a field-green tile with the gold rim of the menu panels. The PNG sizes are rasterised from it
at build time (tools/icons/svg_to_png.cpp). Run from the repository root; the output is committed."""
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
bull = (ROOT / "resources/sprites/Bull_Blue.svg").read_text()
inner = re.sub(r"^<svg[^>]*>|</svg>\s*$", "", bull.strip())
width, height = (float(v) for v in re.search(r'width="([\d.]+)" height="([\d.]+)"', bull).groups())

SIZE = 256
scale = 1.0 * (SIZE - 40) / max(width, height)
dx = (SIZE - width * scale) / 2
dy = (SIZE - height * scale) / 2

icon = f"""<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
<defs><linearGradient id="icon_tile" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#5fbf4a"/><stop offset="1" stop-color="#2e7d32"/></linearGradient></defs>
<rect x="8" y="8" width="240" height="240" rx="44" fill="#161b33"/>
<rect x="14" y="14" width="228" height="228" rx="39" fill="#f2c14e"/>
<rect x="22" y="22" width="212" height="212" rx="33" fill="url(#icon_tile)"/>
<g transform="translate({dx:.2f} {dy:.2f}) scale({scale:.4f})">{inner}</g>
</svg>
"""
out = ROOT / "dist/icons/horn-rush.svg"
out.parent.mkdir(parents=True, exist_ok=True)
out.write_text(icon)
