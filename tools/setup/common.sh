# Shared by ./play and ./test: install what is missing, then configure and build a preset.
# shellcheck shell=bash
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

ridgeline_install_packages() {
  local list="$ROOT/tools/setup/debian-packages.txt" missing=()
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$list"
  [[ ${#missing[@]} -eq 0 ]] && return 0
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null && apt-get install -y -q "${missing[@]}" >/dev/null || {
      echo "apt-get could not install: ${missing[*]}" >&2
      return 1
    }
  else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}

# ridgeline_build PRESET [targets...]
ridgeline_build() {
  local preset="$1"
  shift
  cmake --preset "$preset" -S "$ROOT" >/dev/null || cmake --preset "$preset" -S "$ROOT" || return 1
  if [[ $# -gt 0 ]]; then
    cmake --build "$ROOT/build/$preset" --target "$@"
  else
    cmake --build "$ROOT/build/$preset"
  fi
}
