#!/bin/bash
# include-graph.sh FOLDER...: the include graph of each folder, one file pair
# (name.h with name.cpp) a node, and a failure when it has a circle.
#   form -> lamp palette surface zoom
# A header and its source are one node: form.cpp including pictures.h while
# pictures.cpp includes form.h is a circle too. Only includes of the folder's
# own headers count.
set -u
status=0
for folder in "$@"; do
  edges=$(
    for file in "$folder"/*.h "$folder"/*.cpp; do
      [ -e "$file" ] || continue
      from=$(basename "${file%.*}")
      echo "$from $from"  # every node, also one without includes
      sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"/]*\)\.h".*/\1/p' "$file" | while read -r to; do
        [ -e "$folder/$to.h" ] && [ "$to" != "$from" ] && echo "$from $to"
      done
    done | sort -u)
  echo "$folder:"
  echo "$edges" | awk '$1 != $2 { out[$1] = out[$1] " " $2 } { seen[$1] = 1 }
    END { for (n in seen) print "  " n " ->" out[n] }' | sort
  if ! echo "$edges" | tsort >/dev/null 2>"${TMPDIR:-/tmp}/include-graph.$$"; then
    echo "A circle of includes in $folder:" >&2
    sed 's/^tsort: /  /' "${TMPDIR:-/tmp}/include-graph.$$" >&2
    status=1
  fi
  rm -f "${TMPDIR:-/tmp}/include-graph.$$"
done
exit $status
