#!/usr/bin/env python3
"""Our GIF encoder beside python3-pil's GIF writer, on the same indexed pixels, in one run.

Usage: gif_vs_pil.py [BENCH_GIF] [--rounds N]

BENCH_GIF is the bench_gif program (default: build/bin/bench_gif). It writes its two
2048 x 2048 16-colour pictures (noise, chart) as raw indexes; PIL writes each as a GIF from
a "P" image with the same palette, and bench_gif times our writer on the same pixels. Both
sides are timed from pixels in memory to a whole GIF file in memory. The two take turns,
round by round, so a change in the machine's load falls on both; the medians over the
rounds are compared. The required figure is PIL time / our time >= 1.0 for each picture;
the script exits with 1 when one misses it.
"""
import argparse
import io
import json
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

try:
    from PIL import Image
    import PIL
except ImportError:
    sys.exit(f"{sys.executable}: cannot import PIL; install Debian's python3-pil "
             "and run this script with the python3 that has it (e.g. /usr/bin/python3)")

SIDE = 2048
PICTURES = {"noise16": 0, "chart16": 1}


def pil_time(image, saves=3):
    """Mean milliseconds of one save, and the file's size."""
    start = time.perf_counter()
    for _ in range(saves):
        out = io.BytesIO()
        image.save(out, "GIF")
    return (time.perf_counter() - start) / saves * 1000, len(out.getvalue())


def our_time(bench):
    """Milliseconds and file size per picture index, from one short run of bench_gif."""
    result = subprocess.run(
        [bench, "--benchmark_filter=BM_EncodeGif", "--benchmark_format=json",
         "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True)
    times = {}
    for run in json.loads(result.stdout)["benchmarks"]:
        assert run["time_unit"] == "ms"
        times[int(run["run_name"].rsplit(":", 1)[1])] = (run["real_time"], int(run["gif_bytes"]))
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bench", nargs="?", default="build/bin/bench_gif")
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([args.bench, f"--write-pixels={tmp}"], check=True)
        folder = pathlib.Path(tmp)
        palette = (folder / "palette.rgb").read_bytes()
        pixels = {name: (folder / f"{name}.raw").read_bytes() for name in PICTURES}
        for name, data in pixels.items():  # our files must read back as the same pixels
            with Image.open(folder / f"{name}.gif") as ours:
                if ours.size != (SIDE, SIDE) or ours.tobytes() != data:
                    sys.exit(f"{name}: PIL reads other pixels from our GIF")

        images = {}
        for name, data in pixels.items():
            images[name] = Image.frombytes("P", (SIDE, SIDE), data)
            images[name].putpalette(palette)

        ours = {name: [] for name in PICTURES}
        pils = {name: [] for name in PICTURES}
        sizes = {}
        for _ in range(args.rounds):
            run = our_time(args.bench)
            for name, index in PICTURES.items():
                ours[name].append(run[index][0])
                pil_ms, pil_size = pil_time(images[name])
                pils[name].append(pil_ms)
                sizes[name] = (run[index][1], pil_size)

        print(f"GIF encoding, 2048 x 2048, 16 colours, median of {args.rounds} rounds "
              f"(PIL {PIL.__version__}, {sys.executable})")
        print(f"{'picture':10} {'orna ms':>9} {'PIL ms':>9} {'PIL/orna':>9} "
              f"{'orna bytes':>11} {'PIL bytes':>11}")
        failed = False
        for name in PICTURES:
            our_ms = statistics.median(ours[name])
            pil_ms = statistics.median(pils[name])
            ratio = pil_ms / our_ms
            failed |= ratio < 1.0
            print(f"{name:10} {our_ms:9.1f} {pil_ms:9.1f} {ratio:9.2f} "
                  f"{sizes[name][0]:11d} {sizes[name][1]:11d}")
        print("required: PIL/orna >= 1.00 for each picture:", "MISSED" if failed else "met")
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
