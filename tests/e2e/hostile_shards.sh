#!/usr/bin/env bash
# Shard files made to harm or fool a merge, for both research programs:
# lists nested 70,000 deep in "run" or in "data", files larger than any
# shard file or than their settings allow, and files sealed again with a
# matching checksum whose means or counts contradict each other. Each
# merge is refused with status 1 and one line naming the file, leaves every
# file that was there byte for byte as it was, and adds none. A set of
# made-up files that agree with themselves is merged into the results they
# imply.
#
#   hostile_shards.sh DILEMMA_TOURNAMENT DILEMMA_EVOLVE
set -u
source "$(dirname "$0")/lib.sh"
tournament=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
evolve=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
cd "$work" || exit 2

# The tools below seal a changed file again as the programs do: FNV-1a of
# the compact text of "run" and "data".
cat >shardtool.py <<'PY'
import json, sys

def compact(value):
    return json.dumps(value, separators=(',', ':'), ensure_ascii=False)

def seal(document):
    h = 0xCBF29CE484222325
    for byte in (compact(document['run']) + compact(document['data'])).encode():
        h = ((h ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    document['checksum'] = '%016x' % h
    return compact(document) + '\n'

def load(path):
    return json.load(open(path))

def save(path, document):
    open(path, 'w').write(seal(document))

# A pair's means at a fixed length, as every round's payoffs add up.
def fixed_means(run, counts):
    R, S, T, P = run['payoffs']
    cc, cd, dc, dd = counts[:4]
    rounds = float(run['repetitions']) * float(run['rounds'])
    return (R * cc + S * cd + T * dc + P * dd) / rounds, (R * cc + T * cd + S * dc + P * dd) / rounds

command = sys.argv[1]
if command == 'deep':  # deep IN OUT: 70,000 lists in "run" or "data"
    where, source, target = sys.argv[2:5]
    document = load(source)
    text = compact(document)
    member = '"%s":' % where
    at = text.index(member) + len(member) + 1   # just inside the object
    nested = '"x":' + '[' * 70000 + ']' * 70000 + ','
    open(target, 'w').write(text[:at] + nested + text[at:] + '\n')
elif command == 'padded':  # padded IN OUT BYTES: "data" first, padded to BYTES
    source, target, size = sys.argv[2], sys.argv[3], int(sys.argv[4])
    document = load(source)
    data = dict(pad=None)
    data.update(document['data'])
    padded = {'data': data}
    padded.update((k, v) for k, v in document.items() if k != 'data')
    text = seal(padded)
    zeros = (size - len(text)) // 2
    open(target, 'w').write(text.replace('"pad":null', '"pad":[' + ','.join(['0'] * zeros) + ']'))
elif command == 'limit':  # limit IN: the size a file of its settings may have
    document = load(sys.argv[2])
    run = document['run']
    n = len(run['entries'])
    pairs = n * (n + 1) // 2 if run['self_play'] else n * (n - 1) // 2
    assert document['shards'] == 1
    largest = 128 + pairs * (2 + 7 * 21 + 2 * 26) + 4 * n * run['repetitions'] * 21
    print(min(2 ** 30, 2 * (256 + len(compact(run)) + largest) + 65536))
elif command == 'mean':  # mean IN OUT PAIR VALUE: a pair's row mean changed
    source, target, pair, value = sys.argv[2], sys.argv[3], int(sys.argv[4]), float(sys.argv[5])
    document = load(source)
    document['data']['pairs'][pair][7] = value
    save(target, document)
elif command == 'recount':  # recount IN OUT: pair 0's cc made dd, means to match
    source, target = sys.argv[2:4]
    document = load(source)
    counts = document['data']['pairs'][0]
    assert counts[0] > 0
    counts[0] -= 1
    counts[3] += 1
    counts[7], counts[8] = fixed_means(document['run'], counts)
    save(target, document)
elif command == 'cooperative':  # cooperative IN OUT: every match all C, all agreed
    source, target = sys.argv[2:4]
    document = load(source)
    run, data = document['run'], document['data']
    n, k, rounds = len(run['entries']), run['repetitions'], run['rounds']
    self_play = run['self_play']
    pair_list = [(r, c) for r in range(n) for c in range(r if self_play else r + 1, n)]
    matches = [0] * n
    for index in range(data['first_pair'], data['end_pair']):
        row, column = pair_list[index]
        matches[row] += 1
        if column != row:
            matches[column] += 1
        counts = [k * rounds, 0, 0, 0, 0, 0, k]
        data['pairs'][index - data['first_pair']] = counts + list(fixed_means(run, counts))
    data['tallies'] = [x for e in range(n) for _ in range(k)
                       for x in (2 * rounds * matches[e], 0, 0, 0)]
    save(target, document)
elif command == 'matches':  # matches IN OUT: one match more than the runs played
    source, target = sys.argv[2:4]
    document = load(source)
    document['data']['matches'] += 1
    save(target, document)
elif command == 'shares':  # shares IN OUT: the first piece's sum of entry 0 given to entry 1
    source, target = sys.argv[2:4]
    document = load(source)
    data = document['data']
    assert len(data['share_sums']) == data['end_run'] - data['first_run']  # a run a piece
    row = data['share_sums'][0]
    row[1] += row[0]
    row[0] = 0.0
    save(target, document)
    print('run %d' % (data['first_run'] + 1))
elif command == 'means':  # means JSON: each strategy's mean and cooperation
    for entry in load(sys.argv[2])['ranking']:
        print(entry['name'], entry['mean'], entry['cooperation'], entry['wins'], entry['draws'])
PY

# Every file in the directory: its name, size and time, and its bytes'
# digest unless it is the gigabyte of nothing made below.
snapshot() {
  find . -type f -printf '%p %s %T@\n' | sort
  find . -type f -size -100M -exec sha256sum {} + | sort
}

# expect_refused PROGRAM MESSAGE FILE...: a merge of the files with a result
# file that exists is refused with status 1 and the one line MESSAGE, and
# the directory is as it was, byte for byte.
expect_refused() {
  local program=$1 message=$2
  shift 2
  echo precious >kept.json
  local before after
  before=$(snapshot)
  "$program" --merge "$@" --json kept.json >out.txt 2>err.txt
  local status=$?
  [ "$status" = 1 ] || fail "$message: status $status"
  [ "$(cat err.txt)" = "$(basename "$program"): $message" ] ||
    fail "$message: said '$(cat err.txt)'"
  [ "$(wc -l <err.txt)" = 1 ] || fail "$message: not one line"
  [ -s out.txt ] && fail "$message: wrote to standard output"
  rm -f out.txt err.txt
  after=$(snapshot)
  [ "$before" = "$after" ] ||
    fail "$message: the directory changed: $(diff <(echo "$before") <(echo "$after"))"
}

# --- dilemma-tournament -------------------------------------------------------
entries="tft alld pavlov random"
for k in 1 2; do
  # shellcheck disable=SC2086
  "$tournament" --seed 1 --noise 0.02 --repetitions 6 --shard "$k/2" --json "t$k.json" \
    $entries >/dev/null || fail "tournament shard $k"
  # shellcheck disable=SC2086
  "$tournament" --seed 1 --continuation 0.9 --repetitions 6 --shard "$k/2" --json "c$k.json" \
    $entries >/dev/null || fail "tournament shard $k with a continuation"
done
# shellcheck disable=SC2086
"$tournament" --seed 1 --noise 0.02 --repetitions 6 --shard 1/1 --json whole.json $entries \
  >/dev/null || fail "tournament in one shard"

python3 shardtool.py deep run t1.json deep-run.json
python3 shardtool.py deep data t1.json deep-data.json
[ "$(wc -c <deep-data.json)" -gt 140000 ] || fail "the deep file is not deep"
expect_refused "$tournament" '"deep-run.json": damaged shard file: nested deeper than a shard file' \
  deep-run.json t2.json
expect_refused "$tournament" '"deep-data.json": damaged shard file: nested deeper than a shard file' \
  t1.json deep-data.json

# Larger than its settings allow, "data" before "run"; larger than any.
limit=$(python3 shardtool.py limit whole.json)
python3 shardtool.py padded whole.json padded.json $((limit + 1000))
[ "$(wc -c <padded.json)" -gt "$limit" ] || fail "the padded file is not larger than $limit"
expect_refused "$tournament" "\"padded.json\": larger than the $limit bytes a shard file of its settings may have" \
  padded.json
truncate -s $((1024 * 1024 * 1024 + 1)) huge.json
expect_refused "$tournament" '"huge.json": larger than the 1073741824 bytes a shard file may have' \
  t1.json huge.json
rm -f huge.json

python3 shardtool.py mean t1.json forged-mean.json 0 -999999
expect_refused "$tournament" '"forged-mean.json": damaged shard file: pair 0: its means do not follow from its counts' \
  forged-mean.json t2.json
python3 shardtool.py recount t1.json recounted.json
expect_refused "$tournament" '"recounted.json": damaged shard file: the tallies of entry 0 do not add up to the counts of its pairs' \
  t2.json recounted.json
# With a continuation a mean is a mean of rates: the sucker's 0 for mutual
# cooperators is beyond what any split of their counts gives.
python3 shardtool.py mean c1.json rate.json 0 0
expect_refused "$tournament" '"rate.json": damaged shard file: pair 0: a mean outside what its counts allow' \
  rate.json c2.json

# Made-up files that agree with themselves: every match mutual cooperation,
# so every mean is R = 3, every match a draw.
for k in 1 2; do
  "$tournament" --seed 2 --rounds 10 --repetitions 3 --no-self-play --shard "$k/2" \
    --json "p$k.json" alld allc tft >/dev/null || fail "shard $k to forge"
  python3 shardtool.py cooperative "p$k.json" "nice$k.json"
done
"$tournament" --merge nice2.json nice1.json --json nice.json >nice.txt 2>nice.err ||
  fail "the agreeing made-up files were refused: $(cat nice.err)"
[ "$(python3 shardtool.py means nice.json)" = "alld 3.0 1.0 0 6
allc 3.0 1.0 0 6
tft 3.0 1.0 0 6" ] || fail "the agreeing made-up files gave $(python3 shardtool.py means nice.json)"

# --- dilemma-evolve -----------------------------------------------------------
for k in 1 2; do
  "$evolve" moran --seed 3 --runs 20 --noise 0.05 --shard "$k/2" --json "m$k.json" \
    'tft*3' 'alld*2' random >/dev/null || fail "moran shard $k"
done
python3 shardtool.py deep run m1.json moran-deep-run.json
python3 shardtool.py deep data m2.json moran-deep-data.json
expect_refused "$evolve" '"moran-deep-run.json": damaged shard file: nested deeper than a shard file' \
  moran-deep-run.json m2.json
expect_refused "$evolve" '"moran-deep-data.json": damaged shard file: nested deeper than a shard file' \
  m1.json moran-deep-data.json
python3 shardtool.py padded m2.json moran-padded.json 3000000
expect_refused "$evolve" "\"moran-padded.json\": larger than the $(python3 - m2.json <<'PY'
import json, sys
document = json.load(open(sys.argv[1]))
run, data = document['run'], document['data']
n = len(run['entries'])
runs = data['end_run'] - data['first_run']
trajectory = (run['max_steps'] + 1) * (2 + 8 * n) if data['first_run'] == 0 else 0
# The grid's sums: up to 13 and 20 digits a number, 39 a time sum square.
# The grid: every step to 31, then 32 steps a doubling, and the limit.
points, per = 0, 32
while ((per + points % per) << (points // per)) - per < run['max_steps']:
    points += 1
grid = (points + 1) * (4 + n * (15 + 21)) + n * 42
largest = 256 + runs * 20 + len(data['share_sums']) * (2 + 26 * n) + trajectory + grid
print(2 * (256 + len(json.dumps(run, separators=(',', ':'))) + largest) + 65536)
PY
) bytes a shard file of its settings may have" m1.json moran-padded.json
# Every pair is played (random is in it): the matches follow from the steps.
python3 shardtool.py matches m2.json moran-matches.json
expect_refused "$evolve" "\"moran-matches.json\": damaged shard file: \"matches\" is not a whole number from $(python3 - m2.json <<'PY'
import json, sys
document = json.load(open(sys.argv[1]))
n = 6  # individuals
played = sum(n * (n - 1) // 2 + steps * (n - 1) for steps in document['data']['steps'])
print('%d to %d' % (played, played))
PY
)" m1.json moran-matches.json
# Entry 0 (3 of 6 at the start) cannot have been absent from every state
# of a run: a step moves one individual at most.
run11=$(python3 shardtool.py shares m2.json moran-shares.json)
expect_refused "$evolve" "\"moran-shares.json\": damaged shard file: the share sums of $run11 are not within what the runs' steps allow for \"tft\"" \
  m1.json moran-shares.json

exit $failed
