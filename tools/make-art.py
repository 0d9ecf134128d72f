#!/usr/bin/env python3
"""Writes the art of the upgradable items: one picture per visual stage for the map
(assets/images/items/NAME-STAGE.svg) and the same drawing framed as a square panel icon
(assets/images/ui/icon-NAME-STAGE.svg). Python's standard library only.

After changing a drawing, run this script and commit the SVG files it writes; with --check it
writes nothing and exits 1 when a committed file differs from what it would write.
"""
import argparse
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ITEMS = ROOT / "assets" / "images" / "items"
ICONS = ROOT / "assets" / "images" / "ui"

# One palette for every item: wood, fabric, metal, light and the outline they share.
INK = "#3b2a20"
WOOD = "#8a5a3c"
WOOD_LIGHT = "#c98f5e"
BLUE = "#6d8fc7"
BLUE_LIGHT = "#9fb9e6"
RED = "#c0504d"
RED_LIGHT = "#e58a7f"
PURPLE = "#7b5aa6"
PURPLE_LIGHT = "#b49ad6"
GOLD = "#f5c542"
GOLD_DARK = "#c9952a"
CREAM = "#fff4dc"
WHITE = "#ffffff"
GREEN = "#6cc24a"
GREEN_DARK = "#3f8f3a"
GREY = "#9aa0a8"
GREY_DARK = "#5a5e64"
ASPHALT = "#55595f"


def stroke(width=3):
    return f'stroke="{INK}" stroke-width="{width}" stroke-linejoin="round"'


def bed(stage):
    s = stroke()
    if stage == 1:
        return 96, 64, f"""
  <rect x="6" y="16" width="12" height="44" rx="3" fill="{WOOD}" {s}/>
  <rect x="14" y="34" width="76" height="18" rx="4" fill="{BLUE}" {s}/>
  <rect x="14" y="30" width="40" height="9" rx="4" fill="{BLUE_LIGHT}" {stroke(2)}/>
  <rect x="20" y="22" width="22" height="10" rx="5" fill="{WHITE}" {stroke(2.5)}/>
  <rect x="82" y="46" width="8" height="14" rx="2" fill="{WOOD}" {s}/>"""
    if stage == 2:
        return 96, 64, f"""
  <rect x="4" y="8" width="16" height="52" rx="5" fill="{WOOD_LIGHT}" {s}/>
  <circle cx="12" cy="8" r="5" fill="{GOLD}" {stroke(2)}/>
  <rect x="16" y="32" width="76" height="20" rx="5" fill="{RED}" {s}/>
  <path d="M30 32 L30 52 M48 32 L48 52 M66 32 L66 52" stroke="{RED_LIGHT}" stroke-width="3"/>
  <rect x="16" y="28" width="30" height="9" rx="4" fill="{RED_LIGHT}" {stroke(2)}/>
  <rect x="20" y="18" width="20" height="11" rx="5" fill="{WHITE}" {stroke(2.5)}/>
  <rect x="38" y="20" width="18" height="10" rx="5" fill="{CREAM}" {stroke(2.5)}/>
  <rect x="82" y="24" width="12" height="36" rx="4" fill="{WOOD_LIGHT}" {s}/>"""
    return 96, 80, f"""
  <rect x="6" y="6" width="6" height="70" fill="{GOLD_DARK}" {stroke(2)}/>
  <rect x="84" y="6" width="6" height="70" fill="{GOLD_DARK}" {stroke(2)}/>
  <path d="M4 6 L92 6 L92 14 Q70 26 48 14 Q26 26 4 14 Z" fill="{PURPLE}" {s}/>
  <path d="M12 14 Q20 34 14 50 L12 50 Z" fill="{PURPLE_LIGHT}" {stroke(2)}/>
  <path d="M84 14 Q76 34 82 50 L84 50 Z" fill="{PURPLE_LIGHT}" {stroke(2)}/>
  <rect x="12" y="24" width="14" height="52" rx="5" fill="{WOOD}" {s}/>
  <path d="M14 24 L17 17 L19 22 L21 15 L23 22 L25 17 L26 24 Z" fill="{GOLD}" {stroke(1.5)}/>
  <rect x="20" y="48" width="64" height="20" rx="5" fill="{PURPLE}" {s}/>
  <path d="M20 58 L84 58" stroke="{GOLD}" stroke-width="3"/>
  <rect x="24" y="36" width="18" height="12" rx="5" fill="{WHITE}" {stroke(2.5)}/>
  <rect x="40" y="38" width="18" height="11" rx="5" fill="{CREAM}" {stroke(2.5)}/>
  <rect x="56" y="40" width="14" height="9" rx="4" fill="{GOLD}" {stroke(2)}/>
  <rect x="76" y="56" width="8" height="20" rx="2" fill="{WOOD}" {s}/>"""


