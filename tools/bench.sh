#!/usr/bin/env bash
# Sets the program's start-up, its choice of an employee and its monthly
# posting against bare references that do the least each must do, whole
# processes side by side, and prints the ratios with the figures behind
# them. Not a test: the figures depend on the machine, its disk and its load.
#
#   tools/bench.sh [ROUNDS]      (default 10 rounds of every command)
#
# Builds a Release tree in build-bench/ (the program's driver and the
# references of tools/bench/) and, once, the driver of an earlier build
# (commit 8261065, the last before saves of several files kept a record, or
# the commit in RAKUMORE_BENCH_EARLIER) from this repository's history in
# build-bench/earlier-COMMIT/. Makes a data tree of 200 companies with 99
# employees in the first, and a large one of 2,600 employees (52 companies
# of 50), each with his record, his ledger and 12 pay files: 36,400 files.
# Then times, round by round in turn:
#   start-up   the program started on the first tree and ended at once,
#              against a Qt window that shows and closes;
#   large      the same on the large tree, against the earlier build doing
#              the same;
#   selection  99 employees chosen 5 times over, against reading and
#              decoding the company record, the employee record and the
#              ledger (50 times over);
#   posting    a month's pay posted for 99 employees x 12 months, against
#              writing the pay file and rewriting the ledger once each,
#              durably;
#   one-file   each of 99 employees' ledger saved 5 times by the program's own
#              save of one file (rakumore-save-one), against rewriting it
#              durably at the least that costs (bare-writer --one: temporary
#              synced, renamed, folder synced);
#   ledger     the ledger saved ("登録実行") for each of 99 employees, the
#              press with all it does, against the same least;
#   together   the same postings, against writing those two files as one
#              save at the least such a save costs (bare-writer --together:
#              its record synced, the temporaries synced, their folders
#              synced, the renames, the folder synced, the record removed).
# Selection and posting are counted per operation: the same script without
# the operations is timed too and taken off, on both sides.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
rounds=${1:-10}

build=$root/build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target rakumore-driver rakumore-save-one >/dev/null
cmake -S tools/bench -B "$build/references" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/references" >/dev/null
driver=$build/app/rakumore-driver
refs=$build/references

# The earlier build, from the repository's own history; built once.
earlier=$(git rev-parse --short "${RAKUMORE_BENCH_EARLIER:-8261065}")
earlier_tree=$build/earlier-$earlier
earlier_driver=$earlier_tree/build/app/rakumore-driver
if [[ ! -x $earlier_driver ]]; then
  rm -rf "$earlier_tree"
  mkdir -p "$earlier_tree/src"
  git archive "$earlier" | tar -x -C "$earlier_tree/src"
  cmake -S "$earlier_tree/src" -B "$earlier_tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$earlier_tree/build" --target rakumore-driver >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export RAKUMORE_DRIVE_C=$work/c QT_QPA_PLATFORM=offscreen
mkdir -p "$RAKUMORE_DRIVE_C"
data=$RAKUMORE_DRIVE_C/年末調整
year=H18年末調整
company=1 employees=99 passes=5
# The reference reads more often than the program chooses, so that its
# small cost stands clear of the noise of starting a process.
reader_passes=50
month_calc=(1 6 7 8 9 10 11 12 13 14 15 16)

# --- the scripts --------------------------------------------------------
{
  for c in $(seq 1 200); do
    printf 'press Form1.Command5\nset Form11.Text1 %d\nset Form11.Text3 株式会社ベンチマーク商事%03d\n' "$c" "$c"
    printf 'set Form11.Text5 東京都千代田区丸の内一丁目%d番%d号\nset Form11.Text12 03-3210-%04d\npress Form11.Command4\n' "$c" "$c" "$c"
  done
  printf 'press Form1.Command17\nselect Form1.List1 0\npress Form1.Command13\n'
  for n in $(seq 1 "$employees"); do
    printf 'set Form6.Text5 %d\nset Form6.Text6 ヤマダ　タロウ%d\nset Form6.Text7 山田　太郎%d\n' "$n" "$n" "$n"
    printf 'set Form6.Text8 東京都港区芝公園四丁目%d番\npress Form6.Command3\n' "$n"
  done
} >"$work/register.txt"

