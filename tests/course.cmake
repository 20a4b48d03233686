# The scenery's arithmetic and the shipped course.
wp_unit_test(test_scenery scenery_test.cpp)

# The course's drawing arrays, their chunks and the view-volume test.
wp_unit_test(test_course_mesh course_mesh_test.cpp)

# Plays every aim from the start of data/config.txt on every core, and a few
# routes and --solve through the real simulator.
find_package(Threads REQUIRED)
wp_unit_test(test_course_design course_design_test.cpp)
target_link_libraries(test_course_design PRIVATE Threads::Threads)
add_dependencies(test_course_design wraithputt-sim)

# The shipped course is written by data/make_config.py; the two must agree.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME course_file_matches_its_generator
    COMMAND sh -c "\"$1\" \"$2/data/make_config.py\" | cmp - \"$2/data/config.txt\""
            sh ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR})
endif()