def lamp(stage):
    if stage == 1:
        return 64, 64, f"""
  <path d="M32 0 L32 22" stroke="{INK}" stroke-width="3"/>
  <rect x="26" y="20" width="12" height="8" fill="{GREY_DARK}" {stroke(2)}/>
  <circle cx="32" cy="38" r="12" fill="{GOLD}" {stroke()}/>
  <path d="M28 36 Q32 30 36 36" fill="none" stroke="{WHITE}" stroke-width="3" stroke-linecap="round"/>"""
    if stage == 2:
        return 64, 64, f"""
  <circle cx="32" cy="40" r="26" fill="{GOLD}" fill-opacity="0.35"/>
  <path d="M32 4 L32 14" stroke="{INK}" stroke-width="3"/>
  <path d="M18 14 L46 14 L56 38 L8 38 Z" fill="{RED}" {stroke()}/>
  <path d="M14 30 L50 30" stroke="{RED_LIGHT}" stroke-width="3"/>
  <circle cx="32" cy="44" r="7" fill="{GOLD}" {stroke(2.5)}/>"""
    return 80, 64, f"""
  <circle cx="40" cy="36" r="30" fill="{GOLD}" fill-opacity="0.35"/>
  <path d="M40 0 L40 14" stroke="{INK}" stroke-width="3"/>
  <path d="M10 30 Q40 50 70 30" fill="none" stroke="{GOLD_DARK}" stroke-width="5"/>
  <path d="M10 30 Q40 50 70 30" fill="none" stroke="{INK}" stroke-width="1.5"/>
  <circle cx="40" cy="18" r="6" fill="{GOLD}" {stroke(2)}/>
  <rect x="6" y="18" width="8" height="14" fill="{CREAM}" {stroke(2)}/>
  <rect x="36" y="28" width="8" height="14" fill="{CREAM}" {stroke(2)}/>
  <rect x="66" y="18" width="8" height="14" fill="{CREAM}" {stroke(2)}/>
  <path d="M10 8 Q14 13 10 18 Q6 13 10 8 Z" fill="{GOLD}" {stroke(1.5)}/>
  <path d="M40 18 Q44 23 40 28 Q36 23 40 18 Z" fill="{GOLD}" {stroke(1.5)}/>
  <path d="M70 8 Q74 13 70 18 Q66 13 70 8 Z" fill="{GOLD}" {stroke(1.5)}/>
  <path d="M30 54 L40 64 L50 54" fill="none" stroke="{GOLD_DARK}" stroke-width="4"/>"""