choose() { # passes, then a line to run after each choice
  echo "select Form1.List1 0"
  for _ in $(seq 1 "$1"); do
    for n in $(seq 0 $((employees - 1))); do
      echo "select Form1.List2 $n"
      [[ -z ${2:-} ]] || "$2" "$n"
    done
  done
  echo "press Form1.Command8"
}
post_year() {
  for m in $(seq 1 12); do
    printf 'set Form2.Text%d %d\npress Form2.Command%d\npress Form8.optFu2\npress Form8.Command1\n' \
      $((12 + 9 * (m - 1))) $((250000 + $1 * 1000 + m)) "${month_calc[$((m - 1))]}"
  done
}
echo "press Form1.Command8" >"$work/start.txt"
choose "$passes" >"$work/select.txt"
choose 0 >"$work/select0.txt"
choose 1 post_year >"$work/post.txt"
save_ledger() { echo "press Form2.Command22"; }
choose 1 save_ledger >"$work/save.txt"
choose 1 >"$work/post0.txt"

check() { # a script must run without an error or a message box
  local out
  out=$("${2:-$driver}" <"$1" 2>/dev/null) || { echo "bench: $1 failed" >&2; exit 1; }
  if grep -q '^error:\|^box ' <<<"$out"; then
    echo "bench: $1 did not run cleanly:" >&2
    grep '^error:\|^box ' <<<"$out" | head >&2
    exit 1
  fi
}
"$driver" <"$work/register.txt" >/dev/null 2>&1
for s in start select select0 post post0 save; do check "$work/$s.txt"; done

