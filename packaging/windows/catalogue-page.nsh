; The owner's catalogue, for the installer (velk-setup.nsi): the page "Su catálogo", which says
; where VELK reads the catalogue and copies one the owner chooses into that folder as VELK.mdb;
; the same choice without questions (/CATALOGO=, /REEMPLAZAR); and the copy itself, which only
; reads the chosen file and never deletes a VELK.mdb that is there.
Var CatalogueSource   ; the owner's catalogue to copy into the installation folder, or empty
Var ReplaceCatalogue  ; 1 once the owner agreed to put it in place of the VELK.mdb there
Var CopyBox
Var SourceBox
Var BrowseButton

; A name that nothing in the installation folder has: "VELK (anterior).mdb", or with a number.
Function FormerCatalogueName
  Push $0
  Push $1
  StrCpy $0 "VELK (anterior).mdb"
  StrCpy $1 1
  ${While} ${FileExists} "${DATADIR}\$0"
    IntOp $1 $1 + 1
    StrCpy $0 "VELK (anterior $1).mdb"
  ${EndWhile}
  Pop $1
  Exch $0
FunctionEnd

; Whether the chosen catalogue can be copied: "" when it can (or there is nothing to copy), else
; what stands in the way, as the exit code's word: "falta" (no such file), "hay" (a VELK.mdb is
; there and replacing it was not agreed).
Function CheckChosenCatalogue
  Push $0
  Push $1
  StrCpy $0 ""
  ${If} $CatalogueSource != ""
    StrCpy $1 0
    ${If} ${FileExists} "$CatalogueSource"
      StrCpy $1 1
    ${EndIf}
    ${If} ${FileExists} "$CatalogueSource\*.*"
      StrCpy $1 0  ; a folder
    ${EndIf}
    ${If} $1 = 1
      GetFullPathName $CatalogueSource "$CatalogueSource"
    ${EndIf}
    ${If} $1 = 0
      StrCpy $0 "falta"
    ${ElseIf} $CatalogueSource == "${CATALOGUE}"
      StrCpy $CatalogueSource ""  ; it is the catalogue VELK reads already
    ${ElseIf} ${FileExists} "${CATALOGUE}"
    ${AndIf} $ReplaceCatalogue != 1
      StrCpy $0 "hay"
    ${EndIf}
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; Copies the chosen catalogue in as VELK.mdb: first under a passing name, so that a copy that
; fails leaves the folder as it was; then the VELK.mdb there, if the owner agreed, is renamed
; (never deleted), and the copy takes its name. The chosen file is only read.
Function PlaceChosenCatalogue
  ${If} $CatalogueSource == ""
    Return
  ${EndIf}
  DetailPrint "Copiando «$CatalogueSource» en ${CATALOGUE}"
  StrCpy $2 ""
  GetTempFileName $0 "${DATADIR}"
  System::Call 'kernel32::CopyFileW(w "$CatalogueSource", w "$0", i 0) i .r1'
  ${If} $1 = 0
    Delete "$0"
    Goto failed
  ${EndIf}
  ${If} ${FileExists} "${CATALOGUE}"
    Call FormerCatalogueName
    Pop $2
    StrCpy $2 "${DATADIR}\$2"
    ClearErrors
    Rename "${CATALOGUE}" "$2"
    ${If} ${Errors}
      Delete "$0"
      Goto failed
    ${EndIf}
    DetailPrint "El catálogo que había se guarda como $2"
  ${EndIf}
  ClearErrors
  Rename "$0" "${CATALOGUE}"
  ${IfNot} ${Errors}
    Return
  ${EndIf}
  Delete "$0"
  ${If} $2 != ""
    Rename "$2" "${CATALOGUE}"
  ${EndIf}
failed:
  SetErrorLevel ${EXIT_COPY_FAILED}
  MessageBox MB_OK|MB_ICONSTOP "No se pudo copiar «$CatalogueSource» en ${CATALOGUE}: no se ha cambiado nada. Puede copiarlo usted más adelante." /SD IDOK
  Abort "No se pudo copiar el catálogo: no se ha cambiado nada."
FunctionEnd

