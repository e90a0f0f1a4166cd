#!/bin/sh
# Runs a test executable on a virtual X display of its own. The search for a
# free display number starts at one derived from this process's id, so that
# test processes started in parallel (ctest -j) do not race for the same one.
start=$((100 + $$ % 5000))
exec xvfb-run --auto-servernum --server-num="$start" --server-args="-screen 0 1280x1024x24 -nolisten tcp" "$@"
