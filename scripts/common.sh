# Shared by the scripts in this folder and by CI.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# install_packages SECTION...: installs what is missing from those sections of packages.txt.
install_packages() {
    local section package missing=() as_root=()
    for section in "$@"; do
        for package in $(sed -n "/^\[$section\]/,/^\[/{/^[a-z]/p}" "$root/scripts/packages.txt"); do
            [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
        done
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    echo "Installing: ${missing[*]}"
    [ "$(id -u)" = 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET WITH_CHECKS TARGET...
build() {
    local preset=$1 with_checks=$2 folder=$root/build/$1
    shift 2
    # A tree that has the tests keeps them, so that going between the scripts rebuilds nothing.
    if [ ! -f "$folder/build.ninja" ] ||
        { [ "$with_checks" = ON ] && ! grep -q '^VORSK_BUILD_CHECKS:BOOL=ON' "$folder/CMakeCache.txt"; }; then
        cmake -S "$root" --preset "$preset" -DVORSK_BUILD_CHECKS="$with_checks" --log-level=WARNING
    fi
    cmake --build "$folder" --parallel "$(nproc)" --target "$@"
}

# run_tests PRESET [CTEST OPTION...]
run_tests() {
    local preset=$1
    shift
    ctest --test-dir "$root/build/$preset" --parallel "$(nproc)" --output-on-failure --no-tests=error "$@"
}
