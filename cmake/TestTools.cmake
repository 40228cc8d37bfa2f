# What the tests and benchmarks need beyond the program's own dependencies,
# looked for only when they are built. A missing tool is named with the
# Debian package that brings it.

# Sets `var` to the path of `program`, or stops with the package to install.
function(lorvena_test_program var program package)
  find_program(${var} ${program})
  if(NOT ${var})
    message(FATAL_ERROR "The tests need ${program}: install the Debian package ${package} "
                        "(or configure with -DLORVENA_BUILD_TESTS=OFF).")
  endif()
endfunction()

# find_package(`name` ...) for the tests, or stop with the package to install.
macro(lorvena_test_package name package)
  find_package(${name} ${ARGN} QUIET)
  if(NOT ${name}_FOUND)
    message(FATAL_ERROR "The tests need ${name}: install the Debian package ${package} "
                        "(or configure with -DLORVENA_BUILD_TESTS=OFF).")
  endif()
endmacro()
