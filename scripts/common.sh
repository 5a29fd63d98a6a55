# What ./run, ./test and ./bench share. Sourced, with $root set to the project's folder.

# The package names in a list file, without its comments.
packages_in() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$1"; }

# Installs those of the given packages that this machine lacks.
install_missing() {
  local package missing=() sudo=()
  for package in "$@"; do
    [[ $(dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null) == installed* ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  echo "Installing missing packages: ${missing[*]}" >&2
  ((EUID == 0)) || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

install_packages() { install_missing $(packages_in "$root/packages.txt"); }

# build PRESET [TARGET...]: builds into build/PRESET. All output goes to standard error.
build() {
  local preset=$1
  shift
  # Again when the presets have changed since.
  [[ $root/build/$preset/build.ninja -nt $root/CMakePresets.json ]] ||
    cmake -S "$root" --preset "$preset" >&2
  cmake --build "$root/build/$preset" ${1:+--target "$@"} >&2
}
