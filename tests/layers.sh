#!/usr/bin/env bash
# The folders of the sources include each other without a cycle and only app includes app/; the
# check itself fails on a tree that breaks either rule.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/layers" "$root/src" >/dev/null
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/app" "$tree/data" "$tree/graph"
printf '#include "data/A.h"\n' >"$tree/app/Main.cpp"
printf '#include "common/B.h"\n' >"$tree/data/A.h"
printf '#include "data/A.h"\n' >"$tree/graph/G.h"
"$root/scripts/layers" "$tree" >/dev/null
printf '#include "graph/G.h"\n' >>"$tree/data/A.h"
if "$root/scripts/layers" "$tree" >/dev/null 2>"$tree/err"; then
  echo "a cycle data -> graph -> data passed" >&2
  exit 1
fi
grep -q "cycle" "$tree/err"
sed -i '$d' "$tree/data/A.h"
printf '#include "app/Main.h"\n' >"$tree/graph/G.h"
if "$root/scripts/layers" "$tree" >/dev/null 2>"$tree/err"; then
  echo "an include of app/ from graph passed" >&2
  exit 1
fi
grep -q "graph includes app/" "$tree/err"
# The core includes no window: not widgets/, not a page of its own folder's _ui library, not Qt Widgets.
printf '#include "data/A.h"\n' >"$tree/graph/G.h"
mkdir -p "$tree/widgets"
printf '#include "common/B.h"\n' >"$tree/widgets/Box.h"
printf 'add_library(moravel_data STATIC A.h)\nadd_library(moravel_data_ui STATIC\n  Page.h Page.cpp\n)\n' \
  >"$tree/data/CMakeLists.txt"
printf '#include "widgets/Box.h"\n' >"$tree/data/Page.h"
"$root/scripts/layers" "$tree" >/dev/null
for include in '"widgets/Box.h"' '"data/Page.h"' '<QtWidgets/QLabel>' '<QMessageBox>'; do
  printf '#include %s\n' "$include" >"$tree/graph/G.cpp"
  if "$root/scripts/layers" "$tree" >/dev/null 2>"$tree/err"; then
    echo "a core file including $include passed" >&2
    exit 1
  fi
  grep -q "graph/G.cpp is of the core" "$tree/err"
done
echo "layers: ok"
