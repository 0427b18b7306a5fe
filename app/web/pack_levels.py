#!/usr/bin/env python3
"""Packs the level files for the web page into one gzip-compressed JSON object, path to text.

The level files are verbose XML that gzip shrinks some sixtyfold, against some eightfold for
the page's own packaging; the page unpacks them into the assets folder before the game starts.
  pack_levels.py OUT.json.gz LEVELS_DIR
"""
import gzip
import json
import os
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    out, folder = sys.argv[1], sys.argv[2]
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and name.endswith(".xml"):
            with open(path, encoding="utf-8") as f:
                files[name] = f.read()
    if not files:
        sys.exit(f"pack_levels: no level files in {folder}")
    data = json.dumps(files, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    with open(out + ".part", "wb") as f:
        f.write(gzip.compress(data, compresslevel=9, mtime=0))
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main()
