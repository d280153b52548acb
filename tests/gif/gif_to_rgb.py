#!/usr/bin/env python3
"""Decode every frame of a GIF file with PIL.

Usage: gif_to_rgb.py IN.gif OUT.raw
OUT gets, for each frame in order, the canvas width and height (32-bit little-endian)
followed by its pixels as RGB bytes, rows from the top.
"""
import struct
import sys

from PIL import Image


def main():
    src, dst = sys.argv[1], sys.argv[2]
    with Image.open(src) as im, open(dst, "wb") as out:
        if im.format != "GIF":
            sys.exit(f"{src}: read as {im.format}, not GIF")
        for frame in range(getattr(im, "n_frames", 1)):
            im.seek(frame)
            rgb = im.convert("RGB")
            out.write(struct.pack("<II", *rgb.size))
            out.write(rgb.tobytes())


if __name__ == "__main__":
    main()
