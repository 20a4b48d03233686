# The round's eighteen holes: wraithputt-sim --check on every aim from each
# start and the route in par it finds, played through the real simulator.
find_package(Threads REQUIRED)
wp_unit_test(test_round_holes round_holes_test.cpp)
target_link_libraries(test_round_holes PRIVATE Threads::Threads)
add_dependencies(test_round_holes wraithputt-sim)

# The holes are written by data/make_round.py; with no folder it checks that
# data/round holds exactly what it would write.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME round_files_match_their_generator
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/data/make_round.py)
endif()

# What c, v and the follow show on every hole in data/round/, and no flicker.
wp_unit_test(test_round_views round_views_test.cpp)
target_link_libraries(test_round_views PRIVATE Threads::Threads)
add_dependencies(test_round_views wraithputt-sim)
# The camera's glide and views on small courses built in the test.
wp_unit_test(test_camera_views camera_views_test.cpp)
# The chase that rides with the rolling ball, on a small green built in the test.
wp_unit_test(test_chase chase_test.cpp)
# The scenery a round leaves out near the eye.
wp_unit_test(test_near_eye near_eye_test.cpp)
