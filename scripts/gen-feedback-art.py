#!/usr/bin/env python3
"""Makes the art of the hit feedback, reproducibly: the digits of the damage numbers
(stroked shapes, white with a dark edge, tinted by the game) in the Effects atlas, and a
white silhouette twin "<sprite>_flash" of the listed actors' sprites, which is what lets
their art flash when hit. Run it again after changing an actor's sprite."""

import json
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"

# Each digit as stroked lines on a 40 x 70 grid.
DIGITS = {
    "0": "M6 6 H34 V64 H6 Z",
    "1": "M12 14 L20 6 V64",
    "2": "M6 6 H34 V35 H6 V64 H34",
    "3": "M6 6 H34 V64 H6 M12 35 H34",
    "4": "M6 6 V35 H34 M34 6 V64",
    "5": "M34 6 H6 V35 H34 V64 H6",
    "6": "M34 6 H6 V64 H34 V35 H6",
    "7": "M6 6 H34 V64",
    "8": "M6 6 H34 V64 H6 Z M6 35 H34",
    "9": "M34 35 H6 V6 H34 V64 H6",
}
DIGIT_SIZE = [34, 52]

# Atlas, sprite: the actors that flash (mobs, the crystal, the props).
FLASHING = {
    "Mobs": ["blade", "boss_overlord", "boss_tempest", "boss_warden", "chain_tail", "chaser", "dasher", "exploder",
             "mandible", "shooter", "splitling", "splitter", "stroller"],
    "Map": ["crystal"],
    "Props": ["barricade", "frosttrap", "mine", "tesla"],
}

COLOUR = re.compile(r'((?:fill|stroke|stop-color)\s*[=:]\s*"?)(#[0-9a-fA-F]{3,8}|rgb\([^)]*\)|[a-zA-Z]+)')


def digit_svg(path: str) -> str:
    line = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="-8 -8 56 86" width="56" height="86">\n'
            f'<path d="{path}" {line} stroke="#10141c" stroke-width="20"/>\n'
            f'<path d="{path}" {line} stroke="#ffffff" stroke-width="10"/>\n</svg>\n')


def silhouette(svg: str) -> str:
    def white(match: re.Match) -> str:
        value = match.group(2)
        return match.group(0) if value.lower() in ("none", "transparent") else match.group(1) + "#ffffff"
    return COLOUR.sub(white, svg)


def load_atlas(name: str) -> tuple[Path, dict, int]:
    path = ASSETS / "atlases" / f"{name}.json"
    text = path.read_text()
    indent = 1 if text.startswith('{\n "') else 2
    return path, json.loads(text), indent


def save_atlas(path: Path, atlas: dict, indent: int) -> None:
    old = path.read_text()
    path.write_text(json.dumps(atlas, indent=indent, ensure_ascii=False) + ("\n" if old.endswith("\n") else ""))


def main() -> None:
    path, atlas, indent = load_atlas("Effects")
    for digit, shape in DIGITS.items():
        file = f"effects/digit_{digit}.svg"
        (ASSETS / "sprites" / file).write_text(digit_svg(shape))
        atlas["sprites"][f"digit_{digit}"] = {"file": file, "size": DIGIT_SIZE}
    save_atlas(path, atlas, indent)

    for name, sprites in FLASHING.items():
        path, atlas, indent = load_atlas(name)
        for sprite in sprites:
            entry = atlas["sprites"][sprite]
            source = ASSETS / "sprites" / entry["file"]
            twin = dict(entry)
            twin["file"] = str(Path(entry["file"]).with_name(source.stem + "_flash.svg"))
            (ASSETS / "sprites" / twin["file"]).write_text(silhouette(source.read_text()))
            atlas["sprites"][sprite + "_flash"] = twin
        save_atlas(path, atlas, indent)


if __name__ == "__main__":
    main()
