#!/usr/bin/env python3
"""Draws the login window's images at 1x and 2x, beside its scene under
resources/windows/LoginWindow/: the banner (the brand's orange running into its lighter tone,
the program's speech bubble and its name in the font family of the program's texts, Liberation
Sans, which stands in for the style's "Arial"), the bottom logo, the waiting spinner and the
user-name list's arrow.

The shapes are given in the 1x window's pixels and drawn anew at each scale, so that the 2x
images are as sharp as the screen they are for. Needs ImageMagick and the Liberation fonts
(both in scripts/packages.txt).
"""
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LOGIN = ROOT / "resources" / "windows" / "LoginWindow"
sys.path.insert(0, str(ROOT / "themes" / "default"))
from generate_assets import BRAND, BRAND_LIGHT  # noqa: E402

# The style table's "listSecondLineText" and "loginDivider".
QUIET_TEXT = (0x6b, 0x6b, 0x6b)
DIVIDER = (0xcb, 0xcb, 0xcb)


def rgb(colour, alpha=1.0):
    return "rgba(%d,%d,%d,%.3f)" % (colour + (alpha,))


def font(style):
    """The file of the Liberation Sans face named, as fontconfig finds it."""
    found = subprocess.run(["fc-match", "-f", "%{file}", "Liberation Sans:" + style],
                           check=True, capture_output=True, text=True).stdout.strip()
    if "Liberation" not in found:
        sys.exit("draw_login_images: the Liberation Sans fonts are not installed")
    return found


def draw(path, size, scale, commands, background="none"):
    """commands: (kind, values...) in 1x pixels, drawn at the scale given."""
    width, height = size
    args = ["convert", "-size", "%dx%d" % (width * scale, height * scale)]
    args += background if isinstance(background, list) else ["xc:" + background]
    for command in commands:
        kind = command[0]
        if kind == "circle":
            _, colour, cx, cy, radius = command
            args += ["-fill", colour, "-stroke", "none", "-draw",
                     "circle %g,%g %g,%g" % (cx * scale, cy * scale, (cx + radius) * scale, cy * scale)]
        elif kind == "roundrect":
            _, colour, x0, y0, x1, y1, radius = command
            args += ["-fill", colour, "-stroke", "none", "-draw", "roundrectangle %g,%g %g,%g %g,%g" % (
                x0 * scale, y0 * scale, x1 * scale, y1 * scale, radius * scale, radius * scale)]
        elif kind == "polygon":
            _, colour, points = command
            args += ["-fill", colour, "-stroke", "none", "-draw",
                     "polygon " + " ".join("%g,%g" % (x * scale, y * scale) for x, y in points)]
        elif kind == "line":
            _, colour, x0, y, x1 = command
            args += ["-fill", colour, "-stroke", "none", "-draw",
                     "rectangle %g,%g %g,%g" % (x0 * scale, y * scale, x1 * scale - 1, (y + 1) * scale - 1)]
        elif kind == "spoke":
            # A rounded bar from the inner to the outer radius, turned clockwise from twelve o'clock.
            _, colour, cx, cy, angle, inner, outer, half = command
            args += ["-fill", colour, "-stroke", "none", "-draw",
                     "push graphic-context translate %g,%g rotate %g roundrectangle %g,%g %g,%g %g,%g pop graphic-context"
                     % (cx * scale, cy * scale, angle, -half * scale, -outer * scale, half * scale, -inner * scale,
                        half * scale, half * scale)]
        elif kind == "text":
            _, colour, face, pixels, x, baseline, text = command
            args += ["-fill", colour, "-stroke", "none", "-font", face, "-pointsize", str(pixels * scale),
                     "-density", "72", "-annotate", "+%g+%g" % (x * scale, baseline * scale), text]
    args += ["-strip", "PNG32:" + str(path)]
    subprocess.run(args, check=True)


def banner(scale):
    """The band along the top: the brand's gradient with two soft discs, the bubble, the name.
    The line below the name is the scene's own text, in the user's language."""
    white = (255, 255, 255)
    gradient = ["-define", "gradient:angle=135",
                "gradient:%s-%s" % (rgb(BRAND), rgb(BRAND_LIGHT))]
    dots = [("circle", rgb(BRAND), x, 44.5, 3.5) for x in (34, 44, 54)]
    draw(LOGIN / ("login_window_bg" + suffix(scale) + ".png"), (285, 100), scale, [
        ("circle", rgb(white, 0.15), 253, 5, 74),
        ("circle", rgb(white, 0.11), 10, 105, 52),
        ("roundrect", rgb(white), 24, 30, 64, 58, 7.5),
        ("polygon", rgb(white), [(33, 57), (45, 57), (30.5, 69.5)]),
    ] + dots + [
        ("text", rgb(white), font("bold"), 28, 76, 51, "Telvarion"),
    ], background=gradient)


def bottom_logo(scale):
    """The divider above the logo, the brand's two discs and the name in the quiet text colour."""
    draw(LOGIN / ("bottom_logo" + suffix(scale) + ".png"), (285, 40), scale, [
        ("line", rgb(DIVIDER, 0.5), 20, 0, 265),
        ("circle", rgb(BRAND), 116, 20.7, 6),
        ("circle", rgb(BRAND_LIGHT), 124, 20.7, 6),
        ("text", rgb(QUIET_TEXT), font("bold"), 15, 134.5, 26.3, "Telvarion"),
    ])


def spinner(scale):
    """Twelve spokes in the brand's orange, fading from eleven o'clock round to twelve; the scene turns it."""
    spokes = [("spoke", rgb(BRAND, 1 - 0.85 * ((11 - k) / 11)), 16, 16, 30 * k, 8, 15, 2) for k in range(12)]
    draw(LOGIN / ("loading_icon" + suffix(scale) + ".png"), (32, 32), scale, spokes)


def list_arrow(scale):
    """The user-name list's arrow, in the style's "inputFieldPlaceholder" grey."""
    draw(LOGIN / ("combo_arrow" + suffix(scale) + ".png"), (18, 12), scale, [
        ("polygon", rgb((0x86, 0x86, 0x86)), [(4, 3.5), (14, 3.5), (9, 8.5)]),
    ])


def suffix(scale):
    return "" if scale == 1 else "@%dx" % scale


def main():
    for scale in (1, 2):
        banner(scale)
        bottom_logo(scale)
        spinner(scale)
        list_arrow(scale)


if __name__ == "__main__":
    main()
