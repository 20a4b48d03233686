# The physics soak: its parts and the shots it found, as unit tests, and a
# short run of the tool itself on two cores: the first 10,000 shots of the
# full run on the shipped course, 3,000 on random courses and 3,000 on railed
# greens (the full run is a README command).
wp_unit_test(test_soak soak_test.cpp)
target_link_libraries(test_soak PRIVATE wp_soak)
add_test(NAME soak_short
  COMMAND wraithputt-soak --shipped 10000 --random 3000 --railed 3000 --threads 2
          --course ${PROJECT_SOURCE_DIR}/data/config.txt)
set_tests_properties(soak_short PROPERTIES TIMEOUT 600)
