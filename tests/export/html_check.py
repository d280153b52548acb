#!/usr/bin/env python3
"""Reads an exported HTML page as a browser's parser does and reports what it shows.

Usage: html_check.py PAGE.html OUTDIR
Prints one JSON object: the page title, the body's text pieces, the tag-structure
problems found, and for every <img> its attributes, whether its file exists beside the
page, and the size and format PIL decodes it to. The decoded pixels of image i go to
OUTDIR/i.rgb as RGB bytes, rows from the top.
"""
import json
import os
import re
import sys
import urllib.parse
from html.parser import HTMLParser

from PIL import Image

VOID = {"br", "img", "meta", "hr", "input", "link"}


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.problems = []
        self.title = None
        self.texts = []
        self.images = []

    def handle_starttag(self, tag, attrs):
        if tag == "img":
            self.images.append(dict(attrs))
        if tag not in VOID:
            self.stack.append(tag)
        if tag == "title":
            self.title = ""

    def handle_endtag(self, tag):
        if tag not in self.stack:
            self.problems.append(f"</{tag}> without <{tag}>")
            return
        # Elements closed implicitly by an outer end tag count as problems too.
        while self.stack:
            top = self.stack.pop()
            if top == tag:
                break
            self.problems.append(f"<{top}> not closed before </{tag}>")

    def handle_data(self, data):
        if self.stack and self.stack[-1] == "title":
            self.title += data
        elif data.strip():
            self.texts.append(data.strip())


def main():
    page_path, out_dir = sys.argv[1], sys.argv[2]
    raw = open(page_path, "rb").read()
    match = re.search(rb"charset=([A-Za-z0-9_-]+)", raw)
    page = Page()
    page.feed(raw.decode(match.group(1).decode() if match else "utf-8"))
    page.close()
    problems = page.problems + [f"<{t}> never closed" for t in page.stack]
    folder = os.path.dirname(os.path.abspath(page_path))
    images = []
    for i, attrs in enumerate(page.images):
        entry = {"attrs": attrs}
        path = os.path.join(folder, urllib.parse.unquote(attrs.get("src", "")))
        entry["file"] = path
        entry["exists"] = os.path.isfile(path)
        if entry["exists"]:
            with Image.open(path) as im:
                entry["format"] = im.format
                entry["size"] = list(im.size)
                with open(os.path.join(out_dir, f"{i}.rgb"), "wb") as out:
                    out.write(im.convert("RGB").tobytes())
        images.append(entry)
    print(json.dumps({"title": page.title, "texts": page.texts, "problems": problems,
                      "images": images}))


if __name__ == "__main__":
    main()
