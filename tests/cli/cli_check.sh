# Sourced by the plumeroc-cli tests: a private program directory for the run, `check NAME EXPECTED
# ACTUAL`, and `finish`, which prints the closing count and gives the exit status.
export PLUMEROC_HOME=$(mktemp -d)
trap 'rm -rf "$PLUMEROC_HOME"' EXIT
failures=0
passed=0
check() {
  if [ "$2" != "$3" ]; then
    echo "FAIL $1"; echo "  expected: $(printf '%q' "$2")"; echo "  actual:   $(printf '%q' "$3")"
    failures=$((failures + 1))
  else
    passed=$((passed + 1))
  fi
}
finish() {
  echo "$passed passed, $failures failed"
  [ "$failures" -eq 0 ]
}
