# Shared by the scripts in this folder and by CI.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# On a fresh machine the system's own updates often hold the package manager's locks for a while. An installation waits
# this long for them in all, and then apt fails as it would have at once.
package_lock_seconds=300
package_lock_files=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# package_lock_held: true while another process holds one of the package manager's locks. Reads the kernel's table of
# locks, which needs neither root nor a tool beyond the base system.
package_lock_held() {
    local file identity device inode
    for file in "${package_lock_files[@]}"; do
        identity=$(stat -c '%d %i' "$file" 2>/dev/null) || continue
        read -r device inode <<<"$identity"
        # The table names a file by its device's major and minor numbers in hex, and its inode.
        identity=$(printf '%02x:%02x:%s' $(((device >> 8) & 0xfff)) $(((device & 0xff) | ((device >> 12) & 0xfff00))) "$inode")
        awk -v id="$identity" '$6 == id || $7 == id { found = 1 } END { exit !found }' /proc/locks && return 0
    done
    return 1
}

# wait_for_package_manager DEADLINE: says so, and waits, while another package manager holds the locks, until SECONDS
# reaches DEADLINE.
wait_for_package_manager() {
    package_lock_held || return 0
    echo "Another package manager is at work; waiting for it to finish, $(($1 - SECONDS)) s at most..."
    while package_lock_held && [ "$SECONDS" -lt "$1" ]; do
        sleep 2
    done
    package_lock_held || echo "It has finished."
}

# apt_get DEADLINE ARGUMENT...: apt-get as root, once the locks are free or the deadline has come. apt waits too, for
# the time that is left: another may take the lock between our look and its own.
apt_get() {
    local deadline=$1 as_root=()
    shift
    [ "$(id -u)" = 0 ] || as_root=(sudo)
    wait_for_package_manager "$deadline"
    local left=$((deadline - SECONDS))
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$((left > 1 ? left : 1))" "$@"
}

# install_packages SECTION...: installs what is missing from those sections of packages.txt.
install_packages() {
    local section package missing=()
    for section in "$@"; do
        for package in $(sed -n "/^\[$section\]/,/^\[/{/^[a-z]/p}" "$root/scripts/packages.txt"); do
            [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
        done
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    echo "Installing: ${missing[*]}"
    local deadline=$((SECONDS + package_lock_seconds))
    apt_get "$deadline" update -qq
    apt_get "$deadline" install -y -qq --no-install-recommends "${missing[@]}"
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
    # In CI a test that fails is run once more, so that a rare stall of a busy machine holds no change back; its first
    # failure stays in the output, to be mended.
    local again=()
    [ "${CI:-}" != true ] || again=(--repeat until-pass:2)
    ctest --test-dir "$root/build/$preset" --parallel "$(nproc)" --output-on-failure --no-tests=error "${again[@]}" "$@"
}
