; The Windows installer of VELK (NSIS 3). The build (target velk-installer) runs makensis with
;   /DVERSION=1.0             the program's version
;   /DSTAGE=<folder>          the installed tree: bin/ (programs, libraries, plugins) and
;                             share/velk/sample/ (the sample installation)
;   /DDATADIR=<folder>        the installation folder the program looks in, C:\Archivos de programa\VELK
;   /DFILELIST=<file.nsh>     the uninstaller's Delete and RMDir lines for the program's own files
;   /DICON=<velk.ico>  /DOUTFILE=<velk-setup-VERSION.exe>
;
; The program goes under Program Files\VELK. The installation folder holds the owner's catalogue,
; report files and documents: the sample is copied there only where a file is missing, and no
; install, repair, upgrade or removal replaces or deletes anything there. The uninstaller deletes
; the program's own files by name, never a folder with what it holds, since on a Spanish Windows
; of old the two folders are one. /S installs or removes without a question.
;
; A 64-bit installer, as the program is: it runs where VELK runs, and under the 64-bit wine alone.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VELK"

Name "VELK ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\VELK"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "VELK ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "Este asistente instala VELK ${VERSION}, la consulta del inventario de su biblioteca.$\r$\n$\r$\nEl catálogo, los informes y los documentos de la carpeta ${DATADIR} no se reemplazan ni se borran: la biblioteca de muestra solo se copia allí donde falta un archivo."
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\velk.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Abrir VELK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

Section "VELK"
  SectionIn RO
  SetOutPath "$INSTDIR\bin"
  File /r "${STAGE}/bin/*"
  SetOutPath "$INSTDIR\share\velk\sample"
  File "${STAGE}/share/velk/sample/*"

  ; The installation folder: a sample file only where that file is missing.
  CreateDirectory "${DATADIR}"
  SetOutPath "${DATADIR}"
  SetOverwrite off
  File "${STAGE}/share/velk/sample/*"
  SetOverwrite on

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\desinstalar.exe"
  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\VELK.lnk" "$INSTDIR\bin\velk.exe" "" "$INSTDIR\bin\velk.exe" 0 SW_SHOWNORMAL "" \
    "Consulta el inventario de la biblioteca"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "VELK"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\velk.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\VELK.lnk"
  !include "${FILELIST}"
  Delete "$INSTDIR\desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