Function CataloguePage
  !insertmacro MUI_HEADER_TEXT "Su catálogo" "Dónde lee VELK el catálogo de su biblioteca."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 18u "VELK lee el catálogo de su biblioteca, el archivo VELK.mdb, de esta carpeta, junto con los informes y los documentos:"
  Pop $0
  ${NSD_CreateLabel} 12u 20u -12u 10u "${DATADIR}\"
  Pop $0
  CreateFont $1 "$(^Font)" "$(^FontSize)" 700
  SendMessage $0 ${WM_SETFONT} $1 0
  ${If} ${FileExists} "${CATALOGUE}"
    StrCpy $0 "En esa carpeta ya hay un catálogo VELK.mdb: se queda como está, salvo que elija abajo otro para ponerlo en su lugar."
  ${Else}
    StrCpy $0 "En esa carpeta aún no hay ningún catálogo: se pondrá allí la biblioteca de muestra, salvo que elija abajo el suyo."
  ${EndIf}
  ${NSD_CreateLabel} 0 36u 100% 18u "$0"
  Pop $0
  ${NSD_CreateCheckbox} 0 60u 100% 10u "Copiar allí un catálogo que ya tengo:"
  Pop $CopyBox
  ${NSD_OnClick} $CopyBox CatalogueChoiceChanged
  ${NSD_CreateText} 12u 74u -74u 12u "$CatalogueSource"
  Pop $SourceBox
  ${NSD_CreateBrowseButton} -58u 73u 58u 14u "Examinar…"
  Pop $BrowseButton
  ${NSD_OnClick} $BrowseButton ChooseCatalogue
  ${NSD_CreateLabel} 0 96u 100% 36u "El archivo que elija no se mueve ni se cambia: se copia en esa carpeta con el nombre VELK.mdb. También puede copiarlo usted más adelante; el menú Inicio tiene un acceso a la carpeta, «Carpeta del catálogo de VELK»."
  Pop $0
  ${If} $CatalogueSource != ""
    ${NSD_Check} $CopyBox
  ${EndIf}
  Call CatalogueChoiceChanged
  nsDialogs::Show
FunctionEnd

Function CatalogueChoiceChanged
  ${NSD_GetState} $CopyBox $0
  ${If} $0 == ${BST_CHECKED}
    EnableWindow $SourceBox 1
    EnableWindow $BrowseButton 1
  ${Else}
    EnableWindow $SourceBox 0
    EnableWindow $BrowseButton 0
  ${EndIf}
FunctionEnd

Function ChooseCatalogue
  ${NSD_GetText} $SourceBox $0
  ${If} $0 == ""
    StrCpy $0 "$DOCUMENTS\"
  ${EndIf}
  nsDialogs::SelectFileDialog open "$0" "Bases de datos de Access (*.mdb)|*.mdb|Todos los archivos (*.*)|*.*"
  Pop $0
  ${If} $0 != ""
    ${NSD_SetText} $SourceBox "$0"
  ${EndIf}
FunctionEnd

Function CataloguePageLeave
  ${NSD_GetState} $CopyBox $0
  ${If} $0 != ${BST_CHECKED}
    StrCpy $CatalogueSource ""
    Return
  ${EndIf}
  ${NSD_GetText} $SourceBox $CatalogueSource
  ${If} $CatalogueSource == ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "Elija el archivo de su catálogo, o desmarque «Copiar allí un catálogo que ya tengo»."
    Abort
  ${EndIf}
  StrCpy $ReplaceCatalogue 0
  Call CheckChosenCatalogue
  Pop $0
  ${If} $0 == "falta"
    MessageBox MB_OK|MB_ICONEXCLAMATION "No se encuentra el archivo «$CatalogueSource»."
    Abort
  ${ElseIf} $0 == "hay"
    Call FormerCatalogueName
    Pop $1
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Ya hay un catálogo en esa carpeta, ${CATALOGUE}.$\r$\n$\r$\n¿Poner en su lugar «$CatalogueSource»? El que hay no se borra: se guarda en la misma carpeta como «$1»." IDYES replace
    Abort
  replace:
    StrCpy $ReplaceCatalogue 1
  ${EndIf}
FunctionEnd

; The value of /CATALOGO= written in quotes whole, "/CATALOGO=C:\…", as programs that quote every
; argument write it (GetOptions reads /CATALOGO="C:\…" alone); "" when there is none.
Function WholeQuotedCatalogueOption
  Exch $0  ; the parameters
  Push $1
  Push $2
  StrCpy $1 0
  ${Do}
    StrCpy $2 $0 11 $1
    ${If} $2 == ""
      StrCpy $0 ""
      ${Break}
    ${ElseIf} $2 == '"/CATALOGO='
      IntOp $1 $1 + 11
      StrCpy $0 $0 "" $1
      StrCpy $1 0
      ${Do}
        StrCpy $2 $0 1 $1
        ${IfThen} $2 == '"' ${|} ${ExitDo} ${|}
        ${IfThen} $2 == "" ${|} ${ExitDo} ${|}
        IntOp $1 $1 + 1
      ${Loop}
      StrCpy $0 $0 $1
      ${Break}
    ${EndIf}
    IntOp $1 $1 + 1
  ${Loop}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Without questions, a chosen catalogue that cannot be copied ends the run before any change.
Function ChosenCatalogueAtStart
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/CATALOGO=" $1
  ${IfNot} ${Errors}
    StrCpy $CatalogueSource $1
  ${Else}
    Push $0
    Call WholeQuotedCatalogueOption
    Pop $CatalogueSource
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/REEMPLAZAR" $1
  ${IfNot} ${Errors}
    StrCpy $ReplaceCatalogue 1
  ${EndIf}
  ${IfNot} ${Silent}
    Return
  ${EndIf}
  Call CheckChosenCatalogue
  Pop $0
  ${If} $0 == "falta"
    SetErrorLevel ${EXIT_NO_SOURCE}
    Quit
  ${ElseIf} $0 == "hay"
    SetErrorLevel ${EXIT_CATALOGUE_THERE}
    Quit
  ${EndIf}
FunctionEnd
