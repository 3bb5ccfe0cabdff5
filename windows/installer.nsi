; The Windows installer of Frontline, made with Debian's NSIS by windows/windows.cmake:
;   makensis -DVERSION=1.0.0 -DSTAGE=<the zip's folder> -DPAYLOAD=<payload.nsh> -DICON=<.ico>
;            -DLICENSE=<LICENSE> -DOUTFILE=<setup.exe> installer.nsi
;
; It installs for the current user (in %LOCALAPPDATA%\Programs\Frontline, no administrator
; needed) or for all users (in Program Files, as administrator): the player chooses on one of
; its pages, or on the command line with /CurrentUser or /AllUsers; /S installs silently and
; /D=<folder> (last on the command line) names another folder. It puts the game in that folder,
; a Start-menu entry that starts the game in it (the game reads its data files from its working
; folder), and lists the game in Windows' installed apps with its uninstaller.
;
; It writes nothing else: no file outside the install folder but the Start-menu entry, no
; registry key but the uninstall entry. The uninstaller removes exactly what was installed
; (payload.nsh lists the files once for both) and then the folder only if nothing else is left
; in it, so a folder that the player chose and shares with other files keeps those files. The
; finish page offers no "run the game": an install for all users runs as administrator, and the
; game has no business running so.
; A 64-bit installer for a 64-bit game: it sees the 64-bit Program Files and registry.
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Frontline"
!define PUBLISHER "The Frontline developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Frontline"
!define SHORTCUT "$SMPROGRAMS\${NAME}.lnk"

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"

; The install mode, per user or for all users, with the default folder of each; a later run of
; the installer finds the mode and folder of the earlier one in the uninstall entry.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

!include "${PAYLOAD}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The installer's own file properties.
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${NAME} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}. MIT License."

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  ; MultiUser sets $INSTDIR from the uninstall entry; the uninstaller removes what is in its own
  ; folder, whatever the registry says.
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_UNINIT
  StrCpy $INSTDIR $0
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  !insertmacro FRONTLINE_INSTALL_FILES
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut's working folder is $OUTDIR, the install folder: the game reads its data there.
  CreateShortcut "${SHORTCUT}" "$INSTDIR\frontline.exe" "" "$INSTDIR\frontline.exe" 0

  ; The entry of the installed apps (SHCTX: the current user's or the machine's, by mode).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\frontline.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /S /$MultiUser.InstallMode'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  !insertmacro FRONTLINE_REMOVE_FILES
  Delete "$INSTDIR\uninstall.exe"
  ; Only if empty: never the player's own files.
  RMDir "$INSTDIR"
  ; The folder of per-user programs, if this install made it and nothing else is in it.
  ${If} $MultiUser.InstallMode == "CurrentUser"
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  Delete "${SHORTCUT}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; Started from the app list, the uninstaller runs as a copy of itself in a folder of its own
  ; under %TEMP%, so that it can delete its own file; Windows deletes that copy at the next
  ; start, and then the folder, now empty, too.
  ${If} $EXEDIR != $INSTDIR
    RMDir /REBOOTOK "$EXEDIR"
  ${EndIf}
SectionEnd
