#!/usr/bin/python3
"""orna-cli's loading and interchange commands on realistic assessments, each run a fresh
process as a script starts it, beside its peer in the same run, the two taking turns:

  info 100 x 10,000         against cat of the file, on 1, 2 and 4 cores
  to-json 4 x 25,000        against Python's json.load + json.dump(indent=2)
  from-json 4 x 25,000      against Python's json.load alone; and 10 x 100,000 / 1 x 100,000
  from-csv 100 x 10,000     in MB/s, against Python's csv module parsing the same table
  peak memory of to-json and to-xlsx on 100 x 10,000 against the file's size

Python's times are what it measures around its own calls (its start-up left out). Runs
are pinned (taskset) to the highest-numbered cores the process may use, one unless said.

  bench/interchange/bench_interchange.py build/bin [--runs=N] [--only=info,to-json,from-json,from-csv,memory]
"""
import csv, io, json, os, statistics, subprocess, sys, tempfile, time

bin_dir = sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("--") else "build/bin"
runs = next((int(a[7:]) for a in sys.argv if a.startswith("--runs=")), 7)
only = next((a[7:].split(",") for a in sys.argv if a.startswith("--only=")), None)
cli = os.path.join(bin_dir, "orna-cli")
work = tempfile.mkdtemp(prefix="orna-bench-interchange-")
missed = []


# The highest-numbered cores this process may use: on a shared machine others pin to the
# first ones.
usable = sorted(os.sched_getaffinity(0))


def pinned(count):
    return ",".join(str(c) for c in usable[-count:])


one = pinned(1)


def run(args, cores=None, out=subprocess.DEVNULL):
    """Wall time in ms and peak resident MB of one fresh process."""
    if cores:
        args = ["taskset", "-c", cores] + args
    start = time.perf_counter()
    proc = subprocess.Popen(args, stdout=out, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    ms = (time.perf_counter() - start) * 1000
    if status != 0:
        sys.exit("failed: %s\n%s" % (" ".join(args), proc.stderr.read().decode()))
    proc.stderr.close()
    return ms, usage.ru_maxrss / 1024


def python_time(code, cores=None):
    """What a fresh Python process measures around the calls of code (ms)."""
    text = "import csv, json, time, sys\nt = time.perf_counter()\n" + code + \
           "\nprint((time.perf_counter() - t) * 1000)\n"
    args = [sys.executable, "-c", text]
    if cores:
        args = ["taskset", "-c", cores] + args
    return float(subprocess.run(args, check=True, capture_output=True, text=True).stdout)


def check(what, value, limit, unit, more_is_better=False):
    met = value >= limit if more_is_better else value <= limit
    if not met:
        missed.append(what)
    print("  %-46s %8.2f%s (target %s %g%s) %s" % (what, value, unit, ">=" if more_is_better else "<=",
                                                 limit, unit, "met" if met else "MISSED"))


def turns(*measures):
    """Medians of runs of each measure, taking turns (which goes first alternates)."""
    got = [[] for _ in measures]
    for r in range(runs):
        order = list(range(len(measures)))
        if r % 2:
            order.reverse()
        for i in order:
            got[i].append(measures[i]())
    return [statistics.median(g) for g in got]


def generate(options, components, name):
    path = os.path.join(work, name + ".orn")
    subprocess.run([os.path.join(bin_dir, "bench_generate"), str(options), str(components), path], check=True)
    return path


big = generate(100, 10000, "big")
mb = os.path.getsize(big) / 1e6
print("realistic 100 x 10,000: %.0f MB; %d runs of each, medians\n" % (mb, runs))

def wanted(part):
    return only is None or part in only


for count, limit in ((1, 14), (2, 10), (4, 8)) if wanted("info") else ():
    cores = pinned(count)
    cat, info = turns(lambda: run(["cat", big], cores)[0], lambda: run([cli, "info", big], cores)[0])
    print("info, %d core(s) (%s): cat %.1f ms, orna-cli info %.1f ms" % (count, cores, cat, info))
    check("info / cat", info / cat, limit, " x")

mid = generate(4, 25000, "mid")
back = os.path.join(work, "back.orn")
out = os.path.join(work, "out.json")
if wanted("to-json") or wanted("from-json"):
    mid_json = os.path.join(work, "mid.json")
    run([cli, "to-json", mid, "-o", mid_json])
if wanted("to-json"):
    ours, py = turns(lambda: run([cli, "to-json", mid, "-o", out], one)[0],
                     lambda: python_time("json.dump(json.load(open(%r, encoding='utf-8')), open(%r, 'w', encoding='utf-8'), indent=2)"
                                         % (mid_json, out + ".py"), one))
    print("\nto-json 4 x 25,000 (%.0f MB of JSON), one core: orna-cli %.1f ms, Python load + dump %.1f ms"
          % (os.path.getsize(mid_json) / 1e6, ours, py))
    check("Python / to-json", py / ours, 2, " x", True)

if wanted("from-json"):
    ours, py = turns(lambda: run([cli, "from-json", mid_json, "-o", back], one)[0],
                     lambda: python_time("json.load(open(%r, encoding='utf-8'))" % mid_json, one))
    print("from-json 4 x 25,000, one core: orna-cli %.1f ms, Python json.load %.1f ms" % (ours, py))
    check("json.load / from-json", py / ours, 2, " x", True)

    sizes = {}
    for options in (1, 10):
        path = generate(options, 100000, "o%d" % options)
        sizes[options] = os.path.join(work, "o%d.json" % options)
        run([cli, "to-json", path, "-o", sizes[options]])
    small, large = turns(lambda: run([cli, "from-json", sizes[1], "-o", back], one)[0],
                         lambda: run([cli, "from-json", sizes[10], "-o", back], one)[0])
    print("from-json, one core: 1 x 100,000 %.1f ms, 10 x 100,000 %.1f ms" % (small, large))
    check("from-json 1 M / 100 k", large / small, 11, " x")

if wanted("from-csv"):
    table = os.path.join(work, "big.csv")
    with open(table, "wb") as f:
        subprocess.run([cli, "scores", big], stdout=f, check=True)
    csv_mb = os.path.getsize(table) / 1e6
    ours, py = turns(lambda: run([cli, "from-csv", table, "-o", back], one)[0],
                     lambda: python_time("sum(1 for _ in csv.reader(open(%r, newline='', encoding='utf-8')))" % table, one))
    print("\nfrom-csv of the 100 x 10,000 scores (%.0f MB), one core: orna-cli %.1f ms, %.0f MB/s; "
          "Python csv %.1f ms, %.0f MB/s" % (csv_mb, ours, csv_mb / ours * 1000, py, csv_mb / py * 1000))
    check("from-csv", csv_mb / ours * 1000, 150, " MB/s", True)

if wanted("memory"):
    print("\npeak memory on 100 x 10,000 (%.0f MB file)" % mb)
    for command, target in (("to-json", out), ("to-xlsx", os.path.join(work, "out.xlsx"))):
        peak = statistics.median(run([cli, command, big, "-o", target])[1] for _ in range(3))
        print("  %s %.0f MB" % (command, peak))
        check(command + " peak / file", peak / mb, 4, " x")

subprocess.run(["rm", "-rf", work])
print("\nall targets met" if not missed else "\nmissed: " + ", ".join(missed))
sys.exit(1 if missed else 0)
