; The Windows installer of Лорвена: into Program Files, a Start-menu
; shortcut, an uninstaller registered where "Apps" and "Programs and
; Features" find it. In Russian; /S installs and uninstalls silently.
; Built by scripts/windows-package.sh:
;   makensis -DVERSION=1.0.0 -DSTAGE=<laid-out files> -DFILES=<files.nsh> -DOUTFILE=<setup.exe>
;            -DICON=<.ico> -DPICTURE=<164x314 .bmp> lorvena.nsi
; FILES defines three macros made from the laid-out files: LORVENA_CHECK_FILES
; inserts LORVENA_TAKEN for each of them, LORVENA_DELETE_FILES deletes each,
; LORVENA_REMOVE_FOLDERS removes each of their folders if it is empty,
; deepest first. The uninstaller removes exactly those.
; A 64-bit installer for a 64-bit program: it runs where the program does.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WinVer.nsh"
!include "${FILES}"

!define PRODUCT "Лорвена"
!define PUBLISHER "Разработчики Лорвены"
; The Start-menu shortcut's comment, as the desktop entry's on Linux.
!define COMMENT "Произведение матриц с ходом решения, сумма и разность; определитель, обратная матрица, ранг, системы уравнений и проверка шага решения в точных дробях"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\lorvena"

Name "${PRODUCT}"
Caption "Установка программы «${PRODUCT}»"
UninstallCaption "Удаление программы «${PRODUCT}»"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Lorvena"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка и удаление программы «${PRODUCT}»"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© 2026 ${PUBLISHER}. GNU GPL версии 3 или более поздней."
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "Прервать установку программы «${PRODUCT}»?"

; The wizard's own texts put the name where Russian declines it («Установка
; Лорвена»); each page says it with «программа» in front instead, or
; declined.
!define MUI_WELCOMEPAGE_TITLE "Установка программы «${PRODUCT}»"
!define MUI_WELCOMEPAGE_TEXT "Мастер установит на этот компьютер программу «${PRODUCT}» версии ${VERSION}. Она перемножает, складывает и вычитает матрицы до 6 × 6 с ходом решения, а в точных дробях находит определитель, обратную матрицу и ранг, решает системы уравнений методом Гаусса, по формулам Крамера и матричным методом и проверяет шаг решения.$\r$\n$\r$\nЕсли «${PRODUCT}» уже установлена, мастер сначала удалит прежнюю копию.$\r$\n$\r$\nНажмите кнопку «Далее», чтобы продолжить."
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_HEADER_SUBTEXT "Прочтите условия, на которых распространяется «${PRODUCT}»."
!define MUI_LICENSEPAGE_TEXT_TOP "Листать текст можно клавишами PageUp и PageDown."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Если вы принимаете условия лицензии, нажмите кнопку «Принимаю». Чтобы установить программу, нужно их принять."
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!define MUI_PAGE_HEADER_SUBTEXT "Выберите папку, в которую будет установлена «${PRODUCT}»."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Мастер установит «${PRODUCT}» в эту папку. Чтобы выбрать другую, нажмите кнопку «Обзор». Нажмите кнопку «Установить», чтобы начать установку."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Папка установки"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckFolder
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_HEADER_SUBTEXT "Подождите: файлы программы «${PRODUCT}» копируются на компьютер."
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "Программа «${PRODUCT}» установлена"
!define MUI_FINISHPAGE_TEXT "Её можно запустить из меню «Пуск».$\r$\n$\r$\nНажмите кнопку «Готово», чтобы закрыть мастер."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "&Запустить «Лорвену»"
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsUser
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_HEADER_TEXT "Удаление программы «${PRODUCT}»"
!define MUI_PAGE_HEADER_SUBTEXT "Программа будет удалена с компьютера."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Будут удалены файлы программы «${PRODUCT}», её ярлык в меню «Пуск» и запись в списке установленных программ. Другие файлы в её папке останутся на месте. Нажмите кнопку «Удалить», чтобы начать удаление."
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_HEADER_SUBTEXT "Подождите: файлы программы «${PRODUCT}» удаляются."
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Удаление прервано"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "Запись об установке и ярлык оставлены, чтобы удаление можно было повторить."
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; The folder of an earlier install, from its uninstaller's registry entry.
Var previous

; Leaves FILE in $R7 when it exists and cannot be opened for writing (a
; program holds it), unless $R7 already names one.
!macro LORVENA_TAKEN FILE
  ${If} $R7 == ""
  ${AndIf} ${FileExists} "${FILE}"
    ClearErrors
    FileOpen $R9 "${FILE}" a
    ${If} ${Errors}
      StrCpy $R7 "${FILE}"
    ${Else}
      FileClose $R9
    ${EndIf}
  ${EndIf}
!macroend

