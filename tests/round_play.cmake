# A round of holes: the round's logic and the command line through the world's
# keys, then the round and the camera keys end to end (tests/e2e/round_e2e.py).
wp_unit_test(test_round round_test.cpp)

# The round scenario plays the holes of data/round/ when it holds them, else the
# small fixtures; the screenshots it takes are kept in e2e-shots/.
if(WRAITHPUTT_GAME AND Python3_FOUND)
  foreach(scenario round options camera_keys records players)
    add_test(NAME e2e_round_${scenario}
      COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/e2e/round_e2e.py
              --scenario ${scenario} --game $<TARGET_FILE:wraithputt>
              --sim $<TARGET_FILE:wraithputt-sim> --fixtures ${CMAKE_CURRENT_SOURCE_DIR}/e2e/fixtures
              --round ${PROJECT_SOURCE_DIR}/data/round --shots ${CMAKE_BINARY_DIR}/e2e-shots)
    set_tests_properties(e2e_round_${scenario} PROPERTIES
      LABELS e2e TIMEOUT 1500 SKIP_RETURN_CODE 77
      ENVIRONMENT "${wp_e2e_environment}")
  endforeach()
endif()

# The wraith beside the ball, and the records it comes from.
wp_unit_test(test_wraith wraith_test.cpp)
wp_unit_test(test_records records_test.cpp)
find_package(Threads REQUIRED)
target_link_libraries(test_records PRIVATE Threads::Threads)
