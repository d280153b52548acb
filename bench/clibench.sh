# Sourced by the benchmarks that time orna-cli commands, each a fresh process as a script
# starts it. Checks the tools, sets cli (the program, from $1 or build/bin/orna-cli) and
# work (a new folder, removed on exit).
for tool in hyperfine /usr/bin/time python3; do
    command -v "$tool" >/dev/null || { echo "needs $tool (Debian packages hyperfine, time, python3)" >&2; exit 2; }
done
cli=$(realpath "${1:-build/bin/orna-cli}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# bench_ratio NAME BASELINE LIMIT: prints the two medians of $work/times.json (the baseline
# first) and whether the second is within LIMIT times the first.
bench_ratio() {
    python3 - "$work/times.json" "$@" <<'PY'
import json, sys
path, name, baseline, limit = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
first, second = (r["median"] for r in json.load(open(path))["results"])
ratio = second / first
print("%-11s %.1f ms (baseline)" % (baseline, first * 1000))
print("%-11s %.1f ms  %.2f x %s  target <= %g x: %s" % (name, second * 1000, ratio, baseline,
      limit, "met" if ratio <= limit else "NOT met"))
PY
}
