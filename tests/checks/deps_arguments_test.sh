#!/usr/bin/env bash
# The cross builds' library recipe (cmake/deps.sh) takes a target and, after it, only `--key`:
# any other word, a missing or unknown target, or a word more is refused with its usage line and
# status 2, before anything is built; `TARGET --key` prints the key alone. Run without the
# compilers or the network: stand-ins on PATH answer the version questions the key needs, and
# apt-get's stand-in fails loudly, so a refusal that went on to build stops at once.
set -euo pipefail
deps="$(cd "$(dirname "$0")/../.." && pwd)/cmake/deps.sh"
usage="usage: cmake/deps.sh web|windows [--key]"

work=$(mktemp -d "${TMPDIR:-/tmp}/deps-arguments.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/cache"
stand_in() { printf '#!/bin/sh\n%s\n' "$2" >"$work/bin/$1" && chmod +x "$work/bin/$1"; }
stand_in emcc 'echo "emcc (Emscripten gcc/clang-like replacement) 3.1.6 (stand-in)"'
stand_in x86_64-w64-mingw32-gcc-posix 'echo 12-posix'
stand_in dpkg-query 'echo 10.0.0-3'
stand_in apt-get 'echo "apt-get reached: the libraries were being built" >&2; exit 99'
export PATH="$work/bin:$PATH" FRONTLINE_WEB_CACHE="$work/cache" FRONTLINE_WINDOWS_CACHE="$work/cache"

failures=0 refused=0
# run ARGS...: deps.sh's status, standard output and error in STATUS, OUT, ERR.
run() {
    STATUS=0
    bash "$deps" "$@" >"$work/out" 2>"$work/err" </dev/null || STATUS=$?
    OUT=$(<"$work/out") ERR=$(<"$work/err")
}
wrong() {
    echo "FAIL: deps.sh $1: $2" >&2
    echo "  status $STATUS, standard output: ${OUT:-nothing}, standard error: ${ERR:-nothing}" >&2
    failures=$((failures + 1))
}

# Refused: each line one call's arguments (the first, none at all).
while IFS= read -r line; do
    read -ra args <<<"$line"
    run "${args[@]}"
    [[ "$STATUS" == 2 && -z "$OUT" && "$ERR" == "$usage" ]] ||
        wrong "'$line'" "expected its usage line alone on standard error and status 2"
    refused=$((refused + 1))
done <<'EOF'

linux
--key
web extra
windows build
web --keys
windows -key
web --key more
EOF

# Accepted: the key alone, and nothing built.
for target in web windows; do
    run "$target" --key
    [[ "$STATUS" == 0 && "$OUT" =~ ^[0-9a-f]{16}$ && -z "$ERR" ]] ||
        wrong "'$target --key'" "expected a key of 16 hex digits alone and status 0"
done
[[ -z "$(ls -A "$work/cache")" ]] || { echo "FAIL: deps.sh built in its cache: $(ls "$work/cache")" >&2; failures=$((failures + 1)); }

((failures == 0)) || exit 1
echo "deps.sh arguments: $refused calls refused with the usage line and status 2, web --key and windows --key print the key"