# The large tree, from the files the program wrote for the first company's
# first employee: his record (with each employee's number on its first
# line), his ledger and his 12 pay files, for 50 employees of each of the
# first 52 companies.
large=$work/large
make_large() (
  local to=$large/年末調整 record ledger c e m key name
  local -a pay
  umask 077
  mkdir -p "$to/個人名" "$to/$year"
  cp -a "$data/年調法人名" "$to/"
  IFS= read -rd '' record <"$data/個人名/101.txt" || true
  record=${record#*$'\n'}
  IFS= read -rd '' ledger <"$data/$year/1010.txt" || true
  for m in $(seq 1 12); do
    printf -v name '%s/%s/10100%02d.txt' "$data" "$year" "$m"
    IFS= read -rd '' "pay[m]" <"$name" || true
  done
  for ((c = 1; c <= 52; c++)); do
    for ((e = 1; e <= 50; e++)); do
      key=$((c * 100 + e))
      printf '%d\r\n%s' "$e" "$record" >"$to/個人名/$key.txt"
      printf '%s' "$ledger" >"$to/$year/${key}0.txt"
      for ((m = 1; m <= 12; m++)); do
        printf -v name '%s/%s/%d0%03d.txt' "$to" "$year" "$key" "$m"
        printf '%s' "${pay[m]}" >"$name"
      done
    done
  done
)
make_large
[[ $(find "$large/年末調整/個人名" "$large/年末調整/$year" -type f | wc -l) == 36400 ]] ||
  { echo "bench: the large tree is not whole" >&2; exit 1; }
RAKUMORE_DRIVE_C=$large check "$work/start.txt"
RAKUMORE_DRIVE_C=$large check "$work/start.txt" "$earlier_driver"

# --- timing -------------------------------------------------------------
now_us() { local t=${EPOCHREALTIME/[.,]/}; echo "$t"; }
elapsed() { # microseconds of one whole run of "$@" (stdin from $script)
  local t0 t1
  t0=$(now_us)
  "$@" <"${script:-/dev/null}" >/dev/null 2>&1
  t1=$(now_us)
  echo $((t1 - t0))
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
range() { sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.2f-%.2f", lo, hi}'; }

declare -A t
for r in $(seq 1 "$rounds"); do
  t[start_a]+="$(script=$work/start.txt elapsed "$driver") "
  t[start_b]+="$(elapsed "$refs/bare-window") "
  t[large_a]+="$(RAKUMORE_DRIVE_C=$large script=$work/start.txt elapsed "$driver") "
  t[large_b]+="$(RAKUMORE_DRIVE_C=$large script=$work/start.txt elapsed "$earlier_driver") "
  t[sel_a]+="$(script=$work/select.txt elapsed "$driver") "
  t[sel_a0]+="$(script=$work/select0.txt elapsed "$driver") "
  t[sel_b]+="$(elapsed "$refs/bare-reader" "$data" $company $employees $reader_passes $year) "
  t[sel_b0]+="$(elapsed "$refs/bare-reader" "$data" $company $employees 0 $year) "
  t[post_a]+="$(script=$work/post.txt elapsed "$driver") "
  t[post_a0]+="$(script=$work/post0.txt elapsed "$driver") "
  t[post_b]+="$(elapsed "$refs/bare-writer" "$data/$year" $company $employees 12) "
  t[post_b0]+="$(elapsed "$refs/bare-writer" "$data/$year" $company $employees 0) "
  t[post_c]+="$(elapsed "$refs/bare-writer" --together "$data/$year" $company $employees 12) "
  t[save_a]+="$(script=$work/save.txt elapsed "$driver") "
  t[save_b]+="$(elapsed "$refs/bare-writer" --one "$data/$year" $company $employees 1) "
  t[one_a]+="$(elapsed "$build/rakumore-save-one" $company $employees 5) "
  t[one_a0]+="$(elapsed "$build/rakumore-save-one" $company $employees 0) "
  t[one_b]+="$(elapsed "$refs/bare-writer" --one "$data/$year" $company $employees 5) "
  t[save_b0]+="$(elapsed "$refs/bare-writer" --one "$data/$year" $company $employees 0) "
  printf '.' >&2
done
echo >&2

# The cost of one operation on each side: the median run with the work less
# the median run without it, over the operations counted; the ratio is the
# program's over the reference's. In brackets, the ratio's spread over the
# rounds taken one by one, which shows how noisy the machine was.
report() { # name, program ops, program, program without, reference ops, reference, reference without
  local name=$1 opsA=$2 opsB=$5
  local ma mb ma0=0 mb0=0
  ma=$(tr ' ' '\n' <<<"${t[$3]}" | grep . | median)
  mb=$(tr ' ' '\n' <<<"${t[$6]}" | grep . | median)
  [[ -n $4 ]] && ma0=$(tr ' ' '\n' <<<"${t[$4]}" | grep . | median)
  [[ -n $7 ]] && mb0=$(tr ' ' '\n' <<<"${t[$7]}" | grep . | median)
  local a b a0=() b0=() spread=()
  read -ra a <<<"${t[$3]}"
  read -ra b <<<"${t[$6]}"
  [[ -n $4 ]] && read -ra a0 <<<"${t[$4]}"
  [[ -n $7 ]] && read -ra b0 <<<"${t[$7]}"
  for i in "${!a[@]}"; do
    spread+=("$(awk -v x=$((a[i] - ${a0[i]:-0})) -v y=$((b[i] - ${b0[i]:-0})) -v na="$opsA" -v nb="$opsB" \
      'BEGIN {printf "%.3f", (y > 0 ? (x / na) / (y / nb) : 0)}')")
  done
  awk -v name="$name" -v a="$ma" -v a0="$ma0" -v b="$mb" -v b0="$mb0" -v na="$opsA" -v nb="$opsB" \
    -v spread="$(printf '%s\n' "${spread[@]}" | range)" -v unit="$([[ $opsA == 1 ]] && echo run || echo operation)" \
    'BEGIN {
       pa = (a - a0) / na / 1000; pb = (b - b0) / nb / 1000
       printf "%-10s  ratio %5.2f (%s)   program %8.3f ms   reference %8.3f ms   per %s\n",
              name, pa / pb, spread, pa, pb, unit
     }'
}
echo "medians of $rounds rounds; $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
report start-up 1 start_a "" 1 start_b ""
report large 1 large_a "" 1 large_b ""
report selection $((employees * passes)) sel_a sel_a0 $((employees * reader_passes)) sel_b sel_b0
report posting $((employees * 12)) post_a post_a0 $((employees * 12)) post_b post_b0
report together $((employees * 12)) post_a post_a0 $((employees * 12)) post_c post_b0
report one-file $((employees * 5)) one_a one_a0 $((employees * 5)) one_b save_b0
report ledger "$employees" save_a post_a0 "$employees" save_b save_b0
