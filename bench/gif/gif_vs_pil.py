#!/usr/bin/env python3
"""Our GIF encoder beside python3-pil's GIF writer, on the same indexed pixels, in one run.

Usage: gif_vs_pil.py [BENCH_GIF] [--repetitions N]

BENCH_GIF is the bench_gif program (default: build/bin/bench_gif). It writes its two
2048 x 2048 16-colour pictures (noise, chart) as raw indexes; PIL then writes each as a GIF
from a "P" image with the same palette, and bench_gif times our writer on the same pixels.
Both sides are timed from pixels in memory to a whole GIF file in memory; the median of
the repetitions is compared. The required figure is PIL time / our time >= 1.0; the
script exits with 1 when a picture misses it.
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


def pil_times(pixels, palette, repetitions):
    image = Image.frombytes("P", (SIDE, SIDE), pixels)
    image.putpalette(palette)
    times, size = [], 0
    for _ in range(repetitions):
        out = io.BytesIO()
        start = time.perf_counter()
        image.save(out, "GIF")
        times.append(time.perf_counter() - start)
        size = len(out.getvalue())
    return statistics.median(times) * 1000, size


def our_times(bench, repetitions):
    result = subprocess.run(
        [bench, "--benchmark_filter=BM_EncodeGif", "--benchmark_format=json",
         f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True)
    times = {}
    for run in json.loads(result.stdout)["benchmarks"]:
        if run.get("aggregate_name") == "median":
            assert run["time_unit"] == "ms"
            times[int(run["run_name"].rsplit(":", 1)[1])] = (run["real_time"], run["gif_bytes"])
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bench", nargs="?", default="build/bin/bench_gif")
    parser.add_argument("--repetitions", type=int, default=9)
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

        ours = our_times(args.bench, args.repetitions)
        print(f"GIF encoding, 2048 x 2048, 16 colours, median of {args.repetitions} runs "
              f"(PIL {PIL.__version__}, {sys.executable})")
        print(f"{'picture':10} {'orna ms':>9} {'PIL ms':>9} {'PIL/orna':>9} "
              f"{'orna bytes':>11} {'PIL bytes':>11}")
        failed = False
        for name, index in PICTURES.items():
            pil_ms, pil_size = pil_times(pixels[name], palette, args.repetitions)
            our_ms, our_size = ours[index]
            ratio = pil_ms / our_ms
            failed |= ratio < 1.0
            print(f"{name:10} {our_ms:9.1f} {pil_ms:9.1f} {ratio:9.2f} "
                  f"{int(our_size):11d} {pil_size:11d}")
        print("required: PIL/orna >= 1.00 for each picture:", "MISSED" if failed else "met")
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
