#!/usr/bin/env bash
# The cluster recipes of contrib/ as README.md lists them: each file shown
# there whole and unchanged, and each one a script bash can read. (Running
# them is e2e.cluster's job, which needs root and a private cluster.)
#
#   cluster_recipes.sh SOURCE_DIR
set -u
source "$(dirname "$0")/lib.sh"
require_tools python3
recipes=("$1"/contrib/slurm/* "$1"/contrib/parallel/*)
[ ${#recipes[@]} -ge 4 ] || fail "recipes: ${recipes[*]}"
for recipe in "${recipes[@]}"; do
  bash -n "$recipe" || fail "$recipe: bash cannot read it"
  [ -x "$recipe" ] || fail "$recipe: not executable"
  # The listing: the file's lines indented by four spaces, blank lines kept blank.
  python3 - "$recipe" "$1/README.md" <<'PY' || fail "$recipe: README.md does not list it as it is"
import sys
lines = open(sys.argv[1]).read().splitlines(True)
listing = "".join("    " + line if line.strip() else line for line in lines)
sys.exit(0 if "\n" + listing + "\n" in open(sys.argv[2]).read() else 1)
PY
done
exit $failed
