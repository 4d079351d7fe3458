# Sourced by play.sh and test.sh: the Debian packages the game builds and runs with,
# and an installer that fetches only the missing ones (as root, or through sudo).
TC_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev libpng-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 libgles2
  libopenal-dev libvorbis-dev
  libharfbuzz-dev libfreetype-dev libfontconfig-dev libicu-dev
  fonts-noto-core fonts-noto-cjk
  libbox2d-dev libsodium-dev libcurl4-openssl-dev nlohmann-json3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  sox libsox-fmt-all espeak-ng python3 librsvg2-bin
  clang libclang-rt-dev
)

tc_install_deps() {
  local missing=()
  for p in "${TC_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    echo "All needed Debian packages are installed."
    return 0
  fi
  echo "Installing missing Debian packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "error: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
      return 1
    fi
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# TC_JOBS caps build and test parallelism on a shared machine.
tc_jobs() { echo "${TC_JOBS:-$(nproc 2>/dev/null || echo 4)}"; }
