#!/usr/bin/python3
"""orna-cli report against an earlier orna-cli and against its peers, each run a fresh process.

usage: report_vs_peers.py BUILD_BIN BASELINE_ORNA_CLI [text|html|pdf ...] [--rounds=N]

BUILD_BIN holds orna-cli and bench_generate; BASELINE_ORNA_CLI is the orna-cli to compare
with (an earlier build). Realistic assessments from bench_generate. The runs take turns,
and every output of the two programs must be byte for byte the same (the PDF: its
text; Qt's PDF engine orders its fonts
differently from run to run). Times are medians on the wall clock (for text and RTF
also of processor time, user and system, which the targets are judged on: the save's flush
to disk varies with the disk's load), memory the peak resident size.
  text  `report --text` and `--rtf` on 4 x 25,000, beside unrtf reading the same RTF.
        Target: half the earlier program's time.
  html  `report --html` on 100, 400 and 800 options x 10 components: peak memory.
        Target: at most 100 MB and independent of the option count.
  pictures  `report --html` on 200 options x 1 component: the run is its 200 pictures
        and their saves; processor time, every file of the folder compared.
        Target: 1.7 x faster than the earlier program.
  pdf   `report --pdf` on 1 x 10,000 beside LibreOffice converting its RTF to PDF
        (soffice --headless --convert-to pdf). Target: 100 x faster than LibreOffice.
Run it under taskset to pin the cores.
"""
import os, re, shutil, statistics, subprocess, sys, tempfile, time

args = [a for a in sys.argv[1:] if not a.startswith("--")]
rounds = int(next((a.split("=")[1] for a in sys.argv if a.startswith("--rounds=")), 5))
bin_dir, baseline = args[0], args[1]
parts = args[2:] or ["text", "html", "pdf"]
cli = os.path.join(bin_dir, "orna-cli")
work = tempfile.mkdtemp(prefix="orna-bench-report-")
cores = len(os.sched_getaffinity(0))


def generate(options, components):
    path = os.path.join(work, "plan-%dx%d.orn" % (options, components))
    if not os.path.exists(path):
        subprocess.run([os.path.join(bin_dir, "bench_generate"), str(options), str(components),
                        path], check=True)
    return path


