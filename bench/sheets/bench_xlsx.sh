#!/bin/bash
# orna-cli to-xlsx against orna-cli to-json of the same large assessment, each a fresh
# process as a script starts it. Target: the workbook takes at most 4 x as long as the JSON.
#   bench/sheets/bench_xlsx.sh [build/bin/orna-cli]
set -euo pipefail
source "$(dirname "$0")/../clibench.sh"

# 100 options x 2,000 components, one score in fifty left out, from a fixed seed.
python3 - "$work/big.json" <<'PY'
import json, random, sys
random.seed(11)
kinds = ["PC", "BE", "SC", "EO"]
ranges = [(0, 4), (-3, 3), (1, 3), (1, 3), (1, 3)]
def score(low, high):
    return None if random.random() < 0.02 else random.randint(low, high)
doc = {"format": "orna-json", "version": 1, "code": "BIG", "title": "Big", "description": [],
       "options": [{"code": "OP%d" % (o + 1), "title": "Option %d" % (o + 1), "description": [],
                    "components": [{"type": kinds[c % 4], "code": "%s%d" % (kinds[c % 4], c // 4 + 1),
                                    "title": "Component %d of option %d, titled at length" % (c, o),
                                    "description": [],
                                    "scores": [score(*r) for r in ranges]}
                                   for c in range(2000)]}
                   for o in range(100)]}
json.dump(doc, open(sys.argv[1], "w"))
PY
"$cli" from-json "$work/big.json" -o "$work/big.orn"

hyperfine -N -w 1 -r 5 --export-json "$work/times.json" \
    "$cli to-json $work/big.orn -o $work/out.json" "$cli to-xlsx $work/big.orn -o $work/out.xlsx" >/dev/null
bench_ratio to-xlsx to-json 4
for command in to-json to-xlsx; do
    /usr/bin/time -f "$command peak memory %M KB" "$cli" $command "$work/big.orn" -o "$work/out" >/dev/null
done
ls -l "$work/out.json" "$work/out.xlsx" | awk '{print $9, $5, "bytes"}'
