# Debian packages, by what they are needed for. Sourced by the other scripts.

# To build the game and play it.
RUN_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-wayland
    libsdl2-mixer-dev libpulse-dev libfontconfig-dev
    fonts-liberation2
)

# To run every test: a virtual X server and clicks, a private sound server,
# sound analysis, package checks, a Wayland compositor, the fuzzer's compiler.
TEST_PACKAGES=(
    "${RUN_PACKAGES[@]}"
    libgtest-dev
    xvfb xauth xdotool x11-utils imagemagick
    pulseaudio pulseaudio-utils sox
    desktop-file-utils appstream dpkg-dev file
    weston
    clang libclang-rt-14-dev
    # The icon check renders the SVG; the screen reader's buses for the
    # accessibility test.
    qt6-svg-dev
    at-spi2-core dbus-daemon dbus-bin
    # The end-to-end robot's eyes and hands on the X server, shared by the
    # benchmarks.
    libx11-dev libxext-dev libxtst-dev
)

# Installs those of the named packages that are missing; quick when none is.
install_missing() {
    local installed p
    local missing=()
    installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "$@" 2>/dev/null |
        awk '$1 == "ii" { print $2 }')
    for p in "$@"; do
        grep -qx -- "$p" <<<"$installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
