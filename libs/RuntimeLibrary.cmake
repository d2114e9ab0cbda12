# How the suite's run-time libraries (libs/) are built and placed.

# Copies of target beside the module of each edition given, so that the
# module finds it through its RUNPATH ($ORIGIN) or loads it by name from
# there.
function(qvn_beside_modules target)
  foreach(edition ${ARGN})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${QVN_MODULE_DIR}/${edition}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${QVN_MODULE_DIR}/${edition}/)
  endforeach()
endfunction()

# A run-time library the module of each edition given loads by name: the
# suite's file name (no "lib" prefix), only what it marks exported (the static
# code it links stays inside), beside each of those modules, which are built
# after it. It links the platform package, which sits beside it.
function(qvn_runtime_library target)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${target}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${QVN_MODULE_DIR}
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN")
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
  qvn_beside_modules(${target} ${ARGN})
  foreach(edition ${ARGN})
    add_dependencies(VKLB58C_${edition} ${target})
  endforeach()
endfunction()
