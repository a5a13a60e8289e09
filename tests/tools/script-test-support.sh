# Sourced by the shell tests in this folder: a work folder of the test's own, removed when it
# ends, and failures counted, each said on stderr.
#   source script-test-support.sh NAME
work=$(mktemp -d "/tmp/quellbox-$1.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Ends the test: with status 1 and the count after any failure, else with status 0 and
# `message` (when given).
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
  fi
  [ $# -eq 0 ] || echo "$1"
  exit 0
}
