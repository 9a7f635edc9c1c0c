#!/bin/sh
# Opens every route of the application's table in the client built with
# AddressSanitizer, for each demo customer, and closes the window while the
# page still loads (a short settle), then once more after its load; also
# signs out from the sidebar while the home loads. Any report of the
# sanitizer fails the sweep.
#   [JOBS=n] tools/asan/page_sweep.sh <asan build dir> [settle ms ...]
# The build dir is a whole tree configured with -DZIVRA_ASAN=ON (see the
# README) with the target zivra_render built.
set -u
build=${1:?usage: page_sweep.sh <asan build dir> [settle ms ...]}
shift
settles=${*:-"1 40 1500"}
render="$build/zivra_render"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:halt_on_error=1:abort_on_error=0}
export QT_QPA_PLATFORM=offscreen

# The table's routes, each parameter given a plain value.
routes=$(grep -o '{"/app[^"]*"' "$source_dir/app/core/app_router.cpp" | tr -d '{"' | sort -u | sed 's/:[A-Za-z]*/1/g')
# One line of render arguments per run; JOBS runs at a time (each has its
# own sandbox on ports of its own and its own profile).
list="$out/runs"
: >"$list"
for customer in demo amal otpuser; do
    for settle in $settles; do
        for route in $routes; do
            echo "--signed-in --customer $customer --route $route --settle $settle" >>"$list"
        done
    done
    # Signed out from the sidebar while the home still loads.
    echo "--signed-in --customer $customer --route /app --settle 1 --click sidebarLogout" >>"$list"
done
for route in /app/landing /app/auth /app/auth/register /app/auth/guest /app/privacy; do
    echo "--route $route --settle 1" >>"$list"
done
echo "--locked --route /app --settle 1" >>"$list"
runs=$(wc -l <"$list")
export render out
xargs -P "${JOBS:-$(nproc)}" -L 1 sh -c '
    log=$(mktemp "$out/run.XXXXXX")
    "$render" "$@" --out "$log.png" >"$log" 2>&1
    if grep -q "ERROR: AddressSanitizer\|runtime error:" "$log"; then
        report="SANITIZER REPORT: $*
$(sed -n "/ERROR: AddressSanitizer/,/^SUMMARY/p" "$log" | head -60)"
        echo "$report"
    fi
    rm -f "$log" "$log.png"' sweep <"$list" | tee "$out/reports"
failed=$(grep -c "^SANITIZER REPORT" "$out/reports")
echo "page sweep: $runs runs, $failed with a sanitizer report"
[ "$failed" -eq 0 ]
