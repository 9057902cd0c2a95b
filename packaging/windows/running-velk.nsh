; A running VELK, for the installer and the uninstaller (velk-setup.nsi): whether one runs (the
; mutex its mark holds, app/RunningMark.h), the request to close it (the mark's event, on which
; every VELK ends as its "Terminar" does), the wait until it has ended and its programs are free,
; and the page "VELK está abierto" that asks the owner to close it. The installer and the
; uninstaller each get the same functions, the uninstaller's named "un.".
Var CloseVelk         ; 1: a running VELK is closed without a question (/CERRAR_VELK, or the page)
Var NextLeft          ; the Next button's place and size before the page that widens it
Var NextTop
Var NextWidth
Var NextHeight
Var PlaceLeft
Var PlaceTop
Var PlaceWidth
Var PlaceHeight

!macro VELK_RUNNING_FUNCTIONS UN
; Leaves 1 on the stack while a VELK runs: its mutex opens, or exists and is another user's.
Function ${UN}VelkIsOpen
  Push $0
  Push $1
  Push $2
  StrCpy $2 0
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Local\${RUNNING_MARK}") p.r0 ?e'
  Pop $1
  ${If} $0 != 0
    System::Call 'kernel32::CloseHandle(p r0)'
    StrCpy $2 1
  ${ElseIf} $1 = 5
    StrCpy $2 1
  ${EndIf}
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\${RUNNING_MARK}") p.r0 ?e'
  Pop $1
  ${If} $0 != 0
    System::Call 'kernel32::CloseHandle(p r0)'
    StrCpy $2 1
  ${ElseIf} $1 = 5
    StrCpy $2 1
  ${EndIf}
  StrCpy $0 $2
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Asks every running VELK to close, as its "Terminar" does.
Function ${UN}VelkAskToClose
  Push $0
  System::Call 'kernel32::OpenEventW(i 0x0002, i 0, w "Local\${RUNNING_MARK}.cerrar") p.r0'
  ${If} $0 != 0
    System::Call 'kernel32::SetEvent(p r0)'
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
  System::Call 'kernel32::OpenEventW(i 0x0002, i 0, w "Global\${RUNNING_MARK}.cerrar") p.r0'
  ${If} $0 != 0
    System::Call 'kernel32::SetEvent(p r0)'
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
  Pop $0
FunctionEnd

; Leaves 1 on the stack when the program's file is free to replace or delete (no program runs
; from it), else 0. Opening it for writing changes nothing in it.
Function ${UN}ProgramFileFree
  Exch $0
  Push $1
  ${If} ${FileExists} "$0"
    ClearErrors
    FileOpen $1 "$0" a
    ${If} ${Errors}
      StrCpy $0 0
    ${Else}
      FileClose $1
      StrCpy $0 1
    ${EndIf}
  ${Else}
    StrCpy $0 1
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; Waits up to 30 seconds for every VELK to have ended and its programs to be free: 1 on the
; stack when they are, else 0.
Function ${UN}VelkWaitUntilClosed
  Push $0
  Push $1
  StrCpy $1 0
  ${Do}
    Call ${UN}VelkIsOpen
    Pop $0
    IntOp $0 1 - $0
    ${If} $0 = 1
      Push "$INSTDIR\bin\velk.exe"
      Call ${UN}ProgramFileFree
      Pop $0
    ${EndIf}
    ${If} $0 = 1
      Push "$INSTDIR\bin\velk-mdbread.exe"
      Call ${UN}ProgramFileFree
      Pop $0
    ${EndIf}
    ${IfThen} $0 = 1 ${|} ${Break} ${|}
    IntOp $1 $1 + 1
    ${If} $1 > 120
      StrCpy $0 0
      ${Break}
    ${EndIf}
    Sleep 250
  ${Loop}
  Pop $1
  Exch $0
FunctionEnd

; Closes a running VELK and waits for it: 1 on the stack once none runs, else 0.
Function ${UN}VelkClose
  Push $0
  Call ${UN}VelkIsOpen
  Pop $0
  ${If} $0 = 1
    Call ${UN}VelkAskToClose
  ${EndIf}
  Call ${UN}VelkWaitUntilClosed
  Exch
  Pop $0
FunctionEnd

