# Run at install time. The manual pages name the guide and the README in
# the folders the program is installed into, which a package build (CPack,
# a DESTDIR) sets only then; so they are configured and compressed here,
# from the install's own prefix.
function(lorvena_full out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
lorvena_full(CMAKE_INSTALL_FULL_DOCDIR "${LORVENA_DOCDIR}")
lorvena_full(LORVENA_GUIDE_FULL_DIR "${LORVENA_GUIDE_DIR}")
lorvena_full(mandir "${LORVENA_MANDIR}")
foreach(page "lorvena.1.in;man1" "lorvena.ru.1.in;ru/man1")
  list(GET page 0 from)
  list(GET page 1 to)
  set(made "${LORVENA_MAN_MADE}/${to}")
  configure_file("${LORVENA_MAN_SOURCE}/${from}" "${made}/lorvena.1" @ONLY)
  execute_process(COMMAND "${LORVENA_GZIP}" -9nc "${made}/lorvena.1" OUTPUT_FILE "${made}/lorvena.1.gz"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${made}/lorvena.1")
  endif()
  file(INSTALL DESTINATION "${mandir}/${to}" TYPE FILE FILES "${made}/lorvena.1.gz"
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
