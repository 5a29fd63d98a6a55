# What ./test --arm64 needs. Sourced after common.sh.

# Unpacks the ARM64 libraries, with all that they depend on, into build/arm64-sysroot. apt works in
# state folders of its own there, so the machine's packages are left alone.
prepare_arm64() {
  # clang cross-compiles; the ARM64 g++ brings its linker, start files, libgcc and libstdc++ headers.
  install_missing g++-aarch64-linux-gnu qemu-user

  local sysroot=$root/build/arm64-sysroot libraries
  libraries=$(packages_in "$root/packages.txt" | grep -- '-dev$')
  [[ $(cat "$sysroot/unpacked.txt" 2>/dev/null) != "$libraries" ]] || return 0

  echo "Unpacking the ARM64 libraries into $sysroot" >&2
  local state=$sysroot/apt
  rm -rf "$sysroot"
  mkdir -p "$state"/{lists,archives}/partial
  touch "$state/status"
  local apt=(apt-get -qq -o APT::Architecture=arm64 -o APT::Architectures=arm64
    -o Dir::State="$state" -o Dir::State::lists="$state/lists" -o Dir::State::status="$state/status"
    -o Dir::Cache="$state" -o Dir::Cache::archives="$state/archives"
    -o APT::Sandbox::User="$(id -un)" -o Debug::NoLocking=true)
  "${apt[@]}" update >&2
  "${apt[@]}" install -y --download-only --no-install-recommends $libraries >&2

  local package link
  for package in "$state"/archives/*.deb; do dpkg -x "$package" "$sysroot"; done
  rm -rf "$state"
  # An absolute link would lead out of the sysroot, to this machine's own library.
  find "$sysroot"/{,usr/}lib -type l -lname '/*' | while read -r link; do
    ln -sfnr "$sysroot$(readlink "$link")" "$link"
  done
  echo "$libraries" >"$sysroot/unpacked.txt"
}
