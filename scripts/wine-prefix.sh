# Sourced by the scripts that run Windows programs under Wine here. start_wine PREFIX
# sets Wine up headless in its own prefix PREFIX, made on first use, with no installers
# for .NET or HTML and a UTF-8 locale, without which Wine cannot make names outside
# ASCII. It starts one Wine server, which the caller stops ("$wineserver" -k) at its end:
# every Wine process would otherwise start a server of its own, at seconds each.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

start_wine() {
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all LANG=C.UTF-8 LC_ALL=C.UTF-8
    export WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
    "$wineserver" -p
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        "$wine" wineboot --init 2>/dev/null
        # As on Windows, a name beginning with "." is no hidden file.
        "$wine" reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f >/dev/null
    fi
}
