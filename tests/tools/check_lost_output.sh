#!/usr/bin/env bash
# A command-line program whose standard output cannot be written, to a full
# device or closed, must say so in one line on standard error and exit 1,
# never 0 as if its output had been written.
#   check_lost_output.sh INPUT COMMAND [ARGUMENT]...
# INPUT is what the program reads on standard input (printf's escapes).
set -uo pipefail
input=$1
shift
failed=0
for target in full closed; do
  if [ "$target" = full ]; then
    errors=$(printf '%b' "$input" | "$@" 2>&1 >/dev/full)
  else
    errors=$(printf '%b' "$input" | "$@" 2>&1 >&-)
  fi
  status=$?
  # The toolkit may warn of its own; the program says it once.
  said=$(grep -c 'cannot write to standard output$' <<<"$errors")
  if [ "$status" -ne 1 ] || [ "$said" -ne 1 ]; then
    echo "standard output $target: exit status $status, expected 1 and one line saying so; standard error:" >&2
    printf '%s\n' "$errors" >&2
    failed=1
  fi
done
exit "$failed"