def table(stage):
    s = stroke()
    if stage == 1:
        return 100, 50, f"""
  <rect x="30" y="14" width="40" height="8" rx="2" fill="{WOOD_LIGHT}" {s}/>
  <rect x="34" y="22" width="6" height="26" fill="{WOOD}" {s}/>
  <rect x="60" y="22" width="6" height="26" fill="{WOOD}" {s}/>
  <rect x="8" y="28" width="16" height="6" rx="2" fill="{WOOD_LIGHT}" {s}/>
  <rect x="13" y="34" width="6" height="14" fill="{WOOD}" {s}/>
  <rect x="76" y="28" width="16" height="6" rx="2" fill="{WOOD_LIGHT}" {s}/>
  <rect x="81" y="34" width="6" height="14" fill="{WOOD}" {s}/>"""
    if stage == 2:
        return 100, 50, f"""
  <rect x="4" y="6" width="6" height="42" rx="2" fill="{WOOD}" {s}/>
  <rect x="4" y="26" width="20" height="6" rx="2" fill="{RED}" {s}/>
  <rect x="18" y="32" width="6" height="16" fill="{WOOD}" {s}/>
  <rect x="90" y="6" width="6" height="42" rx="2" fill="{WOOD}" {s}/>
  <rect x="76" y="26" width="20" height="6" rx="2" fill="{RED}" {s}/>
  <rect x="76" y="32" width="6" height="16" fill="{WOOD}" {s}/>
  <path d="M24 14 L76 14 L80 36 L20 36 Z" fill="{WHITE}" {s}/>
  <path d="M33 14 L32 36 M50 14 L50 36 M67 14 L68 36" stroke="{RED_LIGHT}" stroke-width="4"/>
  <rect x="32" y="36" width="6" height="12" fill="{WOOD}" {s}/>
  <rect x="62" y="36" width="6" height="12" fill="{WOOD}" {s}/>
  <ellipse cx="38" cy="12" rx="8" ry="3" fill="{CREAM}" {stroke(2)}/>
  <ellipse cx="62" cy="12" rx="8" ry="3" fill="{CREAM}" {stroke(2)}/>"""
    return 100, 50, f"""
  <rect x="2" y="4" width="6" height="44" rx="2" fill="{GOLD_DARK}" {s}/>
  <rect x="2" y="26" width="16" height="6" rx="2" fill="{PURPLE}" {s}/>
  <rect x="92" y="4" width="6" height="44" rx="2" fill="{GOLD_DARK}" {s}/>
  <rect x="82" y="26" width="16" height="6" rx="2" fill="{PURPLE}" {s}/>
  <path d="M14 18 L86 18 L90 40 L10 40 Z" fill="{CREAM}" {s}/>
  <path d="M10 40 Q20 34 30 40 Q40 34 50 40 Q60 34 70 40 Q80 34 90 40" fill="none" stroke="{GOLD_DARK}" stroke-width="3"/>
  <rect x="24" y="40" width="6" height="8" fill="{WOOD}" {s}/>
  <rect x="70" y="40" width="6" height="8" fill="{WOOD}" {s}/>
  <rect x="22" y="8" width="4" height="10" fill="{WHITE}" {stroke(1.5)}/>
  <path d="M24 2 Q27 5 24 8 Q21 5 24 2 Z" fill="{GOLD}" {stroke(1)}/>
  <rect x="74" y="8" width="4" height="10" fill="{WHITE}" {stroke(1.5)}/>
  <path d="M76 2 Q79 5 76 8 Q73 5 76 2 Z" fill="{GOLD}" {stroke(1)}/>
  <path d="M38 18 L38 10 Q50 2 62 10 L62 18 Z" fill="{RED_LIGHT}" {stroke(2)}/>
  <circle cx="50" cy="6" r="3" fill="{RED}" {stroke(1.5)}/>"""


