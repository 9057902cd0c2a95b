#!/usr/bin/env python3
"""Draws the cover and menu pictures (bookshelves and a reading-room window) and the program's icon
(a few of the same books on a shelf) with ImageMagick. Run from the repository root; writes
assets/portada.jpg (1050x522), assets/menu.jpg (727x1050), assets/icons/velk-<size>.png and every
size in one Windows icon, assets/icons/velk.ico.
`draw-pictures.py icon` draws the icon alone."""
import os, random, subprocess, sys

def shelves(width, height, rows, seed):
    rnd = random.Random(seed)
    cmds = []
    wood, dark = "#5b3a1e", "#3b2410"
    cmds.append(f"fill {dark} rectangle 0,0 {width},{height}")
    shelf_h = height / rows
    for r in range(rows):
        top = int(r * shelf_h) + 8
        bottom = int((r + 1) * shelf_h) - 14
        x = 14
        while x < width - 20:
            w = rnd.randint(12, 34)
            h = rnd.randint(int((bottom - top) * 0.62), bottom - top)
            hue = rnd.choice(["#7a1f1f", "#1f3f6a", "#2f5a2a", "#6a4a1a", "#4a2a5a", "#8a6a3a",
                              "#2a4a4a", "#9a3a2a", "#3a3a3a", "#b08a4a"])
            if rnd.random() < 0.08 and x + 40 < width:   # a leaning book
                cmds.append(f"fill {hue} polygon {x},{bottom} {x+w},{bottom} {x+w+18},{bottom-h+6} {x+18},{bottom-h+4}")
                x += w + 22
                continue
            cmds.append(f"fill {hue} rectangle {x},{bottom-h} {x+w},{bottom}")
            band = bottom - h + rnd.randint(8, 20)
            cmds.append(f"fill #d8c27a rectangle {x+3},{band} {x+w-3},{band+3}")
            cmds.append(f"fill #d8c27a rectangle {x+3},{bottom-18} {x+w-3},{bottom-16}")
            x += w + rnd.randint(1, 3)
        cmds.append(f"fill {wood} rectangle 0,{bottom} {width},{bottom+14}")
        cmds.append(f"fill #7b5a34 rectangle 0,{bottom} {width},{bottom+3}")
    return cmds

def draw(path, width, height, rows, seed, extra=()):
    cmds = shelves(width, height, rows, seed) + list(extra)
    args = ["convert", "-size", f"{width}x{height}", "xc:black"]
    for c in cmds:
        args += ["-draw", c]
    args += ["-blur", "0x0.6", "-modulate", "100,85", "-quality", "88", path]
    subprocess.run(args, check=True)

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)

def icon():
    """Five books of the shelves, one leaning, on a plank inside a rounded frame of dark wood; drawn
    at 256 pixels and scaled down for the smaller sizes."""
    cmds = ["fill #3b2410 roundrectangle 6,6 249,249 36,36",
            "fill #5b3a1e roundrectangle 6,6 249,249 36,36 fill #3b2410 roundrectangle 16,16 239,239 28,28"]
    x, bottom = 40, 196
    for w, h, hue in ((30, 132, "#7a1f1f"), (36, 150, "#1f3f6a"), (26, 118, "#b08a4a"), (32, 140, "#2f5a2a")):
        cmds.append(f"fill {hue} rectangle {x},{bottom-h} {x+w},{bottom}")
        cmds.append(f"fill #d8c27a rectangle {x+4},{bottom-h+14} {x+w-4},{bottom-h+19}")
        cmds.append(f"fill #d8c27a rectangle {x+4},{bottom-26} {x+w-4},{bottom-23}")
        x += w + 3
    cmds.append(f"fill #6a4a1a polygon {x},{bottom} {x+28},{bottom} {x+56},{bottom-124} {x+28},{bottom-132}")
    cmds.append(f"fill #d8c27a polygon {x+28},{bottom-115} {x+50},{bottom-109} {x+49},{bottom-104} {x+27},{bottom-110}")
    cmds.append(f"fill #5b3a1e rectangle 16,{bottom} 239,{bottom+18}")
    cmds.append(f"fill #7b5a34 rectangle 16,{bottom} 239,{bottom+4}")
    os.makedirs("assets/icons", exist_ok=True)
    master = "assets/icons/velk-256.png"
    args = ["convert", "-size", "256x256", "xc:none"]
    for c in cmds:
        args += ["-draw", c]
    subprocess.run(args + ["-strip", master], check=True)
    for size in ICON_SIZES[:-1]:
        subprocess.run(["convert", master, "-resize", f"{size}x{size}", "-strip",
                        f"assets/icons/velk-{size}.png"], check=True)
    subprocess.run(["convert"] + [f"assets/icons/velk-{size}.png" for size in ICON_SIZES] + ["assets/icons/velk.ico"],
                   check=True)

if sys.argv[1:] != ["icon"]:
    draw("assets/portada.jpg", 1050, 522, 3, 1818)
    lamp = ["fill #00000080 rectangle 0,0 727,1050"]
    draw("assets/menu.jpg", 727, 1050, 6, 1805)
icon()
