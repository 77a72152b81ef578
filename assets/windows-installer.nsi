; The installer of Tarvos for Windows, made by scripts/build-windows.sh from the folder it
; lays out. It installs for the current user alone, so it asks for no administrator.
;
;   makensis -DVERSION=1.0.0 -DFILES=install.nsh -DUNFILES=uninstall.nsh -DOUTFILE=Setup.exe windows-installer.nsi
;
; FILES and UNFILES list the laid-out files, one command each: what is installed is
; exactly what is removed, and files a user put into the folder stay.
;
; Switches: /S installs or uninstalls silently; /D=FOLDER (last) picks the folder;
; the uninstaller's /REMOVESETTINGS also removes the settings and the record of the last
; run, which it otherwise keeps.

; tarvos.exe is 64-bit alone, so is its installer: a 64-bit Wine runs it without 32-bit support.
Target amd64-unicode
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

!ifndef VERSION | FILES | UNFILES | OUTFILE
  !error "VERSION, FILES, UNFILES and OUTFILE must be given with -D"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvos"
; Where the program keeps its settings (QSettings of "Quenlar", "Quenlar", group Tarvos)
; and its per-user data.
!define SETTINGS_KEY "Software\Quenlar\Quenlar\Tarvos"
!define DATA_FOLDER "$LOCALAPPDATA\Quenlar\Tarvos"

Name "Tarvos"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tarvos"
; A newer version goes where the last one is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define MUI_ICON "tarvos.ico"
!define MUI_UNICON "tarvos.ico"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\tarvos.exe"
!define MUI_FINISHPAGE_RUN_NOTCHECKED

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_TEXT_TOP "Your Tarvos settings and the record of the last run are kept unless you tick them below."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext current
FunctionEnd

Section "Tarvos" ProgramSection
  SectionIn RO
  Call RemoveEarlierInstall
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Tarvos.lnk" "$INSTDIR\tarvos.exe" "" "$INSTDIR\tarvos.exe" 0
  Call WriteInstalledAppsEntry
SectionEnd

; Off unless ticked: the Start menu entry is enough for most.
Section /o "Desktop shortcut" DesktopSection
  CreateShortcut "$DESKTOP\Tarvos.lnk" "$INSTDIR\tarvos.exe" "" "$INSTDIR\tarvos.exe" 0
SectionEnd

; The earlier version's own uninstaller knows its files; it keeps the settings. Run in
; place (_?=), it ends only when it is done.
Function RemoveEarlierInstall
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\Uninstall.exe"
    ExecWait '"$0\Uninstall.exe" /S _?=$0'
    Delete "$0\Uninstall.exe"
    RMDir "$0"
  ${EndIf}
FunctionEnd

Function WriteInstalledAppsEntry
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tarvos"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quenlar"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarvos.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
FunctionEnd

Section "un.Tarvos"
  SectionIn RO
  Delete "$SMPROGRAMS\Tarvos.lnk"
  Delete "$DESKTOP\Tarvos.lnk"
  !include "${UNFILES}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Also remove my Tarvos settings" SettingsSection
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  ; Only the keys and folders Tarvos alone had.
  DeleteRegKey /ifempty HKCU "Software\Quenlar\Quenlar"
  DeleteRegKey /ifempty HKCU "Software\Quenlar"
  RMDir /r "${DATA_FOLDER}"
  RMDir "$LOCALAPPDATA\Quenlar"
SectionEnd

; After the section, whose number it needs.
Function un.onInit
  SetShellVarContext current
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SettingsSection}
  ${EndIf}
FunctionEnd