def buffet(stage):
    s = stroke()
    counter = f"""
  <rect x="4" y="26" width="92" height="22" rx="3" fill="{WOOD}" {s}/>
  <rect x="2" y="22" width="96" height="7" rx="3" fill="{WOOD_LIGHT}" {s}/>"""
    if stage == 1:
        return 100, 50, counter + f"""
  <path d="M20 22 L24 12 L44 12 L48 22 Z" fill="{GOLD_DARK}" {stroke(2.5)}/>
  <ellipse cx="30" cy="11" rx="5" ry="3" fill="{GOLD}" {stroke(1.5)}/>
  <ellipse cx="40" cy="11" rx="5" ry="3" fill="{GOLD}" {stroke(1.5)}/>
  <rect x="62" y="10" width="14" height="12" rx="2" fill="{WHITE}" {stroke(2.5)}/>"""
    if stage == 2:
        return 100, 50, counter + f"""
  <rect x="10" y="34" width="80" height="6" fill="{WHITE}" fill-opacity="0.7"/>
  <path d="M12 22 Q24 6 36 22 Z" fill="{GREEN}" {stroke(2.5)}/>
  <circle cx="20" cy="15" r="3" fill="{RED}"/>
  <rect x="44" y="6" width="12" height="16" rx="3" fill="{BLUE_LIGHT}" {stroke(2.5)}/>
  <path d="M56 10 Q61 12 56 17" fill="none" stroke="{INK}" stroke-width="2.5"/>
  <path d="M66 22 L68 14 L90 14 L92 22 Z" fill="{GREY}" {stroke(2.5)}/>
  <ellipse cx="74" cy="13" rx="4" ry="2.5" fill="{WOOD_LIGHT}" {stroke(1.5)}/>
  <ellipse cx="84" cy="13" rx="4" ry="2.5" fill="{WOOD_LIGHT}" {stroke(1.5)}/>"""
    return 100, 50, counter + f"""
  <path d="M4 40 L96 40" stroke="{GOLD}" stroke-width="4"/>
  <path d="M8 22 Q20 0 32 22 Z" fill="{GREY}" {stroke(2.5)}/>
  <circle cx="20" cy="6" r="3" fill="{GOLD}" {stroke(1.5)}/>
  <rect x="40" y="12" width="22" height="10" rx="2" fill="{RED_LIGHT}" {stroke(2.5)}/>
  <rect x="44" y="5" width="14" height="8" rx="2" fill="{CREAM}" {stroke(2)}/>
  <circle cx="51" cy="3" r="2.5" fill="{RED}" {stroke(1)}/>
  <path d="M68 22 Q80 10 92 22 Z" fill="{PURPLE_LIGHT}" {stroke(2.5)}/>
  <circle cx="76" cy="15" r="4" fill="{RED}" {stroke(1.5)}/>
  <circle cx="84" cy="14" r="4" fill="{GOLD}" {stroke(1.5)}/>
  <circle cx="80" cy="9" r="3.5" fill="{GREEN}" {stroke(1.5)}/>"""


def generator(stage):
    s = stroke()
    bolt = f'<path d="M36 18 L22 38 L32 38 L27 54 L44 31 L34 31 Z" fill="{GOLD}" {stroke(2)}/>'
    if stage == 1:
        return 64, 64, f"""
  <rect x="10" y="16" width="44" height="44" rx="6" fill="{GREY}" {s}/>
  <rect x="16" y="10" width="8" height="8" fill="{GREY_DARK}" {stroke(2)}/>
  {bolt}"""
    if stage == 2:
        return 64, 64, f"""
  <rect x="6" y="14" width="52" height="46" rx="6" fill="{RED}" {s}/>
  <rect x="46" y="2" width="8" height="14" fill="{GREY_DARK}" {stroke(2)}/>
  <rect x="12" y="20" width="26" height="34" rx="4" fill="{GREY_DARK}" {stroke(2)}/>
  <g transform="translate(-6 3) scale(0.8)">{bolt}</g>
  <circle cx="48" cy="28" r="5" fill="{WHITE}" {stroke(2)}/>
  <path d="M48 28 L51 25" stroke="{INK}" stroke-width="2"/>
  <circle cx="48" cy="44" r="5" fill="{GREEN}" {stroke(2)}/>"""
    return 80, 72, f"""
  <rect x="4" y="20" width="72" height="50" rx="6" fill="{BLUE}" {s}/>
  <rect x="10" y="28" width="14" height="34" rx="3" fill="{GREEN}" {stroke(2)}/>
  <rect x="10" y="28" width="14" height="10" rx="3" fill="{WHITE}" fill-opacity="0.6"/>
  <rect x="28" y="28" width="14" height="34" rx="3" fill="{GREEN}" {stroke(2)}/>
  <rect x="28" y="28" width="14" height="10" rx="3" fill="{WHITE}" fill-opacity="0.6"/>
  <rect x="46" y="28" width="24" height="34" rx="3" fill="{GREY_DARK}" {stroke(2)}/>
  <g transform="translate(32 12) scale(0.75)">{bolt}</g>
  <path d="M40 20 L40 6" stroke="{INK}" stroke-width="3"/>
  <path d="M40 6 L26 2 M40 6 L54 2 " stroke="{INK}" stroke-width="4" stroke-linecap="round"/>
  <path d="M40 6 L27 2.5 M40 6 L53 2.5" stroke="{WHITE}" stroke-width="2" stroke-linecap="round"/>
  <circle cx="40" cy="6" r="3" fill="{GOLD}" {stroke(1.5)}/>"""


