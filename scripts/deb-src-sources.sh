# Sourced by the scripts that fetch Debian source packages. deb_src_sources APT_ETC
# prints, in deb822 form, the source entries (deb-src) that match the binary entries
# (deb) of the apt configuration under APT_ETC (normally /etc/apt): the same addresses,
# suites, components and Signed-By, so the one command that fetches a source package
# works wherever apt works, without naming any package server here. fetch_deb_sources
# fetches and unpacks source packages through them.

deb_src_sources() {
    local etc=${1:-/etc/apt} file
    for file in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
        [[ -f $file ]] || continue
        awk '
            $1 == "deb" {
                options = ""; i = 2
                if ($2 ~ /^\[/) {
                    for (; i <= NF; i++) { options = options " " $i; if ($i ~ /\]$/) { i++; break } }
                    gsub(/^ *\[ *| *\] *$/, "", options)
                }
                printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $i, $(i + 1)
                for (j = i + 2; j <= NF; j++) printf " %s", $j
                printf "\n"
                n = split(options, pairs, " ")
                for (k = 1; k <= n; k++) {
                    split(pairs[k], kv, "=")
                    if (kv[1] == "signed-by") printf "Signed-By: %s\n", kv[2]
                    else if (kv[1] == "arch") printf "Architectures: %s\n", kv[2]
                }
                printf "\n"
            }' "$file"
    done
    for file in "$etc"/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        # A stanza of binary entries becomes one of source entries; comments and
        # disabled stanzas are left out.
        awk '
            function flush() {
                if (stanza != "" && binary && !disabled) printf "Types: deb-src\n%s\n", stanza
                stanza = ""; binary = 0; disabled = 0
            }
            /^[ \t]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ { binary = ($0 ~ /[ \t]deb([ \t]|$)/); next }
            /^Enabled:[ \t]*no/ { disabled = 1 }
            { stanza = stanza $0 "\n" }
            END { flush() }' "$file"
    done
}

# fetch_deb_sources DIR PACKAGE=VERSION...: fetches those source packages, checked by apt
# against the archive's signed index, from the package sources this machine's apt is
# configured with, and unpacks each into DIR/PACKAGE with Debian's patches applied. The
# mark DIR/PACKAGE.unpacked says that its unpacking ended.
fetch_deb_sources() {
    local dir=$1 apt_dir entry package version
    shift
    apt_dir=$(mktemp -d)
    mkdir -p "$apt_dir/lists/partial" "$dir"
    deb_src_sources /etc/apt > "$apt_dir/machine.sources"
    if [[ ! -s $apt_dir/machine.sources ]]; then
        echo "No package source is configured for apt on this machine (/etc/apt), so the source of ${*%%=*} cannot be fetched." >&2
        rm -rf "$apt_dir"
        return 1
    fi
    local apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir"
                       -o Dir::State::Lists="$apt_dir/lists" -o APT::Sandbox::User=root)
    if ! apt-get "${apt_options[@]}" -qq update ||
       ! (cd "$dir" && apt-get "${apt_options[@]}" -qq source --download-only "$@"); then
        echo "The source of $* could not be fetched from this machine's package sources." >&2
        rm -rf "$apt_dir"
        return 1
    fi
    rm -rf "$apt_dir"
    for entry; do
        package=${entry%%=*}
        version=${entry#*=}
        rm -rf "${dir:?}/$package" "$dir/$package.unpacked"
        # The file names leave out the version's epoch.
        dpkg-source -x "$dir/${package}_${version#*:}.dsc" "$dir/$package" >/dev/null || return 1
        touch "$dir/$package.unpacked"
    done
}
