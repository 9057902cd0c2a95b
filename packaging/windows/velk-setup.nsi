; The Windows installer of VELK (NSIS 3). The build (target velk-installer) runs makensis with
;   /DVERSION=1.0             the program's version
;   /DSTAGE=<folder>          the installed tree: bin/ (programs, libraries, plugins) and share/velk/
;                             (the sample installation, the fonts with their license)
;   /DDATADIR=<folder>        the installation folder the program looks in, C:\Archivos de programa\VELK
;   /DRUNNING_MARK=<name>     the name of the mutex a running VELK holds (app/RunningMark.h)
;   /DFILELIST=<file.nsh>     the uninstaller's Delete and RMDir lines for the program's own files
;   /DICON=<velk.ico>  /DOUTFILE=<velk-setup-VERSION.exe>
;
; The program goes under Program Files\VELK. The installation folder holds the owner's catalogue,
; report files and documents: the sample is copied there only where a file is missing, and no
; install, repair, upgrade or removal replaces or deletes anything there. The page "Su catálogo"
; copies a catalogue the owner chooses into it as VELK.mdb; one already there is replaced only when
; the owner says so, and is then kept beside it under another name. The uninstaller deletes the
; program's own files by name, never a folder with what it holds, since on a Spanish Windows of
; old the two folders are one.
;
; Neither the installer nor the uninstaller changes a file while VELK runs: they ask to close it
; ("Cerrar VELK y continuar"), ask it to close through the event its mark names, and go on once it
; has ended (running-velk.nsh). A file still in use when the uninstaller deletes it goes at the
; next restart, and the last page says so. The page "Su catálogo" and the copy of the owner's
; catalogue are in catalogue-page.nsh.
;
; Without questions (/S), with these options before any /D=:
;   /CATALOGO=<file>   copy that catalogue into the installation folder as VELK.mdb
;   /REEMPLAZAR        ... even over a VELK.mdb already there (kept as "VELK (anterior).mdb")
;   /CERRAR_VELK       close a running VELK instead of failing
; and these exit codes: 0 done; 3010 done, some files go at the next restart; 3 VELK is open (or
; did not close); 4 the /CATALOGO file cannot be found; 5 a VELK.mdb is there and /REEMPLAZAR was
; not given; 6 the catalogue could not be copied. Nothing is changed when the code is 3 to 6.
;
; A 64-bit installer, as the program is: it runs where VELK runs, and under the 64-bit wine alone.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "nsDialogs.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VELK"
!define PUBLISHER "Los autores de VELK"
!define CATALOGUE "${DATADIR}\VELK.mdb"
!define FOLDER_SHORTCUT "Carpeta del catálogo de VELK.lnk"
!define EXIT_REBOOT 3010
!define EXIT_VELK_OPEN 3
!define EXIT_NO_SOURCE 4
!define EXIT_CATALOGUE_THERE 5
!define EXIT_COPY_FAILED 6

Name "VELK ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\VELK"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "VELK ${VERSION}"

Var SamplePlaced      ; 1 when this install put the sample's VELK.mdb in the installation folder
Var FinishText

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "Este asistente instala VELK ${VERSION}, la consulta del inventario de su biblioteca.$\r$\n$\r$\nEl catálogo, los informes y los documentos de la carpeta$\r$\n${DATADIR}\$\r$\nno se reemplazan ni se borran: la biblioteca de muestra solo se copia allí donde falta un archivo."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
Page custom CataloguePage CataloguePageLeave
Page custom VelkOpenPage VelkOpenPageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$FinishText"
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_TEXT_REBOOT "$FinishText$\r$\n$\r$\nAlgunos archivos estaban en uso: se sustituirán al reiniciar el equipo."
!define MUI_FINISHPAGE_REBOOTLATER_DEFAULT
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\velk.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Abrir VELK"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "VELK se quitará de su equipo. Su catálogo (${CATALOGUE}), los informes y los documentos de esa carpeta se quedan donde están: no se borra nada de ellos."
!insertmacro MUI_UNPAGE_CONFIRM
UninstPage custom un.VelkOpenPage un.VelkOpenPageLeave
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "VELK se ha quitado de su equipo.$\r$\n$\r$\nSu catálogo sigue en$\r$\n${CATALOGUE}$\r$\ncon los informes y los documentos."
!define MUI_FINISHPAGE_TEXT_REBOOT "VELK se ha quitado de su equipo, salvo algunos archivos que estaban en uso: se borrarán al reiniciar el equipo.$\r$\n$\r$\nSu catálogo sigue en$\r$\n${CATALOGUE}$\r$\ncon los informes y los documentos."
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_REBOOTLATER_DEFAULT
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "Spanish"