def cleaning(stage):
    s = stroke()
    if stage == 1:
        return 64, 64, f"""
  <path d="M44 4 L30 54" stroke="{WOOD}" stroke-width="5" stroke-linecap="round"/>
  <path d="M44 4 L30 54" stroke="{INK}" stroke-width="1.5"/>
  <path d="M22 52 L38 52 L42 62 L18 62 Z" fill="{WHITE}" {stroke(2.5)}/>
  <path d="M12 36 L40 36 L36 62 L16 62 Z" fill="{BLUE}" {s}/>
  <ellipse cx="26" cy="36" rx="14" ry="4" fill="{BLUE_LIGHT}" {stroke(2)}/>
  <path d="M14 36 Q26 20 38 36" fill="none" stroke="{INK}" stroke-width="2.5"/>"""
    if stage == 2:
        return 64, 64, f"""
  <path d="M52 6 L52 30" stroke="{GREY_DARK}" stroke-width="4"/>
  <rect x="6" y="28" width="50" height="26" rx="3" fill="{PURPLE_LIGHT}" {s}/>
  <rect x="10" y="14" width="14" height="14" rx="2" fill="{GREEN}" {stroke(2)}/>
  <rect x="28" y="18" width="10" height="10" rx="2" fill="{RED}" {stroke(2)}/>
  <rect x="8" y="36" width="20" height="14" fill="{BLUE}" {stroke(2)}/>
  <rect x="32" y="36" width="20" height="14" fill="{WHITE}" {stroke(2)}/>
  <circle cx="14" cy="58" r="5" fill="{GREY_DARK}" {stroke(2)}/>
  <circle cx="48" cy="58" r="5" fill="{GREY_DARK}" {stroke(2)}/>"""
    return 72, 64, f"""
  <path d="M54 4 L44 26" stroke="{GREY_DARK}" stroke-width="5" stroke-linecap="round"/>
  <rect x="48" y="0" width="16" height="6" rx="3" fill="{RED}" {stroke(2)}/>
  <path d="M6 30 Q6 22 14 22 L50 22 Q60 22 60 32 L60 50 L6 50 Z" fill="{GOLD}" {s}/>
  <rect x="14" y="28" width="22" height="10" rx="3" fill="{BLUE_LIGHT}" {stroke(2)}/>
  <circle cx="48" cy="34" r="4" fill="{GREEN}" {stroke(2)}/>
  <rect x="2" y="50" width="62" height="8" rx="4" fill="{GREY_DARK}" {s}/>
  <path d="M8 62 Q20 58 32 62 Q44 58 56 62" fill="none" stroke="{BLUE_LIGHT}" stroke-width="3"/>"""


