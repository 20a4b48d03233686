# The installed game: cmake --install into a scratch prefix, and the Debian
# package unpacked into one, each started from its launcher under Xvfb; the
# launcher's choice of arguments, with a stand-in for the game; and the
# package through the checks a distribution runs (lintian, appstreamcli,
# desktop-file-validate, man).
find_package(Python3 COMPONENTS Interpreter)
if(WRAITHPUTT_GAME AND Python3_FOUND)
  set(wp_install_script ${CMAKE_CURRENT_SOURCE_DIR}/e2e/install_e2e.py)
  foreach(scenario launcher installed deb package)
    add_test(NAME install_${scenario}
      COMMAND Python3::Interpreter ${wp_install_script} --scenario ${scenario}
              --build ${CMAKE_BINARY_DIR} --cmake ${CMAKE_COMMAND} --cpack ${CMAKE_CPACK_COMMAND})
    set_tests_properties(install_${scenario} PROPERTIES
      TIMEOUT 300 SKIP_RETURN_CODE 77 ENVIRONMENT "${wp_e2e_environment}")
  endforeach()
  # These two run the game under Xvfb.
  set_tests_properties(install_installed install_deb PROPERTIES LABELS e2e)
endif()