!addincludedir "${__FILEDIR__}"
!include "running-velk.nsh"
!include "catalogue-page.nsh"

; ---------------------------------------------------------------------------------------------

Function .onInit
  StrCpy $ReplaceCatalogue 0
  StrCpy $SamplePlaced 0
  Call ChosenCatalogueAtStart
  Call VelkOpenAtStart
FunctionEnd

Function un.onInit
  Call un.VelkOpenAtStart
FunctionEnd

; ---------------------------------------------------------------------------------------------

Section "VELK"
  SectionIn RO
  Call VelkClosedBeforeChanges

  ; The chosen catalogue first: if it cannot be copied, nothing has changed.
  CreateDirectory "${DATADIR}"
  Call PlaceChosenCatalogue

  SetOutPath "$INSTDIR\bin"
  File /r "${STAGE}/bin/*"
  SetOutPath "$INSTDIR\share\velk"
  File /r "${STAGE}/share/velk/*"

  ; The installation folder: a sample file only where that file is missing.
  ${IfNot} ${FileExists} "${CATALOGUE}"
    StrCpy $SamplePlaced 1
  ${EndIf}
  SetOutPath "${DATADIR}"
  SetOverwrite off
  File "${STAGE}/share/velk/sample/*"
  SetOverwrite on
  ${If} $SamplePlaced = 1
    StrCpy $FinishText "VELK ${VERSION} está instalado.$\r$\n$\r$\nVELK lee el catálogo de$\r$\n${CATALOGUE}$\r$\n(por ahora, la biblioteca de muestra). Para consultar el suyo, cópielo allí con ese nombre: el menú Inicio tiene un acceso a esa carpeta."
  ${Else}
    StrCpy $FinishText "VELK ${VERSION} está instalado.$\r$\n$\r$\nVELK lee su catálogo de$\r$\n${CATALOGUE}$\r$\ncon los informes y los documentos de esa carpeta; el menú Inicio tiene un acceso a ella."
  ${EndIf}

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\desinstalar.exe"
  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\VELK.lnk" "$INSTDIR\bin\velk.exe" "" "$INSTDIR\bin\velk.exe" 0 SW_SHOWNORMAL "" \
    "Consulta el inventario de la biblioteca"
  CreateShortcut "$SMPROGRAMS\${FOLDER_SHORTCUT}" "${DATADIR}" "" "" 0 SW_SHOWNORMAL "" \
    "La carpeta del catálogo, los informes y los documentos de VELK"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "VELK"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\velk.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Call un.VelkClosedBeforeChanges
  SetShellVarContext all
  Delete /REBOOTOK "$SMPROGRAMS\VELK.lnk"
  Delete /REBOOTOK "$SMPROGRAMS\${FOLDER_SHORTCUT}"
  !include "${FILELIST}"
  Delete /REBOOTOK "$INSTDIR\desinstalar.exe"
  RMDir /REBOOTOK "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${If} ${RebootFlag}
    DetailPrint "Algunos archivos estaban en uso: se borrarán al reiniciar el equipo."
    SetErrorLevel ${EXIT_REBOOT}
  ${EndIf}
SectionEnd