; Waits while a copy of the program, the window or its console twin, runs
; from FOLDER: Windows keeps the files of a running program open, so that
; they can be neither replaced nor deleted. Leaves 1 in $R8 when the user
; gives up (at once when silent: nobody is there to close it), 0 when no
; copy runs.
!macro WAIT_UNTIL_CLOSED FOLDER
  StrCpy $R8 0
  ${Do}
    StrCpy $R7 ""
    !insertmacro LORVENA_TAKEN "${FOLDER}\lorvena.exe"
    !insertmacro LORVENA_TAKEN "${FOLDER}\lorvena-cli.exe"
    ${If} $R7 == ""
      ${Break}
    ${EndIf}
    ${IfNot} ${Cmd} `MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "Программа «${PRODUCT}» запущена из папки$\r$\n${FOLDER}.$\r$\n$\r$\nЗакройте её и нажмите «ОК»." /SD IDCANCEL IDOK`
      StrCpy $R8 1
      ${Break}
    ${EndIf}
  ${Loop}
!macroend

Function .onInit
  SetRegView 64
  SetShellVarContext all
  ; Qt 6, which the program is built on, runs on Windows 10 and later only.
  ${IfNot} ${AtLeastWin10}
    MessageBox MB_OK|MB_ICONSTOP "Программе «${PRODUCT}» нужна Windows 10 или более поздняя; на этой версии Windows она работать не будет." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  ReadRegStr $previous HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${IfNot} ${FileExists} "$previous\uninstall.exe"
    StrCpy $previous ""
  ${EndIf}
FunctionEnd

; Leaving the folder page: neither the earlier copy nor one in the chosen
; folder may be running.
Function CheckFolder
  ${If} $previous != ""
    !insertmacro WAIT_UNTIL_CLOSED "$previous"
    ${If} $R8 = 1
      Abort
    ${EndIf}
  ${EndIf}
  !insertmacro WAIT_UNTIL_CLOSED "$INSTDIR"
  ${If} $R8 = 1
    Abort
  ${EndIf}
FunctionEnd

; The installer runs with administrator rights, and a program it starts
; would too: writing files the user cannot change later. Explorer, which
; runs as the user, starts it instead.
Function RunAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\lorvena.exe"'
FunctionEnd

Section "${PRODUCT}"
  ; Again here: a silent install has no folder page, and the program may
  ; have been started since.
  ${If} $previous != ""
    !insertmacro WAIT_UNTIL_CLOSED "$previous"
    ${If} $R8 = 1
      Abort "Программа «${PRODUCT}» запущена из папки $previous."
    ${EndIf}
  ${EndIf}
  !insertmacro WAIT_UNTIL_CLOSED "$INSTDIR"
  ${If} $R8 = 1
    Abort "Программа «${PRODUCT}» запущена из папки $INSTDIR."
  ${EndIf}

  ; One copy at a time: the earlier one is removed by its own uninstaller,
  ; run in place (_?=) so that it is waited for; the uninstaller itself is
  ; then deleted here.
  ${If} $previous != ""
    DetailPrint "Удаление прежней копии из папки $previous"
    ExecWait '"$previous\uninstall.exe" /S _?=$previous' $0
    ${If} $0 != 0
      Abort "Прежнюю копию в папке $previous удалить не удалось."
    ${EndIf}
    Delete "$previous\uninstall.exe"
    RMDir "$previous"
  ${EndIf}

  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\lorvena.exe" "" "$INSTDIR\lorvena.exe" 0 SW_SHOWNORMAL "" \
    "${COMMENT}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lorvena.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
  !insertmacro WAIT_UNTIL_CLOSED "$INSTDIR"
  ${If} $R8 = 1
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; Nothing goes while one of the files is taken, so that a copy is never
  ; left half removed.
  ${Do}
    StrCpy $R7 ""
    !insertmacro LORVENA_CHECK_FILES
    ${If} $R7 == ""
      ${Break}
    ${EndIf}
    ${IfNot} ${Cmd} `MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "Файл$\r$\n$R7$\r$\nзанят другой программой. Закройте её и нажмите «ОК»." /SD IDCANCEL IDOK`
      SetErrorLevel 2
      Abort "Файл $R7 занят; ничего не удалено."
    ${EndIf}
  ${Loop}
  ; Exactly the files the installer put there; a folder goes only when
  ; nothing else is left in it.
  ClearErrors
  !insertmacro LORVENA_DELETE_FILES
  ${If} ${Errors}
    ; Some are still there (taken since, or not ours to delete): the entry
    ; and the shortcut stay, so that it can be uninstalled again.
    MessageBox MB_OK|MB_ICONEXCLAMATION "Не все файлы программы «${PRODUCT}» удалось удалить: они заняты. Закройте программы, которые могут их использовать, и запустите удаление снова." /SD IDOK
    Abort "Удалены не все файлы; запись об установке и ярлык оставлены."
  ${EndIf}
  ; Run in place by a newer installer (_?=), the uninstaller cannot delete
  ; itself; that installer does.
  Delete "$INSTDIR\uninstall.exe"
  !insertmacro LORVENA_REMOVE_FOLDERS
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; What the program kept between runs, under the key of the user who
  ; uninstalls it: asked, and kept by a silent uninstall.
  ${If} ${Cmd} `MessageBox MB_YESNO|MB_ICONQUESTION "Удалить и сохранённые настройки программы «${PRODUCT}»: матрицы, выбранное действие и шрифт ответа?" /SD IDNO IDYES`
    DeleteRegKey HKCU "Software\lorvena"
  ${EndIf}
SectionEnd
