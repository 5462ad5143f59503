# Debian packages, by what they are needed for. Sourced by the other scripts.

# To build the game and play it; Qt's Linguist tools make the catalogues of
# the game's words, and Qt's own words come in the player's language too.
RUN_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-wayland libx11-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libxcb1-dev
    libpulse-dev libsndfile1-dev libsamplerate0-dev
    fonts-liberation2
)

# To make the Debian package: dpkg-buildpackage, and apt-get build-dep, which
# installs what debian/control says the build needs; lintian and
# hardening-check to check what it made.
PACKAGE_PACKAGES=(
    dpkg-dev lintian devscripts
)

# To run every test: a virtual X server and clicks, private sound servers,
# sound analysis, package checks, a Wayland compositor, the fuzzer's compiler.
TEST_PACKAGES=(
    "${RUN_PACKAGES[@]}"
    libgtest-dev
    xvfb xauth xdotool x11-utils x11-xkb-utils xkb-data imagemagick
    pulseaudio pulseaudio-utils sox
    # The sound tests on PipeWire too, as most desktops now have it.
    pipewire wireplumber pipewire-pulse
    desktop-file-utils appstream file
    "${PACKAGE_PACKAGES[@]}" debhelper
    # Glyphs for the Japanese and Chinese windows the tests measure and show.
    fonts-noto-cjk
    weston
    clang libclang-rt-14-dev
    # The icon check renders the SVG; the screen reader's buses for the
    # accessibility test, and a screen reader with a speech server for the
    # game played with Orca running.
    qt6-svg-dev
    at-spi2-core dbus-daemon dbus-bin
    orca speech-dispatcher
    # The end-to-end robot's eyes and hands on the X server, shared by the
    # benchmarks.
    libx11-dev libxext-dev libxtst-dev
)

# Says why the set-up cannot go on, and ends it.
setup_failed() {
    echo "error: $*" >&2
    exit 1
}

# Installs those of the named packages that are missing, saying which; quick
# when none is. Ends the script with a message when they cannot be installed.
install_missing() {
    local installed p
    local missing=()
    # dpkg-query fails for a package it has never heard of, as every package
    # is on a new machine: that only means not installed.
    installed=$({ dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "$@" 2>/dev/null || true; } |
        awk '$1 == "ii" { print $2 }')
    for p in "$@"; do
        grep -qx -- "$p" <<<"$installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    run_apt_get install -y -qq --no-install-recommends "${missing[@]}" ||
        setup_failed "could not install: ${missing[*]}"
}

# Runs apt-get with these arguments as root, through sudo where need be, once
# the package lists are up to date. Ends the script with a message where
# apt-get cannot be run so; returns apt-get's status.
run_apt_get() {
    command -v apt-get >/dev/null ||
        setup_failed "apt-get not found: do by hand what this would: apt-get $*"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null ||
            setup_failed "not root and sudo not found: as root, run: apt-get $*"
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq ||
        setup_failed "apt-get update failed: are the network and the package sources working?"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@"
}

# Installs what debian/control says building the package needs, when
# dpkg-checkbuilddeps finds something missing.
install_build_dependencies() {
    dpkg-checkbuilddeps 2>/dev/null && return 0
    echo "Installing what building the package needs"
    run_apt_get build-dep -y -qq --no-install-recommends ./ ||
        setup_failed "could not install what debian/control's Build-Depends names"
}
