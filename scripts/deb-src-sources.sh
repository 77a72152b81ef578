# Sourced by the scripts that fetch Debian source packages. deb_src_sources APT_ETC
# prints, in deb822 form, the source entries (deb-src) that match the binary entries
# (deb) of the apt configuration under APT_ETC (normally /etc/apt): the same addresses,
# suites, components and Signed-By, so the one command that fetches a source package
# works wherever apt works, without naming any package server here.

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
