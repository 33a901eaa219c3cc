#!/usr/bin/env bash
# Ratios of three project benchmarks to their raw baselines (direct image
# writes and one repaint, bench/baselines.cpp): Orbisk's Full S.C. (against
# the naive baseline and the tight one, the chart's own dots from kept
# offsets), one Travel frame and a Vantrel list choice. Project and baseline run interleaved for
# ROUNDS rounds (5 by default) so that a change in the machine's load falls on
# both; each ratio is the median of the project's times over the median of the
# baseline's (wall time).
#
#   bash tools/bench-ratios.sh [BUILD_DIR]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
rounds=${ROUNDS:-5}
bench=$build/bench
for exe in orbisk/orbisk_bench travel/travel_bench vantrel/vantrel_bench baseline_bench; do
  [[ -x $bench/$exe ]] || { echo "missing $bench/$exe: build with the benchmarks first" >&2; exit 1; }
done
command -v jq >/dev/null || { echo "jq is needed" >&2; exit 1; }

# Vantrel reads its line figure from the current directory.
cd "$build/vantrel"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# One run of one benchmark: its wall time in nanoseconds (the median when the
# benchmark repeats itself).
run_ns() {
  local exe=$1 name=$2
  "$bench/$exe" --benchmark_filter="^${name}(/|\$)" --benchmark_format=json 2>/dev/null |
    jq -r --arg n "$name" '
      [.benchmarks[] | select((.run_name | split("/")[0]) == $n)] as $all
      | ([$all[] | select(.aggregate_name == "median")] + $all)[0]
      | .real_time * ({"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[.time_unit])'
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# label | project executable | project benchmark | baseline benchmark | goal
pairs=(
  "Full S.C.|orbisk/orbisk_bench|BM_FullChart|BM_BaselineFullChart|2.5"
  "Full S.C. tight|orbisk/orbisk_bench|BM_FullChart|BM_BaselineFullChartTight|2.0"
  "Travel frame|travel/travel_bench|BM_Frame|BM_BaselineTravelFrame|2.0"
  "Vantrel list choice|vantrel/vantrel_bench|BM_ListChoice|BM_BaselineListChoice|"
)

declare -A project baseline
for ((round = 1; round <= rounds; ++round)); do
  for pair in "${pairs[@]}"; do
    IFS='|' read -r label exe name base goal <<<"$pair"
    project[$label]+="$(run_ns "$exe" "$name") "
    baseline[$label]+="$(run_ns baseline_bench "$base") "
  done
  echo "round $round of $rounds done" >&2
done

printf '%-20s %14s %14s %8s  %s\n' "" "project" "baseline" "ratio" "goal"
for pair in "${pairs[@]}"; do
  IFS='|' read -r label exe name base goal <<<"$pair"
  p=$(tr ' ' '\n' <<<"${project[$label]}" | grep . | median)
  b=$(tr ' ' '\n' <<<"${baseline[$label]}" | grep . | median)
  ratio=$(awk -v p="$p" -v b="$b" 'BEGIN {printf "%.2f", p / b}')
  verdict=""
  if [[ -n $goal ]]; then
    verdict=$(awk -v r="$ratio" -v g="$goal" 'BEGIN {print (r <= g) ? "<= " g " met" : "> " g " NOT met"}')
  fi
  printf '%-20s %11.1f us %11.1f us %7sx  %s\n' "$label" "$(awk -v v="$p" 'BEGIN {print v / 1e3}')" \
    "$(awk -v v="$b" 'BEGIN {print v / 1e3}')" "$ratio" "$verdict"
done
