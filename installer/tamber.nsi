; The setup program of the suite: a per-user install, no administrator rights.
;
; Built by `./tamber dist`, which passes
;   VERSION  the suite's version (the VERSION file)
;   STAGE    the program folder to install, as build/app has it, without store files
;   ART      the folder with the drawn pictures and icons (see tamber's dist step)
;   OUTFILE  the setup file to write
;
; The program folder holds the profile store (config.ini, config\), so it
; lives where the user may write: under the user's local application data.
; An upgrade ends the running suite, replaces the programs and leaves the
; store and the macro library as they are; the uninstaller asks whether to
; keep them (and keeps them when silent).

; A 64-bit setup, as the programs are: it runs wherever they run.
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"

!define PRODUCT "Tamber"
!define PUBLISHER "The Tamber project"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamber"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define MONITOR_TITLE "KAVRO TAMBER Gaming Mouse Monitor"
!define OPTION_TITLE "KAVRO TAMBER Gaming Mouse Option"
!define EXIT_MONITOR 6002
; Where Option keeps the macro library, below the user's application data.
!define MACRO_FOLDER "VELTRANIX\QX4182"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 the Tamber project"

; --- the look --------------------------------------------------------------

!define MUI_ICON "${ART}\setup.ico"
!define MUI_UNICON "${ART}\setup.ico"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${ART}\header.bmp"
!define MUI_HEADERIMAGE_UNBITMAP "${ART}\header.bmp"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${ART}\side.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${ART}\side.bmp"
!define MUI_ABORTWARNING

!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\Monitor.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; --- ending the running suite -------------------------------------------------

; Monitor ends Option with itself; both are given ten seconds.
!macro EndSuite un
Function ${un}EndSuite
    FindWindow $0 "" "${MONITOR_TITLE}"
    ${If} $0 <> 0
        SendMessage $0 ${WM_COMMAND} ${EXIT_MONITOR} 0 /TIMEOUT=5000
    ${EndIf}
    StrCpy $1 0
    ${Do}
        FindWindow $0 "" "${MONITOR_TITLE}"
        FindWindow $2 "" "${OPTION_TITLE}"
        ${If} $0 = 0
        ${AndIf} $2 = 0
            ${Break}
        ${EndIf}
        ${If} $1 >= 100
            ${Break}
        ${EndIf}
        Sleep 100
        IntOp $1 $1 + 1
    ${Loop}
    ; The processes may still be closing their files.
    Sleep 500
FunctionEnd
!macroend
!insertmacro EndSuite ""
!insertmacro EndSuite "un."

; --- install -----------------------------------------------------------------

Section "${PRODUCT}" SecProgram
    SectionIn RO
    Call EndSuite
    SetOutPath "$INSTDIR"
    ; The skin is replaced whole, its scaled sets (Skins\125\ ...) with it:
    ; a picture an older version left would not match the new description
    ; files.
    RMDir /r "$INSTDIR\Skins"
    ; The programs only: config.ini and config\ are the user's and are never
    ; part of the setup, so an upgrade leaves them as they are.
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    ; Option is opened through Monitor, as its tray icon does.
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\Monitor.exe" "1" "$INSTDIR\Option.exe" 0
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\Uninstall.exe"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Option.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Start with Windows" SecRun
    WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\Monitor.exe"'
SectionEnd

; An upgrade that leaves the choice off takes the suite out of the logon.
Section "-RunOff"
    ${IfNot} ${SectionIsSelected} ${SecRun}
        DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
    ${EndIf}
SectionEnd

; --- uninstall ---------------------------------------------------------------

Section "Uninstall"
    Call un.EndSuite
    Delete "$INSTDIR\Monitor.exe"
    Delete "$INSTDIR\Option.exe"
    Delete "$INSTDIR\Vistel.exe"
    Delete "$INSTDIR\devgate.dll"
    Delete "$INSTDIR\devgate.ini"
    Delete "$INSTDIR\Lang.dll"
    ; The skin with its scaled sets in the sub-folders.
    RMDir /r "$INSTDIR\Skins"
    Delete "$INSTDIR\Uninstall.exe"

    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
    DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"

    ; The profiles and macros are the user's: kept unless the user says otherwise.
    MessageBox MB_YESNO|MB_ICONQUESTION "Keep your profiles and macros?$\n$\nThey stay in $INSTDIR and are used again if you install ${PRODUCT} later." /SD IDYES IDYES keep
        Delete "$INSTDIR\config.ini"
        RMDir /r "$INSTDIR\config"
        Delete "$APPDATA\${MACRO_FOLDER}\config\sequence.dat"
        RMDir "$APPDATA\${MACRO_FOLDER}\config"
        RMDir "$APPDATA\${MACRO_FOLDER}"
    keep:
    RMDir "$INSTDIR"
SectionEnd
