# Sourced by build-windows.sh: the installer, Tarvos-Setup.exe, made with NSIS from the
# laid-out folder (assets/windows-installer.nsi).

# The version set once in the top CMakeLists.txt, as the configured build folder holds it.
configured_version() {
    local version
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt")
    [[ -n $version ]] || { echo "No project version in $1/CMakeCache.txt" >&2; return 1; }
    echo "$version"
}

# A path inside the layout as NSIS reads it in a quoted string.
nsis_windows_path() {
    echo "\"\$INSTDIR${1:+\\${1//\//\\}}\""
}

# Names that NSIS would read otherwise stop the build rather than install under another name.
check_nsis_names() {
    local odd
    odd=$(cd "$1" && find . -name '*["`$]*')
    [[ -z $odd ]] || { echo "Laid-out names that the installer cannot quote: $odd" >&2; return 1; }
}

# Writes FILES (the commands that install every file of LAYOUT) and UNFILES (those that
# remove them, then the folders, deepest first, if they are left empty).
write_installer_file_lists() {
    local layout=$1 files=$2 unfiles=$3 folder file
    check_nsis_names "$layout" || return 1
    : > "$files"
    : > "$unfiles"
    while read -r folder; do
        echo "SetOutPath $(nsis_windows_path "$folder")" >> "$files"
        while read -r file; do
            echo "File \"$layout/${folder:+$folder/}$file\"" >> "$files"
            echo "Delete $(nsis_windows_path "${folder:+$folder/}$file")" >> "$unfiles"
        done < <(cd "$layout/$folder" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort)
    done < <(cd "$layout" && find . -type d -printf '%P\n' | LC_ALL=C sort)
    while read -r folder; do
        echo "RMDir $(nsis_windows_path "$folder")" >> "$unfiles"
    done < <(cd "$layout" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort -r)
    # Shortcuts start the program in its own folder.
    echo "SetOutPath \"\$INSTDIR\"" >> "$files"
}

installer_script=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/assets/windows-installer.nsi

# make_installer LAYOUT VERSION OUTFILE: the installer of what LAYOUT holds.
make_installer() {
    local layout=$1 version=$2 outfile=$3 lists
    lists=$(dirname "$outfile")/installer
    mkdir -p "$lists"
    write_installer_file_lists "$layout" "$lists/install.nsh" "$lists/uninstall.nsh" || return 1
    rm -f "$outfile"
    makensis -V2 -DVERSION="$version" -DFILES="$lists/install.nsh" -DUNFILES="$lists/uninstall.nsh" \
        -DOUTFILE="$outfile" "$installer_script"
}
