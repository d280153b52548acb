#!/usr/bin/python3
"""orna-cli graphs, PNG and GIF, against an earlier orna-cli and against PIL.

usage: graphs_vs_pil.py BUILD_BIN BASELINE_ORNA_CLI [ROUNDS] [TYPE]

BUILD_BIN holds orna-cli and bench_generate; BASELINE_ORNA_CLI is the orna-cli to compare
with (an earlier build). Writes a realistic 20 x 500 assessment, then runs `graphs` (PNG,
the default, and --format gif) with both programs, each run a fresh process into an empty
folder, the two taking turns, and reports median wall times and the bytes written. The
decoded pixels of every PNG and GIF must be the same for both programs. The peer is PIL
saving the same pixels (decoded from our PNGs) as PNG in memory: as palette images where
they have at most 256 colours, as RGB otherwise, as a program saving them would.
TYPE is the graph type (color, the default, greyscale, patch or black). Run it under
taskset to pin the cores.
"""
import io, os, statistics, subprocess, sys, tempfile, time

from PIL import Image

bin_dir, baseline = sys.argv[1], sys.argv[2]
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
graph_type = sys.argv[4] if len(sys.argv) > 4 else "color"
cli = os.path.join(bin_dir, "orna-cli")
work = tempfile.mkdtemp(prefix="orna-bench-graphs-")
orn = os.path.join(work, "plan.orn")
subprocess.run([os.path.join(bin_dir, "bench_generate"), "20", "500", orn], check=True)
cores = len(os.sched_getaffinity(0))


def run(program, fmt, out):
    subprocess.run(["rm", "-rf", out], check=True)
    args = [program, "graphs", orn, "--out", out, "--type", graph_type]
    args += ["--format", fmt] if fmt != "png" else []
    start = time.perf_counter()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def folder_bytes(out):
    return sum(os.path.getsize(os.path.join(out, f)) for f in os.listdir(out))


def pixels(out):
    return {f: Image.open(os.path.join(out, f)).convert("RGB").tobytes()
            for f in sorted(os.listdir(out))}


print("orna-cli graphs --type %s, 20 options x 500 components (realistic), %d core(s), %d rounds"
      % (graph_type, cores, rounds))
results = {}
for fmt in ("png", "gif"):
    times = {"before": [], "after": []}
    for r in range(rounds):
        order = [("before", baseline), ("after", cli)]
        if r % 2:
            order.reverse()
        for name, program in order:
            times[name].append(run(program, fmt, os.path.join(work, name + "-" + fmt)))
    before, after = (os.path.join(work, n + "-" + fmt) for n in ("before", "after"))
    same = pixels(before) == pixels(after)
    tb, ta = statistics.median(times["before"]), statistics.median(times["after"])
    bb, ba = folder_bytes(before), folder_bytes(after)
    results[fmt] = (tb, ta, bb, ba, same)
    print("%s: before %.0f ms, after %.0f ms: %.2f x faster; %d -> %d bytes (%.2f); "
          "pixels %s" % (fmt, tb * 1000, ta * 1000, tb / ta, bb, ba, ba / bb,
                         "the same" if same else "DIFFER"))

# The peer: PIL writing the pictures our PNG run drew, from pixels in memory.
after_png = os.path.join(work, "after-png")
pictures = []
for f in sorted(os.listdir(after_png)):
    im = Image.open(os.path.join(after_png, f)).convert("RGB")
    colours = im.getcolors(256)
    pictures.append(im.quantize(colors=len(colours), method=Image.Quantize.FASTOCTREE)
                    if colours else im)
pil_times, pil_bytes = [], 0
for r in range(rounds):
    start = time.perf_counter()
    pil_bytes = 0
    for im in pictures:
        buffer = io.BytesIO()
        im.save(buffer, "PNG")
        pil_bytes += buffer.tell()
    pil_times.append(time.perf_counter() - start)
tp = statistics.median(pil_times)
n = len(pictures)
tb, ta, bb, ba, same = results["png"]
print("PIL %s: %.1f ms a graph (encoding only), %d bytes a graph; orna-cli: %.1f ms a graph "
      "(start, load, draw, encode, write), %d bytes a graph"
      % (Image.__version__, tp * 1000 / n, pil_bytes // n, ta * 1000 / n, ba // n))
print("palette pictures: %d of %d" % (sum(p.mode == "P" for p in pictures), n))
png_ok = tb / ta >= 5 and ba <= bb / 3 and same
gif_ok = results["gif"][0] / results["gif"][1] >= 1.7 and results["gif"][4]
print("target PNG >= 5 x faster, <= 1/3 the bytes, same pixels: %s" % ("met" if png_ok else "NOT met"))
print("target GIF >= 1.7 x faster, same pixels: %s" % ("met" if gif_ok else "NOT met"))
subprocess.run(["rm", "-rf", work])