; The page that asks to close VELK, shown only while it runs.
Function ${UN}VelkOpenPage
  Call ${UN}VelkIsOpen
  Pop $0
  ${If} $0 = 0
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "VELK está abierto" "Hay que cerrarlo antes de seguir."
  nsDialogs::Create 1018
  Pop $0
  !if "${UN}" == ""
    StrCpy $0 "Sus archivos no se pueden sustituir mientras funciona"
    StrCpy $1 " Podrá abrirlo de nuevo al terminar la instalación."
  !else
    StrCpy $0 "No se puede quitar mientras funciona"
    StrCpy $1 ""
  !endif
  ${NSD_CreateLabel} 0 0 100% 60u "VELK está abierto en este equipo. $0: hay que cerrarlo, con todas sus ventanas.$\r$\n$\r$\nCerrar VELK no cambia nada de su catálogo, de los informes ni de los documentos.$1"
  Pop $0
  ; The Next button says what it does, widened over the Back button, which has no use here.
  GetDlgItem $0 $HWNDPARENT 3
  Push $0
  Call ${UN}ControlPlace
  StrCpy $1 $PlaceLeft
  ShowWindow $0 ${SW_HIDE}
  GetDlgItem $0 $HWNDPARENT 1
  Push $0
  Call ${UN}ControlPlace
  StrCpy $NextLeft $PlaceLeft
  StrCpy $NextTop $PlaceTop
  StrCpy $NextWidth $PlaceWidth
  StrCpy $NextHeight $PlaceHeight
  IntOp $2 $NextLeft + $NextWidth
  IntOp $2 $2 - $1
  System::Call 'user32::SetWindowPos(p r0, p 0, i r1, i $NextTop, i r2, i $NextHeight, i 0x14)'
  SendMessage $0 ${WM_SETTEXT} 0 "STR:Cerrar VELK y continuar"
  nsDialogs::Show
FunctionEnd

Function ${UN}VelkOpenPageLeave
  StrCpy $CloseVelk 1  ; the owner agreed: one started again before the files' step is closed too
  GetDlgItem $0 $HWNDPARENT 1
  EnableWindow $0 0
  Call ${UN}VelkClose
  Pop $1
  EnableWindow $0 1
  ${If} $1 = 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "VELK no se ha cerrado: puede que una de sus ventanas espere una respuesta. Ciérrelo usted y pulse otra vez «Cerrar VELK y continuar»."
    Abort
  ${EndIf}
  ; The buttons as they were, for the pages that follow.
  System::Call 'user32::SetWindowPos(p r0, p 0, i $NextLeft, i $NextTop, i $NextWidth, i $NextHeight, i 0x14)'
  GetDlgItem $0 $HWNDPARENT 3
  ShowWindow $0 ${SW_SHOW}
FunctionEnd

; A control's place in the installer's window, into PlaceLeft, PlaceTop, PlaceWidth, PlaceHeight.
Function ${UN}ControlPlace
  Exch $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  System::Call '*(i, i, i, i) p.r1'
  System::Call 'user32::GetWindowRect(p r0, p r1)'
  System::Call 'user32::MapWindowPoints(p 0, p $HWNDPARENT, p r1, i 2)'
  System::Call '*$1(i .r2, i .r3, i .r4, i .r5)'
  System::Free $1
  StrCpy $PlaceLeft $2
  StrCpy $PlaceTop $3
  IntOp $PlaceWidth $4 - $2
  IntOp $PlaceHeight $5 - $3
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; In the files' step: a VELK started since the question is closed only if the owner agreed to
; close it (or /CERRAR_VELK); else the step stops before it has changed anything.
Function ${UN}VelkClosedBeforeChanges
  Call ${UN}VelkIsOpen
  Pop $0
  ${If} $0 = 1
  ${AndIf} $CloseVelk != 1
    DetailPrint "VELK está abierto: no se ha cambiado nada. Ciérrelo y vuelva a empezar."
    SetErrorLevel ${EXIT_VELK_OPEN}
    Abort "VELK está abierto: no se ha cambiado nada."
  ${EndIf}
  Call ${UN}VelkClose
  Pop $0
  ${If} $0 = 0
    DetailPrint "VELK no se ha cerrado: no se ha cambiado nada."
    SetErrorLevel ${EXIT_VELK_OPEN}
    Abort "VELK no se ha cerrado: no se ha cambiado nada."
  ${EndIf}
FunctionEnd

; Before any page: without questions a running VELK ends the run with an exit code, unless
; /CERRAR_VELK closes it.
Function ${UN}VelkOpenAtStart
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/CERRAR_VELK" $1
  ${IfNot} ${Errors}
    StrCpy $CloseVelk 1
  ${EndIf}
  ${IfNot} ${Silent}
    Return
  ${EndIf}
  Call ${UN}VelkIsOpen
  Pop $0
  ${If} $0 = 0
    Return
  ${EndIf}
  ${If} $CloseVelk == 1
    Call ${UN}VelkClose
    Pop $0
    ${If} $0 = 1
      Return
    ${EndIf}
  ${EndIf}
  SetErrorLevel ${EXIT_VELK_OPEN}
  Quit
FunctionEnd
!macroend
!insertmacro VELK_RUNNING_FUNCTIONS ""
!insertmacro VELK_RUNNING_FUNCTIONS "un."
