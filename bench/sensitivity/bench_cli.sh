#!/bin/bash
# orna-cli sensitivity against orna-cli scores on the same large assessment, each a fresh
# process as a script starts it. Target: sensitivity takes at most 2 x as long as scores.
#   bench/sensitivity/bench_cli.sh [build/bin/orna-cli]
set -euo pipefail
source "$(dirname "$0")/../clibench.sh"

# 100 options x 2,000 components, every score in range, from a fixed seed.
python3 - "$work/big.json" <<'PY'
import json, random, sys
random.seed(7)
types = ["PC", "BE", "SC", "EO"]
options = []
for o in range(100):
    components = []
    for c in range(2000):
        t = types[c % 4]
        components.append({"type": t, "code": "%s%d" % (t, c // 4 + 1), "description": [],
                           "title": "Component %d of option %d, with a longer title" % (c, o),
                           "scores": [random.randint(0, 4), random.randint(-3, 3),
                                      random.randint(1, 3), random.randint(1, 3), random.randint(1, 3)]})
    options.append({"code": "OP%d" % (o + 1), "title": "Option %d" % (o + 1), "description": [],
                    "components": components})
json.dump({"format": "orna-json", "version": 1, "code": "BIG", "title": "Big", "description": [],
           "options": options}, open(sys.argv[1], "w"))
PY
"$cli" from-json "$work/big.json" -o "$work/big.orn"

hyperfine -N -w 1 -r 7 --export-json "$work/times.json" \
    "$cli scores $work/big.orn" "$cli sensitivity $work/big.orn" >/dev/null
bench_ratio sensitivity scores 2
for command in scores sensitivity; do
    /usr/bin/time -f "$command peak memory %M KB" "$cli" $command "$work/big.orn" >/dev/null
done