def run(argv, cpu=False):
    """Wall time (or with cpu, processor time) and peak resident MB of a fresh process."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit("failed: %s" % " ".join(argv))
    return (usage.ru_utime + usage.ru_stime if cpu else elapsed), usage.ru_maxrss / 1024


def same_folders(a, b):
    """The same file names with the same bytes."""
    names = sorted(os.listdir(a))
    return names == sorted(os.listdir(b)) and all(
        same_files(os.path.join(a, n), os.path.join(b, n)) for n in names)


def same_files(a, b, pdf=False):
    if pdf:
        # Qt's PDF engine writes its fonts in an order of its own from run to run, so the
        # files are compared by their text, laid out as on the page, and their page count.
        da, db = (subprocess.run(["pdftotext", "-layout", f, "-"], capture_output=True,
                                 check=True).stdout for f in (a, b))
        return da == db and len(da) > 0
    return open(a, "rb").read() == open(b, "rb").read()


def turns(name, make_argv, outputs, pdf=False, cpu=False, folders=False):
    """Both programs in turn; medians of time and memory; outputs (or folders) compared."""
    figures = {"before": ([], []), "after": ([], [])}
    for r in range(rounds):
        order = [("before", baseline), ("after", cli)]
        if r % 2:
            order.reverse()
        for who, program in order:
            t, m = run(make_argv(program, who), cpu)
            figures[who][0].append(t)
            figures[who][1].append(m)
    compare = same_folders if folders else lambda a, b: same_files(a, b, pdf)
    same = all(compare(o("before"), o("after")) for o in outputs)
    (tb, mb), (ta, ma) = ((statistics.median(figures[w][0]), statistics.median(figures[w][1]))
                          for w in ("before", "after"))
    print("%s: before %.0f ms %.0f MB, after %.0f ms %.0f MB: %.2f of the %s time; outputs %s"
          % (name, tb * 1000, mb, ta * 1000, ma, ta / tb, "processor" if cpu else "wall",
             "the same" if same else "DIFFER"))
    return tb, ta, mb, ma, same


print("orna-cli report, %d core(s), %d rounds" % (cores, rounds))
verdicts = []
if "text" in parts:
    orn = generate(4, 25000)
    for form in ("text", "rtf"):
        out = lambda who, form=form: os.path.join(work, "%s.%s" % (who, form))
        argv = lambda p, who, form=form: [p, "report", orn, "--" + form, out(who)]
        turns("report --%s, 4 x 25,000" % form, argv, [out])
        # Judged on processor time: the save's flush to disk varies with the disk's load.
        tb, ta, _, _, same = turns("report --%s, 4 x 25,000" % form, argv, [out], cpu=True)
        verdicts.append(("--%s in half the processor time" % form, ta <= tb / 2 and same))
    if shutil.which("unrtf"):
        rtf = os.path.join(work, "after.rtf")
        tu = statistics.median(run(["unrtf", "--text", rtf])[0] for _ in range(rounds))
        print("peer: unrtf --text of the same RTF %.0f ms" % (tu * 1000))
    else:
        print("peer: unrtf is not installed (Debian package unrtf); skipped")
if "html" in parts:
    peaks = []
    for options in (100, 400, 800):
        orn = generate(options, 10)
        def argv(p, who, options=options):
            folder = os.path.join(work, "html-%s-%d" % (who, options))
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            return [p, "report", orn, "--html", os.path.join(folder, "r.html")]
        outs = [lambda who, options=options: os.path.join(work, "html-%s-%d" % (who, options), "r.html")]
        _, _, _, ma, same = turns("report --html, %d x 10" % options, argv, outs)
        peaks.append(ma)
        verdicts.append(("--html %d x 10 within 100 MB" % options, ma <= 100 and same))
    verdicts.append(("--html peak independent of the options (800 / 100 <= 1.25)",
                     peaks[-1] / peaks[0] <= 1.25))
if "pictures" in parts:
    orn = generate(200, 1)
    folder = lambda who: os.path.join(work, "pictures-%s" % who)
    def argv(p, who):
        shutil.rmtree(folder(who), ignore_errors=True)
        os.makedirs(folder(who))
        return [p, "report", orn, "--html", os.path.join(folder(who), "r.html")]
    turns("report --html, 200 x 1", argv, [folder], folders=True)
    tb, ta, _, _, same = turns("report --html, 200 x 1", argv, [folder], cpu=True, folders=True)
    print("pictures: %.2f x faster in processor time" % (tb / ta))
    verdicts.append(("--html pictures 1.7 x faster", tb / ta >= 1.7 and same))
if "pdf" in parts:
    orn = generate(1, 10000)
    out = lambda who: os.path.join(work, "%s.pdf" % who)
    tb, ta, _, _, same = turns("report --pdf, 1 x 10,000",
                               lambda p, who: [p, "report", orn, "--pdf", out(who)], [out], True)
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if soffice:
        rtf = os.path.join(work, "peer.rtf")
        subprocess.run([cli, "report", orn, "--rtf", rtf], check=True)
        profile = "file://" + os.path.join(work, "lo-profile")
        lo = [soffice, "-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf",
              "--outdir", os.path.join(work, "lo"), rtf]
        run(lo)  # the first start sets the profile up
        tl = statistics.median(run(lo)[0] for _ in range(max(1, rounds // 2)))
        print("peer: LibreOffice converting the RTF to PDF %.0f ms: %.0f x orna-cli's time"
              % (tl * 1000, tl / ta))
        verdicts.append(("--pdf 100 x faster than LibreOffice", tl / ta >= 100 and same))
    else:
        print("peer: LibreOffice is not installed (soffice); skipped")
for name, ok in verdicts:
    print("target %s: %s" % (name, "met" if ok else "NOT met"))
shutil.rmtree(work)
