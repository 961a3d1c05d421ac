; The Windows installer, built by makensis (Debian's nsis) from packaging/windows/Windows.cmake,
; which passes PRODUCT, COMPANY, WEBSITE, VERSION, VERSION_NUMBERS, VST3_DLL, CLAP, APP,
; LICENSE, FONTS_LICENSE, OUTFILE and PRESETS_NSH (the presets' macros, written by the build).
;
; Installs, for every user of the machine:
;   %CommonProgramFiles%\VST3\<PRODUCT>.vst3\Contents\x86_64-win\<PRODUCT>.vst3
;   %CommonProgramFiles%\CLAP\<PRODUCT>.clap
;   %ProgramData%\VST3 Presets\<COMPANY>\<PRODUCT>\*.vstpreset, where VST3 hosts find presets
;     for every user
;   %ProgramFiles%\<COMPANY>\<PRODUCT>\<PRODUCT>.exe, the licences and the uninstaller
;   a Start-menu entry, and the uninstaller's entry in Apps & Features.
; "/S" installs (and uninstalls) silently. The uninstaller removes exactly these files, and
; the folders only when they are left empty.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"

!define BUNDLE "$COMMONFILES64\VST3\${PRODUCT}.vst3"
!define CLAP_FOLDER "$COMMONFILES64\CLAP"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define UNINSTALLER "Desinstalar ${PRODUCT}.exe"
; $APPDATA is %ProgramData% once the shell folders are every user's (SetShellVarContext all).
!define PRESETS_ROOT "$APPDATA\VST3 Presets"
!define PRESETS_FOLDER "${PRESETS_ROOT}\${COMPANY}\${PRODUCT}"
!include "${PRESETS_NSH}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${COMPANY}\${PRODUCT}"
BrandingText "${COMPANY}"

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=1034 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1034 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1034 "FileDescription" "Instalador de ${PRODUCT}"
VIAddVersionKey /LANG=1034 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1034 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1034 "LegalCopyright" "${COMPANY}, GPL-3.0"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PRODUCT}.exe"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Spanish"

Function .onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Section "${PRODUCT}"
    SetOutPath "${BUNDLE}\Contents\x86_64-win"
    File "/oname=${PRODUCT}.vst3" "${VST3_DLL}"

    SetOutPath "${CLAP_FOLDER}"
    File "/oname=${PRODUCT}.clap" "${CLAP}"

    !insertmacro BRASKO_INSTALAR_PRESETS

    SetOutPath "$INSTDIR"
    File "/oname=${PRODUCT}.exe" "${APP}"
    File "/oname=LICENSE.txt" "${LICENSE}"
    File "/oname=OFL.txt" "${FONTS_LICENSE}"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${WEBSITE}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Apps & Features shows the size: what was installed, in KiB.
Section "-size"
    SectionGetSize 0 $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    Delete "${BUNDLE}\Contents\x86_64-win\${PRODUCT}.vst3"
    RMDir "${BUNDLE}\Contents\x86_64-win"
    RMDir "${BUNDLE}\Contents"
    RMDir "${BUNDLE}"
    RMDir "$COMMONFILES64\VST3"

    Delete "${CLAP_FOLDER}\${PRODUCT}.clap"
    RMDir "${CLAP_FOLDER}"

    !insertmacro BRASKO_QUITAR_PRESETS

    Delete "$SMPROGRAMS\${PRODUCT}.lnk"

    Delete "$INSTDIR\${PRODUCT}.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\OFL.txt"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    RMDir "$PROGRAMFILES64\${COMPANY}"

    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