def parking(stage):
    lines = f"""
  <rect x="0" y="0" width="6" height="160" fill="{WHITE}"/>
  <rect x="94" y="0" width="6" height="160" fill="{WHITE}"/>"""
    if stage == 1:
        return 100, 160, f"""
  <rect width="100" height="160" fill="{ASPHALT}"/>{lines}
  <rect x="0" y="0" width="100" height="6" fill="{WHITE}"/>"""
    if stage == 2:
        return 100, 160, f"""
  <rect width="100" height="160" fill="{ASPHALT}"/>
  <rect x="0" y="0" width="8" height="160" fill="{GOLD}"/>
  <rect x="92" y="0" width="8" height="160" fill="{GOLD}"/>
  <rect x="0" y="0" width="100" height="8" fill="{GOLD}"/>
  <rect x="30" y="12" width="40" height="8" rx="3" fill="{GREY}" {stroke(2)}/>
  <path d="M40 130 L40 96 L54 96 Q66 96 66 107 Q66 118 54 118 L40 118" fill="none" stroke="{WHITE}" stroke-width="6" stroke-opacity="0.8"/>"""
    return 100, 160, f"""
  <rect width="100" height="160" fill="{GREEN_DARK}"/>
  <rect x="8" y="0" width="84" height="160" fill="{ASPHALT}"/>
  <circle cx="4" cy="30" r="7" fill="{GREEN}"/><circle cx="4" cy="80" r="7" fill="{GREEN}"/>
  <circle cx="4" cy="130" r="7" fill="{GREEN}"/><circle cx="96" cy="30" r="7" fill="{GREEN}"/>
  <circle cx="96" cy="80" r="7" fill="{GREEN}"/><circle cx="96" cy="130" r="7" fill="{GREEN}"/>
  <rect x="8" y="0" width="84" height="26" fill="{BLUE}" {stroke(2)}/>
  <path d="M8 9 L92 9 M8 18 L92 18 M29 0 L29 26 M50 0 L50 26 M71 0 L71 26" stroke="{BLUE_LIGHT}" stroke-width="2"/>
  <rect x="12" y="26" width="4" height="134" fill="{GOLD}"/>
  <rect x="84" y="26" width="4" height="134" fill="{GOLD}"/>
  <path d="M42 134 L42 100 L56 100 Q68 100 68 111 Q68 122 56 122 L42 122" fill="none" stroke="{WHITE}" stroke-width="6" stroke-opacity="0.8"/>"""


DRAWINGS = {"bed": bed, "lamp": lamp, "table": table, "buffet": buffet, "generator": generator,
            "cleaning": cleaning, "parking": parking}
STAGES = 3


def svg(width, height, body, view=None):
    view = view or f"0 0 {width} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="{view}">{body}\n</svg>\n')


def icon(width, height, body):
    # The map drawing, fitted into the middle of a 128 x 128 square with a margin.
    scale = min(104 / width, 104 / height)
    dx = (128 - width * scale) / 2
    dy = (128 - height * scale) / 2
    return svg(128, 128, f'\n  <g transform="translate({dx:.2f} {dy:.2f}) scale({scale:.4f})">'
               f'{body}\n  </g>')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when a committed file differs from what would be made")
    args = parser.parse_args()
    files = {}
    for name, draw in DRAWINGS.items():
        for stage in range(1, STAGES + 1):
            width, height, body = draw(stage)
            files[ITEMS / f"{name}-{stage}.svg"] = svg(width, height, body)
            files[ICONS / f"icon-{name}-{stage}.svg"] = icon(width, height, body)
    if args.check:
        stale = [path.name for path, text in files.items()
                 if not path.exists() or path.read_text() != text]
        if stale:
            print("out of date: " + ", ".join(stale), file=sys.stderr)
            return 1
        return 0
    ITEMS.mkdir(parents=True, exist_ok=True)
    for path, text in files.items():
        path.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
